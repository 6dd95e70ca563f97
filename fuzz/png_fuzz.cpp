// PNG decoder: any bytes decode or fail cleanly; a decoded picture survives an encode and a
// second decode unchanged.
#include <cstdint>
#include <cstdlib>

#include "base/Log.h"
#include "io/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int w = 0, h = 0;
    (void)engine::Image::pngSize(data, size, &w, &h);
    auto* image = new engine::Image();
    if (image->initWithImageData(data, size, "fuzz.png")) {
        if (image->getData().size() != static_cast<std::size_t>(image->getWidth()) * image->getHeight() * 4)
            std::abort();
        std::vector<std::uint8_t> png = image->encodePng(false);
        auto* back = new engine::Image();
        if (!back->initWithImageData(png.data(), png.size(), "fuzz-again.png") || back->getData() != image->getData())
            std::abort();
        back->release();
    } else if (!image->isEmpty()) {
        std::abort();
    }
    image->release();
    engine::LogCapture::instance().clear();
    return 0;
}
