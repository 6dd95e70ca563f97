/*
 * Keeps a picture in one of three states: decoded pixels, a file whose pixels are still pending,
 * or blank after a failed decode. Pixels given directly are stored premultiplied at once, while a
 * file contributes just its size until the first read. Readers go through loadPixels, and those
 * that need real memory then call fillBlank. Writers also clear file_, because an empty file_ is
 * what stops releasePixels from dropping pixels that could not be decoded again.
 */
#include "render/Texture2D.h"

#include <algorithm>

#include "base/Log.h"
#include "io/Image.h"

namespace engine {

Texture2D* Texture2D::createWithImage(const Image& image) {
    return createAutoreleasedWith<Texture2D>([&](Texture2D& texture) { return texture.initWithImage(image); });
}

Texture2D* Texture2D::createWithPixels(int width, int height, const std::uint8_t* rgba, std::size_t size,
                                       bool premultiplied) {
    return createAutoreleasedWith<Texture2D>(
        [&](Texture2D& texture) { return texture.initWithPixels(width, height, rgba, size, premultiplied); });
}

Texture2D* Texture2D::createFilled(int width, int height, Color4B fill) {
    return createAutoreleasedWith<Texture2D>(
        [&](Texture2D& texture) { return texture.initFilled(width, height, fill); });
}

bool Texture2D::initWithImage(const Image& image) {
    return initWithPixels(image.getWidth(), image.getHeight(), image.getData().data(), image.getData().size(), false);
}

bool Texture2D::initWithPixels(int width, int height, const std::uint8_t* rgba, std::size_t size, bool premultiplied) {
    if (width <= 0 || height <= 0 || !rgba) return false;
    // Widened before multiplying, since 30000 x 30000 x 4 is 3.6 billion, more than a 32-bit int
    // holds.
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (size < bytes) return false;
    width_ = width;
    height_ = height;
    pending_ = false;
    blank_ = false;
    file_.clear();
    pixels_.assign(rgba, rgba + bytes);
    if (!premultiplied) {
        for (std::size_t i = 0; i < bytes; i += 4) {
            std::uint8_t a = pixels_[i + 3];
            // Opaque pixels need no work, as (value * 255 + 127) / 255 gives value back. With
            // alpha 128 a channel of 200 becomes (25600 + 127) / 255 = 100.
            if (a == 255) continue;
            pixels_[i] = premultiplyChannel(pixels_[i], a);
            pixels_[i + 1] = premultiplyChannel(pixels_[i + 1], a);
            pixels_[i + 2] = premultiplyChannel(pixels_[i + 2], a);
        }
    }
    return true;
}

bool Texture2D::initFilled(int width, int height, Color4B fill) {
    if (width <= 0 || height <= 0) return false;
    width_ = width;
    height_ = height;
    pending_ = false;
    blank_ = false;
    file_.clear();
    pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // fill starts with loadPixels and fillBlank, so both flags must be down and the buffer sized
    // before this call.
    this->fill(fill);
    return true;
}

bool Texture2D::initWithFile(const std::string& file) {
    int w = 0, h = 0;
    // A failed probe leaves the texture as it was.
    if (!Image::probePngFile(file, &w, &h)) return false;
    width_ = w;
    height_ = h;
    file_ = file;
    pixels_.clear();
    pending_ = true;
    blank_ = false;
    return true;
}

void Texture2D::decodeFile() const {
    // Reading pixels is logically const: the texture shows the same picture before and after.
    Texture2D* self = const_cast<Texture2D*>(this);
    // Lowered before decoding, so a file that fails is tried once and not again on each read.
    pending_ = false;
    Image image;
    // Copied because initWithPixels clears file_, and the success path has to put the name back.
    const std::string file = file_;
    if (image.initWithImageFile(file) && image.getWidth() == width_ && image.getHeight() == height_) {
        self->initWithImage(image);
        self->file_ = file;  // may be decoded again after a release
        return;
    }
    if (!image.isEmpty()) engineLog("cannot decode image " + file_ + ": the pixels do not match the header's size");
    // The decoder has said why. The header's size stays for layout and touches, but no pixel
    // memory is spent on it: a damaged file may claim any size. Nothing decodes it again.
    pixels_.clear();
    pixels_.shrink_to_fit();
    blank_ = true;
    self->file_.clear();
}

void Texture2D::fillBlank() const {
    if (!blank_) return;
    blank_ = false;
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
}

const std::uint8_t* Texture2D::getPixels() const {
    loadPixels();
    fillBlank();
    return pixels_.data();
}

void Texture2D::releasePixels() {
    // An empty file_ covers textures made in memory, written into or blank; a pending one has
    // nothing decoded to free.
    if (file_.empty() || pending_) return;
    pixels_.clear();
    pixels_.shrink_to_fit();
    pending_ = true;
}

std::uint8_t* Texture2D::getMutablePixels() {
    loadPixels();
    fillBlank();
    file_.clear();  // written into: the file no longer tells these pixels
    return pixels_.data();
}

Color4B Texture2D::getPixel(int x, int y) const {
    // Tested first, so a point outside never triggers a decode.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
    loadPixels();
    if (blank_) return Color4B(0, 0, 0, 0);
    // In a texture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

void Texture2D::fill(Color4B color) {
    // A pending texture has an empty buffer, so without the load the loop below would paint
    // nothing.
    loadPixels();
    fillBlank();
    file_.clear();
    const std::uint8_t px[4] = {premultiplyChannel(color.r, color.a), premultiplyChannel(color.g, color.a),
                                premultiplyChannel(color.b, color.a), color.a};
    for (std::size_t i = 0; i + 3 < pixels_.size(); i += 4) std::copy(px, px + 4, pixels_.begin() + i);
}

Image* imageFromTexture(const Texture2D& texture, bool bottomRowFirst) {
    return createAutoreleasedWith<Image>([&](Image& image) {
        // The transparent image is made from the size alone; getPixels would make the texture
        // itself allocate its full buffer.
        if (texture.isBlank()) return image.initWithColor(texture.getPixelsWide(), texture.getPixelsHigh(), Color4B(0, 0, 0, 0));
        if (!image.initWithRawData(texture.getPixels(), texture.getPixelsWide(), texture.getPixelsHigh())) return false;
        if (bottomRowFirst) image.flipVertical();
        return true;
    });
}

}  // namespace engine
