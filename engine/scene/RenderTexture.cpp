/*
 * Nodes are visited into a private software renderer, which collects their draws until a flush
 * runs them. The drawing flag decides when that happens: between begin() and end() draws wait for
 * end(), clear() or newImage(), while outside that span drawNode() flushes at once. Until init()
 * succeeds there is no renderer, so clearing, drawing and saving do nothing.
 */
#include "scene/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "io/FileUtils.h"
#include "io/Image.h"

namespace engine {

namespace {
std::uint8_t unitToByte(float v) {
    // The negated test also sends NaN to 0; in range, 0.5 gives 127.5, which rounds to 128.
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return static_cast<std::uint8_t>(std::lround(v * 255));
}
}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    return createAutoreleased<RenderTexture>(width, height);
}

RenderTexture::RenderTexture() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

RenderTexture::~RenderTexture() = default;

bool RenderTexture::init(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    renderer_ = std::make_unique<SoftwareRenderer>(width, height);
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    return true;
}

void RenderTexture::begin() { drawing_ = true; }

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::end() {
    if (renderer_) renderer_->flush();
    drawing_ = false;
}

void RenderTexture::clear(float r, float g, float b, float a) {
    if (!renderer_) return;
    renderer_->flush();  // what was drawn before the clear goes first
    renderer_->clear(Color4B(unitToByte(r), unitToByte(g), unitToByte(b), unitToByte(a)));
}

void RenderTexture::drawNode(Node* node) {
    if (!node || !renderer_) return;
    Node* parent = node->getParent();
    // Starting from the parent's world transform keeps the node's place although its ancestors are
    // not visited.
    node->visit(*renderer_, parent ? parent->getNodeToWorldTransform() : AffineTransform::IDENTITY);
    if (!drawing_) renderer_->flush();
}

Image* RenderTexture::newImage(bool flipped) {
    if (!renderer_) return nullptr;
    // Draws still waiting since begin() must run first, or the image would lack them.
    if (drawing_) renderer_->flush();
    return renderer_->toImage(flipped);
}

bool RenderTexture::saveToFile(const std::string& path) {
    if (!renderer_ || path.empty()) return false;
    std::string full = FileUtils::isAbsolutePath(path) ? path : FileUtils::getInstance()->getWritablePath() + path;
    Image* image = newImage(true);
    return image && image->saveToFile(full, true);
}

void RenderTexture::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    Texture2D* canvas = getTexture();
    if (!canvas) return;
    const Size size = canvas->getContentSize();
    // The source is the whole canvas but the target is the content size, so changing that size
    // stretches the picture.
    renderer.drawTexture(canvas, Rect(Vec2::ZERO, size), getContentSize(), nodeToWorld,
                         Color4B(getColor(), getOpacity()), blend_, false, false);
}

}  // namespace engine
