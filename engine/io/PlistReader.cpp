/*
 * Turns XML property list bytes into a Value tree. readFile and readString both end in readData,
 * which lets pugixml build a node tree and then has a Converter walk it recursively from the
 * single value inside the root element. The first problem makes a converter method store a message
 * and return false, and the callers pass that false straight up. readData then hands the message
 * to reject, which logs it and copies it to the caller. The base64 decoder keeps no state of its
 * own between calls.
 */
#include "io/PlistReader.h"

#include <pugixml.hpp>

#include "base/Log.h"
#include "io/FileUtils.h"

namespace engine {

namespace {

// Only the four XML white space characters count, and empty text is blank too. The same test
// serves for the whole input, for text between elements and for the body of true and false.
bool isBlank(std::string_view text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    return true;
}

// A short, printable excerpt of offending text for an error line.
std::string excerpt(std::string_view text) {
    std::string out;
    // Control characters become spaces so that the error stays on one line. The unsigned cast
    // matters where char is signed: bytes from 0x80 up would otherwise be negative and be blanked
    // as well.
    for (char c : text.substr(0, 40)) out += (static_cast<unsigned char>(c) < 0x20) ? ' ' : c;
    if (text.size() > 40) out += "...";
    return out;
}

// Converts one parsed document and holds its error text. Each method returns false once fail has
// run, and callers must return at once so that no later message replaces the first. The name is
// held by reference, so the string passed in has to outlive the converter.
class Converter {
public:
    explicit Converter(const std::string& name) : name_(name) {}

    const std::string& error() const { return error_; }

    // The result is false in every case, so that a caller can record the error and leave in one
    // return statement. A null node, or one whose offset is negative, gives a message without a
    // position.
    bool fail(const pugi::xml_node& node, const std::string& what) {
        error_ = name_ + ": " + what;
        std::ptrdiff_t offset = node ? node.offset_debug() : -1;
        if (offset >= 0) error_ += " (at byte " + std::to_string(offset) + ")";
        return false;
    }

    // The text of a leaf element; elements inside it are an error, comments are skipped.
    bool leafText(const pugi::xml_node& node, std::string& out) {
        out.clear();
        for (pugi::xml_node child : node.children()) {
            switch (child.type()) {
                case pugi::node_pcdata:
                // Text is appended because one element may hold several text nodes: ab followed by
                // a CDATA section with cd arrives as two nodes and must give "abcd".
                case pugi::node_cdata: out += child.value(); break;
                case pugi::node_element:
                    return fail(child, std::string("<") + node.name() + "> holds an element <" + child.name() + ">");
                default: break;
            }
        }
        return true;
    }

    // Whether a container child is ignorable (comments, processing instructions, blank text).
    bool skippable(const pugi::xml_node& child, const pugi::xml_node& parent, bool& ok) {
        // The result says whether to pass over the child, and ok says whether that was legal.
        // Stray text returns true with ok false, so callers have to test ok before they continue
        // their loop.
        ok = true;
        switch (child.type()) {
            case pugi::node_element: return false;
            case pugi::node_pcdata:
            case pugi::node_cdata:
                if (isBlank(child.value())) return true;
                ok = fail(child, std::string("stray text '") + excerpt(child.value()) + "' in <" + parent.name() + ">");
                return true;
            default: return true;
        }
    }

