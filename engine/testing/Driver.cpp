/*
 * Drives the game frame by frame from code, feeds it input and records what it does as timed trace
 * lines. boot resets the shared singletons, attaches the recorders and then calls the launch
 * function. Input goes into queues, and most input methods then step Director so that it has a
 * frame to take effect in. Scene, audio, host, settings, missing-asset and log callbacks meet in
 * record, which stamps them with Director's total time. The queries walk the running scene's tree.
 * Destruction detaches the callbacks before it resets what boot set up.
 */
#include "testing/Driver.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <typeinfo>

#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/Random.h"
#include "host/Host.h"
#include "host/InProcessHost.h"
#include "host/MainThreadQueue.h"
#include "io/FileUtils.h"
#include "io/UserDefault.h"
#include "render/SoftwareRenderer.h"
#include "render/TextureCache.h"
#include "runtime/Director.h"
#include "runtime/TransitionScene.h"
#include "scene/EditBox.h"
#include "scene/Layer.h"
#include "scene/ParticleSystem.h"
#include "scene/Scene.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"
#include "skeleton/SkeletonLoader.h"

namespace engine {

namespace {

// Escapes quotes and backslashes only, so a"b becomes "a\"b"; other characters pass through
// unchanged.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

// %g drops trailing zeros, so 1.0 prints as "1" and 0.25 as "0.25".
std::string number(double value) { return formatString("%g", value); }

// Returns the details and sets `kind` to the trace kind, "music" or "sound". Effect lines carry
// the id so that a stop can be matched to its play.
std::string audioDetails(const AudioEvent& e, std::string& kind) {
    switch (e.kind) {
        case AudioEventKind::PlayMusic: kind = "music"; return "play " + quoted(e.file) + (e.loop ? " loop" : "");
        case AudioEventKind::StopMusic: kind = "music"; return "stop";
        case AudioEventKind::PauseMusic: kind = "music"; return "pause";
        case AudioEventKind::ResumeMusic: kind = "music"; return "resume";
        case AudioEventKind::MusicVolume: kind = "music"; return "volume " + number(e.volume);
        case AudioEventKind::PlayEffect:
            kind = "sound";
            return "play " + quoted(e.file) + " id=" + std::to_string(e.id) + (e.loop ? " loop" : "");
        case AudioEventKind::StopEffect: kind = "sound"; return "stop id=" + std::to_string(e.id);
        case AudioEventKind::StopAllEffects: kind = "sound"; return "stopall";
        case AudioEventKind::PauseAllEffects: kind = "sound"; return "pause";
        case AudioEventKind::ResumeAllEffects: kind = "sound"; return "resume";
        case AudioEventKind::EffectsVolume: kind = "sound"; return "volume " + number(e.volume);
    }
    // Reached only by a value with no case above; `kind` is still set so that the caller can
    // record the event.
    kind = "sound";
    return "?";
}

std::string makeTempDir() {
    std::error_code ec;
    // With an error code the call does not throw, so a failure falls through to the fixed folder
    // below.
    std::string base = std::filesystem::temp_directory_path(ec).string();
    if (ec || base.empty()) base = "/tmp";
    std::string pattern = base + "/moonclinic-XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        engineLog("driver: cannot make a temporary data folder under " + base);
        return {};
    }
    return buffer.data();
}

// Tree order over the running scene; a transition shows both of its scenes, then its own children.
void walk(Node* node, int depth, const std::function<void(Node*, int)>& visit) {
    // Ends the recursion for a null node, which also makes a walk with no running scene visit
    // nothing.
    if (!node) return;
    visit(node, depth);
    if (auto* transition = dynamic_cast<TransitionScene*>(node)) {
        walk(transition->getOutScene(), depth + 1, visit);
        walk(transition->getInScene(), depth + 1, visit);
    }
    auto children = node->getChildren();  // a copy: visits must not see the list move
    for (auto& child : children) walk(child.get(), depth + 1, visit);
}

}  // namespace

std::string TraceLine::text() const {
    // Time 1.5, kind "sound" and details "stopall" give "1.500 sound stopall"; empty details leave
    // no trailing space.
    std::string line = formatString("%.3f ", time) + kind;
    if (!details.empty()) line += " " + details;
    return line;
}

Driver::Driver(DriverOptions options) : options_(std::move(options)) {
    if (options_.dataDir.empty()) {
        dataDir_ = makeTempDir();
        // Ownership is claimed only for a folder made here, so the destructor does not delete one
        // named in the options.
        ownsDataDir_ = !dataDir_.empty();
    } else {
        dataDir_ = options_.dataDir;
        while (dataDir_.size() > 1 && dataDir_.back() == '/') dataDir_.pop_back();
        std::error_code ec;
        // A folder that already exists is not an error; a real failure is logged and construction
        // goes on.
        std::filesystem::create_directories(dataDir_, ec);
        if (ec) engineLog("driver: cannot create the data folder " + dataDir_ + ": " + ec.message());
    }
}

