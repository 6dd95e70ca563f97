#pragma once
#include "base/Geometry.h"
#include "toolkit/SceneLayer.h"

namespace engine {
class Scene;
}

// What the title menu, the level select and the story popup share.

/// The left shift of the menus' edge buttons: 130 on the tall-phone class, 60 on the phone
/// class, else 0 (window units, taken off after the design-unit scaling).
float menuIphoneOffset();
/// A tap area given in design units as (x, y, width, height), then moved left by `xShift`.
engine::Rect designArea(const float (&area)[4], float xShift = 0);
/// Leaves `from` for the scene `make` builds through the 0.25 s white round fade of the menus.
bool fadeToScene(SceneLayer* from, engine::Scene* (*make)(), const SceneExit& how = {});
