/*
 * Checks how the engine's Image decodes, encodes and edits pictures. Inputs are gradient()
 * pictures encoded by Image itself, small PNGs written straight through libpng by writeRaw(), and
 * valid encodings damaged on purpose with the chunk helpers. Where a field inside a chunk is
 * changed, fixCrc() follows, so that the decoder reaches that field instead of stopping at the
 * checksum. The fixture gives each test a fresh folder and an empty log, and resets FileUtils,
 * whose search paths one test changes.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/Log.h"
#include "base/RefPtr.h"
#include "io/FileUtils.h"
#include "io/Image.h"

namespace fs = std::filesystem;
using engine::Color4B;
using engine::Image;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A PNG written straight through libpng, for colour types the engine never writes itself.
struct RawPng {
    int width = 0, height = 0, bitDepth = 8, colorType = PNG_COLOR_TYPE_RGB;
    int interlace = PNG_INTERLACE_NONE;
    std::vector<Bytes> rows;  // packed as the format wants (16-bit samples big-endian)
    std::vector<png_color> palette;
    Bytes paletteAlpha;            // tRNS for palettes
    bool hasTrnsColor = false;     // tRNS for grey and RGB
    png_color_16 trnsColor{};
};

RawPng makeRaw(int width, int height, int bitDepth, int colorType, int interlace = PNG_INTERLACE_NONE) {
    RawPng raw;
    raw.width = width;
    raw.height = height;
    raw.bitDepth = bitDepth;
    raw.colorType = colorType;
    raw.interlace = interlace;
    return raw;
}

// libpng calls this for each piece of output; the io pointer is the Bytes object given to
// png_set_write_fn().
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

Bytes writeRaw(const RawPng& raw) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by a longjmp to this point, so both structs are freed here. The empty
    // result then makes the caller's decode fail too.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "test PNG could not be written";
        return {};
    }
    png_set_write_fn(png, &out, appendBytes, nullptr);
    png_set_IHDR(png, info, raw.width, raw.height, raw.bitDepth, raw.colorType, raw.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette is set before its tRNS, and both before png_write_info(), which emits these
    // chunks ahead of the pixels.
    if (!raw.palette.empty()) png_set_PLTE(png, info, raw.palette.data(), static_cast<int>(raw.palette.size()));
    if (!raw.paletteAlpha.empty())
        png_set_tRNS(png, info, raw.paletteAlpha.data(), static_cast<int>(raw.paletteAlpha.size()), nullptr);
    if (raw.hasTrnsColor) png_set_tRNS(png, info, nullptr, 0, const_cast<png_color_16*>(&raw.trnsColor));
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    // png_write_image() wants non-const row pointers. It runs the Adam7 passes itself, so
    // interlaced pictures are also given as full rows.
    for (const auto& row : raw.rows) rows.push_back(const_cast<png_bytep>(row.data()));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Offsets of each chunk's length field, in file order.
std::vector<std::size_t> chunkOffsets(const Bytes& png) {
    std::vector<std::size_t> offsets;
    // Starts after the 8-byte signature. Besides its data a chunk takes 12 bytes: length, type and
    // CRC at 4 each. IHDR, with 13 data bytes, begins at 8 and the next chunk at 33.
    for (std::size_t pos = 8; pos + 12 <= png.size();) {
        offsets.push_back(pos);
        std::uint32_t length = (png[pos] << 24) | (png[pos + 1] << 16) | (png[pos + 2] << 8) | png[pos + 3];
        pos += 12 + length;
    }
    return offsets;
}

std::size_t findChunk(const Bytes& png, const char* type) {
    for (std::size_t offset : chunkOffsets(png))
        if (std::memcmp(&png[offset + 4], type, 4) == 0) return offset;
    return std::string::npos;
}

void fixCrc(Bytes& png, std::size_t chunk) {
    std::uint32_t length = (png[chunk] << 24) | (png[chunk + 1] << 16) | (png[chunk + 2] << 8) | png[chunk + 3];
    // The CRC covers type and data but not the length field. For IHDR that is 17 bytes from chunk
    // + 4, and the result goes to chunk + 21, most significant byte first.
    uLong crc = crc32(0, &png[chunk + 4], length + 4);
    std::size_t at = chunk + 8 + length;
    png[at] = crc >> 24;
    png[at + 1] = crc >> 16;
    png[at + 2] = crc >> 8;
    png[at + 3] = crc;
}

// Hands over the reference from new, so callers wrap it in a RefPtr and release once. The channels
// follow different formulas, which makes swapped channels or rows visible. In a 37 x 21 picture
// the pixel at (36, 20) is 248, 242, 0, 246: the blue sum 512 wraps to 0.
Image* gradient(int w, int h) {
    auto* image = new Image();
    image->initWithColor(w, h, Color4B(0, 0, 0, 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image->setPixel(x, y, Color4B(x * 255 / w, y * 255 / h, (x * 7 + y * 13) & 255, (x + y) * 255 / (w + h)));
    return image;
}

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "mc-image-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        engine::LogCapture::instance().clear();
        engine::FileUtils::getInstance()->reset();
    }
    void TearDown() override {
        engine::FileUtils::getInstance()->reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_F(ImageTest, SavedRgbScreenshotDecodesToTheSameOpaquePixels) {
    engine::RefPtr<Image> source(gradient(37, 21));
    source->release();  // the handle keeps it
    std::string path = (dir / "Image_Save.png").string();
    ASSERT_TRUE(source->saveToFile(path));

    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(engine::FileUtils::readWholeFile(path, bytes));
    // Signature (8), IHDR length and type (8), width (4) and height (4) put the bit depth at byte
    // 24, with the colour type right after it.
    EXPECT_EQ(bytes[24], 8) << "bit depth";
    EXPECT_EQ(bytes[25], PNG_COLOR_TYPE_RGB) << "no alpha channel";

    Image decoded;
    ASSERT_TRUE(decoded.initWithImageFile(path));
    ASSERT_EQ(decoded.getWidth(), 37);
    ASSERT_EQ(decoded.getHeight(), 21);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 37; ++x) {
            Color4B want = source->getPixel(x, y);
            // The default save drops the alpha that gradient() varied, so the decoder fills in 255
            // while the colours must stay unscaled.
            want.a = 255;
            ASSERT_EQ(decoded.getPixel(x, y), want) << x << "," << y;
        }
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(ImageTest, RgbaSaveKeepsAlphaExactly) {
    engine::RefPtr<Image> source(gradient(16, 9));
    source->release();
    Bytes png = source->encodePng(/*isRGB=*/false);
    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(png.data(), png.size(), "rgba.png"));
    // Compares the whole buffer. Pixel (1, 0) has red 15 but alpha 10, so a round trip that scaled
    // colours by alpha would lose precision here.
    EXPECT_EQ(decoded.getData(), source->getData());
}

