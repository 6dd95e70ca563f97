/*
 * Answers host calls inside the process and keeps a record of them. Lookups, calls, message boxes
 * and views each fill a HostCall and pass it to record, which adds the role, stores the entry and
 * notifies the listener. Static and instance calls share one private method that also makes their
 * references. Handles come from a single counter, and liveRefs_ holds the local ones awaiting
 * release.
 */
#include "host/InProcessHost.h"

namespace engine {

const char* HostCall::kindName(Kind kind) {
    switch (kind) {
        case Kind::FindStatic: return "findStatic";
        case Kind::CallStatic: return "callStatic";
        case Kind::FindInstance: return "findInstance";
        case Kind::CallInstance: return "callInstance";
        case Kind::MessageBox: return "messageBox";
        case Kind::CreateGLView: return "createGLView";
    }
    return "?";
}

void InProcessHost::record(HostCall call) {
    // The role is resolved now, so naming a class later does not change entries already recorded.
    call.role = roleOf(call.classPath);
    calls_.push_back(std::move(call));
    // The listener sees the stored entry by reference and must copy what it keeps, since clearing
    // or a full recording destroys the entry.
    if (listener_) listener_(calls_.back());
}

HostValue InProcessHost::newRef(HostValue::Kind kind, const std::string& classPath, const std::string& text) {
    HostValue ref;
    ref.kind = kind;
    // Counting starts at 1, which leaves 0 for void values, and handles are not reused.
    ref.handle = nextHandle_++;
    ref.classPath = classPath;
    ref.text = text;
    liveRefs_.insert(ref.handle);
    ++refsCreated_;
    return ref;
}

bool InProcessHost::hasMethod(const std::string& classPath, const std::string& name) const {
    // The signature plays no part, so overloads are present or missing together. allMissing_
    // leaves removed_ untouched, so earlier removals still apply once it is switched off.
    return !allMissing_ && removed_.count({classPath, name}) == 0;
}

void InProcessHost::removeMethod(const std::string& classPath, const std::string& name) {
    removed_.insert({classPath, name});
}

void InProcessHost::restoreMethod(const std::string& classPath, const std::string& name) {
    removed_.erase({classPath, name});
}

bool InProcessHost::findStaticMethod(const std::string& classPath, const std::string& name,
                                     const std::string& signature) {
    HostCall call;
    call.kind = HostCall::Kind::FindStatic;
    call.classPath = classPath;
    call.method = name;
    call.signature = signature;
    call.found = hasMethod(classPath, name);
    // Passes a copy because call.found is still read afterwards.
    record(call);
    return call.found;
}

HostValue InProcessHost::call(HostCall::Kind kind, const std::string& classPath, const HostValue& object,
                              bool found, const std::string& name, const std::string& signature,
                              const std::vector<HostArg>& args) {
    HostCall call;
    call.kind = kind;
    call.classPath = classPath;
    call.method = name;
    call.signature = signature;
    call.args = args;
    call.object = object;
    call.found = found;
    // A missing method makes no references and returns void, yet the attempt is still recorded
    // with found false.
    if (found) {
        // String arguments become host strings for the length of the call.
        std::vector<HostValue> converted;
        for (const auto& arg : args)
            if (const auto* s = std::get_if<std::string>(&arg)) converted.push_back(newString(*s));
        // Arguments are released before the result is made. On a fresh host, two string arguments
        // take handles 1 and 2 and an object result takes 3, leaving three created, two released
        // and one live.
        for (const auto& ref : converted) deleteLocalRef(ref);
        if (returnsObject(signature)) {
            std::string cls = returnClass(signature);
            // A string result has empty text; an array result is an Object whose class path is its
            // descriptor.
            call.result = newRef(cls == "java/lang/String" ? HostValue::Kind::String : HostValue::Kind::Object, cls, "");
        }
    }
    // Copied before the move below empties the record. The caller releases this reference; the
    // recorded copy is only a note of it.
    HostValue result = call.result;
    record(std::move(call));
    return result;
}

HostValue InProcessHost::callStatic(const std::string& classPath, const std::string& name,
                                    const std::string& signature, const std::vector<HostArg>& args) {
    return call(HostCall::Kind::CallStatic, classPath, HostValue(), hasMethod(classPath, name), name, signature, args);
}

bool InProcessHost::findInstanceMethod(const HostValue& object, const std::string& name,
                                       const std::string& signature) {
    HostCall call;
    call.kind = HostCall::Kind::FindInstance;
    call.classPath = object.classPath;
    call.method = name;
    call.signature = signature;
    call.object = object;
    // Checks the kind and not liveRefs_, so a GL view, which is absent from that set, can be a
    // target too.
    call.found = object.isRef() && hasMethod(object.classPath, name);
    record(call);
    return call.found;
}

HostValue InProcessHost::callInstance(const HostValue& object, const std::string& name,
                                      const std::string& signature, const std::vector<HostArg>& args) {
    return call(HostCall::Kind::CallInstance, object.classPath, object,
                object.isRef() && hasMethod(object.classPath, name), name, signature, args);
}

HostValue InProcessHost::newString(const std::string& text) {
    return newRef(HostValue::Kind::String, "java/lang/String", text);
}

void InProcessHost::deleteLocalRef(const HostValue& ref) {
    if (!ref.isRef()) return;
    // Because handles are unique, a second release finds nothing and cannot hit a newer reference.
    // A GL view's handle also counts as a bad release.
    if (liveRefs_.erase(ref.handle) == 0) {
        ++badReleases_;
        return;
    }
    ++refsReleased_;
}

void InProcessHost::messageBox(const std::string& text, const std::string& title) {
    messageBoxes_.emplace_back(text, title);
    HostCall call;
    call.kind = HostCall::Kind::MessageBox;
    call.method = "messageBox";
    call.args = {text, title};
    record(call);
}

HostValue InProcessHost::createGLView(const std::string& name) {
    glViews_.push_back(name);
    HostCall call;
    call.kind = HostCall::Kind::CreateGLView;
    call.method = "createGLView";
    call.args = {name};
    HostValue view;
    view.kind = HostValue::Kind::Object;
    // Taking the handle here instead of through newRef keeps the view out of the created count, so
    // it does not look like a leak.
    view.handle = nextHandle_++;  // a view lives for the process: not a local reference
    view.classPath = "GLView";
    view.text = name;
    call.result = view;
    record(call);
    return view;
}

std::vector<HostCall> InProcessHost::callsOf(const std::string& method) const {
    std::vector<HostCall> out;
    // Returns copies, which survive clearCalls, and includes calls of missing methods. Entries
    // already dropped from the full recording are not found.
    for (const auto& call : calls_)
        if (call.method == method && (call.kind == HostCall::Kind::CallStatic || call.kind == HostCall::Kind::CallInstance))
            out.push_back(call);
    return out;
}

void InProcessHost::clearCalls() {
    // Live references stay registered, so those made before the clear can still be released
    // normally; glViews_ is kept as well.
    calls_.clear();
    messageBoxes_.clear();
}

}  // namespace engine
