/*
 * Resolves asset names to regular files, reads them whole into memory, and replaces files on disk
 * through a temporary sibling. A read goes from name to full path to bytes, and a success raises a
 * counter keyed by the resolved path. The one instance also holds the writable folder, chosen on
 * first use, and the missing-asset list with its listeners. Its members are used without a lock,
 * so calls that touch them must not overlap between threads.
 */
#include "io/FileUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "base/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Lets callers join folder and name by plain concatenation: "art" becomes "art/" and "art/" stays
// as it is. An empty path stays empty and does not turn into the root folder "/".
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    // The error_code overload makes a failed lookup answer false instead of throwing.
    return fs::is_regular_file(fs::path(path), ec);
}

std::string defaultWritablePath() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    // One folder per process, so runs that never chose a data folder do not see each other's settings.
    return withSlash((base / ("moonclinic-data-" + std::to_string(::getpid()))).string());
}

// write may take fewer bytes than offered, so the pointer and the remaining size move on by what
// it took: of 10 bytes, a first write of 6 leaves 4 for the next. An interrupted call is retried;
// after any other error errno still holds the cause for the caller.
bool writeAll(int fd, const void* bytes, std::size_t size) {
    const auto* p = static_cast<const char*>(bytes);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// A name part no other write of this or another process picks at the same time.
std::string uniqueSuffix() {
    static std::atomic<unsigned> counter{0};
    // Drawn once per process. The pid separates running processes, the counter separates calls
    // within one, and the salt separates a process from an earlier one that had the same pid. The
    // clock stands in when random_device throws.
    static const unsigned salt = [] {
        try {
            return std::random_device{}();
        } catch (const std::exception&) {
            return static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
        }
    }();
    char text[48];
    std::snprintf(text, sizeof text, "%ld-%08x-%u", static_cast<long>(::getpid()), salt, counter++);
    return text;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const auto& path : paths) searchPaths_.push_back(withSlash(path));
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front)
        searchPaths_.insert(searchPaths_.begin(), withSlash(path));
    else
        searchPaths_.push_back(withSlash(path));
}

