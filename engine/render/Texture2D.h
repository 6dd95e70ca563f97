#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Geometry.h"
#include "base/Ref.h"

namespace engine {

class Image;

/// A picture in memory: RGBA8 pixels with premultiplied alpha, row 0 at the top, as the
/// software renderer samples them. Textures loaded from files live in the TextureCache; nodes
/// hold them with RefPtr so a cache purge never pulls a picture from under a live sprite.
///
/// A texture made from a file knows its size from the file's header and decodes its pixels
/// only when they are first read (drawing, a snapshot, a pixel test): the game's logic needs
/// sizes, and most pictures of a headless run are never drawn. A file whose pixels turn out
/// corrupt is logged then, naming it, and the texture becomes blank: it keeps the header's size
/// for layout and touches, reads transparent and holds no pixel memory, whatever size the
/// header claims.
class Texture2D : public Ref {
public:
    /// A new autoreleased texture of the pixels of `image`; null when the image is empty.
    static Texture2D* createWithImage(const Image& image);
    /// A new autoreleased texture of `width` x `height` RGBA8 pixels (straight alpha unless
    /// `premultiplied`); null for an empty size or too few bytes.
    static Texture2D* createWithPixels(int width, int height, const std::uint8_t* rgba, std::size_t size,
                                       bool premultiplied = false);
    /// A new autoreleased texture of `width` x `height` pixels, all `fill` (straight alpha).
    static Texture2D* createFilled(int width, int height, Color4B fill);

    /// Takes the pixels of `image`; false when it holds none.
    bool initWithImage(const Image& image);
    /// Takes `width` x `height` RGBA8 pixels; false for an empty size or too few bytes.
    bool initWithPixels(int width, int height, const std::uint8_t* rgba, std::size_t size, bool premultiplied);
    /// `width` x `height` pixels of one colour (straight alpha); false for an empty size.
    bool initFilled(int width, int height, Color4B fill);
    /// The PNG asset `file`, sized from its header and decoded on first use; false (with a log
    /// line naming the file) when it is not a PNG or exceeds the size limits.
    bool initWithFile(const std::string& file);

    /// Whether the pixels are in memory (or, for a blank texture, known to be all transparent).
    bool hasPixels() const { return !pending_; }
    /// Whether this stands for a picture that could not be decoded: transparent, no pixel memory.
    bool isBlank() const {
        loadPixels();
        return blank_;
    }
    /// Bytes of pixel memory held.
    std::size_t pixelMemory() const { return pixels_.capacity(); }
    /// Frees the pixels of a texture that can decode them again from its file (one nobody has
    /// written into); they come back on the next read.
    void releasePixels();

    /// Width in pixels.
    int getPixelsWide() const { return width_; }
    /// Height in pixels.
    int getPixelsHigh() const { return height_; }
    /// The size in points (one point per pixel).
    Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
    /// Pixels are always stored premultiplied.
    bool hasPremultipliedAlpha() const { return true; }

    /// The file name or cache key the texture was made from ("" when made in memory).
    const std::string& getName() const { return name_; }
    /// Sets the name shown in dumps and used as the cache key.
    void setName(const std::string& name) { name_ = name; }

    /// The pixels: width x height x 4 bytes, premultiplied RGBA, row 0 at the top. A blank
    /// texture fills them in now: readers that only draw check isBlank() first.
    const std::uint8_t* getPixels() const;
    /// Writable pixels for renderers that draw into the texture.
    std::uint8_t* getMutablePixels();
    /// The premultiplied pixel at column `x`, row `y` from the top; transparent outside.
    Color4B getPixel(int x, int y) const;
    /// Sets every pixel to `color` (straight alpha).
    void fill(Color4B color);

private:
    /// Decodes the pending pixels of the file.
    void loadPixels() const {
        if (pending_) decodeFile();
    }
    void decodeFile() const;
    /// Gives a blank texture its transparent pixels in memory.
    void fillBlank() const;

    int width_ = 0;
    int height_ = 0;
    // Filled on first read for a texture made from a file.
    mutable std::vector<std::uint8_t> pixels_;
    mutable bool pending_ = false;
    mutable bool blank_ = false;  // the file could not be decoded: transparent, pixels_ empty
    std::string file_;  // the file to decode the pixels from again; "" once written into
    std::string name_;
};

/// A new autoreleased image of the pixels of `texture` as stored (premultiplied), row 0 the top
/// unless `bottomRowFirst`; null for an empty texture.
Image* imageFromTexture(const Texture2D& texture, bool bottomRowFirst = false);

/// `value` x `alpha` / 255, rounded: the premultiplication of one channel.
constexpr std::uint8_t premultiplyChannel(std::uint8_t value, std::uint8_t alpha) {
    return static_cast<std::uint8_t>((value * alpha + 127) / 255);
}

}  // namespace engine
