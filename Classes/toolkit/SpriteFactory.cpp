/*
 * Builds sprites, backgrounds, buttons, labels and skeletons, places them and adds them to a
 * parent, and also holds a hit test and a helper that fits label text. The createSprite overloads
 * that take a file converge on the one with a Vec2 and a z, and both label factories finish in
 * placeLabel. Positions are used as passed, but scaling differs: sprites get the screen factors
 * only under a Layer, buttons and labels get them under any parent, and skeletons use the caller's
 * scale. With a null parent the node is returned without being added.
 */
#include "toolkit/SpriteFactory.h"

#include <cmath>

#include "core/DesignSpace.h"
#include "core/Globals.h"
#include "base/Log.h"
#include "runtime/Director.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/MenuItemImage.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

// Only a layer parent passes the screen factors to its sprite; under any other parent the
// sprite inherits its parent's scale instead.
void scaleUnderLayer(Node* parent, Node* sprite) {
    // Scaling under an already scaled parent would count twice: 0.5 inside a parent at 0.5 shows
    // as 0.25. A null parent fails the cast too, so a sprite made without one stays unscaled.
    if (dynamic_cast<Layer*>(parent)) {
        sprite->setScaleX(POSX());
        sprite->setScaleY(POSY());
    }
}

Vec2 windowCentre() {
    const Size win = Director::getInstance()->getWinSize();
    return Vec2(win.width / 2, win.height / 2);
}

Label* placeLabel(Node* parent, Label* label, float x, float y, const Color3B& color, int tag) {
    // At this anchor a label 100 high reaches 70 below its position and 30 above it, before
    // scaling.
    label->setAnchorPoint(Vec2(0.5f, 0.7f));
    label->setPosition(Vec2(x, y));
    label->setScaleX(POSX());
    label->setScaleY(POSY());
    label->setTag(tag);
    label->setColor(color);
    if (parent) parent->addChild(label, 1);
    return label;
}

}  // namespace

Sprite* createSprite(Node* parent, const std::string& file, const Vec2& position, int z) {
    Sprite* sprite = Sprite::create(file);
    sprite->setPosition(position);
    scaleUnderLayer(parent, sprite);
    if (parent) parent->addChild(sprite, z);
    return sprite;
}

Sprite* createSprite(Node* parent, const std::string& file, const Vec2& position) {
    return createSprite(parent, file, position, 0);
}

Sprite* createSprite(Node* parent, const std::string& file, float x, float y, int z) {
    return createSprite(parent, file, Vec2(x, y), z);
}

Sprite* createSprite(Node* parent, const std::string& file, float x, float y) {
    return createSprite(parent, file, Vec2(x, y));
}

Sprite* createSprite(Node* parent, Texture2D* texture, float x, float y, int z) {
    Sprite* sprite = texture ? Sprite::createWithTexture(texture) : nullptr;
    // A missing texture and a failed creation both end up here, and the placeholder gives the
    // lines below a sprite to work on.
    if (!sprite) {
        log("createSprite: no texture given");
        sprite = Sprite::createWithTexture(Sprite::createPlaceholderTexture());
    }
    sprite->setPosition(Vec2(x, y));
    scaleUnderLayer(parent, sprite);
    if (parent) parent->addChild(sprite);
    // Set apart from addChild, so the sprite keeps its z order even when there is no parent yet;
    // the overloads taking a file use z only when adding.
    sprite->setLocalZOrder(z);
    return sprite;
}

Sprite* createBackground(Node* parent, const char* file, const char* tallFile) {
    Sprite* sprite = nullptr;
    // Both conditions are needed: a tall screen without a tall picture still gets the scaled
    // ordinary one.
    if (tallFile && isIphone5) {
        sprite = Sprite::create(tallFile);
        sprite->setPosition(windowCentre());
    } else {
        sprite = Sprite::create(file ? file : "");
        sprite->setPosition(windowCentre());
        sprite->setScaleX(POSX());
        sprite->setScaleY(POSY());
    }
    if (parent) parent->addChild(sprite, 0);
    return sprite;
}

