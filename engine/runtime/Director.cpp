/*
 * Drives the frame loop and the scene stack. Scene changes normally just update the stack and
 * next_; applyPendingSwitch carries them out later in step, after input, actions and timers have
 * run, so a scene is not torn down under its own callbacks. Touches and keys are likewise queued
 * and delivered at one point of the frame. Hooks and observers are copied before being called, as
 * they may change the originals. Ending only sets a flag, and the next step purges the scenes.
 */
#include "runtime/Director.h"

#include "actions/ActionManager.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "host/MainThreadQueue.h"
#include "io/UserDefault.h"
#include "render/Renderer.h"
#include "render/TextureCache.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Scheduler.h"
#include "runtime/TransitionScene.h"
#include "scene/Scene.h"

namespace engine {

namespace {
constexpr double kDefaultInterval = 1.0 / 60;
const Size kDefaultFrame{1024, 768};

// The limit of 16 rounds keeps a destructor that keeps autoreleasing new objects from looping
// forever.
void drainPool() {
    // Releasing may autorelease again (a destructor handing over an object); a few rounds settle it.
    for (int round = 0; round < 16 && ReleasePool::current().size() > 0; ++round) ReleasePool::current().drain();
}
}  // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes released late in the process still reach their services.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      dispatcher_(std::make_unique<EventDispatcher>()) {}

Director::~Director() = default;

Scheduler* Director::getScheduler() { return scheduler_.get(); }
ActionManager* Director::getActionManager() { return actionManager_.get(); }
EventDispatcher* Director::getEventDispatcher() { return dispatcher_.get(); }

Size Director::getWinSize() const {
    return view_ ? view_->getDesignResolutionSize() : GLView::getDefaultFrameSize();
}

Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : getWinSize(); }

Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2::ZERO; }

void Director::setOpenGLView(GLView* view) { view_ = view; }

Vec2 Director::convertToGL(const Vec2& viewPoint) const {
    if (view_) return view_->convertToGL(viewPoint);
    // In a frame 768 high, a view point at y = 100 becomes 668. The fallback in convertToUI uses
    // the same formula, which undoes itself.
    return Vec2(viewPoint.x, GLView::getDefaultFrameSize().height - viewPoint.y);
}

Vec2 Director::convertToUI(const Vec2& glPoint) const {
    if (view_) return view_->convertToUI(glPoint);
    return Vec2(glPoint.x, GLView::getDefaultFrameSize().height - glPoint.y);
}

void Director::setAnimationInterval(double interval) {
    // Zero and negative intervals are ignored, since mainLoop passes this value to step as the
    // frame's dt.
    if (interval > 0) animationInterval_ = interval;
}

// --- scenes ------------------------------------------------------------------------------

void Director::callHook(SceneSwitch kind, Scene* running, Scene* incoming, bool queued) {
    // The queued flag tells the hook whether a switch is now waiting in next_. It is false when
    // the scene was already the one to show, was started at once, or when the last scene was
    // popped.
    if (!switchHook_) return;
    auto hook = switchHook_;  // the hook may replace itself
    hook(kind, running, incoming, queued);
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        assertReport(false, "runWithScene needs a scene");
        return;
    }
    RefPtr<Scene> keep(scene);
    pushScene(scene);
    // With no scene running, the new one enters before this call returns; otherwise it waits for
    // the switch in step.
    if (!running_) applyPendingSwitch();
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        assertReport(false, "pushScene needs a scene");
        return;
    }
    stack_.emplace_back(scene);
    next_ = scene;
    // The covered scene will exit without cleanup, so its timers are still there when a pop
    // returns to it.
    cleanupRunning_ = false;
    callHook(SceneSwitch::Push, running_.get(), scene, true);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        assertReport(false, "replaceScene needs a scene");
        return;
    }
    RefPtr<Scene> keep(scene);
    // With nothing running or queued the scene starts at once. The hook then hears twice: Push
    // from pushScene with queued true, then Replace with queued false.
    if (!running_ && !next_) {
        runWithScene(scene);
        callHook(SceneSwitch::Replace, running_.get(), scene, false);
        return;
    }
    // The scene is already the one to be shown, so the stack and the cleanup flag stay as they
    // are.
    if (scene == next_.get() || (scene == running_.get() && !next_)) {
        callHook(SceneSwitch::Replace, running_.get(), scene, false);
        return;
    }
    // The stack can be empty while a scene still runs: after the last one was popped and before
    // the next step purges it.
    if (stack_.empty())
        stack_.emplace_back(scene);
    else
        stack_.back() = scene;
    next_ = scene;
    cleanupRunning_ = true;
    callHook(SceneSwitch::Replace, running_.get(), scene, true);
}

