#pragma once
// What the game and play suites share: a fresh process's globals and the host glue's start-up.
#include "app/GameApplication.h"
#include "app/Globals.h"
#include "app/LibraryInit.h"

namespace game_support {

/// The game's process-wide state back at its values of a fresh process.
inline void resetGameGlobals() {
    isIphone5 = false;
    I5_Width = 0;
    isIphone = false;
    LanguageID = 13;
    music = 1;
    effects = 1;
    only_once_music = 0;
    which_level = 0;
    eye_frame_value = 0;
    ScalePixels = 100;
}

/// The app as the host glue starts it: the init entry, then the GL attributes and the launch.
inline void launchApp() {
    moonclinic_library_init(nullptr);
    GameApplication::getInstance()->run();
}

}  // namespace game_support
