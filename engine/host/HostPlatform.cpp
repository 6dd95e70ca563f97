/*
 * Reads return types from method signatures, formats call arguments for traces and keeps the class
 * roles. The signature helpers look at what follows the last closing parenthesis, and the roles
 * sit in a static map, independent of any platform object.
 */
#include "host/HostPlatform.h"

#include <map>

namespace engine {

bool HostPlatform::returnsObject(const std::string& signature) {
    std::size_t close = signature.rfind(')');
    if (close == std::string::npos || close + 1 >= signature.size()) return false;
    char type = signature[close + 1];
    return type == 'L' || type == '[';
}

std::string HostPlatform::returnClass(const std::string& signature) {
    std::size_t close = signature.rfind(')');
    if (close == std::string::npos || close + 1 >= signature.size()) return {};
    // An array keeps its whole descriptor: "()[I" gives "[I".
    if (signature[close + 1] == '[') return signature.substr(close + 1);
    if (signature[close + 1] != 'L' || signature.back() != ';') return {};
    // Skips the parenthesis and the L, and drops the semicolon: in "(I)Lpkg/A;" close is 2 and the
    // size 10, so 5 characters from index 4 give "pkg/A".
    return signature.substr(close + 2, signature.size() - close - 3);
}

namespace {
std::map<std::string, std::string>& classRoles() {
    static std::map<std::string, std::string> roles;
    return roles;
}
}  // namespace

void HostPlatform::nameClass(const std::string& classPath, const std::string& role) { classRoles()[classPath] = role; }

std::string HostPlatform::roleOf(const std::string& classPath) {
    auto it = classRoles().find(classPath);
    return it == classRoles().end() ? std::string() : it->second;
}

std::string HostPlatform::argText(const HostArg& arg) {
    if (const auto* s = std::get_if<std::string>(&arg)) {
        std::string out = "\"";
        for (char c : *s) {
            // Escaping quotes and backslashes keeps the closing quote unambiguous.
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        return out + "\"";
    }
    if (const auto* i = std::get_if<int>(&arg)) return std::to_string(*i);
    if (const auto* b = std::get_if<bool>(&arg)) return *b ? "true" : "false";
    const auto& ref = std::get<HostValue>(arg);
    if (ref.kind == HostValue::Kind::Void) return "void";
    return (ref.kind == HostValue::Kind::String ? "string#" : "object#") + std::to_string(ref.handle);
}

}  // namespace engine
