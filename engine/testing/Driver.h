#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "base/Recording.h"
#include "runtime/EventKeyboard.h"

namespace engine {

class Node;
class Scene;

/// One thing the game did, as the runner prints it: `T KIND DETAILS`.
struct TraceLine {
    double time = 0;      ///< the game clock in seconds
    std::string kind;     ///< scene, host, box, sound, music, setting, flush, missing, log
    std::string details;  ///< the rest of the line ("" for a flush)

    /// The printed line: the time with three decimals, the kind, the details.
    std::string text() const;
};

/// How a driver boots the engine.
struct DriverOptions {
    /// The writable folder (settings, screenshots); "" makes a fresh temporary folder that goes
    /// with the driver.
    std::string dataDir;
    /// Asset folders in search order.
    std::vector<std::string> assetPaths;
    /// Seed of the random source.
    std::uint32_t seed = 1;
    /// The device language code the host reports.
    std::string language = "en";
    /// Whether developer and Android log lines go into the trace.
    bool traceLog = false;
};

/// Plays the engine the way a person and the host would, and records what the game does.
/// Shared by the tests and the runner. Touch points are screen points of the design space,
/// origin at the bottom left; every gesture runs its frames of 1/60 s on a virtual clock.
class Driver {
public:
    /// Frame length of the virtual clock.
    static constexpr float kFrame = 1.0f / 60;

    /// A driver with `options`; makes (or creates) the data folder, boots nothing yet.
    explicit Driver(DriverOptions options = {});
    /// Detaches the recorders, resets the engine (when this driver booted it) and removes a
    /// temporary data folder.
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    /// A fresh engine (director, settings on the data folder, asset folders, seed, audio, host),
    /// the recorders attached, then `launch` (the app's start-up). No frame runs.
    void boot(const std::function<void()>& launch);

    // --- clock ---------------------------------------------------------------------------
    /// Runs `n` frames.
    void frames(int n = 1);
    /// Runs `seconds` in whole frames, rounded up.
    void advance(double seconds);
    /// The game clock.
    double now() const;

    // --- input: each call queues its events and runs the frames named -------------------
    /// Finger `id` goes down at `point`, then one frame.
    void down(const Vec2& point, int id = 0);
    /// Finger `id` moves to `point`, then one frame.
    void move(const Vec2& point, int id = 0);
    /// Finger `id` lifts at `point`, then one frame.
    void up(const Vec2& point, int id = 0);
    /// The system takes finger `id` away at `point`, then one frame.
    void cancel(const Vec2& point, int id = 0);
    /// Down, one frame, up at the same point, one frame.
    void tap(const Vec2& point, int id = 0);
    /// Down at `from`, one move a frame along the line for `seconds` (the last exactly on `to`),
    /// up at `to`; a frame after each phase.
    void drag(const Vec2& from, const Vec2& to, double seconds = 0.5, int id = 0);
    /// Down at `centre`, `moves` moves alternating between `centre` -/+ (`radius`, 0) spread
    /// evenly over `seconds` (negative: one a frame), up at the last point; a frame after down and
    /// up. With `pressAndLift` false the finger is already down and stays down: moves only.
    void rub(const Vec2& centre, float radius, int moves, double seconds = -1, int id = 0, bool pressAndLift = true);
    /// The back key pressed and released, then one frame.
    void back();
    /// Queues a key event for the next frame (no frame runs).
    void key(EventKeyboard::KeyCode code, bool pressed);
    /// Queues a touch phase for the next frame without running it: 0 down, 1 move, 2 up, 3 cancel.
    void queueTouch(int phase, const Vec2& point, int id = 0);
    /// Queues finger `id` down and up at `point`, both for the next frame (no frame runs).
    void queueTap(const Vec2& point, int id = 0);
    /// Queues the back key pressed and released for the next frame (no frame runs).
    void queueBack();
    /// Posts `native` to the host's main-thread queue, as a host callback arrives; then one frame.
    void host(std::function<void()> native);
    /// Types `text` into the edit box being edited, then one frame; false when none is.
    bool type(const std::string& text);
    /// The return key of the edit box being edited, then one frame; false when none is.
    bool pressReturn();

    // --- records -------------------------------------------------------------------------
    /// Everything recorded since boot, in order.
    const Recording<TraceLine>& trace() const { return trace_; }
    /// The details of the trace lines of `kind`, in order.
    std::vector<std::string> traceOf(const std::string& kind) const;
    /// Called with each new trace line (the runner prints as the game goes).
    void setTraceListener(std::function<void(const TraceLine&)> listener) { listener_ = std::move(listener); }
    /// Forgets the trace recorded so far.
    void clearTrace() { trace_.clear(); }
    /// The class names of the scenes that entered, in order.
    std::vector<std::string> sceneEntries() const { return traceOf("scene"); }
    /// The asset names reported missing, in order.
    std::vector<std::string> missingAssets() const;

    // --- queries over the running scene --------------------------------------------------
    /// The running scene (a transition while one runs).
    Scene* runningScene() const;
    /// The class of the running scene's layer (the scene's own class when it has none).
    std::string runningSceneClass() const;
    /// The first node, in tree order, whose class name or description is `name`.
    Node* findByClass(const std::string& name) const;
    /// Every node whose class name or description is `name`, in tree order.
    std::vector<Node*> findAllByClass(const std::string& name) const;
    /// The first node with `tag`, in tree order.
    Node* findByTag(int tag) const;
    /// The running scene's tree, one node a line: class, tag, z, position, scale, opacity,
    /// visibility and picture.
    std::string dumpTree() const;
    /// Draws the running scene on black into a window-sized picture and saves it as an 8-bit RGB
    /// PNG at `path`; false when nothing runs or the file cannot be written.
    bool snapshot(const std::string& path) const;

    /// The class name of `node` (its dynamic type, without namespaces).
    static std::string classNameOf(const Node* node);
    /// The name a scene goes by in the trace: its first layer's class, else its own.
    static std::string sceneName(const Scene* scene);

    /// The options in use.
    const DriverOptions& options() const { return options_; }
    /// The writable folder in use (ends without "/").
    const std::string& dataDir() const { return dataDir_; }

private:
    void record(const std::string& kind, const std::string& details);
    void attachRecorders();
    void detachRecorders();
    void forEachNode(const std::function<void(Node*, int depth)>& visit) const;

    DriverOptions options_;
    std::string dataDir_;
    bool ownsDataDir_ = false;
    Recording<TraceLine> trace_;
    std::function<void(const TraceLine&)> listener_;
    int logSink_ = 0;
    int missingListener_ = 0;
    bool attached_ = false;
    bool booted_ = false;
};

}  // namespace engine