    // Dispatches on the element name. The depth is the level this node has if it is a container;
    // leaf values ignore it. Every branch assigns out only after its text has been accepted, so a
    // failure leaves out as it was.
    bool convert(const pugi::xml_node& node, int depth, Value& out) {
        std::string_view tag = node.name();
        if (tag == "dict") return convertDict(node, depth, out);
        if (tag == "array") return convertArray(node, depth, out);
        std::string text;
        if (tag == "string") {
            if (!leafText(node, text)) return false;
            out = Value(std::move(text));
            return true;
        }
        if (tag == "integer") {
            if (!leafText(node, text)) return false;
            std::int64_t i = 0;
            if (Value::parseInteger(text, i)) {
                out = Value(i);
                return true;
            }
            // A whole number past 64 bits still is a number: keep it as a real.
            double d = 0;
            // The character test keeps fractions, exponents and words such as nan and inf out of
            // this fallback. So 9223372036854775808, one past the 64-bit maximum, can become a
            // real, while 1.5 goes on to the error below.
            if (text.find_first_of(".eEnNiI") == std::string::npos && Value::parseNumber(text, d)) {
                out = Value(d);
                return true;
            }
            return fail(node, "<integer> holds '" + excerpt(text) + "', not a whole number");
        }
        if (tag == "real") {
            if (!leafText(node, text)) return false;
            double d = 0;
            if (!Value::parseNumber(text, d)) return fail(node, "<real> holds '" + excerpt(text) + "', not a number");
            out = Value(d);
            return true;
        }
        if (tag == "true" || tag == "false") {
            if (!leafText(node, text)) return false;
            // White space inside the element is tolerated, any other text is an error.
            if (!isBlank(text)) return fail(node, "<" + std::string(tag) + "/> must be empty");
            out = Value(tag == "true");
            return true;
        }
        if (tag == "date") {
            if (!leafText(node, text)) return false;
            // The text is passed on as it was read; no check of the date's form is made here.
            out = Value::date(std::move(text));
            return true;
        }
        if (tag == "data") {
            if (!leafText(node, text)) return false;
            Value::DataType bytes;
            if (!PlistReader::decodeBase64(text, bytes)) return fail(node, "<data> is not valid base64");
            out = Value::data(std::move(bytes));
            return true;
        }
        // A key element outside a dictionary, for instance in an array, also ends up here.
        return fail(node, "unknown element <" + std::string(tag) + ">");
    }

    // Bounds the recursion through convert. The top value has depth 1, so 256 nested containers
    // pass and the 257th fails; a leaf inside the 256th is fine because only containers call this.
    bool enter(const pugi::xml_node& node, int depth) {
        if (depth > PlistReader::kMaxDepth)
            return fail(node, "containers nested deeper than " + std::to_string(PlistReader::kMaxDepth) + " levels");
        return true;
    }

    bool convertArray(const pugi::xml_node& node, int depth, Value& out) {
        if (!enter(node, depth)) return false;
        Value::ArrayType elements;
        for (pugi::xml_node child : node.children()) {
            bool ok = true;
            if (skippable(child, node, ok)) {
                if (!ok) return false;
                continue;
            }
            Value element;
            if (!convert(child, depth + 1, element)) return false;
            elements.push_back(std::move(element));
        }
        out = Value(std::move(elements));
        return true;
    }

    // Children must alternate between key and value, and haveKey tells which of the two is due
    // next. Ignorable nodes may stand between them without changing that state.
    bool convertDict(const pugi::xml_node& node, int depth, Value& out) {
        if (!enter(node, depth)) return false;
        Value::DictType pairs;
        std::string key;
        bool haveKey = false;
        pugi::xml_node keyNode;
        for (pugi::xml_node child : node.children()) {
            bool ok = true;
            if (skippable(child, node, ok)) {
                if (!ok) return false;
                continue;
            }
            if (!haveKey) {
                if (std::string_view(child.name()) != "key")
                    return fail(child, "<dict> expects <key> but has <" + std::string(child.name()) + ">");
                if (!leafText(child, key)) return false;
                haveKey = true;
                // Remembered so that a key left over at the end of the dictionary can still be
                // reported with its position.
                keyNode = child;
                continue;
            }
            // Without this test a key followed by another key would be reported as an unknown
            // element; this way the message names the key that lacks its value.
            if (std::string_view(child.name()) == "key")
                return fail(child, "<dict> key '" + excerpt(key) + "' has no value");
            Value value;
            if (!convert(child, depth + 1, value)) return false;
            // Pairs are collected in document order with duplicates kept; settling those is left
            // to fromPairs.
            pairs.emplace_back(std::move(key), std::move(value));
            key.clear();
            haveKey = false;
        }
        if (haveKey) return fail(keyNode, "<dict> ends after key '" + excerpt(key) + "' with no value");
        out = Value::fromPairs(std::move(pairs));
        return true;
    }

