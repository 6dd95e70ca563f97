#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "io/Value.h"

namespace engine {

/// The settings store: typed values under any key string, visible at once, persisted by
/// `flush()` to one file ("settings.json") in the writable folder.
///
/// The file is written atomically (temporary file in the same folder, fsync, rename), so a
/// crash mid-write keeps what was flushed before. Flushes asked for during a frame are written
/// once, at the end of that frame (the game flushes after nearly every write, dozens of times in
/// one frame at start-up); outside a frame a flush writes at once. It is loaded lazily at first use. A file that
/// is corrupt or wrongly typed is logged, renamed aside ("settings.json.corrupt-N", never
/// overwritten) and the store starts empty. Reading a key stored with another type converts
/// (numbers <-> bools <-> numeric strings); absent keys read false, 0, 0.0, "" or the default.
class UserDefault {
public:
    /// The stored values by key.
    using Entries = std::map<std::string, Value>;

    /// The name of the settings file in the writable folder.
    static constexpr const char* kFileName = "settings.json";
    /// The largest settings file read; a larger one is set aside as a corrupt one is (the game's
    /// settings take a few kilobytes).
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

    /// The one instance of the process.
    static UserDefault* getInstance();

    /// The bool under `key`, or `defaultValue` when absent.
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    /// The integer under `key` (clamped to int), or `defaultValue` when absent.
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    /// The float under `key`, or `defaultValue` when absent.
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    /// The double under `key`, or `defaultValue` when absent.
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    /// The string under `key` (numbers and bools as text), or `defaultValue` when absent.
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    /// Stores a bool.
    void setBoolForKey(const std::string& key, bool value);
    /// Stores an integer.
    void setIntegerForKey(const std::string& key, int value);
    /// Stores a float.
    void setFloatForKey(const std::string& key, float value);
    /// Stores a double.
    void setDoubleForKey(const std::string& key, double value);
    /// Stores a string.
    void setStringForKey(const std::string& key, const std::string& value);

    /// Whether `key` holds a value.
    bool hasKey(const std::string& key);
    /// Removes `key` (the removal persists at the next flush).
    void deleteValueForKey(const std::string& key);
    /// Every stored value (flushed or not).
    const Entries& entries();

    /// Writes every value to the settings file; false (with a log line) when it cannot. During a
    /// frame the write waits for the frame's end (true; a failure is logged then).
    bool flush();
    /// Between these the director runs a frame: flushes wait for `endFrame`, which writes once.
    void beginFrame() { deferring_ = true; }
    void endFrame();
    /// Drops unflushed writes and reads the file again, as a restart would.
    void reload();
    /// For tests: forgets everything (values, counters, listeners) and keeps the file in `dir`
    /// ("" = the FileUtils writable folder at the time of use); the file is read at next use.
    void reset(const std::string& dir = "");

    /// The full path of the settings file.
    std::string filePath() const;
    /// How many flushes ran since the last reset.
    int flushCount() const { return flushCount_; }
    /// Called after each write with the key and the value as the trace prints it.
    void setWriteListener(std::function<void(const std::string& key, const std::string& valueText)> listener);
    /// Called after each flush.
    void setFlushListener(std::function<void()> listener);

    /// The trace text of a stored value: true/false, numbers with %g, strings quoted.
    static std::string valueText(const Value& value);
    /// Reads a settings file image; nullopt (with `*error`) when it is corrupt or wrongly typed.
    static std::optional<Entries> parse(std::string_view bytes, std::string* error = nullptr);
    /// The settings file image of `entries` (what `flush` writes).
    static std::string serialize(const Entries& entries);

private:
    UserDefault() = default;
    void ensureLoaded();
    void load();
    void write(const std::string& key, Value value);
    /// Writes the settings file now.
    bool writeFile();
    const Value* lookup(const std::string& key);

    Entries entries_;
    bool loaded_ = false;
    std::string dir_;
    int flushCount_ = 0;
    bool deferring_ = false;
    bool pending_ = false;
    std::function<void(const std::string&, const std::string&)> writeListener_;
    std::function<void()> flushListener_;
};

}  // namespace engine
