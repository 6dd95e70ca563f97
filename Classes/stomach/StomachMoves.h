#pragma once
// Moves the stomach surgery's scenes share: placing by design point and edge margin, parking,
// frame animations, the zoom's scale-and-move and the idle back-key listener.
#include <initializer_list>

#include "base/Color.h"
#include "base/Geometry.h"
#include "stomach/StomachTables.h"

namespace engine {
class Animate;
class FiniteTimeAction;
class Node;
class Scene;
}  // namespace engine
class SceneLayer;

namespace stomach {

/// The window point of `p`: its design point with its edge margin added.
engine::Vec2 edge(const EdgePoint& p);
/// Whether `node` stands at the parking point.
bool isParked(const engine::Node* node);
/// A frame animation over `files`, `seconds` a frame.
engine::Animate* frames(std::initializer_list<const char*> files, float seconds);
/// Scales to `scale` and moves to `to`, together in `seconds`.
engine::FiniteTimeAction* scaleAndMove(float seconds, float scale, const engine::Vec2& to);
/// Gives `scene` its kept back-key listener, bound to its onKeyReleased, registered and off: the
/// back key arrives through the listener its late EnabledKeyBack makes.
void addIdleKeyListener(SceneLayer* scene);
/// The level select, entered through a round fade of `seconds` in `colour`.
engine::Scene* levelSelectFade(float seconds, const engine::Color3B& colour);

}  // namespace stomach
