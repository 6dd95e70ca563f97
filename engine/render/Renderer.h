#pragma once
#include "base/Color.h"
#include "base/Geometry.h"

namespace engine {

class Node;
class Texture2D;

/// Collects the nodes of a visit in drawing order and draws them. Node::draw implementations use
/// the primitives below, so every node kind draws the same way into any renderer.
class Renderer {
public:
    virtual ~Renderer() = default;
    /// Called by Node::visit for each visible node with its world transform, in tree order;
    /// the renderer orders by global z (stable) and then calls node->draw().
    virtual void submit(Node* node, const AffineTransform& nodeToWorld) = 0;

    /// Draws the pixels `source` (in texture pixels, origin top left) of `texture` onto the quad
    /// (0, 0)-(quad.width, quad.height) of node space, tinted and faded by `tint`.
    virtual void drawTexture(const Texture2D* texture, const Rect& source, const Size& quad,
                             const AffineTransform& nodeToWorld, Color4B tint, BlendFunc blend, bool flipX,
                             bool flipY) = 0;
    /// Fills `rect` of node space with `color`.
    virtual void fillRect(const Rect& rect, const AffineTransform& nodeToWorld, Color4B color, BlendFunc blend) = 0;
};

}  // namespace engine
