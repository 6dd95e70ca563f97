#pragma once
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/Recording.h"
#include "host/HostPlatform.h"

namespace engine {

/// A host call or lookup as InProcessHost recorded it.
struct HostCall {
    enum class Kind { FindStatic, CallStatic, FindInstance, CallInstance, MessageBox, CreateGLView };
    Kind kind = Kind::FindStatic;
    std::string classPath;  ///< the class (for instance calls, the object's class)
    std::string role;       ///< HostPlatform::roleOf(classPath)
    std::string method;
    std::string signature;
    std::vector<HostArg> args;
    bool found = true;      ///< whether the method existed
    HostValue object;       ///< the target of an instance lookup or call (void for static ones)
    HostValue result;       ///< what a call handed back (void for lookups)

    /// The name of a kind for traces ("findStatic", "callStatic"...).
    static const char* kindName(Kind kind);
};

/// The host of tests and the runner, living in the process: every method exists unless a
/// test removes it, and every lookup and call is recorded in order. Static methods whose
/// signature returns an object give a fresh dummy object of that class.
class InProcessHost : public HostPlatform {
public:
    /// Succeeds unless the method was removed; recorded.
    bool findStaticMethod(const std::string& classPath, const std::string& name,
                          const std::string& signature) override;
    /// Records the call; a present method returning an object gives a dummy object of its class.
    HostValue callStatic(const std::string& classPath, const std::string& name, const std::string& signature,
                         const std::vector<HostArg>& args) override;
    /// Succeeds for a live object whose class has the method; recorded.
    bool findInstanceMethod(const HostValue& object, const std::string& name, const std::string& signature) override;
    /// Records the call, as callStatic.
    HostValue callInstance(const HostValue& object, const std::string& name, const std::string& signature,
                           const std::vector<HostArg>& args) override;
    /// A counted string reference.
    HostValue newString(const std::string& text) override;
    /// Releases a reference; releasing one that is not live counts as a bad release.
    void deleteLocalRef(const HostValue& ref) override;
    /// References made so far (string arguments, results, newString).
    std::int64_t localRefsCreated() const override { return refsCreated_; }
    /// References released so far.
    std::int64_t localRefsReleased() const override { return refsReleased_; }
    /// The language set with setDeviceLanguageCode ("en" by default).
    std::string deviceLanguageCode() override { return language_; }
    /// Records the box; nothing blocks.
    void messageBox(const std::string& text, const std::string& title) override;
    /// Records the view's name and returns a view object (not a local reference).
    HostValue createGLView(const std::string& name) override;

    /// Makes every method `name` of `classPath` (any signature) missing.
    void removeMethod(const std::string& classPath, const std::string& name);
    /// Makes a removed method present again.
    void restoreMethod(const std::string& classPath, const std::string& name);
    /// Makes every method missing (true) or present again except removed ones (false).
    void setAllMethodsMissing(bool missing) { allMissing_ = missing; }
    /// Whether `classPath` has the method `name`.
    bool hasMethod(const std::string& classPath, const std::string& name) const;

    /// Sets the device language code (default "en").
    void setDeviceLanguageCode(const std::string& code) { language_ = code; }

    /// Every lookup and call in order.
    const Recording<HostCall>& calls() const { return calls_; }
    /// The calls (not lookups) of `method`, in order.
    std::vector<HostCall> callsOf(const std::string& method) const;
    /// Forgets the recorded calls and message boxes (counters stay).
    void clearCalls();
    /// The message boxes shown, as (text, title) in order.
    const Recording<std::pair<std::string, std::string>>& messageBoxes() const { return messageBoxes_; }
    /// The GL views created, by name.
    const Recording<std::string>& glViews() const { return glViews_; }
    /// Local references made and not yet released.
    std::int64_t liveLocalRefs() const { return refsCreated_ - refsReleased_; }
    /// Releases of references that were not live (double or foreign releases).
    std::int64_t badReleases() const { return badReleases_; }
    /// Called with each new record (for the runner's trace).
    void setCallListener(std::function<void(const HostCall&)> listener) { listener_ = std::move(listener); }

private:
    /// A call of `name` on `classPath` (on `object` for an instance call), recorded, with its
    /// string arguments converted for the call's length and its result made.
    HostValue call(HostCall::Kind kind, const std::string& classPath, const HostValue& object, bool found,
                   const std::string& name, const std::string& signature, const std::vector<HostArg>& args);
    HostValue newRef(HostValue::Kind kind, const std::string& classPath, const std::string& text);
    void record(HostCall call);

    std::set<std::pair<std::string, std::string>> removed_;
    bool allMissing_ = false;
    std::string language_ = "en";
    Recording<HostCall> calls_;
    Recording<std::pair<std::string, std::string>> messageBoxes_;
    Recording<std::string> glViews_;
    std::set<std::uint64_t> liveRefs_;
    std::uint64_t nextHandle_ = 1;
    std::int64_t refsCreated_ = 0;
    std::int64_t refsReleased_ = 0;
    std::int64_t badReleases_ = 0;
    std::function<void(const HostCall&)> listener_;
};

}  // namespace engine
