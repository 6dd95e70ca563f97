// Level 9, the foot surgery: its exits, the patient's animation sounds, the order the band-aid
// waits for, the rubbing gates, the voice lines, the checklist, the stickers and the end.
#include "foot_fixture.h"

#include <filesystem>
#include <unistd.h>
#include <fstream>

#include "foot/Foot_SurgeryView.h"
#include "io/FileUtils.h"
#include "menus/CompleteScreen.h"
#include "scene/Layer.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"
#include "toolkit/ToolPanel.h"

using namespace engine;
using namespace footsurgery;

namespace foot_test {
namespace {

class SurgeryTest : public FootTest<Foot_SurgeryView> {
protected:
    /// Finger down on tool `t`'s icon, then moved so that its probe lies on `target`.
    Vec2 reach(int t, const Vec2& target) {
        down(designPoint(kTools[t].icon));
        const Vec2 finger = target - kTools[t].probeOffset;
        move(finger);
        return finger;
    }
    static Vec2 designPoint(const Vec2& p) { return p; }  // POSX and POSY are 1 at run time
    void strokes(const Vec2& finger, int count, double gap) {
        for (int s = 0; s < count; ++s) {
            move(finger + Vec2(s % 2 ? 1.0f : -1.0f, 0));
            driver().advance(gap);
        }
    }
    /// Every tool done: the win check latches and the overlay comes 3 s later, slid in after.
    void finishLevel() {
        for (int t = 1; t <= kToolCount; ++t) scene->toolDone[t] = true;
        driver().frames(1);
        ASSERT_EQ(scene->winLatched, 1);
        driver().advance(3.7);
        ASSERT_NE(scene->completeScreen, nullptr);
    }
    /// The plucker takes the thorn out (tapped on the foot); the band-aid is placed.
    void thornOutThenBandAidPlaced() {
        Vec2 finger = reach(Plucker, kThorn);
        up(finger);
        driver().advance(2.1);
        tap(kPluckerRest + Vec2(48, 0));
        driver().advance(3.1);
        ASSERT_TRUE(scene->thornRemoved);
        finger = reach(BandAid, kBandage);
        ASSERT_TRUE(scene->bandage->isVisible());
        up(finger);
        driver().advance(2.1);
    }
};

TEST_F(SurgeryTest, TwoWaysOutInOneFrameLeaveOnceForTheFirst) {
    expectFirstOfTwoWins(kSameFramePairs, footExits(1.0f), [this] { finishLevel(); },
                         [](Way way) -> const char* {
                             if (way == Way::Back) return nullptr;
                             return way == Way::Home ? "Other button.mp3" : "Tap Button.mp3";
                         });
}

TEST_F(SurgeryTest, EachWayOutBuildsItsOwnFade) {
    expectTransitions(footExits(1.0f), [this] { finishLevel(); });
}

// The drops' sequence and its finish would sound and praise over the level select.
TEST_F(SurgeryTest, TheBackKeyDuringTheDropsLeavesNothingOfThemRunning) {
    openScene();
    reach(Dropper, kRedInjuries[1]);
    driver().advance(1.7);  // the first drop has fallen; the second is due inside the back key's fade
    ASSERT_EQ(timesPlayed("drop.mp3"), 1);
    backKeyLeavesSilently();
    EXPECT_EQ(timesPlayed("drop.mp3"), 1);
    EXPECT_EQ(timesPlayed("Good job.mp3"), 0);  // the scene is gone: its finish never came
}

TEST_F(SurgeryTest, ABackKeyDuringTheHomeButtonsHalfSecondAsksForNoSecondSceneChange) {
    openScene();
    tap(scene->homeButton->getPosition());
    // Nothing of the scene goes on: the win check and the patient's queue stop with the timers.
    EXPECT_FALSE(scene->isScheduled(&Foot_SurgeryView::PlayRandomAnim));
    driver().advance(0.2);
    driver().back();
    driver().advance(0.4);
    expectOneFadeToLevelSelect(1.0f);
}

// The sounds named after the patient's animations are looked up as NAME followed by "mp3" with
// no dot: the pack has none, so none plays; a file of that name plays with its animation.
TEST_F(SurgeryTest, AnAnimationsSoundPlaysOnlyWhenAFileOfItsDotlessNameExists) {
    openScene();
    driver().advance(6);
    for (const char* name : {"Sadmp3", "Sad_EBmp3", "Sad_Leftmp3", "Sad_Rightmp3", "Sad.mp3", "Sad_EB.mp3"})
        EXPECT_EQ(timesPlayed(name), 0) << name;

    // Its own folder: suites of other trees may run this test at the same time.
    const std::string folder = ::testing::TempDir() + "foot-animation-sounds-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/Sadmp3") << "stand-in";
    launch();
    FileUtils::getInstance()->addSearchPath(folder);
    Director::getInstance()->replaceScene(Foot_SurgeryView::createScene());
    driver().frames(2);
    scene = layer<Foot_SurgeryView>();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(timesPlayed("Sadmp3"), 1);  // the patient starts on "Sad"
    driver().advance(1.5);
    EXPECT_EQ(timesPlayed("Sadmp3"), 1);  // not again while that animation runs
    EXPECT_EQ(scene->currentAnimationName, "Sad");
    std::filesystem::remove_all(folder);
}

TEST_F(SurgeryTest, TheBandAidWaitsForTheThornAndItsTargetFlashesTheThornHints) {
    openScene();
    const Vec2 finger = reach(BandAid, kBandage);
    EXPECT_FALSE(scene->bandage->isVisible());
    EXPECT_EQ(scene->toolInHand, 1);
    up(finger);
    EXPECT_EQ(scene->thornHints[1]->getOpacity(), 255);
    EXPECT_NE(scene->panelIcons[BandAid]->getTag(), Foot_SurgeryView::DoneTag);
    driver().advance(1.1);
    EXPECT_TRUE(scene->panelIcons[BandAid]->isVisible());
    EXPECT_EQ(scene->thornHints[1]->getOpacity(), 0);
}

TEST_F(SurgeryTest, ATouchTheSystemCancelsLetsTheToolGoAsALiftWould) {
    openScene();
    const Vec2 finger = reach(Tissue, Vec2(300, 500));
    driver().cancel(onScreen(finger));
    EXPECT_EQ(scene->toolInHand, 0);
    EXPECT_TRUE(scene->homeButton->isVisible());
    driver().advance(1.1);
    EXPECT_TRUE(scene->panelIcons[Tissue]->isVisible());
    EXPECT_EQ(scene->dragTools[Tissue]->getPosition(), kFarAway);
}

// A tap on the resting plucker with a second finger would make it the current tool just before the
// tissue's finish, which would then finish the plucker instead and leave the tissue undone for good.
TEST_F(SurgeryTest, ASecondFingerCannotTapThePlacedPluckerWhileAToolIsHeld) {
    openScene();
    Vec2 finger = reach(Plucker, kThorn);
    up(finger);
    driver().advance(2.1);
    finger = reach(Tissue, kTissueWound);
    driver().advance(0.72);
    strokes(finger, 3, 0.72);
    move(finger);  // the fifth wipe: the finish is due 0.3 s later
    ASSERT_EQ(scene->tissueWound->getTag(), Foot_SurgeryView::DoneTag);
    driver().tap(onScreen(kPluckerRest + Vec2(48, 0)), 1);
    EXPECT_NE(scene->thorn->getTag(), Foot_SurgeryView::DoneTag);
    driver().advance(0.4);
    EXPECT_TRUE(scene->toolDone[Tissue]);
    EXPECT_FALSE(scene->toolDone[Plucker]);
    up(finger);
    driver().advance(1.1);
    tap(kPluckerRest + Vec2(48, 0));
    driver().advance(1.5);
    EXPECT_TRUE(scene->toolDone[Plucker]);
}

// The band-aid's tap waits while a tool is held, as the plucker's does: else the tissue's finish,
// due 0.3 s after its last wipe, would finish the band-aid instead and leave the tissue undone.
TEST_F(SurgeryTest, ASecondFingerCannotTapThePlacedBandAidWhileAToolIsHeld) {
    openScene();
    thornOutThenBandAidPlaced();
    const Vec2 finger = reach(Tissue, kTissueWound);
    driver().advance(0.72);
    strokes(finger, 3, 0.72);
    move(finger);  // the fifth wipe: the finish is due 0.3 s later
    ASSERT_EQ(scene->tissueWound->getTag(), Foot_SurgeryView::DoneTag);
    driver().tap(onScreen(kBandage), 1);
    EXPECT_NE(scene->bandage->getTag(), Foot_SurgeryView::DoneTag);
    driver().advance(0.4);
    EXPECT_TRUE(scene->toolDone[Tissue]);
    EXPECT_FALSE(scene->toolDone[BandAid]);
    up(finger);
    driver().advance(1.1);
    tap(kBandage);
    driver().advance(1.0);
    EXPECT_TRUE(scene->toolDone[BandAid]);
}

// A lift that never reaches the scene (its touches locked) lets the tool go as the lift would.
TEST_F(SurgeryTest, ALiftLostInALockLetsTheToolGoHome) {
    openScene();
    const Vec2 finger = reach(IceBowl, Vec2(300, 500));
    scene->Touch_Method(2.0f);
    up(finger);
    EXPECT_EQ(scene->toolInHand, 0);
    EXPECT_EQ(scene->heldTool(), nullptr);
    EXPECT_TRUE(scene->homeButton->isVisible());
    driver().advance(2.1);
    EXPECT_EQ(scene->dragTools[IceBowl]->getPosition(), kFarAway);
    EXPECT_EQ(scene->panelIcons[IceBowl]->getFileName(), "FS_PanelTool5.png");
    reach(Tissue, Vec2(300, 500));
    EXPECT_EQ(scene->toolInHand, 1) << "the panel works as before";
}

// The ice bowl's icon stays on the panel while held; its own picture comes back 0.5 s after the
// icon's show, 1.0 s after the release.
TEST_F(SurgeryTest, TheIceBowlsIconGetsItsPictureBackHalfASecondAfterItShows) {
    openScene();
    const Vec2 finger = reach(IceBowl, Vec2(300, 500));
    EXPECT_EQ(scene->panelIcons[IceBowl]->getFileName(), "FS_Icebowl.png");
    up(finger);
    driver().advance(0.7);
    EXPECT_TRUE(scene->panelIcons[IceBowl]->isVisible());
    EXPECT_EQ(scene->panelIcons[IceBowl]->getFileName(), "FS_Icebowl.png");
    driver().advance(0.35);
    EXPECT_EQ(scene->panelIcons[IceBowl]->getFileName(), "FS_PanelTool5.png");
}

// After a tool the patient is happy once, then sad again; after the last one, "Idle".
TEST_F(SurgeryTest, ThePatientTurnsIdleOnlyAfterTheLastTool) {
    for (const bool last : {false, true}) {
        SCOPED_TRACE(last ? "the last tool" : "a tool before the last");
        openScene();
        if (last)
            for (int t = 1; t <= kToolCount; ++t)
                if (t != Dropper) scene->toolDone[t] = true;
        const Vec2 finger = reach(Dropper, kRedInjuries[1]);
        up(finger);
        driver().advance(2.75);  // the drops, then the finish
        ASSERT_TRUE(scene->toolDone[Dropper]);
        TrackEntry* happy = scene->patient->getCurrent(1);
        ASSERT_NE(happy, nullptr);
        EXPECT_EQ(happy->getAnimationName(), "Happy");
        ASSERT_NE(happy->getNext(), nullptr);
        EXPECT_EQ(happy->getNext()->getAnimationName(), last ? "Idle" : "Sad");
        EXPECT_TRUE(happy->getNext()->getLoop());
    }
}

TEST_F(SurgeryTest, TheTissueCountsOneWipeInEachSevenTenthsOfASecond) {
    openScene();
    const Vec2 finger = reach(Tissue, kTissueWound);
    EXPECT_EQ(scene->tissueWound->getOpacity(), 205);
    strokes(finger, 20, 0);  // twenty moves inside the gate count for nothing
    EXPECT_EQ(scene->tissueWound->getOpacity(), 205);
    driver().advance(0.7);
    strokes(finger, 4, 0.72);
    EXPECT_EQ(scene->tissueWound->getOpacity(), 5);
    EXPECT_EQ(scene->tissueWound->getTag(), Foot_SurgeryView::DoneTag);
    up(finger);  // before the finish: the tool is let go first, then finished
    driver().advance(0.4);
    EXPECT_TRUE(scene->toolDone[Tissue]);
    EXPECT_TRUE(scene->checkSigns[Tissue]->isVisible());
    EXPECT_EQ(timesPlayed("nice.mp3"), 1);
}

TEST_F(SurgeryTest, AToolsLineIsHeardOnceInTenSecondsAndNeverOnceItIsDone) {
    openScene();
    Vec2 finger = reach(Plucker, Vec2(300, 500));
    up(finger);
    driver().advance(1.1);
    finger = reach(Plucker, Vec2(300, 500));
    up(finger);
    EXPECT_EQ(timesPlayed("remove the thorns.mp3"), 1);
    driver().advance(10);
    finger = reach(Plucker, kThorn);
    EXPECT_EQ(timesPlayed("remove the thorns.mp3"), 2);
    up(finger);
    driver().advance(2.1);
    tap(kPluckerRest + Vec2(48, 0));
    driver().advance(3.1);
    ASSERT_TRUE(scene->toolDone[Plucker]);
    driver().advance(10);
    finger = reach(Plucker, Vec2(300, 500));
    EXPECT_EQ(timesPlayed("remove the thorns.mp3"), 2);
    EXPECT_EQ(scene->hintPicture->getPosition(), kHintShown);  // the hint picture still shows
    up(finger);
}

TEST_F(SurgeryTest, TheChecklistTakesEveryTouchAndTheBackKeyClosesItOnlyWhenFullyOpen) {
    openScene();
    tap(scene->checklistThumb->getPosition() - Vec2(0, 50));
    driver().advance(0.6);
    ASSERT_FLOAT_EQ(scene->checklistLayer->getScale(), 1.0f);
    tap(designPoint(kTools[Dropper].icon));
    EXPECT_EQ(scene->toolInHand, 0);
    driver().back();
    EXPECT_EQ(scene->checklistLayer->getScale(), 0);

    tap(scene->checklistThumb->getPosition() - Vec2(0, 50));
    driver().advance(0.2);
    driver().back();  // still opening: the back key leaves
    ASSERT_TRUE(waitForScene("Level_Screen", 2));
}

TEST_F(SurgeryTest, ChoosingTheChosenStickerDoesNothingAndTheHiddenStickerStillTakesItsTouches) {
    openScene();
    const int taps = timesPlayed("Tap Button.mp3");
    tap(kFootSticker);  // hidden, never chosen: grabbed all the same
    EXPECT_EQ(timesPlayed("Tap Button.mp3"), taps + 1);
    EXPECT_EQ(scene->footSticker->getTag(), Foot_SurgeryView::ReleasedTag);
    EXPECT_TRUE(scene->homeButton->isVisible());

    const Vec2 icon = scene->stickerIcons[2]->getPosition();
    tap(icon);
    EXPECT_EQ(scene->selectedSticker, 2);
    EXPECT_EQ(scene->stickerIcons[2]->getFileName(), "FS_Sticker_S2.png");
    tap(icon);
    EXPECT_EQ(timesPlayed("Tap Button.mp3"), taps + 2);
    tap(scene->stickerIcons[5]->getPosition());
    EXPECT_EQ(scene->stickerIcons[2]->getFileName(), "FS_Sticker2.png");
    EXPECT_EQ(scene->footSticker->getFileName(), "FS_Sticker5.png");
    EXPECT_EQ(scene->footSticker->getPosition(), kFootSticker);  // the picture changes in place

    down(kFootSticker);
    move(Vec2(40, 300));  // beyond the left bound: only the height follows
    up(Vec2(40, 300));
    EXPECT_EQ(scene->footSticker->getPositionX(), kFootSticker.x);
    EXPECT_NEAR(scene->footSticker->getPositionY(), 350, 0.01);
}

TEST_F(SurgeryTest, TheLastToolLocksInputForFourSecondsAndTheOverlayComesAfterThree) {
    openScene();
    for (int t = 1; t <= kToolCount; ++t)
        if (t != Dropper) scene->toolDone[t] = true;
    const Vec2 finger = reach(Dropper, kRedInjuries[1]);
    EXPECT_FALSE(scene->panelIcons[Dropper]->isVisible());
    driver().advance(2.8);  // the drops, then the finish
    EXPECT_TRUE(scene->toolDone[Dropper]);
    EXPECT_EQ(scene->winLatched, 1);
    up(finger);
    driver().advance(2.9);
    ASSERT_NE(scene->completeScreen, nullptr);
    EXPECT_EQ(scene->getChildByTag(SceneLayer::CompleteScreenTag), scene->completeScreen);
    EXPECT_FALSE(touchesOn());
    driver().advance(1.0);
    EXPECT_TRUE(touchesOn());
    EXPECT_EQ(timesPlayed("FUll Partical.mp3"), 1);
    driver().back();
    ASSERT_TRUE(waitForScene("Level_Screen", 2));
}

}  // namespace
}  // namespace foot_test
