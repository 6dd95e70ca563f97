/*
 * Implements a tagged value: type_ decides which one of the data fields counts, and the others
 * keep their defaults. Reads that don't fit the type fall back to zero, empty text, a shared empty
 * container or a shared null, so chained lookups need no checks in between. Conversions from text
 * go through parseInteger and parseNumber, and reals turn into text through formatDouble.
 * Dictionaries are plain vectors of pairs: lookups scan in order, and fromPairs and set keep the
 * keys unique.
 */
#include "io/Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_map>

namespace engine {

namespace {

// A function-local static gives the failed lookups below one null that outlives the call, so they
// can return a reference.
const Value& nullValue() {
    static const Value null;
    return null;
}

std::string_view trim(std::string_view text) {
    // The blanks are listed by hand, so the C locale has no influence; the result is a view into
    // the caller's text and lives no longer than it.
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Folds ASCII letters only; other bytes must match exactly.
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::int64_t clampToInt64(double d) {
    // NaN fails both comparisons below and would reach the cast, where converting a value outside
    // the integer range is undefined.
    if (std::isnan(d)) return 0;
    // 2^63 is exactly representable; anything at or beyond it saturates.
    if (d >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

// Drops one leading '+'; false for text that cannot start a number after it.
bool stripPlus(std::string_view& text) {
    // from_chars takes a leading minus but no plus. A second sign is refused here, since "+-5"
    // would otherwise read as -5; a lone "+" leaves nothing and fails too.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return false;
    }
    return !text.empty();
}

}  // namespace

// fromPairs moves from its by-value parameter, which is a copy here, so the caller's pairs stay
// intact.
Value::Value(const DictType& d) : Value(fromPairs(d)) {}

Value Value::fromPairs(DictType pairs) {
    Value v;
    v.type_ = Type::Dictionary;
    std::unordered_map<std::string, std::size_t> index;
    index.reserve(pairs.size());
    for (auto& [key, value] : pairs) {
        // The size before the append is the position the new pair will take. With a=1, b=2, a=3
        // the second "a" finds position 0 and overwrites there, giving a=3, b=2. The index holds
        // its own copy of the key, so moving the key afterwards is fine.
        auto [it, inserted] = index.emplace(key, v.dict_.size());
        if (inserted)
            v.dict_.emplace_back(std::move(key), std::move(value));
        else
            v.dict_[it->second].second = std::move(value);
    }
    return v;
}

Value Value::date(std::string iso) {
    Value v;
    v.type_ = Type::Date;
    v.string_ = std::move(iso);
    return v;
}

Value Value::data(DataType bytes) {
    Value v;
    v.type_ = Type::Data;
    v.data_ = std::move(bytes);
    return v;
}

Value Value::dict() {
    Value v;
    v.type_ = Type::Dictionary;
    return v;
}

const char* Value::typeName(Type type) {
    switch (type) {
        case Type::Null: return "null";
        case Type::Bool: return "bool";
        case Type::Integer: return "integer";
        case Type::Double: return "real";
        case Type::String: return "string";
        case Type::Date: return "date";
        case Type::Data: return "data";
        case Type::Array: return "array";
        case Type::Dictionary: return "dict";
    }
    return "?";
}

// Writes `out` only on success.
bool Value::parseNumber(std::string_view text, double& out) {
    text = trim(text);
    if (!stripPlus(text)) return false;
    double d = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    // The whole text must be consumed, so "12px" fails. The check also works for out-of-range
    // numbers, because from_chars still reports where the number ended.
    if (end != text.data() + text.size()) return false;
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves `d` untouched on overflow; saturate like strtod does.
        bool negative = text.front() == '-';
        // A minus after the exponent letter selects zero, otherwise infinity: "1e-999" gives 0 and
        // "-1e999" gives -inf.
        std::size_t e = text.find_first_of("eE");
        bool tiny = e != std::string_view::npos && e + 1 < text.size() && text[e + 1] == '-';
        d = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        if (negative) d = -d;
    } else if (ec != std::errc()) {
        return false;
    }
    out = d;
    return true;
}

bool Value::parseInteger(std::string_view text, std::int64_t& out) {
    text = trim(text);
    if (!stripPlus(text)) return false;
    std::int64_t i = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), i);
    // Parsing stops at a point or an exponent, so "1.5" and "1e3" fail here; asInt64 then retries
    // them as reals.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = i;
    return true;
}

std::string Value::formatDouble(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
    char buffer[40];
    // Tries rising precisions until the text reads back as the same double: 0.1 stops at 1 digit,
    // 0.25 at 2. Seventeen significant digits are enough for any finite double, so the last round
    // succeeds at the latest.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, d);
        double back = 0;
        std::from_chars(buffer, buffer + std::char_traits<char>::length(buffer), back);
        if (back == d) break;
    }
    return buffer;
}

