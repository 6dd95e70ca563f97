#pragma once
#include <optional>
#include <string>

namespace engine {

/// The playing time in seconds of the sound file at `path` (WAV, MP3, OGG and the other formats
/// libsndfile reads), from its header; nullopt when the file is absent, not a sound or its length
/// is not told.
std::optional<double> readSoundLength(const std::string& path);

}  // namespace engine
