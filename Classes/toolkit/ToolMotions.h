#pragma once
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Geometry.h"

namespace engine {
class Node;
class Sprite;
}

/// Texts for the panel hooks; built empty and never used.
extern std::vector<std::string> Helper_Commen_Panla_Img;
/// A panel choice for the hooks; never used.
extern int Helper_Choise_Item;

/// Slides a tool in from the right (or left) edge with a 70-unit overshoot, after `delay`,
/// taking `duration` seconds; a tool already on the screen does not move.
void enterTool(engine::Node* node, bool fromRight, float delay, float duration);
/// Slides a tool out to the right (or left) edge after `delay` and hides it.
void exitTool(engine::Node* node, bool toRight, float delay, float duration);
/// After `delay`, eases the tool back to `position` with its sound, then sets its local z to 1.
void ToolBackAction(engine::Node* node, const engine::Vec2& position, float delay);
/// As ToolBackAction without the final z-order step.
void ToolBackAction1(engine::Node* node, const engine::Vec2& position, float delay);
/// After `delay`, eases the node to `position` in 1 s.
void MoveToPositionEffect(engine::Node* node, const engine::Vec2& position, float delay);
/// After `delay`, the dragged tool jumps home and is parked while its panel icon shows again.
void ToolBackToPositionEffect(engine::Node* tool, engine::Node* icon, const engine::Vec2& position, float delay);
/// The rotation in degrees that turns a node at `b` to face `a`.
float rotateNodeToPoint(const engine::Vec2& a, const engine::Vec2& b);
/// The colour of the numbered ice-cream flavour (white for an unknown number).
engine::Color3B getSelectedIceCreamColor(int number);

/// Panel hook; does nothing.
void Helper_panle_Come(engine::Sprite* sprite, const std::string& text, engine::Node* node, int a, int b);
/// Panel hook; does nothing.
void Helper_panle_Go();
/// Panel hook; does nothing.
void Helper_Next_Commen();
/// Panel hook; does nothing.
void Helper_Prv_Commen();
