/*
 * Decodes PNG data into 8-bit RGBA rows, edits them, encodes them again, and reads picture sizes
 * straight from the PNG header. Loading checks signature and size, then lets libpng fill a
 * DecodeState, whose pixels move into the image only on success; saving encodes into memory and
 * hands the bytes to an atomic file write. A filled image holds width x height x 4 bytes with no
 * padding between rows, and the pixel methods rely on that. libpng reports failure by jumping back
 * to the setjmp in decode or encode, so the buffers in use live in state structs owned by their
 * callers.
 */
#include "io/Image.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "base/Log.h"
#include "io/FileUtils.h"

namespace engine {

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Assembles the value byte by byte, so host byte order and alignment do not matter: 00 00 01 02
// gives 258. Widening before the shift keeps a top byte of 0x80 or more out of the sign bit of an
// int.
std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Everything the libpng callbacks touch lives here, outside the frame that calls setjmp, so
// nothing the decoder changes is left indeterminate by a longjmp.
struct DecodeState {
    // Borrowed from the caller, so the bytes must outlive the decode.
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t pos = 0;
    std::string error;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    // `row` is the scratch line for plain pictures, `rows` the line pointers for interlaced ones.
    // The caller's DecodeState frees both, even when a longjmp leaves decode early.
    std::vector<std::uint8_t> row;
    std::vector<png_bytep> rows;
};

struct EncodeState {
    std::vector<std::uint8_t> out;
    std::string error;
    std::vector<std::uint8_t> row;
};

// libpng requires that an error handler never returns, hence the jump. The error pointer is the
// string inside the state struct, and the first message is kept because it is nearest to the
// cause.
void onError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error && error->empty()) *error = message ? message : "libpng error";
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}  // ancillary trouble (a bad text chunk) is not fatal

void readBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* state = static_cast<DecodeState*>(png_get_io_ptr(png));
    // Compares by subtraction because pos + length could wrap for a huge length, while size - pos
    // cannot: pos grows only after this check and so never passes size.
    if (state->size - state->pos < length) png_error(png, "unexpected end of data (truncated file)");
    std::memcpy(out, state->data + state->pos, length);
    state->pos += length;
}

void writeBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* state = static_cast<EncodeState*>(png_get_io_ptr(png));
    bool grown = true;
    try {
        state->out.insert(state->out.end(), data, data + length);
    } catch (...) {
        grown = false;  // never unwind through libpng
    }
    // Raised after the catch block has ended, since a longjmp out of the handler would skip the
    // release of the caught exception.
    if (!grown) png_error(png, "out of memory");
}

// Output stays in memory, so there is nothing to flush. A null flush callback would make libpng
// fall back to its stdio version, which takes the io pointer for a FILE.
void flushBytes(png_structp) {}

