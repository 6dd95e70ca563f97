// Settings file images: parse or reject; whatever parses writes back to an image that parses
// to the same values.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/Log.h"
#include "io/UserDefault.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view image(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto entries = engine::UserDefault::parse(image, &error);
    if (!entries) {
        if (error.empty()) std::abort();  // a rejection always says why
        return 0;
    }
    for (const auto& [key, value] : *entries) (void)engine::UserDefault::valueText(value);
    auto again = engine::UserDefault::parse(engine::UserDefault::serialize(*entries), &error);
    if (!again || !(*again == *entries)) std::abort();
    engine::LogCapture::instance().clear();
    return 0;
}
