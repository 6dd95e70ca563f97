#pragma once
// Shared set-up of the leg clinic suites: the app launched on the built asset pack (the pictures'
// sizes decide what a touch reaches), then the leg scene run in place of the splash, with helpers
// that touch its nodes where the squeezed screen shows them and play its tasks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Globals.h"
#include "audio/AudioEngine.h"
#include "base/Ref.h"
#include "leg/Leg_ModelView.h"
#include "menus/CompleteScreen.h"
#include "runtime/Director.h"
#include "scene/Layer.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"
#include "testing/Driver.h"
#include "core/DesignSpace.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SkeletonDataCache.h"
#include "toolkit/ToolPanel.h"
#include "../support/game_support.h"

namespace leg_test {

using namespace leg;

class LegTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_support::resetGameGlobals();
        baseline_ = settledRefCount();
    }
    void TearDown() override {
        engine::SkeletonNode::resetDataProvider();
        driver_.reset();
        EXPECT_EQ(settledRefCount(), baseline_) << "engine objects outlived the driver";
    }
    /// The live object count once the skeleton data cache (which keeps the atlas pictures for
    /// the process) has been emptied on a throwaway engine.
    static std::int64_t settledRefCount() {
        {
            engine::Driver scratch;
            scratch.boot(nullptr);
            SkeletonDataCache::getInstance().startupReset();
        }
        engine::SkeletonNode::resetDataProvider();
        return engine::liveRefCount();
    }

    /// The test's driver, on the built pack and then the source assets.
    engine::Driver& driver() {
        if (!driver_) {
            engine::DriverOptions options;
            options.assetPaths = {MOONCLINIC_PACK_DIR, MOONCLINIC_ASSETS};
            driver_ = std::make_unique<engine::Driver>(options);
        }
        return *driver_;
    }

    /// Launches the app and runs the leg scene in place of the splash (one frame).
    void openScene() {
        driver().boot(game_support::launchApp);
        engine::Director::getInstance()->replaceScene(Leg_ModelView::createScene());
        driver().frames(1);
        scene = dynamic_cast<Leg_ModelView*>(driver().findByClass("Leg_ModelView"));
        ASSERT_NE(scene, nullptr);
    }
    /// Opens the scene, waits out the intro's lock and taps the briefcase.
    void openTreatment() {
        openScene();
        driver().advance(6.3);
        driver().tap(at(scene->briefcase));
        ASSERT_TRUE(scene->introDone);
    }

    /// The screen point of a point of the squeezed scene layer.
    engine::Vec2 onScreen(const engine::Vec2& layerPoint) const { return scene->convertToWorldSpace(layerPoint); }
    /// The screen point of the centre of `node`'s box.
    static engine::Vec2 at(const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        return node->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
    }
    /// The layer point of a panel icon where a touch takes its tool (the antiseptic's and the
    /// band-aid's icons overlap: each is touched away from the other).
    engine::Vec2 iconPoint(int icon) const {
        engine::Vec2 p = scene->toolIcons[icon]->getPosition();
        if (icon == kTools[Antiseptic].icon) p.y += 20;
        if (icon == kTools[BandAid].icon) p.y -= 20;
        return p;
    }

    /// Finger `id` goes down on the panel icon of `tool`.
    void pickUp(int tool, int id = 0) { press(onScreen(iconPoint(kTools[tool].icon)), id); }
    /// Finger `id` goes down at a screen point.
    void press(const engine::Vec2& point, int id = 0) {
        finger = point;
        driver().down(point, id);
    }
    /// Moves the finger so that the held tool's tested box (its picture or the probe) is centred
    /// on `target`'s position, plus `nudge` (layer units).
    void toolOn(const engine::Node* target, const engine::Vec2& nudge = {}, int id = 0) {
        const ToolData& tool = kTools[scene->currentTool];
        const engine::Vec2 offset = tool.probeFollows ? tool.probeOffset : tool.heldOffset;
        moveTo(onScreen(target->getPosition() - offset + nudge), id);
    }
    /// Moves the finger to a screen point.
    void moveTo(const engine::Vec2& point, int id = 0) {
        finger = point;
        driver().move(point, id);
    }
    /// `moves` moves a frame, 10 layer units either side of the held tool over `target`.
    void rubOn(const engine::Node* target, int moves, int id = 0) {
        for (int k = 0; k < moves; ++k) toolOn(target, engine::Vec2(k % 2 == 0 ? -10.0f : 10.0f, 0), id);
    }
    /// Lifts the finger where it is.
    void lift(int id = 0) { driver().up(finger, id); }
    /// A tap at a screen point.
    void tapAt(const engine::Vec2& point) {
        finger = point;
        driver().tap(point);
    }

    // --- the tasks, played as a child plays them ----------------------------------------
    void iceDone() {
        pickUp(IcePack);
        rubOn(scene->injuries[1], 250);
        lift();
        ASSERT_TRUE(scene->taskDone[IceTask]);
    }
    /// Takes `thorn` (1 upper, 2 lower) with the tweezers and lifts the finger.
    void takeThorn(int thorn) {
        pickUp(Tweezers);
        toolOn(scene->injuries[kThorns[thorn].injury]);
        lift();
        ASSERT_EQ(scene->pickedThorn, thorn);
    }
    /// Grips the taken thorn and pulls it with one move; the pull has ended when this returns.
    void gripAndPull() {
        press(at(scene->heldTools[kTools[Tweezers].held]));
        moveTo(finger + engine::Vec2(10, 0));
        lift();
        driver().advance(2.2);
    }
    void thornsDone() {
        takeThorn(1);
        gripAndPull();
        takeThorn(2);
        gripAndPull();
        ASSERT_TRUE(scene->taskDone[ThornTask]);
    }
    void tissueDone() {
        pickUp(Tissue);
        rubOn(scene->injuries[2], 250);
        lift();
        ASSERT_TRUE(scene->taskDone[TissueTask]);
    }
    void antisepticDone() {
        for (int injury : {5, 7}) {
            pickUp(Antiseptic);
            rubOn(scene->injuries[injury], 250);
            lift();
        }
        ASSERT_TRUE(scene->taskDone[AntisepticTask]);
    }
    void placeBandAid() {
        pickUp(BandAid);
        toolOn(scene->injuries[6]);
        lift();
        ASSERT_TRUE(scene->bandAidPlaced);
    }
    void bandAidDone() {
        placeBandAid();
        tapAt(at(scene->heldTools[kTools[BandAid].held]));
        driver().advance(1.2);
        ASSERT_TRUE(scene->taskDone[BandAidTask]);
    }
    /// The syringe brought to the injection place (its probe on the place's centre).
    void placeSyringe() {
        pickUp(Syringe);
        const engine::Vec2 place = kInjectionOrigin + kInjectionSize * 0.5f;
        moveTo(onScreen(place - kTools[Syringe].probeOffset));
        lift();
        ASSERT_TRUE(scene->syringePlaced);
    }
    /// Every task up to the placed syringe.
    void upToTheSyringe() {
        iceDone();
        thornsDone();
        tissueDone();
        antisepticDone();
        bandAidDone();
        placeSyringe();
    }

    /// How often the effect `file` was started so far.
    int timesPlayed(const std::string& file) const {
        int count = 0;
        for (const auto& event : engine::AudioEngine::getInstance()->events())
            if (event.kind == engine::AudioEventKind::PlayEffect && event.file == file) ++count;
        return count;
    }
    /// Where the main arrow stands (its bob moves it at most 15 units away).
    engine::Vec2 arrowPosition() const { return scene->hintLayer->arrowHint->getPosition(); }
    /// Whether the main arrow is at `designPoint` (give it time to arrive and bob).
    bool arrowNear(const engine::Vec2& point) const { return arrowPosition().distance(point) <= 16; }

    Leg_ModelView* scene = nullptr;
    engine::Vec2 finger;

private:
    std::unique_ptr<engine::Driver> driver_;
    std::int64_t baseline_ = 0;
};

}  // namespace leg_test