    // Checks the frame around the data: one root element, named plist, holding exactly one value.
    // Other top-level nodes that are neither text nor elements are passed over.
    bool convertDocument(const pugi::xml_document& doc, Value& out) {
        pugi::xml_node root;
        for (pugi::xml_node child : doc.children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                if (!isBlank(child.value())) return fail(child, "text outside the root element");
                continue;
            }
            if (child.type() != pugi::node_element) continue;
            if (root) return fail(child, "more than one root element");
            root = child;
        }
        // The root is a null node here, so this message carries no byte position.
        if (!root) return fail(root, "no root element");
        if (std::string_view(root.name()) != "plist")
            return fail(root, "not a property list (root element <" + std::string(root.name()) + ">)");
        pugi::xml_node value;
        for (pugi::xml_node child : root.children()) {
            bool ok = true;
            if (skippable(child, root, ok)) {
                if (!ok) return false;
                continue;
            }
            if (value) return fail(child, "<plist> holds more than one value");
            value = child;
        }
        if (!value) return fail(root, "<plist> holds no value");
        return convert(value, 1, out);
    }

private:
    const std::string& name_;
    std::string error_;
};

// The shared way out for failed reads. The caller's error pointer may be null; the log line is
// written either way.
std::optional<Value> reject(const std::string& message, std::string* error) {
    engineLog(message);
    if (error) *error = message;
    return std::nullopt;
}

}  // namespace

bool PlistReader::decodeBase64(std::string_view text, Value::DataType& out) {
    out.clear();
    // Four digits make three bytes. White space in the text makes this estimate too high and an
    // unpadded tail slightly too low, which only affects allocation.
    out.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    int count = 0;
    int padding = 0;
    for (char c : text) {
        int v;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+') v = 62;
        else if (c == '/') v = 63;
        else if (c == '=') { ++padding; continue; }
        else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        else return false;
        if (padding > 0) return false;  // data after the padding
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        // Four digits of six bits fill 24 bits, sent out high byte first: "TWFu" gives 19, 22, 5,
        // 46, which is 0x4D616E, the bytes of "Man".
        if (++count == 4) {
            out.push_back(static_cast<std::uint8_t>(bits >> 16));
            out.push_back(static_cast<std::uint8_t>(bits >> 8));
            out.push_back(static_cast<std::uint8_t>(bits));
            bits = 0;
            count = 0;
        }
    }
    // The number of padding signs is not compared with the number of digits left over, so "QQ" and
    // "QQ==" both decode to the single byte 65.
    if (padding > 2) return false;
    if (count == 1) return false;  // six bits cannot make a byte
    // Two digits hold 12 bits, of which the low 4 are dropped: for "QQ" 1040 >> 4 is 65. Three
    // digits hold 18 bits, and the low 2 are dropped.
    if (count == 2) out.push_back(static_cast<std::uint8_t>(bits >> 4));
    if (count == 3) {
        out.push_back(static_cast<std::uint8_t>(bits >> 10));
        out.push_back(static_cast<std::uint8_t>(bits >> 2));
    }
    return true;
}

std::optional<Value> PlistReader::readData(const void* bytes, std::size_t size, const std::string& nameForErrors,
                                           std::string* error) {
    if (size == 0 || isBlank(std::string_view(static_cast<const char*>(bytes), size)))
        return reject(nameForErrors + ": empty file, not a property list", error);
    pugi::xml_document doc;
    // parse_ws_pcdata keeps text nodes made only of white space, which pugixml drops by default,
    // so a string element holding just blanks keeps them. The price is that the converter must
    // skip the blank text between elements.
    pugi::xml_parse_result parsed =
        doc.load_buffer(bytes, size, pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_auto);
    if (!parsed)
        return reject(nameForErrors + ": not well-formed XML (" + parsed.description() + " at byte " +
                          std::to_string(parsed.offset) + ")",
                      error);
    Converter converter(nameForErrors);
    Value value;
    if (!converter.convertDocument(doc, value)) return reject(converter.error(), error);
    // Success clears the string, so text left from an earlier call cannot be taken for an error.
    if (error) error->clear();
    return value;
}

std::optional<Value> PlistReader::readString(std::string_view text, const std::string& nameForErrors,
                                             std::string* error) {
    return readData(text.data(), text.size(), nameForErrors, error);
}

std::optional<Value> PlistReader::readFile(const std::string& name, std::string* error) {
    bool ok = false;
    // The flag tells a failed read from an empty file, which is left to readData and gets its own
    // message.
    std::vector<std::uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(name, &ok);
    if (!ok) return reject(name + ": file not found or unreadable, no property list", error);
    return readData(bytes.data(), bytes.size(), name, error);
}

}  // namespace engine
