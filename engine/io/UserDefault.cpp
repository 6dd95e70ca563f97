/*
 * Keeps typed settings by key in memory and stores them as a JSON file. The first access loads the
 * file; getters then go through lookup and setters through write, which change nothing on disk.
 * flush saves the whole map, or only marks it pending while saving is deferred, in which case
 * endFrame does the write. A file that cannot be read or parsed is renamed out of the way and the
 * store starts empty.
 */
#include "io/UserDefault.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "io/FileUtils.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// serialize writes this mark and parse refuses a file carrying another one, so a changed value
// would make existing settings files count as corrupt.
constexpr const char* kFormat = "moonclinic-settings";

// Decides whether text can go into JSON directly, since the JSON library throws when it dumps a
// string that is not UTF-8. The lead byte gives the number of continuation bytes and the first
// bits of the code point.
bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra;
        std::uint32_t cp;
        if (c < 0x80) { ++i; continue; }
        if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
        else return false;
        // The last byte of the sequence sits at i + extra and must lie inside the text, so a
        // sequence cut off at the end is refused before it is read.
        if (i + extra >= s.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
            (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += extra + 1;
    }
    return true;
}

std::string toHex(std::string_view s) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(s.size() * 2);
    for (char c : s) {
        // The unsigned cast keeps bytes from 0x80 up from becoming negative table indexes.
        auto b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// The inverse of toHex, which also takes capital digits. Empty text succeeds with an empty result.
// When it returns false, out may hold the bytes decoded so far and must not be used.
bool fromHex(std::string_view hex, std::string& out) {
    if (hex.size() % 2 != 0) return false;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

// Each entry carries a type name beside its value, so that the integer 1, the float 1 and the
// string "1" are still told apart after a restart.
json entryToJson(const Value& value) {
    json entry = json::object();
    switch (value.type()) {
        case Value::Type::Bool:
            entry["type"] = "bool";
            entry["value"] = value.asBool();
            break;
        case Value::Type::Integer:
            entry["type"] = "int";
            entry["value"] = value.asInt64();
            break;
        case Value::Type::Double: {
            entry["type"] = "float";
            double d = value.asDouble();
            // JSON has no NaN or infinity: those go as text.
            if (std::isfinite(d))
                entry["value"] = d;
            else
                entry["value"] = Value::formatDouble(d);
            break;
        }
        // Types without a case of their own are stored as their text too, and so come back as
        // strings.
        default: {
            entry["type"] = "string";
            std::string text = value.asString();
            if (isValidUtf8(text))
                entry["value"] = text;
            else
                entry["hex"] = toHex(text);
            break;
        }
    }
    return entry;
}

// Fills out and returns true, or puts the reason in why and returns false. The returns with a
// comma assign why first and then yield false.
bool entryFromJson(const json& entry, Value& out, std::string& why) {
    if (!entry.is_object()) return why = "an entry is not an object", false;
    auto type = entry.find("type");
    if (type == entry.end() || !type->is_string()) return why = "an entry has no type", false;
    const std::string& name = type->get_ref<const std::string&>();
    auto value = entry.find("value");
    // Strings are handled before the general check for a value, because a string that is not UTF-8
    // has a hex member instead. If both are present and the value is a string, the value wins.
    if (name == "string") {
        if (value != entry.end() && value->is_string()) {
            out = Value(value->get<std::string>());
            return true;
        }
        auto hex = entry.find("hex");
        std::string bytes;
        if (hex != entry.end() && hex->is_string() && fromHex(hex->get_ref<const std::string&>(), bytes)) {
            out = Value(std::move(bytes));
            return true;
        }
        return why = "a string entry holds no string", false;
    }
    if (value == entry.end()) return why = "an entry has no value", false;
    if (name == "bool") {
        if (!value->is_boolean()) return why = "a bool entry holds no bool", false;
        out = Value(value->get<bool>());
        return true;
    }
    if (name == "int") {
        // The library parses whole numbers without a minus sign as unsigned. Testing that form
        // first stops a number past the signed range, such as 9223372036854775808, from wrapping
        // to a negative one.
        if (value->is_number_unsigned()) {
            auto u = value->get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return why = "an int entry is out of range", false;
            out = Value(static_cast<std::int64_t>(u));
            return true;
        }
        // A number written with a fraction or exponent, even 1.0, is a float to the JSON library
        // and is refused here.
        if (!value->is_number_integer()) return why = "an int entry holds no whole number", false;
        out = Value(value->get<std::int64_t>());
        return true;
    }
    // Any JSON number will do, whole ones included. The name "double" is accepted on reading,
    // though entryToJson writes "float".
    if (name == "float" || name == "double") {
        if (value->is_number()) {
            out = Value(value->get<double>());
            return true;
        }
        if (value->is_string()) {
            const std::string& text = value->get_ref<const std::string&>();
            // Numbers that JSON cannot express are stored as text; only these three spellings are
            // accepted, so a quoted "1.5" is an error.
            if (text == "nan" || text == "inf" || text == "-inf") {
                double d = text == "nan" ? std::numeric_limits<double>::quiet_NaN()
                                         : (text == "inf" ? 1.0 : -1.0) * std::numeric_limits<double>::infinity();
                out = Value(d);
                return true;
            }
        }
        return why = "a float entry holds no number", false;
    }
    return why = "an entry has the unknown type '" + name + "'", false;
}

// For strings: a defined number or bool when the text is one; nullopt otherwise.
std::optional<double> numberOf(const Value& v) {
    // The numeric getters share this, so a setting stored as the text "1.5" can still be read as a
    // number, and text that is no number leads to their default.
    if (v.isNumber() || v.isBool()) return v.asDouble();
    if (v.isString()) {
        double d = 0;
        if (Value::parseNumber(v.asString(), d)) return d;
    }
    return std::nullopt;
}

// A double as the nearest float; values past the float range become infinities, not UB.
float toFloat(double d) {
    if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (d < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    // NaN fails both comparisons above and passes through the cast as NaN.
    return static_cast<float>(d);
}

// Makes text printable on one line for the write listener: a line break becomes \n and the byte 1
// becomes \x01. Bytes from 0x80 up stay as they are.
std::string quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20)
                    out += formatString("\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                else
                    out += c;
        }
    }
    return out + "\"";
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    static UserDefault instance;
    return &instance;
}