bool decode(DecodeState* state) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state->error, onError, onWarning);
    if (!png) {
        state->error = "cannot start the PNG decoder";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        state->error = "cannot start the PNG decoder";
        return false;
    }
    // A png_error further down lands here with a nonzero value. `png` and `info` are set before
    // setjmp and stay unchanged until they are destroyed, so both are still valid for the cleanup.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    try {
        png_set_read_fn(png, state, readBytes);
        // Makes libpng itself refuse an overlong side while it reads the header; the limit on
        // total pixels is tested after that by isAcceptedSize.
        png_set_user_limits(png, Image::kMaxDimension, Image::kMaxDimension);
        png_read_info(png, info);

        png_uint_32 width = 0, height = 0;
        int bitDepth = 0, colorType = 0;
        png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
        if (!Image::isAcceptedSize(width, height)) png_error(png, "picture exceeds the size limit");
        bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;

        // Deflate expands at most about 1032 times: data too short for the rows the header
        // promises is truncated, and is refused before any picture memory is reserved.
        double minimumData = static_cast<double>(height) * (png_get_rowbytes(png, info) + 1) / 1100.0;
        // Row bytes are still those of the file, before any conversion. For 1000 x 1000 pixels of
        // 8-bit RGBA, a row is 4000 bytes plus one filter byte, so 1000 x 4001 / 1100 asks for
        // about 3637 remaining bytes.
        if (static_cast<double>(state->size - state->pos) < minimumData)
            png_error(png, "unexpected end of data (truncated file)");

        // These requests steer the different PNG formats to four bytes per pixel. A 4-bit gray
        // picture with tRNS is widened to 8 bits, gains alpha and is then tripled to RGB; a plain
        // RGB picture just gets 0xFF as opaque alpha. The palette type has the color bit set, so
        // it skips the gray steps.
        if (bitDepth == 16) png_set_strip_16(png);
        if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
        if ((colorType & PNG_COLOR_MASK_COLOR) == 0 && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
        if (hasTrns) png_set_tRNS_to_alpha(png);
        if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(png);
        if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTrns) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        // Must come before png_read_update_info, which puts the requested conversions into effect;
        // only then does png_get_rowbytes give the converted row size. The result is 1 for a
        // picture that is not interlaced.
        int passes = png_set_interlace_handling(png);
        png_read_update_info(png, info);

        std::size_t rowBytes = png_get_rowbytes(png, info);
        // A width of 100 must give exactly 400 bytes, or the pixel offsets used by the rest of the
        // class would be wrong.
        if (rowBytes != std::size_t{width} * 4) png_error(png, "unexpected pixel layout after conversion");
        state->width = static_cast<int>(width);
        state->height = static_cast<int>(height);

        if (passes == 1) {
            // Grow the picture row by row, so a header that promises more than the data holds
            // costs only what was really decoded.
            state->row.resize(rowBytes);
            for (png_uint_32 y = 0; y < height; ++y) {
                png_read_row(png, state->row.data(), nullptr);
                state->pixels.insert(state->pixels.end(), state->row.begin(), state->row.end());
            }
        } else {
            // Interlaced passes return to rows already begun, so the whole picture must be in
            // memory at once. The row pointers are taken after this resize, which could move the
            // buffer.
            state->pixels.resize(rowBytes * height);
            state->rows.resize(height);
            for (png_uint_32 y = 0; y < height; ++y) state->rows[y] = state->pixels.data() + rowBytes * y;
            png_read_image(png, state->rows.data());
        }
        // Reads on to the end chunk, so a file cut off after its last row is still refused.
        png_read_end(png, nullptr);
    } catch (const std::bad_alloc&) {
        state->error = "out of memory";
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool encode(EncodeState* state, const std::uint8_t* rgba, int width, int height, bool withAlpha) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state->error, onError, onWarning);
    if (!png) {
        state->error = "cannot start the PNG encoder";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        state->error = "cannot start the PNG encoder";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    try {
        png_set_write_fn(png, state, writeBytes, flushBytes);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        std::size_t channels = withAlpha ? 4 : 3;
        state->row.resize(static_cast<std::size_t>(width) * channels);
        for (int y = 0; y < height; ++y) {
            // The source is always four bytes per pixel, whatever is written, so rows are found
            // with a factor of 4 and not with `channels`.
            const std::uint8_t* src = rgba + static_cast<std::size_t>(y) * width * 4;
            if (withAlpha) {
                std::memcpy(state->row.data(), src, state->row.size());
            } else {
                // Packs pixel x from offset 4x to 3x, dropping alpha: pixel 2 moves from bytes
                // 8-10 to bytes 6-8. The color values are not changed by the alpha they lose.
                for (int x = 0; x < width; ++x) std::memcpy(&state->row[x * 3], src + x * 4, 3);
            }
            png_write_row(png, state->row.data());
        }
        png_write_end(png, nullptr);
    } catch (const std::bad_alloc&) {
        state->error = "out of memory";
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_destroy_write_struct(&png, &info);
    return true;
}

bool validSize(int width, int height) { return Image::isAcceptedSize(width, height); }

std::string sizeRefusal(int w, int h) {
    return "picture of " + std::to_string(w) + " x " + std::to_string(h) + " exceeds the limit of " +
           std::to_string(Image::kMaxDimension) + " on a side or " + std::to_string(Image::kMaxPixels) + " pixels";
}

}  // namespace

void Image::clear() {
    width_ = height_ = 0;
    pixels_.clear();
    // clear alone keeps the capacity; this asks for the memory back as well.
    pixels_.shrink_to_fit();
}

bool Image::initWithImageFile(const std::string& name) {
    bool ok = false;
    std::vector<std::uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(name, &ok);
    if (!ok) {
        // A failed load leaves an empty image, not the previous picture, in line with the other
        // init methods.
        clear();
        engineLog("cannot decode image " + name + ": file not found or unreadable");
        return false;
    }
    return initWithImageData(bytes.data(), bytes.size(), name);
}

bool Image::initWithImageData(const std::uint8_t* data, std::size_t size, const std::string& nameForErrors) {
    clear();
    std::string why;
    int w = 0, h = 0;
    if (!data || size == 0) {
        why = "no data";
    } else if (size < 8 || std::memcmp(data, kSignature, 8) != 0) {
        why = "not a PNG file (bad signature)";
    } else if (pngSize(data, size, &w, &h) && !validSize(w, h)) {
        // Reached only when the header can be read and its size is refused. If pngSize cannot
        // parse the header, decode runs instead and libpng supplies the reason.
        why = sizeRefusal(w, h);
    } else {
        DecodeState state;
        state.data = data;
        state.size = size;
        if (decode(&state)) {
            width_ = state.width;
            height_ = state.height;
            pixels_ = std::move(state.pixels);
            return true;
        }
        why = state.error.empty() ? "corrupt data" : state.error;
    }
    engineLog("cannot decode image " + nameForErrors + ": " + why);
    return false;
}

