#pragma once
#include <memory>
#include <string>

#include "base/Color.h"
#include "base/Geometry.h"
#include "scene/Label.h"
#include "scene/MenuItem.h"
#include "scene/MenuItemImage.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"

// Factories that put a node on the screen in one call. Positions are taken as given (callers
// pass design units already multiplied by POSX/POSY); each factory decides whether the new node
// itself is scaled by the screen factors, adds it to the parent and returns it.

/// A sprite of `file` at `position`, added at `z`; scaled by (POSX, POSY) only under a layer.
engine::Sprite* createSprite(engine::Node* parent, const std::string& file, const engine::Vec2& position, int z);
/// The same at z order 0.
engine::Sprite* createSprite(engine::Node* parent, const std::string& file, const engine::Vec2& position);
/// The same at (x, y), added at `z`.
engine::Sprite* createSprite(engine::Node* parent, const std::string& file, float x, float y, int z);
/// The same at (x, y), z order 0.
engine::Sprite* createSprite(engine::Node* parent, const std::string& file, float x, float y);
/// A sprite of an already loaded `texture` at (x, y), then given local z order `z`.
engine::Sprite* createSprite(engine::Node* parent, engine::Texture2D* texture, float x, float y, int z);

/// A full-screen background at the window centre: the tall picture unscaled when one is given
/// and the screen class is tall, else `file` scaled by (POSX, POSY) whatever the parent is.
engine::Sprite* createBackground(engine::Node* parent, const char* file, const char* tallFile = nullptr);

/// An image button whose menu sits at (x, y) in the parent; the item (scaled by the screen
/// factors) is returned and calls `handler` with itself when tapped.
engine::MenuItemImage* createButton(engine::Node* parent, const std::string& normal, const std::string& pressed,
                                    const engine::MenuItem::Callback& handler, float x, float y);
/// The same with a member function of the parent's class as the handler.
template <class T>
engine::MenuItemImage* createButton(T* parent, const std::string& normal, const std::string& pressed,
                                    void (T::*handler)(engine::Ref*), float x, float y) {
    return createButton(static_cast<engine::Node*>(parent), normal, pressed,
                        [parent, handler](engine::Ref* item) { (parent->*handler)(item); }, x, y);
}

/// A TrueType label anchored at (0.5, 0.7) at (x, y), scaled by the screen factors, added at z 1.
engine::Label* createLabel(engine::Node* parent, const std::string& text, const std::string& fontFile, float x,
                           float y, float fontSize, const engine::Color3B& color, int tag);
/// The same with a system font.
engine::Label* createLabelSystem(engine::Node* parent, const std::string& text, const std::string& fontName, float x,
                                 float y, float fontSize, const engine::Color3B& color, int tag);

/// A skeleton node on shared `data` (not owned by the node), scaled by `scale`, slots in their
/// set-up state, playing "Idle" looped on track 0, added at `z`.
engine::SkeletonNode* createSkeletonAnimationWithData(engine::Node* parent,
                                                      const std::shared_ptr<const engine::SkeletonData>& data,
                                                      float scale, const engine::Vec2& position, int z);
/// A skeleton node loaded from `json` and `atlas` at load scale 1 (through the skeleton-data
/// cache), scaled by `scale`, added at `z`; no animation is set.
engine::SkeletonNode* createSkeletonAnimation(engine::Node* parent, const std::string& json, const std::string& atlas,
                                              float scale, const engine::Vec2& position, int z);

/// Whether `point` (in `space`'s coordinates) lies on `node`: its bounding box when `space` is
/// its parent, else its unscaled content rectangle centred on its position carried into `space`.
bool isObjectIntersect(const engine::Vec2& point, engine::Node* node, engine::Node* space);

/// Lowers the label's font size so that its text fits `size.width`, never raising it; a label of
/// no width is left unchanged.
void wrapText(engine::Label* label, const engine::Size& size);
