#include "foot/FootFrame.h"

#include "actions/ScaleTo.h"
#include "audio/AudioEngine.h"
#include "base/Color.h"
#include "menus/Level_Screen.h"
#include "runtime/Director.h"
#include "scene/Node.h"
#include "toolkit/TransitionRoundFade.h"

using namespace engine;

namespace footframe {

bool closeOpenChecklist(Node* checklist) {
    if (!checklist || checklist->getScale() != 1.0f) return false;
    checklist->runAction(ScaleTo::create(0, 0));
    return true;
}

bool claimExit(bool& leaving) {
    if (leaving) return false;
    leaving = true;
    return true;
}

void leaveByBackKey() {
    AudioEngine::getInstance()->stopAllEffects();
    Director::getInstance()->replaceScene(
        TransitionRoundFade::create(0.25f, Level_Screen::createScene(), Color3B(255, 255, 255)));
}

}  // namespace footframe
