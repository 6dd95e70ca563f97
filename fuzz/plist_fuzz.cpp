// Property-list reader: any bytes either parse or fail with an error; accessors never break.
#include <cstdint>
#include <cstdlib>

#include "base/Log.h"
#include "io/PlistReader.h"

namespace {
void walk(const engine::Value& v, int depth) {
    (void)v.asString();
    (void)v.asInt();
    (void)v.asBool();
    (void)v.asDouble();
    for (const auto& element : v.asArray()) walk(element, depth + 1);
    for (const auto& [key, value] : v.asDict()) {
        if (v.find(key) == nullptr) std::abort();  // every listed key is found
        walk(value, depth + 1);
    }
    if (depth > engine::PlistReader::kMaxDepth + 1) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto value = engine::PlistReader::readData(data, size, "fuzz.plist", &error);
    if (value) {
        walk(*value, 1);
        (void)value->toStringTable();
    } else if (error.rfind("fuzz.plist: ", 0) != 0) {
        std::abort();  // every error names the file
    }
    engine::LogCapture::instance().clear();
    return 0;
}
