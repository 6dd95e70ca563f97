/*
 * Gives a scene its back-key behaviour: a press first shuts an open checklist, otherwise it leaves
 * for the level select.
 */
#include "foot/FootFrame.h"

#include "actions/ScaleTo.h"
#include "base/Color.h"
#include "menus/Level_Screen.h"
#include "scene/Node.h"
#include "toolkit/SceneLayer.h"
#include "toolkit/TransitionRoundFade.h"

using namespace engine;

namespace footframe {

bool closeOpenChecklist(Node* checklist) {
    // Open means a scale of exactly 1, so a null or half-scaled popup counts as closed.
    if (!checklist || checklist->getScale() != 1.0f) return false;
    checklist->runAction(ScaleTo::create(0, 0));
    return true;
}

bool backKey(SceneLayer& scene, Node* checklist) {
    // False tells the caller that the scene stays.
    if (closeOpenChecklist(checklist)) return false;
    return scene.leaveScene(
        [] { return TransitionRoundFade::create(0.25f, Level_Screen::createScene(), Color3B(255, 255, 255)); });
}

}  // namespace footframe