// A folder given to reset takes precedence over the writable path. The path is worked out anew on
// each call, and with no folder at all it is the bare file name.
std::string UserDefault::filePath() const {
    std::string dir = dir_.empty() ? FileUtils::getInstance()->getWritablePath() : dir_;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + kFileName;
}

void UserDefault::ensureLoaded() {
    if (!loaded_) load();
}

void UserDefault::load() {
    // Set before anything can fail, so an absent or bad file is tried once and not again at every
    // access.
    loaded_ = true;
    entries_.clear();
    std::string path = filePath();
    std::error_code ec;
    if (!fs::exists(fs::path(path), ec)) return;  // first launch: nothing stored yet

    std::vector<std::uint8_t> bytes;
    std::string why;
    std::optional<Entries> parsed;
    bool tooLarge = false;
    if (!FileUtils::readWholeFile(path, bytes, kMaxFileBytes, &tooLarge))
        why = tooLarge ? "larger than " + std::to_string(kMaxFileBytes) + " bytes" : "cannot be read";
    else
        parsed = parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &why);
    if (parsed) {
        entries_ = std::move(*parsed);
        return;
    }

    // Keep the bad file for inspection under the first free name, never over an older one.
    std::string aside;
    // The symlink test is needed because exists follows links and reports false for one whose
    // target is gone; the rename would then replace that link.
    for (int n = 1;; ++n) {
        aside = path + ".corrupt-" + std::to_string(n);
        if (!fs::exists(fs::path(aside), ec) && !fs::is_symlink(fs::path(aside), ec)) break;
    }
    // Moving the file frees its name, so the next save does not overwrite the evidence.
    fs::rename(fs::path(path), fs::path(aside), ec);
    if (ec) {
        engineLog("settings file " + path + " is corrupt (" + why + ") and could not be set aside (" + ec.message() +
                  "); starting with no settings");
        return;
    }
    engineLog("settings file " + path + " is corrupt (" + why + "); set aside as " +
              fs::path(aside).filename().string() + "; starting with no settings");
}

