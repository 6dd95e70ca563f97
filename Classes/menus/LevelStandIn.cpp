/*
 * Stops all sound effects, then fades to a newly created level select scene.
 */
#include "menus/LevelStandIn.h"

#include "audio/AudioEngine.h"
#include "menus/Level_Screen.h"
#include "menus/MenuHelpers.h"

using namespace engine;

void leaveLevelStandIn() {
    AudioEngine::getInstance()->stopAllEffects();
    fadeToScene(Level_Screen::createScene());
}
