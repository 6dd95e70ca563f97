#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// What a host call hands back: nothing, an object reference, or a string reference.
/// Object and string results are local references that the caller releases with
/// HostPlatform::deleteLocalRef.
struct HostValue {
    enum class Kind { Void, Object, String };
    Kind kind = Kind::Void;
    std::uint64_t handle = 0;  ///< the reference's id; 0 for void
    std::string classPath;     ///< the object's class
    std::string text;          ///< the contents of a string reference

    /// Whether this holds a reference (an object or a string).
    bool isRef() const { return kind != Kind::Void; }
    /// Same kind, handle, class and text.
    bool operator==(const HostValue&) const = default;
};

/// One argument of a host call: a string (converted to a host string for the call and
/// released after it), an int, a bool, or a host reference.
using HostArg = std::variant<std::string, int, bool, HostValue>;

/// The host platform the game talks to: static and instance method calls looked up by class
/// path, method name and type signature, plus the device services the game needs.
class HostPlatform {
public:
    virtual ~HostPlatform() = default;

    /// Whether the host class `classPath` has the static method `name` with `signature`.
    virtual bool findStaticMethod(const std::string& classPath, const std::string& name,
                                  const std::string& signature) = 0;
    /// Calls a static method; an object result is a local reference for the caller to release.
    virtual HostValue callStatic(const std::string& classPath, const std::string& name, const std::string& signature,
                                 const std::vector<HostArg>& args) = 0;
    /// Whether `object`'s class has the instance method `name` with `signature`.
    virtual bool findInstanceMethod(const HostValue& object, const std::string& name,
                                    const std::string& signature) = 0;
    /// Calls an instance method on `object`.
    virtual HostValue callInstance(const HostValue& object, const std::string& name, const std::string& signature,
                                   const std::vector<HostArg>& args) = 0;

    /// A host string holding `text` (a local reference).
    virtual HostValue newString(const std::string& text) = 0;
    /// Releases a local reference; void values are ignored.
    virtual void deleteLocalRef(const HostValue& ref) = 0;
    /// Local references made so far.
    virtual std::int64_t localRefsCreated() const = 0;
    /// Local references released so far.
    virtual std::int64_t localRefsReleased() const = 0;

    /// The device's two-letter language code ("en", "fr"...).
    virtual std::string deviceLanguageCode() = 0;
    /// Shows a blocking message box.
    virtual void messageBox(const std::string& text, const std::string& title) = 0;
    /// Creates the GL view named `name`.
    virtual HostValue createGLView(const std::string& name) = 0;

    /// Whether a method signature returns an object ("...)Lpkg/Class;" or an array).
    static bool returnsObject(const std::string& signature);
    /// The class path a signature returns ("pkg/Class" for "...)Lpkg/Class;"), "" for others.
    static std::string returnClass(const std::string& signature);
    /// An argument as the trace prints it: strings quoted, ints in decimal, bools true/false.
    static std::string argText(const HostArg& arg);

    /// Names the role the host class `classPath` plays ("HostActivity"...), for traces and tests;
    /// the names are the process's, whatever platform is installed.
    static void nameClass(const std::string& classPath, const std::string& role);
    /// The role named for `classPath`, or "" for a class that has none.
    static std::string roleOf(const std::string& classPath);
};

}  // namespace engine
