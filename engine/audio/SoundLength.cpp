#include "audio/SoundLength.h"

#include <sndfile.h>

#include <cstring>
#include <fstream>

namespace engine {

namespace {

// Whether the first bytes look like a sound file: the decoders behind libsndfile print notes of
// their own about bytes that are not, so those never reach them.
bool looksLikeSound(const std::string& path) {
    unsigned char head[12] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    auto is = [&](const char* tag, std::size_t at = 0) { return std::memcmp(head + at, tag, std::strlen(tag)) == 0; };
    const bool mpegFrame = head[0] == 0xFF && (head[1] & 0xE0) == 0xE0;
    return (is("RIFF") && is("WAVE", 8)) || is("OggS") || is("ID3") || mpegFrame || is("fLaC") || is("FORM");
}

}  // namespace

std::optional<double> readSoundLength(const std::string& path) {
    if (path.empty() || !looksLikeSound(path)) return std::nullopt;
    SF_INFO info;
    std::memset(&info, 0, sizeof info);
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return std::nullopt;
    sf_close(file);
    if (info.samplerate <= 0 || info.frames < 0 || info.frames == SF_COUNT_MAX) return std::nullopt;
    return static_cast<double>(info.frames) / info.samplerate;
}

}  // namespace engine
