// Turns sound tables (one file name a line) into stand-in sound files in an output folder: a
// short stretch of silence, enough for anything that opens the file. Existing files are kept,
// so real sounds copied over the pack survive a rebuild.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Only `name` is lowered, and only A to Z, so `suffix` has to be given in lower case: "Bell.WAV"
// matches ".wav", but nothing matches ".WAV". The size test comes first because the subtraction
// after it would wrap for a name shorter than the suffix.
bool endsWith(const std::string& name, const char* suffix) {
    std::string lower;
    for (char c : name) lower.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    std::string_view s(suffix);
    return lower.size() >= s.size() && lower.compare(lower.size() - s.size(), s.size(), s) == 0;
}

// Low byte first, the order RIFF fields need whatever the machine's own order is.
void put16(std::string& out, unsigned v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
}
void put32(std::string& out, unsigned v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// 0.1 s of 8 kHz mono 16-bit silence.
std::string silentWav() {
    const unsigned samples = 800;
    std::string out = "RIFF";
    // The RIFF size leaves out the 8 bytes of the tag and the size itself: 36 bytes of headers
    // plus 1600 of samples give 1636, in a file of 1644 bytes.
    put32(out, 36 + samples * 2);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, 8000);
    // Bytes a second, 8000 samples of 2 bytes; it must change along with the rate, the channels or
    // the sample width.
    put32(out, 16000);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, samples * 2);
    out.append(samples * 2, '\0');
    return out;
}

// Four MPEG-1 layer III frames (32 kbit/s, 44.1 kHz, mono) with no audio data: silence.
std::string silentMp3() {
    // A frame holds 144 * 32000 / 44100 = 104.49 bytes, cut to 104 as the header sets no padding.
    // The next header must start exactly there.
    std::string frame(104, '\0');
    frame[0] = static_cast<char>(0xff);
    frame[1] = static_cast<char>(0xfb);
    frame[2] = static_cast<char>(0x10);
    frame[3] = static_cast<char>(0xc4);
    std::string out;
    for (int i = 0; i < 4; ++i) out += frame;
    return out;
}

std::string standIn(const std::string& name) {
    if (endsWith(name, ".wav")) return silentWav();
    if (endsWith(name, ".mp3")) return silentMp3();
    return {};  // other formats: the file only has to exist
}

// Compares whole path parts, so "a..b.wav" passes while "a/../b.wav" is refused.
bool safeName(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    for (const auto& part : fs::path(name))
        if (part == "..") return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TABLE... OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path outDir = argv[argc - 1];
    int failures = 0;
    int written = 0;
    for (int t = 1; t < argc - 1; ++t) {
        std::ifstream table(argv[t]);
        if (!table) {
            std::fprintf(stderr, "%s: cannot read the table\n", argv[t]);
            ++failures;
            continue;
        }
        int number = 0;
        for (std::string line; std::getline(table, line);) {
            // Counted before blank lines and comments are skipped, so messages give the line's
            // real place in the table.
            ++number;
            std::string name(trim(line));
            if (name.empty() || name.front() == '#') continue;
            if (!safeName(name)) {
                std::fprintf(stderr, "%s:%d: refused name \"%s\"\n", argv[t], number, name.c_str());
                ++failures;
                continue;
            }
            fs::path path = outDir / name;
            std::error_code ec;
            // A name listed twice is also skipped here the second time, and skipped files are not
            // counted as written.
            if (fs::is_regular_file(path, ec)) continue;
            // `ec` is not looked at: without the folder the stream fails to open, and the test of
            // `out` below reports it.
            fs::create_directories(path.parent_path(), ec);
            std::ofstream out(path, std::ios::binary);
            std::string bytes = standIn(name);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (!out) {
                std::fprintf(stderr, "%s:%d: cannot write \"%s\"\n", argv[t], number, path.string().c_str());
                ++failures;
                continue;
            }
            ++written;
        }
    }
    std::printf("%d stand-in files written to %s\n", written, outDir.string().c_str());
    // A bad table or name does not stop the others; it only turns the exit status to 1, while 2
    // means wrong usage.
    return failures == 0 ? 0 : 1;
}