bool FileUtils::isAbsolutePath(const std::string& name) { return !name.empty() && name.front() == '/'; }

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (isAbsolutePath(name)) return isRegularFile(name) ? name : std::string();
    // Earlier folders shadow later ones: when "a/" and "b/" both hold x.png, the answer is
    // "a/x.png".
    for (const auto& folder : searchPaths_) {
        std::string candidate = folder + name;
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

bool FileUtils::staysInside(const std::string& name) {
    if (name.empty() || isAbsolutePath(name)) return false;
    // Counts folders below the start: "a/../b" goes 1, 0, 1 and passes, while "a/../../b" goes 1,
    // 0, -1 and is refused at once, whatever follows. The test works on the text alone and never
    // asks the file system.
    int depth = 0;
    for (const fs::path& part : fs::path(name)) {
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (part != "." && !part.empty()) {
            ++depth;
        }
    }
    return true;
}

// For `from` "fx/fire.plist" and `name` "spark.png" the result is "fx/spark.png", then
// "spark.png". When `from` has no folder both are the same string, and it is listed once.
std::vector<std::string> FileUtils::namesWrittenIn(const std::string& from, const std::string& name) {
    std::vector<std::string> names;
    if (name.empty()) return names;
    const auto slash = from.find_last_of('/');
    const std::string beside = (slash == std::string::npos ? std::string() : from.substr(0, slash + 1)) + name;
    // Beside a relative `from` the joined path is judged, so "../b.png" written in "ui/a.atlas"
    // passes as "ui/../b.png". An absolute `from` makes the joined path absolute, which
    // staysInside would refuse, so there `name` is judged alone.
    if (isAbsolutePath(from) ? staysInside(name) : staysInside(beside)) names.push_back(beside);
    if (beside != name && staysInside(name)) names.push_back(name);
    if (names.empty()) engineLog(from + ": the file name \"" + name + "\" leaves the asset folders; refused");
    return names;
}

bool FileUtils::readWholeFile(const std::string& path, std::vector<std::uint8_t>& out, std::size_t limit,
                              bool* tooLarge) {
    out.clear();
    if (tooLarge) *tooLarge = false;
    // A folder or a device opens too, but its length is no size to reserve.
    if (!isRegularFile(path)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff length = in.tellg();
    if (length < 0) return false;
    in.seekg(0, std::ios::beg);
    // Checked before the resize, so an oversized file costs no memory; a file of exactly `limit`
    // bytes is still read.
    if (static_cast<std::uintmax_t>(length) > limit) {
        if (tooLarge) *tooLarge = true;
        return false;
    }
    try {
        out.resize(static_cast<std::size_t>(length));
    } catch (const std::exception&) {
        out.clear();
        return false;
    }
    // An empty file skips the read and succeeds. A file that shrank after it was measured fails
    // here, and `out` is emptied so that no zero-filled tail is taken for content.
    if (length > 0 && !in.read(reinterpret_cast<char*>(out.data()), length)) {
        out.clear();
        return false;
    }
    return true;
}

std::vector<std::uint8_t> FileUtils::getDataFromFile(const std::string& name, bool* ok) {
    std::vector<std::uint8_t> bytes;
    std::string path = fullPathForFilename(name);
    bool good = !path.empty() && readWholeFile(path, bytes);
    if (good) ++readCounts_[path];
    if (ok) *ok = good;
    return bytes;
}

std::string FileUtils::getStringFromFile(const std::string& name, bool* ok) {
    bool good = false;
    std::vector<std::uint8_t> bytes = getDataFromFile(name, &good);
    if (ok) *ok = good;
    return std::string(bytes.begin(), bytes.end());
}

std::string FileUtils::getWritablePath() {
    if (writablePath_.empty()) setWritablePath(defaultWritablePath());
    return writablePath_;
}

bool FileUtils::setWritablePath(const std::string& dir) {
    writablePath_ = withSlash(dir.empty() ? defaultWritablePath() : dir);
    std::error_code ec;
    fs::create_directories(fs::path(writablePath_), ec);
    // create_directories returns false for a folder that already exists, so the folder itself is
    // tested. The path stays set even when this fails.
    bool good = fs::is_directory(fs::path(writablePath_), ec);
    if (!good) engineLog("cannot create the writable folder " + writablePath_);
    return good;
}

int FileUtils::readCount(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    // When nothing resolves, the name itself is the key, which still finds the count of an
    // absolute path whose file has since vanished.
    auto it = readCounts_.find(path.empty() ? name : path);
    return it == readCounts_.end() ? 0 : it->second;
}

void FileUtils::reportMissingAsset(const std::string& name) {
    engineLog("missing asset: " + name);
    missingAssets_.push_back(name);
    auto listeners = missingListeners_;  // a listener may add or remove listeners
    // Because the copy is walked, a listener removed by an earlier one still gets this name, and
    // one added meanwhile waits for the next report.
    for (auto& [id, listener] : listeners)
        if (listener) listener(name);
}

int FileUtils::addMissingAssetListener(std::function<void(const std::string&)> listener) {
    missingListeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

void FileUtils::removeMissingAssetListener(int id) {
    std::erase_if(missingListeners_, [id](const auto& entry) { return entry.first == id; });
}

// nextListenerId_ is left alone, so an id handed out before the reset cannot remove a listener
// added after it. The cleared writable path makes the next getWritablePath choose and create the
// default folder again.
void FileUtils::reset() {
    searchPaths_.clear();
    writablePath_.clear();
    readCounts_.clear();
    missingAssets_.clear();
    missingListeners_.clear();
}

// The order matters: write, fsync, close, rename, then fsync of the folder. Renaming before the
// data is on disk could let a crash leave the new name over incomplete contents.
bool FileUtils::writeFileAtomically(const std::string& path, const void* bytes, std::size_t size,
                                    std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = path + ": " + what + " (" + std::strerror(errno) + ")";
        return false;
    };
    fs::path target(path);
    fs::path folder = target.parent_path();
    // The temporary file lives beside the target so that the rename never crosses file systems.
    // It is a new file of a fresh name, never one found there: whatever sits at a name we might
    // pick (a link planted to a file elsewhere, a stale temporary) is left alone.
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = (folder / ("." + target.filename().string() + ".tmp-" + uniqueSuffix())).string();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // A taken name is retried with a fresh suffix; other errors would just repeat, so they end
        // the loop.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return fail("cannot create the temporary file");
    bool written = writeAll(fd, bytes, size) && ::fsync(fd) == 0;
    // close and unlink may overwrite errno, which `fail` turns into the message, so the first
    // cause is saved and put back.
    int savedErrno = errno;
    // close can report a delayed write error. Its errno counts only if the writes had succeeded.
    if (::close(fd) != 0 && written) {
        written = false;
        savedErrno = errno;
    }
    if (!written) {
        ::unlink(temp.c_str());
        errno = savedErrno;
        return fail("cannot write the temporary file");
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        savedErrno = errno;
        ::unlink(temp.c_str());
        errno = savedErrno;
        return fail("cannot replace the file");
    }
    // Make the rename itself durable.
    int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The file is already replaced by now, so trouble with the folder does not turn the result
    // into a failure.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace engine