// Returns a pointer into the live map, or null when the key is absent. Use it before the next
// change to the store, since deleting the key or reloading ends its life.
const Value* UserDefault::lookup(const std::string& key) {
    ensureLoaded();
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    const Value* v = lookup(key);
    if (!v) return defaultValue;
    // The words are compared exactly, in lower case. Other text goes on to the numeric test: "0"
    // is false, "2" is true, and text that is no number gives the default. NaN counts as false.
    if (v->isString()) {
        std::string text = v->asString();
        if (text == "true" || text == "yes") return true;
        if (text == "false" || text == "no") return false;
    }
    std::optional<double> d = numberOf(*v);
    return d ? (*d != 0 && !std::isnan(*d)) : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    const Value* v = lookup(key);
    if (!v) return defaultValue;
    // Text that is not a number gives the default; otherwise asInt does the conversion.
    if (v->isString() && !numberOf(*v)) return defaultValue;
    return v->asInt();
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    const Value* v = lookup(key);
    if (!v) return defaultValue;
    std::optional<double> d = numberOf(*v);
    return d ? toFloat(*d) : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    const Value* v = lookup(key);
    if (!v) return defaultValue;
    std::optional<double> d = numberOf(*v);
    return d ? *d : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const Value* v = lookup(key);
    if (!v) return defaultValue;
    if (v->isDouble()) {
        // A value stored as float reads back in its short float form ("0.1", not "0.100000001").
        double d = v->asDouble();
        float f = toFloat(d);
        // Holds when the double is exactly a float, as after setFloatForKey. The double 0.1 is
        // not, so it takes the general path at the end, as do NaN and infinity.
        if (std::isfinite(d) && static_cast<double>(f) == d) {
            char buffer[32];
            // Tries more digits until the text reads back as the same float: for 0.25 one digit
            // fails and two give "0.25". Nine significant digits are enough for any float, so the
            // loop ends with a faithful text.
            for (int precision = 1; precision <= 9; ++precision) {
                std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(f));
                float back = 0;
                std::from_chars(buffer, buffer + std::char_traits<char>::length(buffer), back);
                if (back == f) break;
            }
            return buffer;
        }
    }
    return v->asString();
}

void UserDefault::write(const std::string& key, Value value) {
    ensureLoaded();
    // The text has to be made before the value is moved into the map. It is skipped when nobody
    // listens.
    std::string text = writeListener_ ? valueText(value) : std::string();
    entries_[key] = std::move(value);
    // Called after the store, so a listener that reads the key sees the new value. It also runs
    // when the value did not change.
    if (writeListener_) writeListener_(key, text);
}

void UserDefault::setBoolForKey(const std::string& key, bool value) { write(key, Value(value)); }
void UserDefault::setIntegerForKey(const std::string& key, int value) { write(key, Value(value)); }
void UserDefault::setFloatForKey(const std::string& key, float value) { write(key, Value(value)); }
void UserDefault::setDoubleForKey(const std::string& key, double value) { write(key, Value(value)); }
void UserDefault::setStringForKey(const std::string& key, const std::string& value) { write(key, Value(value)); }

bool UserDefault::hasKey(const std::string& key) { return lookup(key) != nullptr; }

void UserDefault::deleteValueForKey(const std::string& key) {
    // Loading first matters: a key erased from a map not yet loaded would return with the first
    // access. The write listener is not told, and the file keeps the key until the next save.
    ensureLoaded();
    entries_.erase(key);
}

const UserDefault::Entries& UserDefault::entries() {
    ensureLoaded();
    return entries_;
}

// The count and the listener cover every call, whether the write was done, deferred or failed.
// While deferring, true means only that a write is pending, not that the data is on disk.
bool UserDefault::flush() {
    ensureLoaded();
    ++flushCount_;
    bool ok = true;
    if (deferring_)
        pending_ = true;
    else
        ok = writeFile();
    if (flushListener_) flushListener_();
    return ok;
}

void UserDefault::endFrame() {
    // From here on a flush writes at once again. However many flushes came while deferring, one
    // write below serves them all.
    deferring_ = false;
    if (pending_) writeFile();
}

bool UserDefault::writeFile() {
    // Cleared before the attempt, so a failed write is logged but not repeated by the next
    // endFrame; it takes another flush.
    pending_ = false;
    std::string path = filePath();
    std::error_code ec;
    // An error here is not reported separately; the result depends on the file write alone.
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::string image = serialize(entries_);
    std::string error;
    bool ok = FileUtils::writeFileAtomically(path, image.data(), image.size(), &error);
    if (!ok) engineLog("settings not saved: " + error);
    return ok;
}

