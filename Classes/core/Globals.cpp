/*
 * Gives the process-wide variables the values they hold until other code assigns them.
 */
#include "core/Globals.h"

bool isIphone5 = false;
int I5_Width = 0;
bool isIphone = false;
int LanguageID = 13;
engine::Value towerPositions;
int music = 1;
int effects = 1;
int which_level = 0;
int only_once_music = 0;
int eye_frame_value = 0;
float ScalePixels = 100.0f;
