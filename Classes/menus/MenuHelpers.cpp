/*
 * Layout values and the common fade for the menus; the shifts are window units, while areas come
 * in as design units.
 */
#include "menus/MenuHelpers.h"

#include "core/DesignSpace.h"
#include "core/Globals.h"
#include "base/Color.h"
#include "runtime/Director.h"
#include "toolkit/TransitionRoundFade.h"

using namespace engine;

float menuIphoneOffset() { return isIphone5 ? 130.0f : (isIphone ? 60.0f : 0.0f); }

// With a screen factor of 2, x 100 and a shift of 60 give 140.
Rect designArea(const float (&area)[4], float xShift) {
    return Rect(area[0] * POSX() - xShift, area[1] * POSY(), area[2] * POSX(), area[3] * POSY());
}

// `make` runs inside the lambda, so the next scene is not built before leaveScene() uses it.
bool fadeToScene(SceneLayer* from, Scene* (*make)(), const SceneExit& how) {
    return from->leaveScene([make] { return TransitionRoundFade::create(0.25f, make(), Color3B::WHITE); }, how);
}
