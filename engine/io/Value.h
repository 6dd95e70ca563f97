#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// A property-list value: null, bool, integer, real, string, date, data, array or a
/// dictionary that keeps its keys in file order.
///
/// Reading never fails: a missing key or index gives the null value, and the `as...`
/// accessors convert between strings, numbers and bools the way a plist consumer expects.
class Value {
public:
    enum class Type { Null, Bool, Integer, Double, String, Date, Data, Array, Dictionary };
    using ArrayType = std::vector<Value>;
    /// Key and value pairs in file order; keys are unique.
    using DictType = std::vector<std::pair<std::string, Value>>;
    using DataType = std::vector<std::uint8_t>;

    /// The null value.
    Value() = default;
    /// A bool.
    Value(bool b) : type_(Type::Bool), bool_(b) {}
    /// An integer.
    Value(int i) : type_(Type::Integer), int_(i) {}
    /// A 64-bit integer.
    Value(std::int64_t i) : type_(Type::Integer), int_(i) {}
    /// A real (stored as double).
    Value(float f) : type_(Type::Double), double_(f) {}
    /// A real.
    Value(double d) : type_(Type::Double), double_(d) {}
    /// A string.
    Value(const char* s) : type_(Type::String), string_(s ? s : "") {}
    /// A string.
    Value(std::string s) : type_(Type::String), string_(std::move(s)) {}
    /// An array.
    Value(ArrayType a) : type_(Type::Array), array_(std::move(a)) {}
    /// A dictionary; a later duplicate key replaces the earlier one.
    Value(const DictType& d);

    /// A date kept as its ISO 8601 text.
    static Value date(std::string iso);
    /// A block of bytes.
    static Value data(DataType bytes);
    /// An empty array.
    static Value array() { return Value(ArrayType{}); }
    /// An empty dictionary.
    static Value dict();
    /// A dictionary from pairs in order; a later duplicate key replaces the earlier value in place.
    static Value fromPairs(DictType pairs);

    /// The kind of value held.
    Type type() const { return type_; }
    /// The name of a type, for error messages ("integer", "dict"...).
    static const char* typeName(Type type);
    /// Whether this is null.
    bool isNull() const { return type_ == Type::Null; }
    /// Whether this is a bool.
    bool isBool() const { return type_ == Type::Bool; }
    /// Whether this is an integer.
    bool isInteger() const { return type_ == Type::Integer; }
    /// Whether this is a real.
    bool isDouble() const { return type_ == Type::Double; }
    /// Whether the value is an integer or a real.
    bool isNumber() const { return type_ == Type::Integer || type_ == Type::Double; }
    /// Whether this is a string.
    bool isString() const { return type_ == Type::String; }
    /// Whether this is a date.
    bool isDate() const { return type_ == Type::Date; }
    /// Whether this is a data block.
    bool isData() const { return type_ == Type::Data; }
    /// Whether this is an array.
    bool isArray() const { return type_ == Type::Array; }
    /// Whether this is a dictionary.
    bool isDict() const { return type_ == Type::Dictionary; }

    /// Bool: numbers are true when non-zero; strings "true"/"yes" or a non-zero number are true.
    bool asBool() const;
    /// Integer clamped to the int range: reals truncate, numeric strings parse, NaN and others give 0.
    int asInt() const;
    /// As asInt, in 64 bits.
    std::int64_t asInt64() const;
    /// Real as float (see asDouble).
    float asFloat() const { return static_cast<float>(asDouble()); }
    /// Real: integers and bools convert, numeric strings parse, others give 0.
    double asDouble() const;
    /// Text: strings and dates as stored, numbers in decimal (shortest exact form), bools
    /// "true"/"false"; null, arrays, dictionaries and data give "".
    std::string asString() const;
    /// The elements of an array (an empty array for other types).
    const ArrayType& asArray() const;
    /// The pairs of a dictionary (empty for other types).
    const DictType& asDict() const;
    /// The bytes of a data value (empty for other types).
    const DataType& asData() const;

    /// The element count of an array or dictionary; 0 for other types.
    std::size_t size() const;
    /// The value under `key`; null when absent or when this is not a dictionary.
    const Value& operator[](std::string_view key) const;
    /// The value under `key`; null when absent or when this is not a dictionary.
    const Value& operator[](const char* key) const { return (*this)[std::string_view(key ? key : "")]; }
    /// The element at `index`; null when out of range or when this is not an array.
    const Value& operator[](std::size_t index) const;
    /// The element at `index`; null when negative, out of range or not an array.
    const Value& operator[](int index) const;
    /// The value under `key`, or nullptr.
    const Value* find(std::string_view key) const;
    /// Whether this is a dictionary with `key`.
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    /// Stores `value` under `key`, replacing an existing entry in place; null becomes a dictionary.
    void set(const std::string& key, Value value);
    /// Appends to an array; null becomes an array.
    void push(Value value);

    /// A dictionary of arrays of strings (the text-table shape): each key maps to its array's
    /// elements as text; a single non-array value gives a one-element list. Empty for non-dicts.
    std::map<std::string, std::vector<std::string>> toStringTable() const;

    /// Deep equality (same type and contents; dictionaries compare in order).
    bool operator==(const Value& other) const;

    /// Parses a whole decimal number (surrounding blanks allowed); false when `text` is not one.
    static bool parseNumber(std::string_view text, double& out);
    /// Parses a whole decimal integer (surrounding blanks and a sign allowed); false when it is
    /// not one or does not fit 64 bits.
    static bool parseInteger(std::string_view text, std::int64_t& out);
    /// The shortest decimal text that reads back as exactly `d` ("nan", "inf", "-inf" for those).
    static std::string formatDouble(double d);

private:
    Type type_ = Type::Null;
    bool bool_ = false;
    std::int64_t int_ = 0;
    double double_ = 0;
    std::string string_;
    DataType data_;
    ArrayType array_;
    DictType dict_;
};

}  // namespace engine