void Director::popScene() {
    if (stack_.empty()) return;
    RefPtr<Scene> popped = stack_.back();
    stack_.pop_back();
    // After the last pop the running scene stays in place until the next step sees the ended flag.
    if (stack_.empty()) {
        end();
        callHook(SceneSwitch::Pop, running_.get(), nullptr, false);
        return;
    }
    // If A runs and B is pushed and popped within one frame, next_ is A again. applyPendingSwitch
    // finds it equal to running_ and does nothing, so B never enters and A never exits.
    next_ = stack_.back();
    cleanupRunning_ = true;
    callHook(SceneSwitch::Pop, running_.get(), next_.get(), true);
}

int Director::addSceneEnterObserver(std::function<void(Scene*)> observer) {
    enterObservers_.emplace_back(nextObserverId_, std::move(observer));
    return nextObserverId_++;
}

void Director::removeSceneEnterObserver(int id) {
    std::erase_if(enterObservers_, [id](const auto& entry) { return entry.first == id; });
}

void Director::notifySceneEntered(Scene* scene) {
    auto observers = enterObservers_;  // an observer may add or remove observers
    for (auto& [id, observer] : observers) observer(scene);
}

void Director::retireScene(Scene* scene, Scene* successor) {
    // The exit callbacks may drop the last other reference to the scene.
    RefPtr<Scene> keep(scene);
    auto* transition = dynamic_cast<TransitionScene*>(scene);
    if (!transition) scene->onExitTransitionDidStart();
    scene->onExit();
    scene->cleanup();
    // A transition cut short leaves its incoming scene entered: it goes too.
    if (transition) {
        Scene* in = transition->getInScene();
        // The successor is spared because it is about to be the running scene and has already
        // entered.
        if (in && in != successor && in->isRunning()) {
            in->onExit();
            in->cleanup();
        }
    }
}

void Director::applyPendingSwitch() {
    if (ended_) {
        purgeScenes();
        return;
    }
    if (!next_) return;
    // Taken out before any callback runs, so a scene queued from onExit or onEnter stays in next_
    // for a later switch.
    RefPtr<Scene> next = std::move(next_);
    next_ = nullptr;
    RefPtr<Scene> old = running_;
    if (next == old) return;

    auto* nextTransition = dynamic_cast<TransitionScene*>(next.get());
    auto* oldTransition = dynamic_cast<TransitionScene*>(old.get());
    // The incoming scene of a transition entered with it; it must not enter twice.
    bool alreadyEntered = oldTransition && oldTransition->getInScene() == next.get() && next->isRunning();

    if (old && !nextTransition) {
        // A replaced or popped scene is retired for good; one covered by a push only exits and can
        // enter again later.
        if (cleanupRunning_) {
            retireScene(old.get(), next.get());
        } else {
            old->onExitTransitionDidStart();
            old->onExit();
        }
    }
    // A transition keeps the old scene running and exits it at its own end.
    running_ = next;
    // When transition T gives way to its incoming scene B, T has been retired above with B as
    // successor, which left B running. B only becomes running_ here; calling onEnter again would
    // enter it twice.
    if (alreadyEntered) return;
    next->onEnter();
    next->onEnterTransitionDidFinish();
    // Observers hear about ordinary scenes, not about a transition that wraps them.
    if (!nextTransition) notifySceneEntered(next.get());
}

void Director::purgeScenes() {
    // All three members are emptied before any exit callback runs, so the callbacks find no
    // running scene, queue or stack that is half torn down.
    RefPtr<Scene> old = std::move(running_);
    running_ = nullptr;
    RefPtr<Scene> queued = std::move(next_);
    next_ = nullptr;
    auto stack = std::move(stack_);
    stack_.clear();
    if (old) retireScene(old.get(), nullptr);
    // Scenes waiting under the top exited when they were covered; their timers go now.
    for (auto& scene : stack)
        if (scene != old) scene->cleanup();
    if (queued && queued != old) queued->cleanup();
}

// --- loop --------------------------------------------------------------------------------

void Director::step(float dt) {
    if (ended_) {
        purgeScenes();
        drainPool();
        return;
    }
    deltaTime_ = dt;
    totalTime_ += dt;
    ++totalFrames_;
    UserDefault* settings = UserDefault::getInstance();
    settings->beginFrame();

    scheduler_->beginFrame();
    MainThreadQueue::getInstance().drain();
    if (frameStartHook_) {
        auto hook = frameStartHook_;
        hook();
    }
    dispatchQueuedInput();
    // Pausing holds back actions and timers only; input, scene switches and drawing go on.
    if (!paused_) {
        actionManager_->update(dt);
        scheduler_->update(dt);
    }
    // Holding the old scene keeps its address from being reused by a new one, which would make the
    // comparison below miss a switch.
    RefPtr<Scene> before = running_;
    applyPendingSwitch();
    const bool switched = running_ != before;
    // Dropped before the pool drains, so the old scene and its sprites can be gone by the time
    // releaseUnusedPixels counts references. Held until the end of step, it would keep their
    // pixels in memory.
    before.reset();
    if (drawHook_) {
        auto hook = drawHook_;
        hook();
    }
    drainPool();
    settings->endFrame();
    // The scene that went took its sprites along: what only the cache holds now need not keep
    // its pixels in memory.
    if (switched) TextureCache::getInstance()->releaseUnusedPixels();
}

