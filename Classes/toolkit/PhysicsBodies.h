#pragma once
#include <string>

class b2Body;
class b2World;

namespace engine {
class Node;
}

// Box2D bodies for pictures and walls. The physics world counts 32 window units per metre. A
// position or extent that is not a finite number makes no body: the helpers return null.

/// Window units per Box2D metre.
constexpr float PTM_RATIO = 32.0f;

/// A sprite of `file` (scaled by the screen factors, added to `parent` at z 10) and a dynamic
/// bullet body at (x, y) with a box of the picture's size; null without a world or parent.
b2Body* AddBox(b2World* world, engine::Node* parent, const std::string& file, float x, float y);
/// A static body at (x, y) with a box of the given half extents (friction 1, restitution 0.1, density 1).
b2Body* AddWall(b2World* world, float halfWidth, float halfHeight, float x, float y);
/// A bullet body at (x, y) carrying `node`, without fixtures; the shape name is not used.
b2Body* AddBodyUsingShapes(b2World* world, engine::Node* node, const std::string& shapeName, float x, float y,
                           bool dynamic);
/// Shape files are not used; does nothing.
void AddGB2ShapeFile(const std::string& shapeFile);
