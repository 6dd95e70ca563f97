#pragma once
// Shared set-up of the UI suites: a fresh engine, a running scene with one layer, pictures made
// in memory, and touches given in GL points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Ref.h"
#include "io/Image.h"
#include "render/TextureCache.h"
#include "runtime/Director.h"
#include "runtime/EventDispatcher.h"
#include "runtime/EventListenerTouchOneByOne.h"
#include "scene/Layer.h"
#include "scene/Scene.h"

namespace engine::uitest {

constexpr float kFrame = 1.0f / 60;

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        TextureCache::getInstance()->reset();
        baseline_ = liveRefCount();
        belowBegan_ = belowEnded_ = 0;
        scene_ = Scene::create();
        layer_ = Layer::create();
        scene_->addChild(layer_);
        director()->runWithScene(scene_);
    }
    void TearDown() override {
        Director::reset();
        TextureCache::getInstance()->reset();
        EXPECT_EQ(liveRefCount(), baseline_) << "engine objects outlived the reset";
    }

    static Director* director() { return Director::getInstance(); }
    static EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) director()->step(kFrame);
    }

    /// Puts a plain picture of `w` x `h` under `name` in the texture cache.
    static void addPicture(const std::string& name, int w, int h, Color4B color = Color4B(200, 60, 60, 255)) {
        Image image;
        ASSERT_TRUE(image.initWithColor(w, h, color));
        ASSERT_NE(TextureCache::getInstance()->addImage(image, name), nullptr);
    }

    // Touches by GL point (y up), delivered at once.
    static void down(Vec2 p, int id = 0) { dispatcher()->dispatchTouchBegan(id, director()->convertToUI(p)); }
    static void move(Vec2 p, int id = 0) { dispatcher()->dispatchTouchMoved(id, director()->convertToUI(p)); }
    static void up(Vec2 p, int id = 0) { dispatcher()->dispatchTouchEnded(id, director()->convertToUI(p)); }
    static void tap(Vec2 p, int id = 0) {
        down(p, id);
        up(p, id);
    }

    /// A listener on the layer (under everything added to it) that claims every touch and
    /// counts the touches that reach it.
    void listenBelow() {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++belowBegan_;
            return true;
        };
        listener->onTouchEnded = [this](Touch*, Event*) { ++belowEnded_; };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, layer_);
    }

    Scene* scene_ = nullptr;
    Layer* layer_ = nullptr;
    int belowBegan_ = 0;
    int belowEnded_ = 0;

private:
    std::int64_t baseline_ = 0;
};

}  // namespace engine::uitest
