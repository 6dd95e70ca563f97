#pragma once
#include <string>
#include <vector>

#include "base/RefPtr.h"
#include "render/Renderer.h"
#include "render/Texture2D.h"

namespace engine {

class Image;

/// Draws a scene graph into an RGBA8 canvas in memory. World space has its origin at the lower
/// left of the canvas, one point per pixel; row 0 of the canvas (and of saved pictures) is the top.
/// Pixels hold premultiplied colour, as textures do. Submitted nodes are kept until `flush`, which
/// draws them in global z order (stable, so tree order breaks ties).
class SoftwareRenderer : public Renderer {
public:
    /// The window size used when no size is given.
    static constexpr int DEFAULT_WIDTH = 1024;
    static constexpr int DEFAULT_HEIGHT = 768;

    /// A transparent canvas of `width` x `height` pixels (at least 1 x 1).
    explicit SoftwareRenderer(int width = DEFAULT_WIDTH, int height = DEFAULT_HEIGHT);
    ~SoftwareRenderer() override;

    /// Queues `node` for drawing with its world transform (called by Node::visit).
    void submit(Node* node, const AffineTransform& nodeToWorld) override;
    /// Draws a textured quad at once (see Renderer).
    void drawTexture(const Texture2D* texture, const Rect& source, const Size& quad,
                     const AffineTransform& nodeToWorld, Color4B tint, BlendFunc blend, bool flipX,
                     bool flipY) override;
    /// Fills a rectangle of node space at once (see Renderer).
    void fillRect(const Rect& rect, const AffineTransform& nodeToWorld, Color4B color, BlendFunc blend) override;

    /// Draws every queued node in global z order, then empties the queue.
    void flush();
    /// Forgets the queued nodes without drawing them.
    void discardQueue() { queue_.clear(); }
    /// How many nodes wait for the next flush.
    std::size_t getQueuedCount() const { return queue_.size(); }

    /// Visits `node` (and its children) from `parentToWorld` and draws the result at once.
    void renderNode(Node* node, const AffineTransform& parentToWorld = AffineTransform::IDENTITY);
    /// Clears to `background`, then draws the whole tree of `root` from the identity.
    void renderScene(Node* root, Color4B background = Color4B(0, 0, 0, 255));

    /// Sets every pixel to `color` (straight alpha).
    void clear(Color4B color);
    /// Canvas width in pixels.
    int getWidth() const { return canvas_->getPixelsWide(); }
    /// Canvas height in pixels.
    int getHeight() const { return canvas_->getPixelsHigh(); }
    /// The canvas itself, a texture that nodes can draw.
    Texture2D* getCanvas() const { return canvas_.get(); }
    /// The premultiplied pixel at world point (x, y), y counted from the bottom; transparent outside.
    Color4B pixelAt(int x, int y) const;

    /// The canvas as a new autoreleased RGBA image: upright (row 0 the top) when `flippedUpright`,
    /// else bottom row first as a GL read-back would give it.
    Image* toImage(bool flippedUpright = true) const;
    /// Writes the canvas as an 8-bit RGB PNG without alpha; false when the file cannot be written.
    bool savePng(const std::string& path) const;

private:
    struct Queued {
        RefPtr<Node> node;
        AffineTransform world;
        float globalZ;
    };

    std::vector<Queued> queue_;
    RefPtr<Texture2D> canvas_;
};

/// Renders `root` on black into a canvas of `width` x `height` (the window size when 0) and
/// returns it as an autoreleased upright image.
Image* renderToImage(Node* root, int width = 0, int height = 0);
/// Renders `root` (usually the running scene) on black into a canvas of the window's size and
/// saves it as an RGB PNG; false when the file cannot be written.
bool saveScenePng(Node* root, const std::string& path);

}  // namespace engine
