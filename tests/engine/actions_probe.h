#pragma once
// Shared set-up of the action suites: a running scene, a probe action that records what the
// engine calls on it, and a leak check at the end of each test.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "actions/ActionInterval.h"
#include "base/Ref.h"
#include "base/RefPtr.h"
#include "runtime/Director.h"
#include "scene/Layer.h"
#include "scene/Node.h"
#include "scene/Scene.h"

namespace engine::actionstest {

constexpr float kFrame = 1.0f / 60;

/// What the probes saw, in order: "A+" start, "A-" stop after a final update(1), "A-!" a stop
/// that came without it.
struct Journal {
    std::vector<std::string> events;
    /// The events joined by spaces.
    std::string str() const {
        std::string out;
        for (const auto& e : events) out += (out.empty() ? "" : " ") + e;
        return out;
    }
};

/// A game-style interval action: created through createAutoreleased and init, as game code does.
class Probe : public ActionInterval {
public:
    static Probe* create(Journal* journal, const std::string& name, float seconds) {
        return createAutoreleased<Probe>(journal, name, seconds);
    }
    /// A probe of no length that never calls initWithDuration (like the game's tag changes).
    static Probe* createZero(Journal* journal, const std::string& name) {
        return createAutoreleased<Probe>(journal, name);
    }
    bool init(Journal* journal, const std::string& name, float seconds) {
        if (!init(journal, name)) return false;
        return initWithDuration(seconds);
    }
    bool init(Journal* journal, const std::string& name) {
        journal_ = journal;
        name_ = name;
        return true;
    }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        ++starts;
        lastT = -1;
        journal_->events.push_back(name_ + "+");
    }
    void update(float t) override {
        ++updates;
        lastT = t;
        updateFrames.push_back(Director::getInstance()->getTotalFrames());
    }
    void stop() override {
        ++stops;
        journal_->events.push_back(name_ + (lastT == 1.0f ? "-" : "-!"));
        ActionInterval::stop();
    }

    int starts = 0, updates = 0, stops = 0;
    float lastT = -1;
    std::vector<std::uint64_t> updateFrames;

private:
    Journal* journal_ = nullptr;
    std::string name_;
};

/// A fresh engine with a running scene and one node in it.
class ActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        baseline_ = liveRefCount();
        Scene* scene = Scene::create();
        layer = Layer::create();
        scene->addChild(layer);
        Director::getInstance()->runWithScene(scene);
        node = Node::create();
        layer->addChild(node.get());
    }
    void TearDown() override {
        node.reset();
        layer = nullptr;
        Director::reset();
        EXPECT_EQ(liveRefCount(), baseline_) << "engine objects outlived the reset";
    }
    /// Runs `n` frames of 1/60 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) Director::getInstance()->step(kFrame);
    }
    std::uint64_t frameNo() const { return Director::getInstance()->getTotalFrames(); }

    Layer* layer = nullptr;
    RefPtr<Node> node;
    Journal journal;

private:
    std::int64_t baseline_ = 0;
};

}  // namespace engine::actionstest