Driver::~Driver() {
    // Goes first because the callbacks capture `this`, and so that the resets below add nothing to
    // the trace.
    detachRecorders();
    // A driver that was never booted leaves the shared singletons as they are.
    if (booted_) {
        Director::reset();
        AudioEngine::getInstance()->reset();
        SkeletonNode::resetDataProvider();
    }
    if (ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

void Driver::boot(const std::function<void()>& launch) {
    // On a second boot this clears `attached_`. Otherwise attachRecorders would return early and
    // the scene observer, dropped by Director::reset, would not be added again.
    detachRecorders();
    Director::reset();
    trace_.clear();
    LogCapture::instance().clear();
    // Seeding on each boot makes the draws from this generator start from the same point for the
    // same options.
    Random::instance().seed(options_.seed);

    FileUtils* files = FileUtils::getInstance();
    files->reset();
    files->setSearchPaths(options_.assetPaths);
    if (!dataDir_.empty()) files->setWritablePath(dataDir_);
    TextureCache::getInstance()->reset();
    ParticleSystem::forgetFailedFiles();
    forgetSkeletonLoadFailures();
    SkeletonNode::resetDataProvider();  // the game's launch installs its own again
    UserDefault::getInstance()->reset(dataDir_);
    AudioEngine::getInstance()->reset();
    // Audio takes its time from Director, so it follows the stepped frames and not the wall clock.
    AudioEngine::getInstance()->setClock([] { return Director::getInstance()->getTotalTime(); });
    Host::reset();
    if (InProcessHost* host = Host::inProcess()) host->setDeviceLanguageCode(options_.language);

    booted_ = true;
    // Comes after the resets, so that they leave no trace lines, and before the launch, so that
    // its first events are recorded.
    attachRecorders();
    if (launch) launch();
}

void Driver::record(const std::string& kind, const std::string& details) {
    trace_.push_back({Director::getInstance()->getTotalTime(), kind, details});
    if (listener_) {
        // The call goes through a copy, so a listener that replaces `listener_` does not destroy
        // the function being run.
        auto listener = listener_;
        listener(trace_.back());
    }
}

void Driver::attachRecorders() {
    if (attached_) return;
    attached_ = true;
    Director::getInstance()->addSceneEnterObserver([this](Scene* scene) { record("scene", sceneName(scene)); });
    AudioEngine::getInstance()->setListener([this](const AudioEvent& event) {
        std::string kind;
        std::string details = audioDetails(event, kind);
        record(kind, details);
    });
    if (InProcessHost* host = Host::inProcess()) {
        host->setCallListener([this](const HostCall& call) {
            // The arguments hold the text first and the title second, while the trace line puts
            // the title first. A missing argument shows as a pair of quotes.
            if (call.kind == HostCall::Kind::MessageBox) {
                std::string text = call.args.size() > 0 ? HostPlatform::argText(call.args[0]) : "\"\"";
                std::string title = call.args.size() > 1 ? HostPlatform::argText(call.args[1]) : "\"\"";
                record("box", title + " " + text);
                return;
            }
            // Beyond message boxes, only static and instance calls whose target was found are
            // recorded.
            if ((call.kind != HostCall::Kind::CallStatic && call.kind != HostCall::Kind::CallInstance) || !call.found)
                return;
            // The role stands in for the class path when there is one, and the arguments follow,
            // separated by spaces.
            std::string details = (call.role.empty() ? call.classPath : call.role) + "." + call.method;
            for (const auto& arg : call.args) {
                details += ' ';
                details += HostPlatform::argText(arg);
            }
            record("host", details);
        });
    }
    UserDefault::getInstance()->setWriteListener(
        [this](const std::string& key, const std::string& value) { record("setting", key + "=" + value); });
    UserDefault::getInstance()->setFlushListener([this] { record("flush", ""); });
    missingListener_ =
        FileUtils::getInstance()->addMissingAssetListener([this](const std::string& name) { record("missing", quoted(name)); });
    logSink_ = LogCapture::instance().addSink([this](const LogLine& line) {
        // The option is tested for each line, since the sink is attached even when log tracing is
        // off.
        if (!options_.traceLog) return;
        if (line.kind == LogLine::Kind::Developer) record("log", line.text);
        if (line.kind == LogLine::Kind::Android) record("log", line.tag + ": " + line.text);
    });
}

void Driver::detachRecorders() {
    // Makes a second call harmless, as when the destructor runs after an earlier detach.
    if (!attached_) return;
    attached_ = false;
    // Director::reset drops the scene observer.
    AudioEngine::getInstance()->setListener(nullptr);
    if (InProcessHost* host = Host::inProcess()) host->setCallListener(nullptr);
    UserDefault::getInstance()->setWriteListener(nullptr);
    UserDefault::getInstance()->setFlushListener(nullptr);
    // Missing-asset listeners and log sinks are removed by the handle kept at attach time, which
    // leaves other subscribers in place; the single-listener slots above are simply emptied.
    FileUtils::getInstance()->removeMissingAssetListener(missingListener_);
    LogCapture::instance().removeSink(logSink_);
}

// --- clock ---------------------------------------------------------------------------------

void Driver::frames(int n) {
    // Each step has the same fixed length, whatever the real time taken; a count of zero or less
    // does nothing.
    for (int i = 0; i < n; ++i) Director::getInstance()->step(kFrame);
}

void Driver::advance(double seconds) {
    // Part of a frame counts as a whole one: 0.51 s is 30.6 frames, so 31 run.
    if (seconds <= 0) return;
    // A hair below a whole number of frames is that number (0.5 s is 30 frames, not 31).
    frames(static_cast<int>(std::ceil(seconds / kFrame - 1e-4)));
}

double Driver::now() const { return Director::getInstance()->getTotalTime(); }

// --- input ---------------------------------------------------------------------------------

void Driver::queueTouch(int phase, const Vec2& point, int id) {
    Director* director = Director::getInstance();
    // Callers give points in the scene's coordinates, while the touch queue takes view
    // coordinates.
    Vec2 view = director->convertToUI(point);
    // Phases 0, 1 and 2 are began, moved and ended; any other value cancels the touch.
    switch (phase) {
        case 0: director->queueTouchBegan(id, view); break;
        case 1: director->queueTouchMoved(id, view); break;
        case 2: director->queueTouchEnded(id, view); break;
        default: director->queueTouchCancelled(id, view); break;
    }
}

void Driver::down(const Vec2& point, int id) {
    queueTouch(0, point, id);
    frames(1);
}

void Driver::move(const Vec2& point, int id) {
    queueTouch(1, point, id);
    frames(1);
}

void Driver::up(const Vec2& point, int id) {
    queueTouch(2, point, id);
    frames(1);
}

void Driver::cancel(const Vec2& point, int id) {
    queueTouch(3, point, id);
    frames(1);
}

void Driver::tap(const Vec2& point, int id) {
    // Press and lift each run a frame, so a tap spans two; queueTap puts both into one.
    down(point, id);
    up(point, id);
}

void Driver::drag(const Vec2& from, const Vec2& to, double seconds, int id) {
    down(from, id);
    // At least one move is made, even for zero seconds. A drag of 0.1 s makes 6 moves and takes 8
    // frames with the press and the lift.
    int steps = std::max(1, static_cast<int>(std::ceil(seconds / kFrame - 1e-4)));
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        // The last step uses `to` itself, so float rounding cannot leave the touch short of the
        // target.
        move(i == steps ? to : from + (to - from) * t, id);
    }
    up(to, id);
}

void Driver::rub(const Vec2& centre, float radius, int moves, double seconds, int id, bool pressAndLift) {
    if (pressAndLift) down(centre, id);
    Vec2 last = centre;
    if (moves > 0) {
        // A negative duration gives each move its own frame; otherwise the duration is rounded up
        // to whole frames, with a minimum of one.
        int total = seconds < 0 ? moves : std::max(1, static_cast<int>(std::ceil(seconds / kFrame - 1e-4)));
        int ran = 0;
        for (int k = 0; k < moves; ++k) {
            // Even moves go left of the centre and odd ones right, so the touch crosses it each
            // time after the first.
            last = centre + Vec2(k % 2 == 0 ? -radius : radius, 0);
            queueTouch(1, last, id);
            // Frames are shared out evenly; several moves may fall in one frame.
            int due = static_cast<int>(static_cast<long long>(k + 1) * total / moves);
            // Runs only the frames not yet run. Four moves over 6 frames have `due` at 1, 3, 4 and
            // 6, so 1, 2, 1 and 2 frames run; eight moves over 2 frames run one after the fourth
            // and one after the eighth.
            frames(due - ran);
            ran = due;
        }
    }
    // Lifts where the last move ended, or at the centre when there were no moves. Without
    // `pressAndLift` the caller must press and lift the touch itself.
    if (pressAndLift) up(last, id);
}

void Driver::queueTap(const Vec2& point, int id) {
    // No frame runs here, so the tap waits until the caller steps the clock, and several can be
    // queued for the same frame.
    queueTouch(0, point, id);
    queueTouch(2, point, id);
}

void Driver::queueBack() {
    // Press and release are queued together without a frame; back adds the frame.
    key(EventKeyboard::KeyCode::KEY_BACK, true);
    key(EventKeyboard::KeyCode::KEY_BACK, false);
}

void Driver::back() {
    queueBack();
    frames(1);
}

void Driver::key(EventKeyboard::KeyCode code, bool pressed) { Director::getInstance()->queueKey(code, pressed); }

void Driver::host(std::function<void()> native) {
    // The function is posted to the main-thread queue instead of being called directly, and the
    // frame gives the queue a chance to run it.
    MainThreadQueue::getInstance().post(std::move(native));
    frames(1);
}

bool Driver::type(const std::string& text) {
    EditBox* box = EditBox::getEditing();
    // With no box being edited the result is false, but the frame below still runs, so time moves
    // on either way.
    bool typed = box && box->typeText(text);
    frames(1);
    return typed;
}

bool Driver::pressReturn() {
    EditBox* box = EditBox::getEditing();
    bool pressed = box && box->pressReturn();
    frames(1);
    return pressed;
}

// --- records -------------------------------------------------------------------------------

std::vector<std::string> Driver::traceOf(const std::string& kind) const {
    // Keeps only the details, in recorded order; times and kinds are dropped.
    std::vector<std::string> out;
    for (const auto& line : trace_)
        if (line.kind == kind) out.push_back(line.details);
    return out;
}

std::vector<std::string> Driver::missingAssets() const { return FileUtils::getInstance()->missingAssets().toVector(); }

// --- queries -------------------------------------------------------------------------------

std::string Driver::classNameOf(const Node* node) { return node ? node->getDescription() : std::string(); }

std::string Driver::sceneName(const Scene* scene) {
    // A plain scene is named after its first direct Layer child. A transition, or a scene without
    // such a child, goes by its own description, and null gives an empty name.
    if (!scene) return {};
    if (!dynamic_cast<const TransitionScene*>(scene)) {
        for (const auto& child : scene->getChildren())
            if (dynamic_cast<const Layer*>(child.get())) return classNameOf(child.get());
    }
    return classNameOf(scene);
}

Scene* Driver::runningScene() const { return Director::getInstance()->getRunningScene(); }

std::string Driver::runningSceneClass() const { return sceneName(runningScene()); }

void Driver::forEachNode(const std::function<void(Node*, int)>& visit) const { walk(runningScene(), 0, visit); }

Node* Driver::findByClass(const std::string& name) const {
    // Walks the whole tree and takes the first match in tree order, so a parent is found before
    // its children.
    auto all = findAllByClass(name);
    return all.empty() ? nullptr : all.front();
}

std::vector<Node*> Driver::findAllByClass(const std::string& name) const {
    std::vector<Node*> found;
    forEachNode([&](Node* node, int) {
        // The pointers are plain and do not keep the nodes alive, so use them before stepping
        // frames that may remove nodes.
        if (classNameOf(node) == name) found.push_back(node);
    });
    return found;
}

Node* Driver::findByTag(int tag) const {
    Node* found = nullptr;
    forEachNode([&](Node* node, int) {
        // The walk cannot stop early, so the `found` test keeps the first match and ignores later
        // ones.
        if (!found && node->getTag() == tag) found = node;
    });
    return found;
}

std::string Driver::dumpTree() const {
    std::string out;
    forEachNode([&](Node* node, int depth) {
        // Indents two spaces a level, so a node at depth 3 starts after six.
        out += std::string(static_cast<std::size_t>(depth) * 2, ' ');
        out += classNameOf(node);
        out += formatString(" tag=%d z=%d pos=(%g,%g) scale=(%g,%g) opacity=%d visible=%s", node->getTag(),
                            node->getLocalZOrder(), node->getPositionX(), node->getPositionY(), node->getScaleX(),
                            node->getScaleY(), static_cast<int>(node->getOpacity()),
                            node->isVisible() ? "true" : "false");
        if (auto* sprite = dynamic_cast<Sprite*>(node); sprite && !sprite->getFileName().empty())
            out += " picture=" + quoted(sprite->getFileName());
        out += "\n";
    });
    return out;
}

bool Driver::snapshot(const std::string& path) const {
    Scene* scene = runningScene();
    // With no running scene this returns false and writes no file.
    return scene && saveScenePng(scene, path);
}

}  // namespace engine
