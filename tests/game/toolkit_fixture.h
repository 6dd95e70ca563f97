#pragma once
// Shared set-up of the toolkit suites: a fresh engine and sound system per test, the asset pack
// as the asset folder, the game clock driving the audio clock, and a leak check at the end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "io/FileUtils.h"
#include "render/TextureCache.h"
#include "runtime/Director.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

namespace toolkit_test {

constexpr float kFrame = 1.0f / 60;

class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        engine::FileUtils::getInstance()->setSearchPaths({MOONCLINIC_ASSETS});
        engine::AudioEngine::getInstance()->setClock([] { return engine::Director::getInstance()->getTotalTime(); });
        baseline_ = engine::liveRefCount();
    }
    void TearDown() override {
        resetAll();
        EXPECT_EQ(engine::liveRefCount(), baseline_) << "engine objects outlived the reset";
    }

    engine::Director* director() { return engine::Director::getInstance(); }
    engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }
    /// Runs `n` frames of 1/60 s.
    void frames(int n) {
        for (int i = 0; i < n; ++i) director()->step(kFrame);
    }
    /// Runs frames until the game clock has reached `t` seconds (to within a thousandth).
    void runUntil(double t) {
        while (director()->getTotalTime() < t - 1e-3) director()->step(kFrame);
    }
    /// Runs frames for `seconds` more of game time.
    void runFor(double seconds) { runUntil(director()->getTotalTime() + seconds); }
    /// A new scene with one layer, run as the first scene and entered; returns the layer.
    engine::Layer* runLayerScene() {
        engine::Scene* scene = engine::Scene::create();
        engine::Layer* layer = engine::Layer::create();
        scene->addChild(layer);
        director()->runWithScene(scene);
        frames(1);
        return layer;
    }
    /// How often effect `file` was started since the last clear.
    int plays(const std::string& file) const {
        int n = 0;
        for (const auto& e : engine::AudioEngine::getInstance()->events())
            if (e.kind == engine::AudioEventKind::PlayEffect && e.file == file) ++n;
        return n;
    }
    /// Whether an effect of `file` is in the playing set.
    bool playing(const std::string& file) const {
        auto* a = engine::AudioEngine::getInstance();
        for (unsigned id : a->playingEffects())
            if (a->effect(id)->file == file) return true;
        return false;
    }

private:
    static void resetAll() {
        engine::Director::reset();
        engine::AudioEngine::getInstance()->reset();
        engine::TextureCache::getInstance()->reset();
        engine::FileUtils::getInstance()->clearMissingAssets();
        engine::LogCapture::instance().clear();
    }

    std::int64_t baseline_ = 0;
};

}  // namespace toolkit_test