void Director::mainLoop() { step(static_cast<float>(animationInterval_)); }

void Director::pause() { paused_ = true; }

void Director::resume() { paused_ = false; }

void Director::end() { ended_ = true; }

void Director::visitRunningScene(Renderer& renderer) {
    // Draws whatever scene is current; with none running it does nothing.
    if (running_) running_->visit(renderer, AffineTransform::IDENTITY);
}

// --- queued input ------------------------------------------------------------------------

void Director::queueTouchBegan(int id, const Vec2& viewPoint) {
    input_.push_back({QueuedInput::Kind::Began, id, viewPoint});
}

void Director::queueTouchMoved(int id, const Vec2& viewPoint) {
    input_.push_back({QueuedInput::Kind::Moved, id, viewPoint});
}

void Director::queueTouchEnded(int id, const Vec2& viewPoint) {
    input_.push_back({QueuedInput::Kind::Ended, id, viewPoint});
}

void Director::queueTouchCancelled(int id, const Vec2& viewPoint) {
    input_.push_back({QueuedInput::Kind::Cancelled, id, viewPoint});
}

void Director::queueKey(EventKeyboard::KeyCode keyCode, bool pressed) {
    // The id and point are placeholders, since dispatchQueuedInput reads only key and pressed for
    // this kind.
    QueuedInput input{QueuedInput::Kind::Key, 0, Vec2::ZERO};
    input.key = keyCode;
    input.pressed = pressed;
    input_.push_back(input);
}

void Director::dispatchQueuedInput() {
    // Input queued by a handler waits for the next frame.
    auto input = std::move(input_);
    // Handlers may push to input_ during the loop, which would invalidate iterators into it, so
    // the loop runs over the local copy in arrival order.
    input_.clear();
    for (const auto& event : input) {
        switch (event.kind) {
            case QueuedInput::Kind::Began: dispatcher_->dispatchTouchBegan(event.id, event.point); break;
            case QueuedInput::Kind::Moved: dispatcher_->dispatchTouchMoved(event.id, event.point); break;
            case QueuedInput::Kind::Ended: dispatcher_->dispatchTouchEnded(event.id, event.point); break;
            case QueuedInput::Kind::Cancelled: dispatcher_->dispatchTouchCancelled(event.id, event.point); break;
            case QueuedInput::Kind::Key: dispatcher_->dispatchKey(event.key, event.pressed); break;
        }
    }
}

// --- tests -------------------------------------------------------------------------------

void Director::reset() {
    // The instance and its services are emptied, not replaced, so pointers to them stay valid.
    // Hooks and observers go first so that the purge cannot call them, and the scenes exit before
    // timers, actions and listeners are removed, while those services are still filled.
    Director* d = getInstance();
    MainThreadQueue::getInstance().clear();
    d->input_.clear();
    d->switchHook_ = nullptr;
    d->enterObservers_.clear();
    d->frameStartHook_ = nullptr;
    d->drawHook_ = nullptr;
    d->purgeScenes();
    d->scheduler_->unscheduleAll();
    d->actionManager_->removeAllActions();
    d->dispatcher_->removeAllEventListeners();
    d->dispatcher_->setEnabled(true);
    drainPool();
    // Objects freed by the drain may have left timers or actions on nodes still alive elsewhere.
    d->scheduler_->unscheduleAll();
    d->actionManager_->removeAllActions();
    d->view_ = nullptr;
    GLView::setDefaultFrameSize(kDefaultFrame);
    GLView::setGLContextAttrs(GLContextAttrs{});
    d->cleanupRunning_ = false;
    d->paused_ = false;
    // Lowered only after the purge; until then a step would do nothing but purge and drain.
    d->ended_ = false;
    d->displayStats_ = false;
    d->animationInterval_ = kDefaultInterval;
    d->totalTime_ = 0;
    d->totalFrames_ = 0;
    d->deltaTime_ = 0;
    // Catches objects autoreleased since the first drain, for example while the leftover timers
    // and actions were removed.
    drainPool();
}

}  // namespace engine
