#include "menus/LevelStandIn.h"

#include "audio/AudioEngine.h"
#include "base/Color.h"
#include "menus/Level_Screen.h"
#include "runtime/Director.h"
#include "toolkit/TransitionRoundFade.h"

using namespace engine;

void leaveLevelStandIn() {
    AudioEngine::getInstance()->stopAllEffects();
    Director::getInstance()->replaceScene(
        TransitionRoundFade::create(0.25f, Level_Screen::createScene(), Color3B::WHITE));
}