TEST_F(ImageTest, EveryColourTypeDecodesToRgba8) {
    // 2 x 2 pictures, top row first.
    RawPng palette = makeRaw(2, 2, 8, PNG_COLOR_TYPE_PALETTE);
    palette.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    palette.paletteAlpha = {128};  // entry 0 half transparent, the rest opaque
    palette.rows = {{0, 1}, {2, 0}};

    RawPng grey1 = makeRaw(2, 2, 1, PNG_COLOR_TYPE_GRAY);
    grey1.rows = {{0x80}, {0x40}};  // pixels: 1 0 / 0 1

    RawPng grey16Alpha = makeRaw(2, 2, 16, PNG_COLOR_TYPE_GRAY_ALPHA);
    // Each pixel is a grey and an alpha sample of two bytes each. 0x1234 is expected back as 18,
    // its high byte 0x12, and 0x8000 as 128.
    grey16Alpha.rows = {{0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00, 0xFF, 0xFF}, {0x12, 0x34, 0x00, 0x00, 0x80, 0x80, 0x40, 0x40}};

    RawPng rgb16 = makeRaw(2, 2, 16, PNG_COLOR_TYPE_RGB);
    rgb16.rows = {{0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0, 0, 0xFF, 0xFF, 0, 0},
                  {0x10, 0x00, 0x20, 0x00, 0x30, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};

    RawPng greyTrns = makeRaw(2, 2, 8, PNG_COLOR_TYPE_GRAY);
    greyTrns.rows = {{10, 20}, {20, 30}};
    greyTrns.hasTrnsColor = true;
    // The two pixels with grey 20 keep that colour but get alpha 0; the others get 255.
    greyTrns.trnsColor.gray = 20;

    RawPng rgbaInterlaced = makeRaw(2, 2, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7);
    rgbaInterlaced.rows = {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}};

    struct Case {
        const char* label;
        RawPng raw;
        std::vector<Color4B> pixels;  // (0,0), (1,0), (0,1), (1,1)
    };
    const std::vector<Case> cases = {
        {"palette with tRNS", palette, {{255, 0, 0, 128}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 0, 0, 128}}},
        {"grey 1-bit", grey1, {{255, 255, 255, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}}},
        {"grey+alpha 16-bit", grey16Alpha, {{255, 255, 255, 128}, {0, 0, 0, 255}, {18, 18, 18, 0}, {128, 128, 128, 64}}},
        {"rgb 16-bit", rgb16, {{255, 0, 0, 255}, {0, 255, 0, 255}, {16, 32, 48, 255}, {255, 255, 255, 255}}},
        {"grey with tRNS", greyTrns, {{10, 10, 10, 255}, {20, 20, 20, 0}, {20, 20, 20, 0}, {30, 30, 30, 255}}},
        {"rgba interlaced", rgbaInterlaced, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Bytes png = writeRaw(c.raw);
        Image image;
        ASSERT_TRUE(image.initWithImageData(png.data(), png.size(), c.label));
        ASSERT_EQ(image.getWidth(), 2);
        ASSERT_EQ(image.getHeight(), 2);
        EXPECT_EQ(image.getPixel(0, 0), c.pixels[0]);
        EXPECT_EQ(image.getPixel(1, 0), c.pixels[1]);
        EXPECT_EQ(image.getPixel(0, 1), c.pixels[2]);
        EXPECT_EQ(image.getPixel(1, 1), c.pixels[3]);
    }
}

