#pragma once
// Shared set-up of the runtime suites: a fresh engine per test and a leak check at the end.
#include <gtest/gtest.h>

#include <cstdint>

#include "base/Ref.h"
#include "runtime/Director.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

namespace engine::testsupport {

constexpr float kFrame = 1.0f / 60;

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        baseline_ = liveRefCount();
    }
    void TearDown() override {
        Director::reset();
        EXPECT_EQ(liveRefCount(), baseline_) << "engine objects outlived the reset";
    }

    Director* director() { return Director::getInstance(); }
    /// Runs `n` frames of 1/60 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) director()->step(kFrame);
    }
    /// The number of the frame being run (1 for the first frame after the reset).
    std::uint64_t frameNo() { return director()->getTotalFrames(); }
    /// A new scene with one layer, run as the first scene; returns the layer.
    Layer* runLayerScene() {
        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        scene->addChild(layer);
        director()->runWithScene(scene);
        return layer;
    }

private:
    std::int64_t baseline_ = 0;
};

}  // namespace engine::testsupport
