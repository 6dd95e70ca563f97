#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/Geometry.h"
#include "base/RefPtr.h"
#include "runtime/EventKeyboard.h"
#include "runtime/GLView.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

/// The three scene switches, as the scene-switch hook sees them.
enum class SceneSwitch { Replace, Push, Pop };

/// The one director: window, running scene, scene switches and the frame loop.
///
/// A frame (`step`) is: the host's main-thread queue and the frame-start hook, queued input,
/// then unless paused the actions and the scheduler (updates, then timers), then the pending
/// scene switch, then the draw hook, then the release pool is drained.
class Director {
public:
    /// Called after a switch's own work: the kind, the running scene, the scene asked for, and
    /// whether a change was queued (false when it was ignored or the scene was simply run).
    using SceneSwitchHook = std::function<void(SceneSwitch kind, Scene* running, Scene* incoming, bool queued)>;

    /// The director of the process (never destroyed).
    static Director* getInstance();

    /// The timers of every node.
    Scheduler* getScheduler();
    /// The actions of every node.
    ActionManager* getActionManager();
    /// The touch and key dispatch.
    EventDispatcher* getEventDispatcher();

    // --- window --------------------------------------------------------------------------
    /// The window size in design points (1024 x 768 once the design resolution is set).
    Size getWinSize() const;
    /// The part of the design space on screen.
    Size getVisibleSize() const;
    /// The lower left corner of the visible part (0, 0 under exact fit).
    Vec2 getVisibleOrigin() const;
    /// The view, or null before the app creates one.
    GLView* getOpenGLView() const { return view_.get(); }
    /// Hands the director its view (retained).
    void setOpenGLView(GLView* view);
    /// A view point (pixels, y down) in GL points (design space, y up).
    Vec2 convertToGL(const Vec2& viewPoint) const;
    /// A GL point in view pixels.
    Vec2 convertToUI(const Vec2& glPoint) const;
    /// The frame interval in seconds (1/60 by default).
    void setAnimationInterval(double interval);
    /// The frame interval in seconds.
    double getAnimationInterval() const { return animationInterval_; }
    /// Frame statistics on screen (recorded only: nothing is shown headless).
    void setDisplayStats(bool show) { displayStats_ = show; }
    /// Whether frame statistics were asked for.
    bool isDisplayStats() const { return displayStats_; }

    // --- scenes --------------------------------------------------------------------------
    /// Runs the first scene at once, through the push switch.
    void runWithScene(Scene* scene);
    /// Replaces the running scene at the end of this frame; with none running, runs `scene`;
    /// asking for the scene already queued does nothing.
    void replaceScene(Scene* scene);
    /// Puts `scene` over the running one at the end of this frame.
    void pushScene(Scene* scene);
    /// Drops the top scene at the end of this frame; an emptied stack ends the loop.
    void popScene();
    /// The running scene: the transition while one runs; null before the first scene.
    Scene* getRunningScene() const { return running_.get(); }
    /// The scene queued for the end of the frame, or null.
    Scene* getNextScene() const { return next_.get(); }
    /// Scenes on the stack.
    std::size_t getSceneCount() const { return stack_.size(); }
    /// The game's hook on the three switches (one hook; null removes it).
    void setSceneSwitchHook(SceneSwitchHook hook) { switchHook_ = std::move(hook); }
    /// Adds an observer told of every scene that starts running or comes in through a
    /// transition; returns an id for removeSceneEnterObserver.
    int addSceneEnterObserver(std::function<void(Scene*)> observer);
    /// Removes an observer.
    void removeSceneEnterObserver(int id);
    /// Tells the observers that `scene` entered (transitions call it for their incoming scene).
    void notifySceneEntered(Scene* scene);

    // --- loop ----------------------------------------------------------------------------
    /// One frame of `dt` seconds.
    void step(float dt);
    /// One frame of the animation interval.
    void mainLoop();
    /// Holds actions and timers (input still arrives); no catch-up on resume.
    void pause();
    /// Lets actions and timers run again from where they stood.
    void resume();
    /// Whether the director is paused.
    bool isPaused() const { return paused_; }
    /// Ends the game loop: the scenes exit at the end of the frame, later frames do nothing.
    void end();
    /// Whether the game loop has ended.
    bool isEnded() const { return ended_; }
    /// Game time: the sum of the frames' dt.
    double getTotalTime() const { return totalTime_; }
    /// Frames stepped.
    std::uint64_t getTotalFrames() const { return totalFrames_; }
    /// The dt of the current (or last) frame.
    float getDeltaTime() const { return deltaTime_; }

    /// Called at the start of each frame, after the host's main-thread queue and before input.
    void setFrameStartHook(std::function<void()> hook) { frameStartHook_ = std::move(hook); }
    /// Called after the scene switch of each frame (offscreen canvases).
    void setDrawHook(std::function<void()> hook) { drawHook_ = std::move(hook); }
    /// Hands the running scene to `renderer` in drawing order.
    void visitRunningScene(Renderer& renderer);

    // --- queued input (delivered at the start of the next frame) -------------------------
    /// Queues the down of finger `id` at `viewPoint` (view pixels).
    void queueTouchBegan(int id, const Vec2& viewPoint);
    /// Queues a move of finger `id`.
    void queueTouchMoved(int id, const Vec2& viewPoint);
    /// Queues the lift of finger `id`.
    void queueTouchEnded(int id, const Vec2& viewPoint);
    /// Queues the cancel of finger `id`.
    void queueTouchCancelled(int id, const Vec2& viewPoint);
    /// Queues a key press or release.
    void queueKey(EventKeyboard::KeyCode keyCode, bool pressed);
    /// Delivers the queued input now (step does it at the start of a frame).
    void dispatchQueuedInput();

    /// Back to a fresh engine (tests): every scene ends and goes, timers, actions, listeners and
    /// hooks are dropped, the dispatch is switched on, the pool drained, the defaults restored.
    static void reset();

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

private:
    Director();
    ~Director();

    struct QueuedInput {
        enum class Kind { Began, Moved, Ended, Cancelled, Key } kind;
        int id = 0;
        Vec2 point;
        EventKeyboard::KeyCode key = EventKeyboard::KeyCode::KEY_NONE;
        bool pressed = false;
    };

    void applyPendingSwitch();
    void retireScene(Scene* scene, Scene* successor);
    void purgeScenes();
    void callHook(SceneSwitch kind, Scene* running, Scene* incoming, bool queued);

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> dispatcher_;
    RefPtr<GLView> view_;
    std::vector<RefPtr<Scene>> stack_;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    bool cleanupRunning_ = false;  // the scene being left goes for good (replace, pop)
    bool paused_ = false;
    bool ended_ = false;
    bool displayStats_ = false;
    double animationInterval_ = 1.0 / 60;
    double totalTime_ = 0;
    std::uint64_t totalFrames_ = 0;
    float deltaTime_ = 0;
    SceneSwitchHook switchHook_;
    std::vector<std::pair<int, std::function<void(Scene*)>>> enterObservers_;
    int nextObserverId_ = 1;
    std::function<void()> frameStartHook_;
    std::function<void()> drawHook_;
    std::vector<QueuedInput> input_;
};

}  // namespace engine
