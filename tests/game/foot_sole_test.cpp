// Level 8, the sole scene: its exits, the sound gate, the input locks, the rubbing tools' progress
// and the end of the level.
#include "foot_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foot/game_solemender_view.h"
#include "menus/CompleteScreen.h"
#include "scene/Layer.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"
#include "toolkit/SkeletonHelpers.h"

using namespace engine;
using namespace sole;

namespace foot_test {
namespace {

class SoleTest : public FootTest<game_solemender_view> {
protected:
    /// Finger down on tool `t`'s panel place, then moved so that the held part lies on its injury
    /// (`lift` from the finger to that part).
    Vec2 reach(int t, const Vec2& lift) {
        down(scene->toolHome[t]);
        const Vec2 finger = scene->injuryPos[kTools[t].injury] - lift;
        move(finger);
        return finger;
    }
    void rub(const Vec2& finger, int moves) {
        for (int m = 0; m < moves; ++m) move(finger + Vec2(m % 2 ? 1.0f : -1.0f, 0));
    }
    /// Every treatment done: the next touch's check wins the level; the overlay has slid in after.
    void finishLevel() {
        for (int k = 1; k <= kToolCount; ++k) scene->stepDone[k] = true;
        tap(Vec2(500, 700));
        ASSERT_TRUE(scene->winLatched);
        driver().advance(1.2);
        ASSERT_NE(scene->completeScreen, nullptr);
    }
};

constexpr const char* kPraiseLines[] = {"excellent job!.mp3", "nice.mp3", "wow! Doing good.mp3",
                                        "You did a good job.mp3"};

TEST_F(SoleTest, ABackKeyDuringTheHomeButtonsHalfSecondAsksForNoSecondSceneChange) {
    openScene();
    tap(scene->homeButton->getPosition());
    EXPECT_FALSE(touchesOn());
    driver().advance(0.2);
    driver().back();
    driver().back();
    driver().advance(0.4);
    // The home button's own exit: a 0.5 s fade, and only one level select made.
    expectOneFadeToLevelSelect(0.5f);
}

TEST_F(SoleTest, TheBackKeyLeavesOnceWhateverIsHeldOrPressedInItsFrameAndClosesAFullyOpenChecklistFirst) {
    openScene();
    tap(scene->checklistThumb->getPosition());
    driver().advance(0.6);
    ASSERT_FLOAT_EQ(scene->checklistLayer->getScale(), 1.0f);
    driver().back();
    EXPECT_EQ(scene->checklistLayer->getScale(), 0);
    EXPECT_EQ(driver().runningSceneClass(), "game_solemender_view");

    down(scene->toolHome[IceBag]);  // a tool in hand
    driver().back();
    driver().back();
    EXPECT_FALSE(touchesOn());
    EXPECT_FALSE(scene->keyListener->isEnabled());
    EXPECT_EQ(scene->heldTool(), nullptr);
    expectOneFadeToLevelSelect(0.25f);

    // The overlay's replay button lifted in the back key's frame: the back key, first, wins.
    openScene();
    finishLevel();
    arm(Way::Replay, 1);
    driver().clearTrace();
    queue(Way::Back, 0);
    queue(Way::Replay, 1);
    driver().frames(1);
    driver().advance(1.0);
    EXPECT_EQ(driver().sceneEntries(), std::vector<std::string>{"Level_Screen"});
}

TEST_F(SoleTest, TwoWaysOutInOneFrameLeaveOnceForTheFirst) {
    expectFirstOfTwoWins(kSameFramePairs, footExits(0.5f), [this] { finishLevel(); },
                         [](Way way) -> const char* { return way == Way::Back ? nullptr : "Tap Button.mp3"; });
}

TEST_F(SoleTest, EachWayOutBuildsItsOwnFade) {
    expectTransitions(footExits(0.5f), [this] { finishLevel(); });
}

// The germ killer's finish (1.6 s after it reaches the germs) would praise over the level select.
TEST_F(SoleTest, TheBackKeyDuringTheGermKillerLeavesNothingOfItRunning) {
    openScene();
    reach(GermKiller, kDragOffset);
    ASSERT_TRUE(scene->germDrop->isVisible());
    driver().advance(1.45);  // the finish is due 0.15 s later, inside the back key's fade
    unsigned loop = 0;
    for (const auto& event : AudioEngine::getInstance()->events())
        if (event.kind == AudioEventKind::PlayEffect && event.file == "drop.mp3") loop = event.id;
    backKeyLeavesSilently();
    const auto playing = AudioEngine::getInstance()->playingEffects();
    EXPECT_EQ(std::find(playing.begin(), playing.end(), loop), playing.end()) << "the drops' loop stops";
    for (const char* praise : kPraiseLines) EXPECT_EQ(timesPlayed(praise), 0) << praise;
    EXPECT_EQ(timesPlayed("drop.mp3"), 1);
}

// The panel pick opens the sound gate, so the syringe's tap injects with its sound even within the
// 2.06 s its instruction line holds the gate.
TEST_F(SoleTest, TheSyringeTapSoundsEvenWithinItsVoiceLinesGate) {
    openScene();
    const Vec2 finger = reach(Syringe, kDragOffset);
    ASSERT_EQ(scene->syringePlaced, 1);
    EXPECT_EQ(timesPlayed("Inject on the dark area.mp3"), 1);
    up(finger);  // lost in the 1.3 s lock: the tool stays "current"
    EXPECT_EQ(scene->currentTool, Syringe);
    driver().advance(1.35);
    ASSERT_TRUE(touchesOn());
    tap(scene->panelTool[Syringe]->getPosition());
    EXPECT_EQ(timesPlayed("injection.mp3"), 1);
    driver().advance(1.1);
    EXPECT_TRUE(scene->stepDone[kTools[Syringe].tick]);
    EXPECT_EQ(scene->injury[5]->getOpacity(), 0);
    EXPECT_EQ(scene->syringePlaced, 0);
}

TEST_F(SoleTest, AfterTheGermKillerHitsInputStaysOffForTheWholeTwoSeconds) {
    openScene();
    const Vec2 finger = reach(GermKiller, kDragOffset);
    EXPECT_EQ(scene->currentTool, 0);
    EXPECT_TRUE(timesPlayed("drop.mp3") >= 1);
    up(finger);
    driver().advance(1.75);  // Germs_function has run and asked for input back after 0.3 s
    EXPECT_TRUE(scene->stepDone[kTools[GermKiller].tick]);
    EXPECT_FALSE(touchesOn());
    driver().advance(0.3);
    EXPECT_TRUE(touchesOn());
    EXPECT_EQ(scene->injury[2]->getOpacity(), 0);
    EXPECT_FALSE(scene->germDrop->isVisible());
}

TEST_F(SoleTest, ARubbingToolLetGoHalfwayKeepsItsProgressForTheNextPick) {
    openScene();
    Vec2 finger = reach(Powder, kPowderProbeOffset);
    rub(finger, 19);  // 20 sprinkles
    up(finger);
    EXPECT_EQ(scene->injury[7]->getOpacity(), 255 - 20 * 5);
    EXPECT_TRUE(scene->powderHeap->isVisible());
    EXPECT_FALSE(scene->stepDone[kTools[Powder].tick]);
    driver().advance(1.3);
    EXPECT_EQ(scene->panelTool[Powder]->getPosition(), scene->toolHome[Powder]);

    finger = reach(Powder, kPowderProbeOffset);
    rub(finger, 30);
    EXPECT_EQ(scene->injury[7]->getOpacity(), 0);
    EXPECT_FALSE(scene->stepDone[kTools[Powder].tick]);  // finished on the move after the last sprinkle
    rub(finger, 1);
    EXPECT_TRUE(scene->stepDone[kTools[Powder].tick]);
    EXPECT_FALSE(scene->powderHeap->isVisible());
    up(finger);
}

TEST_F(SoleTest, AFinishedToolCanBePickedAgainSilentlyAndGoesHome) {
    openScene();
    Vec2 finger = reach(IceBag, kDragOffset);
    rub(finger, 50);
    ASSERT_TRUE(scene->stepDone[kTools[IceBag].tick]);
    up(finger);
    driver().advance(1.3);
    const int voices = timesPlayed("put the ice bag.mp3");
    finger = reach(IceBag, kDragOffset);
    rub(finger, 5);
    EXPECT_EQ(timesPlayed("put the ice bag.mp3"), voices);
    EXPECT_TRUE(scene->thinkingBubble->isVisible());
    up(finger);
    driver().advance(0.3);
    EXPECT_EQ(scene->panelTool[IceBag]->getPosition(), scene->toolHome[IceBag]);
    EXPECT_EQ(scene->currentTool, 0);
}

// Without this, a touch the system takes away leaves the tool where it was picked, 60 above its
// panel place: the germ killer then sits over the ice bowl, whose higher number takes its touches.
TEST_F(SoleTest, ATouchTheSystemCancelsLetsTheToolGoHomeAsALiftWould) {
    openScene();
    down(scene->toolHome[GermKiller]);
    driver().cancel(onScreen(scene->toolHome[GermKiller]));
    EXPECT_EQ(scene->currentTool, 0);
    driver().advance(1.3);
    EXPECT_EQ(scene->panelTool[GermKiller]->getPosition(), scene->toolHome[GermKiller]);
    EXPECT_FALSE(scene->thinkingBubble->isVisible());
    tap(scene->toolHome[GermKiller]);
    EXPECT_EQ(scene->currentTool, 0);  // picked and let go again: the panel works as before
}

TEST_F(SoleTest, ASecondFingerOnAnotherToolSendsTheFirstOneHome) {
    openScene();
    down(scene->toolHome[Powder]);
    move(Vec2(900, 190 - 55));  // the powder now lies over the band-aid's panel place
    driver().down(onScreen(scene->toolHome[IceBowl]), 1);
    EXPECT_EQ(scene->currentTool, IceBowl);
    driver().up(onScreen(scene->toolHome[IceBowl]), 1);
    up(Vec2(900, 190 - 55));  // lost in the release's lock
    driver().advance(1.3);
    EXPECT_EQ(scene->panelTool[Powder]->getPosition(), scene->toolHome[Powder]);
    EXPECT_TRUE(scene->toolShadow[1]->isVisible());
    EXPECT_FALSE(scene->iceCube->isVisible());
}

TEST_F(SoleTest, ASecondFingerOnAToolUnderTheHeldOneStillSendsTheHeldOneHome) {
    // Held 60 above its panel place, the first tool covers the second one's place.
    const struct {
        int held, other;
    } cases[] = {{GermKiller, IceBowl}, {Plucker, IceBag}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        openScene();
        down(scene->toolHome[c.held]);
        driver().down(onScreen(scene->toolHome[c.other]), 1);
        EXPECT_EQ(scene->currentTool, c.other);
        driver().up(onScreen(scene->toolHome[c.other]), 1);
        up(scene->toolHome[c.held]);
        driver().advance(1.3);
        EXPECT_EQ(scene->panelTool[c.held]->getPosition(), scene->toolHome[c.held]);
        EXPECT_EQ(scene->panelTool[c.held]->getLocalZOrder(), 1);
    }
}

// With the band-aid stuck, finger 1 holds a tool and finger 2 taps the band-aid: the tap's lock
// swallows finger 1's lift, and its finish clears `currentTool`; the tool must not hang in the air.
TEST_F(SoleTest, AToolHeldWhileASecondFingerTapsTheStuckBandAidGoesHome) {
    const struct {
        int tool;
        bool liftInTheLock;
        int thirdFinger;  // a tool a third finger takes after the lock, before finger 1 lifts
    } cases[] = {{Powder, true, 0}, {Syringe, true, 0}, {Plucker, true, 0}, {Powder, false, 0}, {Powder, false, IceBag}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << c.tool << (c.liftInTheLock ? ", lifted in the lock" : "")
                                        << (c.thirdFinger ? ", another tool taken" : ""));
        openScene();
        const Vec2 placing = reach(BandAid, kDragOffset);
        ASSERT_EQ(scene->bandAidPlaced, 1);
        up(placing);  // lost in the placement's 1.3 s lock
        driver().advance(1.35);

        const Vec2 holding(520, 620);
        down(scene->toolHome[c.tool]);
        move(holding);
        ASSERT_EQ(scene->heldTool(), scene->panelTool[c.tool]);
        driver().tap(onScreen(scene->injuryPos[kTools[BandAid].injury]), 1);
        ASSERT_EQ(scene->bandAidPlaced, 0) << "the second finger's tap peels the band-aid";
        if (c.liftInTheLock) up(holding);
        driver().advance(1.5);
        if (c.thirdFinger) driver().tap(onScreen(scene->toolHome[c.thirdFinger]), 2);
        if (!c.liftInTheLock) up(holding);
        driver().advance(1.3);

        EXPECT_TRUE(scene->stepDone[kTools[BandAid].tick]);
        EXPECT_EQ(scene->heldTool(), nullptr);
        EXPECT_EQ(scene->currentTool, 0);
        EXPECT_EQ(scene->panelTool[c.tool]->getPosition(), scene->toolHome[c.tool]);
        EXPECT_EQ(scene->panelTool[c.tool]->getFileName(), "sole_mender_panel_tool_" + std::to_string(c.tool) + ".png");
        EXPECT_EQ(scene->panelTool[c.tool]->getLocalZOrder(), 1);
        EXPECT_FALSE(scene->thinkingBubble->isVisible());
        EXPECT_TRUE(scene->homeButton->isVisible());
        down(scene->toolHome[c.tool]);
        EXPECT_EQ(scene->currentTool, c.tool) << "the tool can be taken again";
        up(scene->toolHome[c.tool]);
    }
}

TEST_F(SoleTest, PlacingTheSyringeMakesThePatientCryAndTheIdleLoopGoesOnAfterTheCry) {
    openScene();
    reach(Syringe, kDragOffset);
    ASSERT_EQ(scene->syringePlaced, 1);
    EXPECT_EQ(timesPlayed("Leg_surgery_cry.mp3"), 1);
    ASSERT_NE(scene->patient->getCurrent(0), nullptr);
    EXPECT_EQ(scene->patient->getCurrent(0)->getAnimationName(), "Cry_2");
    EXPECT_TRUE(scene->isScheduled(&game_solemender_view::other_animation));
    EXPECT_FALSE(scene->isScheduled(&game_solemender_view::ideal_animation));
    const float cry = GetAnimationDuration(scene->patient, "Cry_2");
    ASSERT_GT(cry, 0.2f);
    driver().advance(cry - 0.1);
    ASSERT_NE(scene->patient->getCurrent(0), nullptr);
    EXPECT_EQ(scene->patient->getCurrent(0)->getAnimationName(), "Cry_2") << "no idle step cuts the cry short";
    driver().advance(0.15);
    // The loop goes on from other_animation: a sad animation, then ideal_animation is due.
    ASSERT_NE(scene->patient->getCurrent(0), nullptr);
    EXPECT_NE(scene->patient->getCurrent(0)->getAnimationName(), "Cry_2");
    EXPECT_TRUE(scene->isScheduled(&game_solemender_view::ideal_animation));
    EXPECT_EQ(timesPlayed("Leg_surgery_cry.mp3"), 1);
}

// Each finished treatment stops every sound, then says one of the four praise lines.
TEST_F(SoleTest, AFinishedTreatmentCutsEverySoundForOnePraiseLine) {
    openScene();
    const Vec2 finger = reach(IceBag, kDragOffset);
    rub(finger, 50);
    ASSERT_TRUE(scene->stepDone[kTools[IceBag].tick]);
    const auto events = AudioEngine::getInstance()->events().toVector();
    std::vector<std::string> praised;
    for (const auto& event : events)
        if (event.kind == AudioEventKind::PlayEffect &&
            std::find(std::begin(kPraiseLines), std::end(kPraiseLines), event.file) != std::end(kPraiseLines))
            praised.push_back(event.file);
    ASSERT_EQ(praised.size(), 1u);
    const auto last = std::find_if(events.rbegin(), events.rend(), [](const AudioEvent& e) {
        return e.kind == AudioEventKind::PlayEffect;
    });
    ASSERT_NE(last, events.rend());
    EXPECT_EQ(last->file, praised.front());
    ASSERT_NE(std::next(last), events.rend());
    EXPECT_EQ(std::next(last)->kind, AudioEventKind::StopAllEffects);
    EXPECT_EQ(AudioEngine::getInstance()->playingEffects().size(), 1u);
    up(finger);
}

TEST_F(SoleTest, ThePluckerTapKeepsInputOffForTwoSecondsAndTheToolsGoHome) {
    openScene();
    Vec2 finger = reach(Plucker, kDragOffset);
    ASSERT_EQ(scene->pluckerPlaced, 1);
    driver().advance(0.35);
    up(finger);
    driver().advance(1.25);
    tap(scene->panelTool[Plucker]->getPosition() + Vec2(0, 40));
    driver().advance(1.6);
    EXPECT_TRUE(scene->stepDone[kTools[Plucker].tick]);
    EXPECT_FALSE(touchesOn());
    driver().advance(0.45);
    EXPECT_TRUE(touchesOn());
    EXPECT_FALSE(scene->injury[6]->isVisible());
    EXPECT_EQ(scene->panelTool[Plucker]->getPosition(), scene->toolHome[Plucker]);
}

TEST_F(SoleTest, TheSeventhTreatmentWinsOnceAndThenTouchesDoNothingButTheBackKeyLeaves) {
    openScene();
    for (int k = 1; k <= kToolCount; ++k)
        if (k != kTools[IceBowl].tick) scene->stepDone[k] = true;
    const Vec2 finger = reach(IceBowl, kTools[IceBowl].pickOffset);
    rub(finger, 50);
    ASSERT_TRUE(scene->stepDone[kTools[IceBowl].tick]);
    driver().frames(1);
    EXPECT_TRUE(scene->winLatched);
    EXPECT_EQ(timesPlayed("Leg_surgery_happy.mp3"), 1);
    up(finger);
    driver().advance(0.6);
    ASSERT_NE(scene->completeScreen, nullptr);
    EXPECT_EQ(scene->completeScreen->getLocalZOrder(), 5000000);
    driver().advance(1.0);
    EXPECT_EQ(timesPlayed("Leg_surgery_happy.mp3"), 1);
    driver().back();
    ASSERT_TRUE(waitForScene("Level_Screen", 2));
}

}  // namespace
}  // namespace foot_test