bool Value::asBool() const {
    switch (type_) {
        case Type::Bool: return bool_;
        case Type::Integer: return int_ != 0;
        // NaN compares unequal to 0, so it needs its own test to count as false.
        case Type::Double: return double_ != 0 && !std::isnan(double_);
        case Type::String: {
            std::string_view text = trim(string_);
            if (equalsIgnoringCase(text, "true") || equalsIgnoringCase(text, "yes")) return true;
            double d = 0;
            // Text that is neither a listed word nor a number is false, so "no" and "" are false
            // while "0.5" is true.
            return parseNumber(text, d) && d != 0 && !std::isnan(d);
        }
        default: return false;
    }
}

std::int64_t Value::asInt64() const {
    switch (type_) {
        case Type::Bool: return bool_ ? 1 : 0;
        case Type::Integer: return int_;
        case Type::Double: return clampToInt64(double_);
        case Type::String: {
            std::int64_t i = 0;
            // The integer parse comes first because a double holds whole numbers exactly only up
            // to 2^53: "9007199254740993" would lose its last digit. The fallback serves "2.9"
            // (2), "1e3" (1000) and numbers too long for 64 bits, which saturate.
            if (parseInteger(string_, i)) return i;
            double d = 0;
            return parseNumber(string_, d) ? clampToInt64(d) : 0;
        }
        default: return 0;
    }
}

int Value::asInt() const {
    std::int64_t i = asInt64();
    // Clamps instead of wrapping: 3000000000 gives 2147483647.
    if (i > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (i < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(i);
}

double Value::asDouble() const {
    switch (type_) {
        case Type::Bool: return bool_ ? 1.0 : 0.0;
        case Type::Integer: return static_cast<double>(int_);
        case Type::Double: return double_;
        case Type::String: {
            double d = 0;
            return parseNumber(string_, d) ? d : 0.0;
        }
        default: return 0.0;
    }
}

std::string Value::asString() const {
    switch (type_) {
        case Type::Bool: return bool_ ? "true" : "false";
        case Type::Integer: return std::to_string(int_);
        case Type::Double: return formatDouble(double_);
        case Type::String:
        case Type::Date: return string_;
        default: return {};
    }
}

const Value::ArrayType& Value::asArray() const {
    static const ArrayType empty;
    return type_ == Type::Array ? array_ : empty;
}

const Value::DictType& Value::asDict() const {
    static const DictType empty;
    return type_ == Type::Dictionary ? dict_ : empty;
}

const Value::DataType& Value::asData() const {
    static const DataType empty;
    return type_ == Type::Data ? data_ : empty;
}

std::size_t Value::size() const {
    if (type_ == Type::Array) return array_.size();
    if (type_ == Type::Dictionary) return dict_.size();
    return 0;
}

// A linear scan. The pointer refers into dict_, so a later set that appends a key may leave it
// dangling.
const Value* Value::find(std::string_view key) const {
    if (type_ != Type::Dictionary) return nullptr;
    for (const auto& entry : dict_)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

const Value& Value::operator[](std::string_view key) const {
    const Value* v = find(key);
    return v ? *v : nullValue();
}

const Value& Value::operator[](std::size_t index) const {
    if (type_ != Type::Array || index >= array_.size()) return nullValue();
    return array_[index];
}

const Value& Value::operator[](int index) const {
    return index < 0 ? nullValue() : (*this)[static_cast<std::size_t>(index)];
}

void Value::set(const std::string& key, Value value) {
    if (type_ == Type::Null) type_ = Type::Dictionary;
    // A value that already holds another type, such as a string, is left untouched and the new
    // entry is dropped.
    if (type_ != Type::Dictionary) return;
    for (auto& entry : dict_) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    dict_.emplace_back(key, std::move(value));
}

void Value::push(Value value) {
    if (type_ == Type::Null) type_ = Type::Array;
    if (type_ != Type::Array) return;
    array_.push_back(std::move(value));
}

std::map<std::string, std::vector<std::string>> Value::toStringTable() const {
    std::map<std::string, std::vector<std::string>> table;
    for (const auto& [key, value] : asDict()) {
        // The entry is created before the elements are read, so an empty array still leaves its
        // key with an empty list. A null value gives a list holding one "".
        std::vector<std::string>& texts = table[key];
        if (value.isArray()) {
            for (const auto& element : value.asArray()) texts.push_back(element.asString());
        } else {
            texts.push_back(value.asString());
        }
    }
    return table;
}

bool Value::operator==(const Value& other) const {
    // Types are not converted: integer 1 and real 1.0 differ.
    if (type_ != other.type_) return false;
    switch (type_) {
        case Type::Null: return true;
        case Type::Bool: return bool_ == other.bool_;
        case Type::Integer: return int_ == other.int_;
        // Two NaNs count as equal, so a copy of a value equals its source.
        case Type::Double: return double_ == other.double_ || (std::isnan(double_) && std::isnan(other.double_));
        case Type::String:
        case Type::Date: return string_ == other.string_;
        case Type::Data: return data_ == other.data_;
        case Type::Array: return array_ == other.array_;
        case Type::Dictionary: return dict_ == other.dict_;
    }
    return false;
}

}  // namespace engine