void UserDefault::reload() {
    // The pending write must come before load, which empties the map. Changes made after the last
    // flush are in the map as well and are saved along with it; with nothing pending, unflushed
    // changes are lost.
    if (pending_) writeFile();  // what was flushed is kept, as across a restart
    load();
}

// Returns to the unloaded state without saving, so even a pending flush is dropped. The next
// access loads from the new folder, or from the writable path when dir is empty.
void UserDefault::reset(const std::string& dir) {
    entries_.clear();
    loaded_ = false;
    dir_ = dir;
    flushCount_ = 0;
    deferring_ = pending_ = false;
    writeListener_ = nullptr;
    flushListener_ = nullptr;
}

// There is one listener of each kind: a new one replaces the old, and an empty function turns the
// calls off.
void UserDefault::setWriteListener(std::function<void(const std::string&, const std::string&)> listener) {
    writeListener_ = std::move(listener);
}

void UserDefault::setFlushListener(std::function<void()> listener) { flushListener_ = std::move(listener); }

std::string UserDefault::valueText(const Value& value) {
    switch (value.type()) {
        case Value::Type::Bool: return value.asBool() ? "true" : "false";
        case Value::Type::Integer:
        // %g keeps six significant digits, so the integer 1234567 reads 1.23457e+06. This text
        // goes to the write listener; the file gets the full value.
        case Value::Type::Double: return formatString("%g", value.asDouble());
        default: return quote(value.asString());
    }
}

// Splits the entries by key: UTF-8 keys go under values, the others in hex form under hexKeys,
// which is left out when empty. parse reads both back into one map.
std::string UserDefault::serialize(const Entries& entries) {
    json values = json::object();
    json hexKeys = json::object();
    for (const auto& [key, value] : entries) {
        if (isValidUtf8(key))
            values[key] = entryToJson(value);
        else
            hexKeys[toHex(key)] = entryToJson(value);  // JSON keys must be UTF-8
    }
    json root = json::object();
    root["format"] = kFormat;
    root["version"] = 1;
    root["values"] = std::move(values);
    if (!hexKeys.empty()) root["hexKeys"] = std::move(hexKeys);
    return root.dump(2) + "\n";
}

// All or nothing: a single bad entry rejects the whole file. A missing format or version is
// accepted, but one that is present must match; the values object is required even when there are
// no settings.
std::optional<UserDefault::Entries> UserDefault::parse(std::string_view bytes, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<Entries> {
        if (error) *error = why;
        return std::nullopt;
    };
    try {
        // The last argument turns parse exceptions off, so malformed text comes back as a
        // discarded value, tested next.
        json root = json::parse(bytes.begin(), bytes.end(), nullptr, false);
        if (root.is_discarded()) return fail("not valid JSON");
        if (!root.is_object()) return fail("not a settings object");
        auto format = root.find("format");
        if (format != root.end() && (!format->is_string() || format->get_ref<const std::string&>() != kFormat))
            return fail("not a settings file");
        auto version = root.find("version");
        if (version != root.end() && (!version->is_number_integer() || version->get<std::int64_t>() != 1))
            return fail("unknown settings version");
        auto values = root.find("values");
        if (values == root.end() || !values->is_object()) return fail("no values object");
        Entries entries;
        std::string why;
        for (auto it = values->begin(); it != values->end(); ++it) {
            Value value;
            if (!entryFromJson(it.value(), value, why)) return fail(why + " (key \"" + it.key() + "\")");
            entries[it.key()] = std::move(value);
        }
        auto hexKeys = root.find("hexKeys");
        if (hexKeys != root.end()) {
            if (!hexKeys->is_object()) return fail("hexKeys is not an object");
            // Read after the plain values, so a key present in both takes its value from here: the
            // hex key "61" replaces the entry "a".
            for (auto it = hexKeys->begin(); it != hexKeys->end(); ++it) {
                std::string key;
                if (!fromHex(it.key(), key)) return fail("a hex key is not hex");
                Value value;
                if (!entryFromJson(it.value(), value, why)) return fail(why);
                entries[key] = std::move(value);
            }
        }
        if (error) error->clear();
        return entries;
    } catch (const std::exception& e) {
        // Exceptions from the library or from building the entries become an ordinary failure,
        // which load treats like any other corrupt file.
        return fail(std::string("unreadable: ") + e.what());
    }
}

}  // namespace engine
