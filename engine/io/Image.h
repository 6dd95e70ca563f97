#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Color.h"
#include "base/Ref.h"

namespace engine {

/// A picture in memory: width x height RGBA8 pixels, top row first (PNG order).
///
/// Decodes every PNG colour type (palette, grey, grey+alpha, RGB, RGBA, 1 to 16 bits, tRNS,
/// interlaced) to RGBA8. Truncated or corrupt data fails with a log line naming the file and
/// leaves the image empty; pictures wider or taller than kMaxDimension, or of more than
/// kMaxPixels pixels, are refused before any pixel memory is reserved.
class Image : public Ref {
public:
    /// The largest width or height accepted.
    static constexpr int kMaxDimension = 16384;
    /// The most pixels a picture may have (64 MB of RGBA; the game's pictures are far smaller).
    static constexpr std::int64_t kMaxPixels = std::int64_t{4096} * 4096;

    /// An empty image (0 x 0); the caller owns the first reference.
    Image() = default;

    /// Decodes the PNG asset `name` (found through the asset folders); false on failure.
    bool initWithImageFile(const std::string& name);
    /// Decodes PNG bytes; `nameForErrors` names them in the log line. False on failure.
    bool initWithImageData(const std::uint8_t* data, std::size_t size, const std::string& nameForErrors = "<memory>");
    /// Copies `width` x `height` RGBA8 pixels, top row first; false for bad sizes.
    bool initWithRawData(const std::uint8_t* rgba, int width, int height);
    /// A `width` x `height` image filled with `color`; false for bad sizes.
    bool initWithColor(int width, int height, Color4B color);

    /// Width in pixels (0 when empty).
    int getWidth() const { return width_; }
    /// Height in pixels (0 when empty).
    int getHeight() const { return height_; }
    /// The RGBA8 pixels, row by row from the top (width * height * 4 bytes).
    const std::vector<std::uint8_t>& getData() const { return pixels_; }
    /// The pixels for writing.
    std::vector<std::uint8_t>& getMutableData() { return pixels_; }
    /// Whether the image holds no pixels.
    bool isEmpty() const { return pixels_.empty(); }

    /// The pixel at column x, row y from the top (transparent black outside the image).
    Color4B getPixel(int x, int y) const;
    /// Sets the pixel at column x, row y from the top (ignored outside the image).
    void setPixel(int x, int y, Color4B color);
    /// Turns the picture upside down (canvases keep their rows bottom first).
    void flipVertical();

    /// Writes a PNG: 8-bit RGB without alpha when `isRGB`, else 8-bit RGBA. False (with a log
    /// line) for an empty image or a file that cannot be written.
    bool saveToFile(const std::string& path, bool isRGB = true) const;
    /// The PNG file image of the pixels (RGB or RGBA as in saveToFile); empty on failure.
    std::vector<std::uint8_t> encodePng(bool isRGB = true) const;

    /// Reads width and height from the IHDR chunk (bytes 16 to 23) of PNG bytes; false when the
    /// signature or header is not that of a PNG.
    static bool pngSize(const std::uint8_t* data, std::size_t size, int* width, int* height);
    /// As pngSize, for a byte vector.
    static bool pngSize(const std::vector<std::uint8_t>& bytes, int* width, int* height) {
        return pngSize(bytes.data(), bytes.size(), width, height);
    }
    /// Reads the size of the PNG asset `name` from its first 24 bytes; false when absent or not a PNG.
    static bool pngFileSize(const std::string& name, int* width, int* height);
    /// As pngFileSize, but also refuses sizes over the limits, and says why in a log line naming
    /// the file, as a failed decode would: the check a picture passes before it is decoded lazily.
    static bool probePngFile(const std::string& name, int* width, int* height);
    /// Whether a picture of `width` x `height` is within the limits.
    static bool isAcceptedSize(std::int64_t width, std::int64_t height);

private:
    void clear();

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