TEST_F(ImageTest, BadPngsFailWithALogLineNamingTheFile) {
    engine::RefPtr<Image> source(gradient(40, 30));
    source->release();
    const Bytes good = source->encodePng(false);
    const std::size_t ihdr = findChunk(good, "IHDR");
    const std::size_t idat = findChunk(good, "IDAT");
    ASSERT_NE(idat, std::string::npos);
    const std::uint32_t idatLength = (good[idat] << 24) | (good[idat + 1] << 16) | (good[idat + 2] << 8) | good[idat + 3];

    auto edited = [&](auto edit) {
        Bytes copy = good;
        edit(copy);
        return copy;
    };
    // at counts from the start of the IHDR data: 0 is the width, 4 the height. The value is stored
    // big-endian, so 20000 becomes 00 00 4E 20. With the CRC renewed, the size itself is what gets
    // rejected.
    auto setIhdrField = [&](std::size_t at, std::uint32_t value) {
        return edited([&](Bytes& b) {
            for (int i = 0; i < 4; ++i) b[ihdr + 8 + at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
            fixCrc(b, ihdr);
        });
    };

    struct Case {
        const char* label;
        Bytes bytes;
        const char* reason;
    };
    // The header-only case ends where IDAT begins, and the last 12 bytes are the IEND chunk, which
    // has no data. The two CRC cases flip bits in the first CRC byte and leave it unrepaired.
    // Height 16385 is over the limit, but 16000 passes as a size and then fails because the pixel
    // data ends after 30 rows.
    const std::vector<Case> cases = {
        {"empty", {}, "no data"},
        {"half a signature", Bytes(good.begin(), good.begin() + 5), "signature"},
        {"wrong signature", edited([](Bytes& b) { b[1] = 'Q'; }), "signature"},
        {"a JPEG", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0}, "signature"},
        {"signature only", Bytes(good.begin(), good.begin() + 8), "truncated"},
        {"header only", Bytes(good.begin(), good.begin() + idat), "truncated"},
        {"cut inside the pixel data", Bytes(good.begin(), good.begin() + idat + 8 + idatLength / 2), "truncated"},
        {"no end chunk", Bytes(good.begin(), good.end() - 12), "truncated"},
        {"bad header CRC", edited([&](Bytes& b) { b[ihdr + 8 + 13] ^= 0x55; }), "CRC"},
        {"bad data CRC", edited([&](Bytes& b) { b[idat + 8 + idatLength] ^= 0x55; }), "CRC"},
        {"corrupt compressed data", edited([&](Bytes& b) {
             // Begins at byte 2, past the zlib header, so that the damage hits the deflate stream.
             for (std::size_t i = 2; i < idatLength; i += 3) b[idat + 8 + i] ^= 0xA5;
             fixCrc(b, idat);
         }),
         ""},
        {"too wide", setIhdrField(0, 20000), "exceeds the limit"},
        {"too tall", setIhdrField(4, 16385), "exceeds the limit"},
        {"promises more rows than it holds", setIhdrField(4, 16000), "truncated"},
        {"zero width", setIhdrField(0, 0), ""},
        {"absurd size", setIhdrField(0, 0xFFFFFFFF), ""},
        {"bad colour type", edited([&](Bytes& b) {
             // Byte 9 of the IHDR data is the colour type, and PNG defines no type 5.
             b[ihdr + 8 + 9] = 5;
             fixCrc(b, ihdr);
         }),
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Without this, a line logged by an earlier case could satisfy the checks below.
        engine::LogCapture::instance().clear();
        Image image;
        image.initWithColor(3, 3, Color4B::WHITE);  // a failed decode leaves the image empty
        EXPECT_FALSE(image.initWithImageData(c.bytes.data(), c.bytes.size(), "art/bad one.png"));
        EXPECT_TRUE(image.isEmpty());
        EXPECT_EQ(image.getWidth(), 0);
        EXPECT_TRUE(engine::LogCapture::instance().contains("cannot decode image art/bad one.png: "));
        EXPECT_TRUE(engine::LogCapture::instance().contains(c.reason))
            << engine::LogCapture::instance().lines().back().text;
    }
}

TEST_F(ImageTest, PngSizeReadsTheHeaderOnly) {
    engine::RefPtr<Image> source(gradient(300, 7));
    source->release();
    Bytes png = source->encodePng();
    int w = 0, h = 0;
    ASSERT_TRUE(Image::pngSize(png, &w, &h));
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 7);
    Bytes header(png.begin(), png.begin() + 24);  // no pixels needed
    EXPECT_TRUE(Image::pngSize(header, &w, &h));
    // The height field ends at byte 24; with 23 bytes its last byte is missing, so the size cannot
    // be read.
    EXPECT_FALSE(Image::pngSize(Bytes(png.begin(), png.begin() + 23), &w, &h));
    Bytes wrong = header;
    wrong[0] = 0;
    EXPECT_FALSE(Image::pngSize(wrong, &w, &h));
    EXPECT_FALSE(Image::pngSize(nullptr, 0, &w, &h));

    // Just those 24 bytes go to disk, so pngFileSize() has to manage without pixel data.
    std::ofstream(dir / "pic (1).png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), 24);
    engine::FileUtils::getInstance()->setSearchPaths({dir.string()});
    // Cleared so that 300 cannot be left over from the calls above.
    w = h = 0;
    EXPECT_TRUE(Image::pngFileSize("pic (1).png", &w, &h));
    EXPECT_EQ(w, 300);
    EXPECT_FALSE(Image::pngFileSize("absent.png", &w, &h));
}

TEST_F(ImageTest, FlipVerticalSwapsRows) {
    Image image;
    ASSERT_TRUE(image.initWithColor(2, 3, Color4B::BLACK));
    // With three rows, row y moves to 2 - y: this pixel ends up in row 2, while row 1 stays where
    // it is.
    image.setPixel(1, 0, Color4B(1, 2, 3, 4));
    image.setPixel(0, 1, Color4B(9, 9, 9, 9));
    image.flipVertical();
    EXPECT_EQ(image.getPixel(1, 2), Color4B(1, 2, 3, 4));
    EXPECT_EQ(image.getPixel(0, 1), Color4B(9, 9, 9, 9));
    EXPECT_EQ(image.getPixel(1, 0), Color4B::BLACK);
    EXPECT_EQ(image.getPixel(5, 5), Color4B(0, 0, 0, 0));  // outside reads transparent
}

TEST_F(ImageTest, SavingFailsCleanlyForEmptyImagesAndBadPaths) {
    Image empty;
    EXPECT_FALSE(empty.saveToFile((dir / "empty.png").string()));
    EXPECT_FALSE(fs::exists(dir / "empty.png"));
    Image image;
    ASSERT_TRUE(image.initWithColor(4, 4, Color4B::WHITE));
    // Saving does not create missing folders; it fails and logs the path.
    EXPECT_FALSE(image.saveToFile((dir / "no" / "such" / "x.png").string()));
    EXPECT_TRUE(engine::LogCapture::instance().contains("no/such/x.png"));
    EXPECT_FALSE(image.initWithColor(0, 4, Color4B::WHITE));
    EXPECT_FALSE(image.initWithColor(Image::kMaxDimension + 1, 1, Color4B::WHITE));
    // An absent file is logged with the same prefix as undecodable data, under the name that was
    // asked for.
    EXPECT_FALSE(image.initWithImageFile("absent.png"));
    EXPECT_TRUE(engine::LogCapture::instance().contains("cannot decode image absent.png"));
}

}  // namespace