MenuItemImage* createButton(Node* parent, const std::string& normal, const std::string& pressed,
                            const MenuItem::Callback& handler, float x, float y) {
    MenuItemImage* item = MenuItemImage::create(normal, pressed, handler);
    item->setScaleX(POSX());
    item->setScaleY(POSY());
    Menu* menu = Menu::create(item, nullptr);
    // The position goes on the menu, while the item stays at its place inside it. To move the
    // button later, move the returned item's parent.
    menu->setPosition(Vec2(x, y));
    if (parent) parent->addChild(menu, 0);
    return item;
}

Label* createLabel(Node* parent, const std::string& text, const std::string& fontFile, float x, float y,
                   float fontSize, const Color3B& color, int tag) {
    Label* label =
        Label::createWithTTF(text, fontFile, fontSize, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP);
    return placeLabel(parent, label, x, y, color, tag);
}

Label* createLabelSystem(Node* parent, const std::string& text, const std::string& fontName, float x, float y,
                         float fontSize, const Color3B& color, int tag) {
    Label* label =
        Label::createWithSystemFont(text, fontName, fontSize, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP);
    return placeLabel(parent, label, x, y, color, tag);
}

SkeletonNode* createSkeletonAnimationWithData(Node* parent, const std::shared_ptr<const SkeletonData>& data, float scale,
                                              const Vec2& position, int z) {
    SkeletonNode* skeleton = SkeletonNode::createWithData(data, false);
    skeleton->setScale(scale);
    skeleton->setSlotsToSetupPose();
    skeleton->setPosition(position);
    // The animation name is fixed here, so data passed in is expected to contain an "Idle"
    // animation.
    skeleton->setAnimation(0, "Idle", true);
    if (parent) parent->addChild(skeleton, z);
    return skeleton;
}

SkeletonNode* createSkeletonAnimation(Node* parent, const std::string& json, const std::string& atlas, float scale,
                                      const Vec2& position, int z) {
    // The node's data provider is the skeleton-data cache, so each atlas is read once per run.
    SkeletonNode* skeleton = SkeletonNode::createWithJsonFile(json, atlas, 1.0f);
    // Size is set on the node, not in the load, where the factor is fixed at 1.
    skeleton->setScale(scale);
    skeleton->setPosition(position);
    if (parent) parent->addChild(skeleton, z);
    return skeleton;
}

bool isObjectIntersect(const Vec2& point, Node* node, Node* space) {
    if (!node || !space) return false;
    Node* parent = node->getParent();
    // Here the point and the bounding box share the parent's coordinates, and the box already
    // takes in the node's scale and rotation.
    if (parent == space) return node->getBoundingBox().containsPoint(point);
    // Only the centre travels through the ancestors; the rectangle keeps the unscaled content size.
    const Vec2 world = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    const Vec2 centre = space->convertToNodeSpace(world);
    const Size size = node->getContentSize();
    // The box is laid out evenly around the carried position: a 100 x 40 node at (200, 80) covers
    // x from 150 to 250 and y from 60 to 100. The node's anchor, scale and rotation play no part,
    // so the result can differ from the bounding-box branch.
    const Rect box(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
    return box.containsPoint(point);
}

// Only the width of size is used; its height has no influence.
void wrapText(Label* label, const Size& size) {
    if (!label) return;
    const float fontSize = label->getSystemFontSize();
    const float width = label->getContentSize().width;
    // The tests are written as negations so that NaN is rejected too: !(width > 0) is true for
    // NaN, whereas width <= 0 would be false. A zero width must not reach the division below.
    if (!(width > 0) || !std::isfinite(width) || !(size.width >= 0)) {
        log("wrapText: label of width %f cannot be fitted to %f", width, size.width);
        return;
    }
    // Truncated as a float, so a huge ratio cannot overflow an integer; a size of 30.5 that
    // needs 30.7 still drops to 30.
    const float fitted = std::trunc(size.width / width * fontSize);
    // Text width is taken to grow in proportion to the font size: 300 wide at size 30, fitted to
    // 150, gives 15. Fitted to 600 it gives 60, which is not smaller, so the size stays at 30.
    if (fitted < label->getSystemFontSize()) label->setSystemFontSize(fitted);
}
