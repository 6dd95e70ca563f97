#pragma once
#include "io/Value.h"

// Process-wide state that every scene reads. One thread, so plain variables.

/// The tall-phone screen class: set true by the launch on every device.
extern bool isIphone5;
/// Horizontal margin (design units) for items near the screen edges: 44 after the launch.
extern int I5_Width;
/// A second screen class that nothing sets, so it stays false.
extern bool isIphone;
/// Column of the text table (the language index, 0 to 54).
extern int LanguageID;
/// The text table read from "MultiLanguage.plist" at launch, kept for the whole run.
extern engine::Value towerPositions;
/// 1 while background music is switched on.
extern int music;
/// 1 while sound effects are switched on.
extern int effects;
/// The level being played, 1 to 11 (0 on the level select).
extern int which_level;
/// 1 once the background music has been started.
extern int only_once_music;
/// The spectacle frame picked in the eye clinic (1 to 6; 0 before).
extern int eye_frame_value;
/// The host's last banner report plus one: the share of the height the scenes keep, in percent.
extern float ScalePixels;