// `rgba` must hold width x height x 4 bytes and must not point into this image, whose pixels are
// released before the copy.
bool Image::initWithRawData(const std::uint8_t* rgba, int width, int height) {
    clear();
    if (!rgba || !validSize(width, height)) return false;
    width_ = width;
    height_ = height;
    pixels_.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    return true;
}

bool Image::initWithColor(int width, int height, Color4B color) {
    clear();
    if (!validSize(width, height)) return false;
    width_ = width;
    height_ = height;
    pixels_.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = color.r;
        pixels_[i + 1] = color.g;
        pixels_[i + 2] = color.b;
        pixels_[i + 3] = color.a;
    }
    return true;
}

Color4B Image::getPixel(int x, int y) const {
    // An empty image has width and height 0, so any coordinate ends here and the pixel vector is
    // not indexed.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    // In an image 10 wide, pixel (2, 1) starts at (1 x 10 + 2) x 4 = byte 48.
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Color4B color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

// Swaps rows from both ends inward: of 5 rows, 0 and 4 then 1 and 3 trade places, and row 2 stays.
// With no rows `bottom` starts at -1 and the loop does not run.
void Image::flipVertical() {
    std::size_t stride = static_cast<std::size_t>(width_) * 4;
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels_.begin() + top * stride, pixels_.begin() + (top + 1) * stride,
                         pixels_.begin() + bottom * stride);
}

// An empty result stands for an empty image as well as a failed encode, so saveToFile tests
// isEmpty first to log the right reason.
std::vector<std::uint8_t> Image::encodePng(bool isRGB) const {
    if (isEmpty()) return {};
    EncodeState state;
    if (!encode(&state, pixels_.data(), width_, height_, !isRGB)) return {};
    // `out` is a member of a local, which a plain return would copy.
    return std::move(state.out);
}

bool Image::saveToFile(const std::string& path, bool isRGB) const {
    if (isEmpty()) {
        engineLog("cannot save image " + path + ": the image is empty");
        return false;
    }
    std::vector<std::uint8_t> png = encodePng(isRGB);
    if (png.empty()) {
        engineLog("cannot save image " + path + ": encoding failed");
        return false;
    }
    std::string error;
    if (!FileUtils::writeFileAtomically(path, png.data(), png.size(), &error)) {
        // `error` already starts with the path.
        engineLog("cannot save image " + error);
        return false;
    }
    return true;
}

// The signature fills bytes 0-7, the chunk length 8-11, "IHDR" 12-15, the width 16-19 and the
// height 20-23, hence the minimum of 24. The outputs are written only on success, and either may
// be null.
bool Image::pngSize(const std::uint8_t* data, std::size_t size, int* width, int* height) {
    if (!data || size < 24 || std::memcmp(data, kSignature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    std::uint32_t w = bigEndian32(data + 16), h = bigEndian32(data + 20);
    // Larger values would not fit the int results.
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return false;
    if (width) *width = static_cast<int>(w);
    if (height) *height = static_cast<int>(h);
    return true;
}

// The 64-bit parameters take libpng's unsigned sizes without turning them negative, and the
// product of two int sides cannot overflow.
bool Image::isAcceptedSize(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaxDimension && height <= kMaxDimension &&
           width * height <= kMaxPixels;
}

namespace {
// How reading the first 24 bytes of a PNG asset went.
enum class HeaderRead { Unreadable, Short, Read };

// Reads just 24 bytes, so a size can be learned without loading the picture, and the read counters
// of FileUtils stay unchanged.
HeaderRead readPngHeader(const std::string& name, std::uint8_t (&header)[24]) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) return HeaderRead::Unreadable;
    std::ifstream in(path, std::ios::binary);
    if (!in) return HeaderRead::Unreadable;
    return in.read(reinterpret_cast<char*>(header), sizeof header) ? HeaderRead::Read : HeaderRead::Short;
}
}  // namespace

// `width` and `height` must not be null, as the limit check reads them back. They are filled even
// when the size is then refused.
bool Image::probePngFile(const std::string& name, int* width, int* height) {
    std::string why;
    std::uint8_t header[24] = {};
    const HeaderRead read = readPngHeader(name, header);
    if (read == HeaderRead::Unreadable) {
        why = "file not found or unreadable";
    } else if (read == HeaderRead::Short || std::memcmp(header, kSignature, 8) != 0) {
        why = "not a PNG file (bad signature)";
    } else if (!pngSize(header, sizeof header, width, height)) {
        why = "not a PNG file (bad header)";
    } else if (!validSize(*width, *height)) {
        why = sizeRefusal(*width, *height);
    } else {
        return true;
    }
    engineLog("cannot decode image " + name + ": " + why);
    return false;
}

// Logs nothing and skips the size limit, so it can succeed for a picture that probePngFile
// refuses.
bool Image::pngFileSize(const std::string& name, int* width, int* height) {
    std::uint8_t header[24] = {};
    return readPngHeader(name, header) == HeaderRead::Read && pngSize(header, sizeof header, width, height);
}

}  // namespace engine
