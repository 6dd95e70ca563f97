#pragma once

// The 1024 x 768 design space (768 x 1024 in portrait). The factors are computed from the
// window size at every call and never cached, so a changed window is seen at once.

/// Window width over the design width (1024 in landscape, 768 in portrait).
float POSX();
/// Window height over the design height (768 in landscape, 1024 in portrait).
float POSY();
/// The uniform scale: the mean of POSX() and POSY().
float SCALEXY();

#include "base/Geometry.h"

/// A design point (x, y) in window units: (x * POSX(), y * POSY()).
inline engine::Vec2 designPoint(float x, float y) { return engine::Vec2(x * POSX(), y * POSY()); }
/// A design point in window units.
inline engine::Vec2 designPoint(const engine::Vec2& p) { return designPoint(p.x, p.y); }
