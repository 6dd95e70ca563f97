#pragma once
#include <memory>
#include <string>

#include "render/SoftwareRenderer.h"
#include "scene/Node.h"

namespace engine {

class Image;

/// An offscreen canvas: a picture of its own that nodes are drawn into, in world space (canvas
/// pixel (0, 0) is world point (0, 0)). Drawing between begin() and end() is collected and run
/// at end() in global z order, so the canvas holds the picture as soon as end() returns. As a
/// node in the scene it shows its pixels like a sprite of its size, centred on its position.
class RenderTexture : public Node {
public:
    /// A transparent canvas of `width` x `height` pixels; null for an empty size.
    static RenderTexture* create(int width, int height);

    RenderTexture();
    ~RenderTexture() override;
    using Node::init;
    /// Set-up with the canvas size; false for an empty size.
    bool init(int width, int height);

    /// Starts collecting drawing into the canvas.
    void begin();
    /// Starts collecting after clearing to (r, g, b, a), each 0 to 1.
    void beginWithClear(float r, float g, float b, float a);
    /// Draws what was collected since begin() into the canvas.
    void end();
    /// Whether the canvas is between begin() and end().
    bool isDrawing() const { return drawing_; }
    /// Sets every pixel to (r, g, b, a), each 0 to 1, after drawing what was collected so far.
    void clear(float r, float g, float b, float a);

    /// Visits `node` and its children into the canvas with the node's place in its tree (from the
    /// identity when it has no parent). Outside begin()/end() it is drawn at once.
    void drawNode(Node* node);
    /// The renderer of the canvas, for visiting nodes with a transform of one's own.
    SoftwareRenderer& getRenderer() { return *renderer_; }

    /// The canvas as a new autoreleased image; upright (row 0 the top) when `flipped`, else
    /// bottom row first.
    Image* newImage(bool flipped = true);
    /// Saves the canvas as an 8-bit RGB PNG without alpha; a relative path is taken inside the
    /// writable folder. False when the file cannot be written.
    bool saveToFile(const std::string& path);

    /// The canvas pixels as a texture (premultiplied, row 0 the top).
    Texture2D* getTexture() const { return renderer_ ? renderer_->getCanvas() : nullptr; }
    /// The premultiplied pixel at canvas point (x, y), y from the bottom.
    Color4B pixelAt(int x, int y) const { return renderer_ ? renderer_->pixelAt(x, y) : Color4B(0, 0, 0, 0); }
    /// How the canvas combines with the scene when shown (normal alpha by default).
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    /// Shows the canvas pixels over its content size.
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    std::unique_ptr<SoftwareRenderer> renderer_;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    bool drawing_ = false;
};

}  // namespace engine
