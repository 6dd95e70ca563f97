/*
 * Creates Box2D bodies from window-unit positions, dividing by PTM_RATIO on the way in. Each
 * helper checks its input before it creates anything, so a refused call leaves neither a sprite
 * nor a body behind. Bodies made for pictures or nodes carry the node's address in their user
 * data, which leads from a body back to what it moves.
 */
#include "toolkit/PhysicsBodies.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <cstdint>

#include "core/DesignSpace.h"
#include "base/Log.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {
// Box2D wants a proper polygon; a box of no size gets the smallest one it accepts.
float halfExtent(float units) { return std::max(units / PTM_RATIO, b2_linearSlop); }

// Box2D asserts on a position or an extent that is not a number; such a body is not made.
bool usable(const char* helper, std::initializer_list<float> values) {
    // This catches infinities as well as values that are not numbers.
    for (float v : values)
        if (!std::isfinite(v)) {
            log("%s: a coordinate or extent is not a finite number: no body", helper);
            return false;
        }
    return true;
}
}  // namespace

b2Body* AddBox(b2World* world, Node* parent, const std::string& file, float x, float y) {
    if (!world || !parent || !usable("AddBox", {x, y})) return nullptr;
    Sprite* sprite = Sprite::create(file);
    sprite->setScaleX(POSX());
    sprite->setScaleY(POSY());
    parent->addChild(sprite, 10);

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(x / PTM_RATIO, y / PTM_RATIO);
    // The body holds a bare address and does not keep the sprite alive, so this pointer must not
    // be used once the sprite is gone.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(sprite);
    // Bullet bodies get continuous collision checks against other moving bodies too, so fast ones
    // do not pass through them.
    def.bullet = true;
    b2Body* body = world->CreateBody(&def);

    const Size size = sprite->getContentSize();
    b2PolygonShape box;
    // SetAsBox takes half extents: a 64 by 32 picture gives 1 and 0.5 metres.
    box.SetAsBox(halfExtent(size.width / 2), halfExtent(size.height / 2));
    b2FixtureDef fixture;  // Box2D's defaults: friction 0.2, restitution 0, density 0
    fixture.shape = &box;
    // Box2D copies the shape, so the local box may go out of scope.
    body->CreateFixture(&fixture);
    return body;
}

b2Body* AddWall(b2World* world, float halfWidth, float halfHeight, float x, float y) {
    if (!world || !usable("AddWall", {halfWidth, halfHeight, x, y})) return nullptr;
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(x / PTM_RATIO, y / PTM_RATIO);
    b2Body* body = world->CreateBody(&def);

    b2PolygonShape box;
    // The arguments are already halves, so 160 units become 5 metres.
    box.SetAsBox(halfExtent(halfWidth), halfExtent(halfHeight));
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.friction = 1.0f;
    fixture.restitution = 0.1f;
    fixture.density = 1.0f;
    body->CreateFixture(&fixture);
    return body;
}

b2Body* AddBodyUsingShapes(b2World* world, Node* node, const std::string&, float x, float y, bool dynamic) {
    if (!world || !usable("AddBodyUsingShapes", {x, y})) return nullptr;
    b2BodyDef def;
    def.type = dynamic ? b2_dynamicBody : b2_staticBody;
    def.position.Set(x / PTM_RATIO, y / PTM_RATIO);
    // A null node is accepted and stored as 0.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(node);
    def.bullet = true;
    return world->CreateBody(&def);
}

void AddGB2ShapeFile(const std::string&) {}
