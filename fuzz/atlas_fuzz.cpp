// Feeds arbitrary bytes to the texture atlas reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "skeleton/Atlas.h"

// Takes the whole input as one atlas text, embedded NUL bytes included, and looks up each region
// of an accepted atlas by its own name.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    std::string error;
    auto atlas = engine::Atlas::parse(text, "fuzz/fuzz.atlas", error);
    if (atlas)
        for (const engine::AtlasRegion& region : atlas->regions()) (void)atlas->findRegion(region.name);
    return 0;
}
