#pragma once
// Shared set-up of the flu clinic suites: the app launched on the built asset pack (so hit boxes
// and the fog have their real sizes and pixels), then the flu scene run in place of the splash,
// with the child's gestures for each task at the screen points where the scene shows its tools.
// The flu layer is not squeezed, so its points are screen points.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/AudioEngine.h"
#include "base/Geometry.h"
#include "base/Ref.h"
#include "flu/FluDoctor.h"
#include "flu/FluTables.h"
#include "render/TextureCache.h"
#include "runtime/Director.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"
#include "testing/Driver.h"
#include "../support/game_support.h"

namespace flu_test {

using engine::Vec2;

/// Where the child's finger goes for each task.
namespace finger {
inline const Vec2 kMouth{420, 590};        // the thermometer's probe rides 60 left of it
inline const Vec2 kChest{400, 470};        // the stethoscope's indicator rides 90 left, 10 up
inline const Vec2 kUnderNose{344, 430};    // the spray's probe rides 155 above
inline const Vec2 kSpoonToMouth{380, 560}; // the spoon rides 30 left
inline const Vec2 kPouringBottle{430, 110};
inline const Vec2 kMaskToFace{320, 500};   // the mask's probe rides 40 right, 80 up
inline const Vec2 kPlacedMask{250, 540};
inline const Vec2 kMaskPanel{45, 150};
inline const Vec2 kAway{700, 400};
}  // namespace finger

class FluTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_support::resetGameGlobals();
        baseline_ = engine::liveRefCount();
    }
    void TearDown() override {
        // The launch makes the skeleton cache every node's provider; other suites expect none.
        engine::SkeletonNode::resetDataProvider();
        driver_.reset();
        engine::TextureCache::getInstance()->reset();
        EXPECT_EQ(engine::liveRefCount(), baseline_) << "engine objects outlived the driver";
    }

    engine::Driver& driver() {
        if (!driver_) {
            engine::DriverOptions options;
            options.assetPaths = {MOONCLINIC_PACK_DIR, MOONCLINIC_ASSETS};
            driver_ = std::make_unique<engine::Driver>(options);
        }
        return *driver_;
    }
    engine::Director* director() { return engine::Director::getInstance(); }

    /// Launches the app and runs the flu scene in place of the splash (one frame).
    void openScene() {
        driver().boot(game_support::launchApp);
        director()->replaceScene(FluDoctor::createScene());
        driver().frames(1);
        scene = dynamic_cast<FluDoctor*>(driver().findByClass("FluDoctor"));
        ASSERT_NE(scene, nullptr);
    }
    /// Opens the scene and waits out the six-second intro.
    void openScenePastTheIntro() {
        openScene();
        driver().advance(6.1);
    }

    /// The screen point where `node` stands.
    Vec2 at(const engine::Node* node) const { return node->getParent()->convertToWorldSpace(node->getPosition()); }
    /// How often the effect `file` was started so far.
    int timesPlayed(const std::string& file) const {
        int count = 0;
        for (const auto& event : engine::AudioEngine::getInstance()->events())
            if (event.kind == engine::AudioEventKind::PlayEffect && event.file == file) ++count;
        return count;
    }

    // The tasks as the child plays them, each from its panel tool to its end.
    void doThermometer() {
        driver().down(at(scene->panelTool[4]));
        driver().move(finger::kMouth);
        driver().up(finger::kMouth);
        driver().advance(3.3);
    }
    void doStethoscope() {
        driver().down(at(scene->panelTool[5]));
        driver().move(finger::kChest);
        driver().advance(3.2);  // held still on the chest, the bar fills
        driver().up(finger::kChest);
    }
    void doSpray() {
        driver().down(at(scene->panelTool[3]));
        driver().move(finger::kUnderNose);
        driver().advance(3.2);
        driver().up(finger::kUnderNose);
    }
    void giveSpoonful() {
        driver().down(at(scene->spoon));
        driver().move(finger::kAway);
        driver().move(finger::kSpoonToMouth);
        driver().up(finger::kSpoonToMouth);
    }
    void doMedicine() {
        driver().tap(at(scene->panelTool[6]));
        driver().advance(2.6);  // the spoon goes to the bottle and is filled
        for (int sip = 1; sip <= 3; ++sip) {
            giveSpoonful();
            if (sip == 3) break;
            driver().advance(2.1);  // the emptied spoon comes back
            driver().tap(finger::kPouringBottle);
            driver().advance(2.6);
        }
    }
    void placeMask() {
        driver().down(finger::kMaskPanel);
        driver().move(finger::kMaskToFace);
        driver().up(finger::kMaskToFace);
    }
    void doMask() {
        placeMask();
        driver().advance(3.1);
        driver().tap(finger::kPlacedMask);
        driver().advance(3.1);  // the fog fades in
    }
    /// Tasks 1 to `last` (at most 5) played through.
    void doTasksUpTo(int last) {
        if (last >= 1) doThermometer();
        if (last >= 2) doStethoscope();
        if (last >= 3) doSpray();
        if (last >= 4) doMedicine();
        if (last >= 5) doMask();
    }
    /// Where the finger passes over hidden point k: inside its square, on the screen.
    Vec2 overHiddenPoint(int k) const { return scene->HiddenPoints[k] + Vec2(50, 30); }
    /// Picks up the towel and passes over hidden points `first` to `last`, one move each, then
    /// one more move so that the last point counts; the finger stays down.
    void wipe(int first, int last) {
        driver().down(at(scene->panelTool[2]));
        for (int k = first; k <= last; ++k) driver().move(overHiddenPoint(k));
        driver().move(Vec2(512, 384));
    }

    FluDoctor* scene = nullptr;

private:
    std::unique_ptr<engine::Driver> driver_;
    std::int64_t baseline_ = 0;
};

}  // namespace flu_test
