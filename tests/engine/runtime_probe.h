/*
 * Test doubles for scene changes: ProbeScene counts or logs its life-cycle calls before passing
 * each on to Scene, and SelfFinishingTransition sets two timers when it enters, one to swap what
 * is shown and one to finish. Both can report their destruction through a caller's bool. They keep
 * plain pointers to that flag and to the log, so the caller's objects must outlive the scenes.
 */
#pragma once
// Scenes that count their life-cycle calls, and a transition that finishes on its own.
#include <string>
#include <vector>

#include "runtime/TransitionScene.h"
#include "scene/Scene.h"

namespace engine::testsupport {

class ProbeScene : public Scene {
public:
    static ProbeScene* create(std::vector<std::string>* log = nullptr, const std::string& name = "probe") {
        auto* s = createAutoreleased<ProbeScene>();
        s->log_ = log;
        s->name_ = name;
        return s;
    }
    ~ProbeScene() override {
        if (destroyed) *destroyed = true;
    }
    void onEnter() override {
        ++enters;
        // Logged before the base call, so this entry comes ahead of whatever Scene::onEnter sets
        // off.
        note("enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        ++enterFinished;
        note("enterDone");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("exitStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        ++exits;
        note("exit");
        Scene::onExit();
    }
    void cleanup() override {
        ++cleanups;
        note("cleanup");
        Scene::cleanup();
    }

    int enters = 0, enterFinished = 0, exits = 0, cleanups = 0;
    bool* destroyed = nullptr;

private:
    void note(const char* what) {
        if (log_) log_->push_back(name_ + ":" + what);
    }
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

/// A transition that calls finish() itself once its duration has run.
class SelfFinishingTransition : public TransitionScene {
public:
    static SelfFinishingTransition* create(float duration, Scene* scene, bool* destroyed = nullptr) {
        auto* t = new SelfFinishingTransition();
        if (!t->initWithDuration(duration, scene)) {
            // Not yet autoreleased, so a failed init must free the object here.
            delete t;
            return nullptr;
        }
        t->destroyed_ = destroyed;
        t->autorelease();
        return t;
    }
    ~SelfFinishingTransition() override {
        if (destroyed_) *destroyed_ = true;
    }
    void onEnter() override {
        TransitionScene::onEnter();
        // With a duration of 0.5 s these are due 15 and 30 ticks after the entry; the different
        // keys keep them two separate timers.
        scheduleOnce([this](float) { hideOutShowIn(); }, duration / 2, "half");
        scheduleOnce([this](float) { finish(); }, duration, "finish");
    }

private:
    bool* destroyed_ = nullptr;
};

}  // namespace engine::testsupport
