#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/Geometry.h"

namespace engine {
class FiniteTimeAction;
class Node;
class Sprite;
}  // namespace engine

// The mechanics of a paged tool panel that the level scenes share: icons whose opacity says
// whether their tool can be picked up, tools that follow the finger and fly back to their icons,
// target tests by bounding boxes, the press pulse of a button, voice lines that cut the one
// before, and a popup that scales open and shut. The scenes keep their own members and steps;
// these functions are the moves those steps are made of.

/// Where a tool or a sprite out of use waits, far outside the screen (unscaled units).
inline const engine::Vec2 kFarAway{100000, 100000};
/// Parks `node` at kFarAway, hidden too when `hide`.
void park(engine::Node* node, bool hide = false);
/// Opacity of a panel icon whose tool can be picked up.
constexpr std::uint8_t kIconUsable = 255;
/// Seconds a tool takes to fly back to its icon.
constexpr float kToolHomeSeconds = 0.5f;

/// Whether the bounding boxes of `a` and `b` (each in its parent's space) meet, edges included.
bool boxesMeet(const engine::Node* a, const engine::Node* b);
/// Whether a touch at `point` may pick up the tool of `icon`: the point lies in the icon's box and
/// the icon runs no action, is visible, fully opaque and not shrunk to nothing.
bool isIconPickable(const engine::Sprite* icon, const engine::Vec2& point);
/// Sends a tool back to its panel icon: after `delay` the tool flies to the icon's position in
/// kToolHomeSeconds (a tool parked already flies from where it is parked) and is parked at
/// kFarAway; the icon shows again as the tool arrives. `then`, when given, runs on the tool after it is parked.
void sendToolHome(engine::Node* tool, engine::Node* icon, float delay = 0, engine::FiniteTimeAction* then = nullptr);
/// The press pulse of a tapped button: 0.5 s to its scale + 0.1 on each axis, 0.5 s back to the
/// scale it had; `then`, when given, runs after.
void pressPulse(engine::Node* button, engine::FiniteTimeAction* then = nullptr);
/// Shows one page of a panel: every icon of `all` shrinks to nothing at once, then the icons of
/// `page` grow to their scales in 0.5 s (an icon that is growing runs an action).
void showPanelPage(const std::vector<engine::Node*>& all, const std::vector<std::pair<engine::Node*, float>>& page);
/// Sets `flag` and clears it `seconds` later by an action of `runner`, so the flag clears only
/// while the runner lives and runs; `flag` must live as long as the runner.
void holdFlagFor(engine::Node* runner, bool& flag, float seconds);
/// A voice line: stops the effect `voiceId` names, plays `file` once and keeps its id there.
void playVoiceLine(unsigned& voiceId, const std::string& file);
/// Opens a popup layer: it scales to 1 in 0.5 s.
void openPopup(engine::Node* popup);
/// Closes a popup layer: its close button pulses, and after 1 s the popup scales to 0 in 0.5 s.
void closePopup(engine::Node* popup, engine::Node* closeButton);
/// Whether a popup is open or on its way: its scale is above 0 or it runs an action.
bool isPopupUp(const engine::Node* popup);
