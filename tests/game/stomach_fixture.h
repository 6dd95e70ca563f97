#pragma once
// Shared set-up of the stomach surgery suites: the app launched on the built asset pack (so hit
// boxes have the pictures' sizes), then one of the level's scenes run in place of the splash,
// with helpers that touch points of the scene's (squeezed) layer where the screen shows them and
// that play the steps up to a given point.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../support/game_support.h"
#include "audio/AudioEngine.h"
#include "base/Ref.h"
#include "runtime/Director.h"
#include "scene/Layer.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"
#include "stomach/StomachTables.h"
#include "stomach/StomachView_Story.h"
#include "stomach/Stomach_Surgery_View.h"
#include "stomach/Third_part_stomach_surgery.h"
#include "testing/Driver.h"
#include "toolkit/SkeletonDataCache.h"

namespace stomach_test {

using engine::Vec2;

class StomachTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_support::resetGameGlobals();
        baseline_ = settledRefCount();
    }
    void TearDown() override {
        driver_.reset();
        EXPECT_EQ(settledRefCount(), baseline_) << "engine objects outlived the driver";
    }
    /// The live object count once the skeleton data cache, which outlives drivers, is emptied.
    static std::int64_t settledRefCount() {
        {
            engine::Driver scratch;
            scratch.boot(nullptr);
            SkeletonDataCache::getInstance().startupReset();
        }
        return engine::liveRefCount();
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
    engine::Node* running() { return layer_; }

    /// Launches the app and runs `T` in place of the splash (one frame).
    template <class T>
    T* open() {
        driver().boot(game_support::launchApp);
        director()->replaceScene(T::createScene());
        driver().frames(1);
        T* found = nullptr;
        for (const auto& child : director()->getRunningScene()->getChildren())
            if (auto* t = dynamic_cast<T*>(child.get())) found = t;
        layer_ = found;
        return found;
    }
    void openIntro() {
        intro = open<StomachView_Story>();
        ASSERT_NE(intro, nullptr);
    }
    /// The check-up view, its first tool usable.
    void openCheckup() {
        scene = open<Stomach_Surgery_View>();
        ASSERT_NE(scene, nullptr);
        driver().advance(5.2);
    }
    void openThirdPhase() {
        phase = open<Third_part_stomach_surgery>();
        ASSERT_NE(phase, nullptr);
        driver().advance(1.6);
    }

    // --- touches at points of the running layer ------------------------------------------------
    Vec2 onScreen(const Vec2& layerPoint) const { return layer_->convertToWorldSpace(layerPoint); }
    void press(const Vec2& p) { driver().down(onScreen(p)); }
    void moveTo(const Vec2& p) { driver().move(onScreen(p)); }
    void lift(const Vec2& p = Vec2(600, 300)) { driver().up(onScreen(p)); }
    void tapAt(const Vec2& p) { driver().tap(onScreen(p)); }
    /// Down at `from`, a move half-way and a move to `to`; the finger stays down.
    void dragTo(const Vec2& from, const Vec2& to) {
        press(from);
        moveTo((from + to) * 0.5f);
        moveTo(to);
    }
    /// The centre of `node`'s box in its parent's space (the layer's own for most nodes).
    static Vec2 centre(const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        return Vec2(box.getMidX(), box.getMidY());
    }

    // --- the check-up and the operation, step by step ----------------------------------------
    static constexpr float M = 88;  // the edge margin, 2 x I5_Width

    void stethoscope() {
        dragTo(Vec2(40, 550), Vec2(628, 383));
        lift();
        driver().advance(2.5);
        dragTo(Vec2(40, 550), Vec2(530, 383));
        lift();
        driver().advance(2.5);
    }
    void cuffOn() {
        dragTo(Vec2(1000, 466), Vec2(632, 272));
        lift();
    }
    void tapBulb() {
        tapAt(Vec2(699, 287));
        driver().advance(0.35);
    }
    void thermometerAndCotton() {
        dragTo(Vec2(40, 261), Vec2(573, 458));
        lift();
        driver().advance(2.0);
        dragTo(Vec2(40, 178), Vec2(698, 170));
        lift();
        driver().advance(0.4);
    }
    void syringeOn() {
        dragTo(Vec2(40, 93), Vec2(676, 230));
        lift();
        driver().advance(0.4);
    }
    void syringeTaps() {
        tapAt(Vec2(732.64f, 302.14f));
        driver().advance(1.1);
        tapAt(Vec2(685.72f, 362.04f));
        driver().advance(1.2);
    }
    void tapOnSwitch() {
        tapAt(Vec2(891 + M, 134));
        driver().advance(0.4);
    }
    void scanZones() {
        for (const Vec2& zone : {Vec2(453.1f, 214.28f), Vec2(459.09f, 273.18f), Vec2(529.97f, 278.17f)}) {
            tapAt(zone);
            driver().advance(0.2);
        }
    }
    void tapOffSwitch() { tapAt(Vec2(927 + M, 140)); }
    /// The check-up up to the syringe set in the arm, not yet tapped.
    void checkupUpToTheSyringeTaps() {
        openCheckup();
        stethoscope();
        cuffOn();
        for (int i = 0; i < 5; ++i) tapBulb();
        thermometerAndCotton();
        syringeOn();
    }
    /// The check-up up to the blood sample: the scanner may be switched on.
    void checkupUpToTheScanner() {
        checkupUpToTheSyringeTaps();
        syringeTaps();
    }
    /// The whole check-up up to the switch-off tap (not included).
    void checkupUpToTheScan() {
        checkupUpToTheScanner();
        tapOnSwitch();
        scanZones();
    }
    void tapNext() { tapAt(Vec2(493.03f, 249.22f)); }
    void tapMask() { tapAt(Vec2(-43, 530)); }
    /// The check-up and the operation's mask and scalpel: the spray is usable.
    void operationUpToTheSpray() {
        checkupUpToTheScan();
        tapOffSwitch();
        driver().advance(2.6);
        tapNext();
        driver().advance(1.6);
        tapMask();
        driver().advance(3.1);
        tapMask();
        driver().advance(3.1);
        tapAt(Vec2(-55, 172));  // the scalpel
        driver().advance(1.2);
    }
    /// Where the finger goes for the spray's nozzle to be on germ `g` in the zoom.
    static Vec2 sprayFingerOn(int g) { return stomach::kGermZoomPositions[g] + Vec2(20, -110); }
    void pickSpray() {
        press(Vec2(950, 473));
        driver().advance(0.6);
    }
    void sprayAllGerms() {
        pickSpray();
        for (int g = 0; g < stomach::kGerms; ++g) moveTo(sprayFingerOn(g));
        lift();
        driver().advance(1.1);
    }
    void suckAllBlood() {
        press(Vec2(1080, 469));
        driver().advance(0.6);
        for (const Vec2& blood : stomach::kBloodZoomPositions) moveTo(blood + Vec2(55, -120));
        lift();
        driver().advance(1.1);
    }
    void pickLiquid() {
        press(Vec2(920.33f + M, 314.12f));
        driver().advance(0.6);
    }
    /// Where the finger goes for the liquid's nozzle to be on liquid spot `w` in the zoom.
    static Vec2 liquidFingerOn(int w) { return stomach::kLiquidZoomPositions[w] + Vec2(200, -80); }
    void fillLiquid() {
        pickLiquid();
        const Vec2 finger = liquidFingerOn(0);
        for (int i = 0; i < 14; ++i) moveTo(finger + Vec2(i % 2 ? 3.0f : -3.0f, 0));
        lift();
        driver().advance(1.1);
    }
    void pickPump() {
        press(Vec2(1090, 186));
        driver().advance(0.6);
    }
    static Vec2 pumpFingerOn(int d) {
        return stomach::kLiquidZoomPositions[d] + Vec2(stomach::kDirtShiftX + 120, -100);
    }
    /// The operation up to the pump held over every dirt spot, the finger still down.
    void pumpOverEverySpot() {
        operationUpToTheSpray();
        sprayAllGerms();
        suckAllBlood();
        fillLiquid();
        pickPump();
        for (int d = 0; d < stomach::kLiquidSpots; ++d) moveTo(pumpFingerOn(d));
    }

    // --- the third phase, step by step --------------------------------------------------------
    /// Both cuts, one gesture each.
    void cutBoth() {
        dragTo(Vec2(0, 595), Vec2(513, 90));
        lift();
        driver().advance(1.1);
        dragTo(Vec2(513, 90), Vec2(503, 116));
        lift();
        driver().advance(1.2);
    }
    /// The scissor's whole step: the cuts, the old part to the dish, the new part in place.
    void toTheNeedle() {
        cutBoth();
        dragTo(Vec2(stomach::kOrganPartZoom), stomach::kDishSpot - Vec2(0, 30));
        driver().advance(2.1);
        dragTo(Vec2(stomach::kDishShown), Vec2(463, 160));
        driver().advance(2.1);
    }
    /// The eight stitches, one gesture each, and the needle's acknowledgement.
    void stitchAll() {
        Vec2 finger(0, 476);
        for (int n = 0; n < 4; ++n)
            for (const Vec2& stitch : {stomach::kStitchUpPositions[n], stomach::kStitchDownPositions[n] + Vec2(10, 10)}) {
                dragTo(finger, stitch - Vec2(60, 30));
                lift();
                driver().advance(0.8);
                finger = stitch - Vec2(60, 30);
            }
        driver().advance(0.5);
    }
    /// The lens over its spot: the magnifier opens and its zoom-out has run.
    void openMagnifier() {
        dragTo(Vec2(0, 168), stomach::kLensSpot - Vec2(0, 30));
        lift();
        driver().advance(1.4);
    }
    /// The spray over the four germs, released; its acknowledgement has not come yet.
    void sprayTheGerms() {
        press(Vec2(1040, 477));
        for (const Vec2& germ : stomach::kMagnifierGerms) moveTo(germ - Vec2(100, 0) + Vec2(70, -100));
        lift();
    }
    void blowTheBoneGerms() {
        press(Vec2(1110, 240));
        for (const Vec2& germ : stomach::kMagnifierBoneGerms) moveTo(germ - Vec2(100, 0) + Vec2(140, -30));
        lift();
    }
    void rubTheLiquid() {
        press(Vec2(1044, 174));
        for (const Vec2& liquid : stomach::kMagnifierLiquid) {
            const Vec2 over = liquid - Vec2(0, 30);
            moveTo(over);
            driver().rub(onScreen(over), 3, 17, -1, 0, false);
        }
        lift();
    }
    /// The third phase opened and played up to its level-complete overlay, slid in.
    void thirdPhaseToTheOverlay() {
        openThirdPhase();
        toTheNeedle();
        stitchAll();
        openMagnifier();
        sprayTheGerms();
        driver().advance(1.1);
        blowTheBoneGerms();
        driver().advance(1.1);
        rubTheLiquid();
        driver().advance(2.6);
    }

    // --- sounds ------------------------------------------------------------------------------
    int timesPlayed(const std::string& file) const {
        int count = 0;
        for (const auto& event : engine::AudioEngine::getInstance()->events())
            if (event.kind == engine::AudioEventKind::PlayEffect && event.file == file) ++count;
        return count;
    }
    /// Whether an effect started from `file` is still playing.
    bool isPlaying(const std::string& file) const {
        auto* audio = engine::AudioEngine::getInstance();
        const auto playing = audio->playingEffects();
        for (const auto& event : audio->events())
            if (event.kind == engine::AudioEventKind::PlayEffect && event.file == file)
                for (unsigned id : playing)
                    if (id == event.id) return true;
        return false;
    }

    StomachView_Story* intro = nullptr;
    Stomach_Surgery_View* scene = nullptr;
    Third_part_stomach_surgery* phase = nullptr;

private:
    std::unique_ptr<engine::Driver> driver_;
    std::int64_t baseline_ = 0;
    engine::Node* layer_ = nullptr;
};

}  // namespace stomach_test
