// The ear clinic's mended faults, each shown by what the child does and what is heard and ticked.
#include "ear_fixture.h"
#include "toolkit/ToolPanel.h"

using namespace engine;
using namespace ear;

namespace {

class EarFaults : public ear_test::EarTest {};

// A finish that is due while the child already holds the next tool ticks the tool that
// finished, and the tool in the hand stays in the hand.
TEST_F(EarFaults, TheInjectionsFinishTicksTheInjectionWhileTheDropperIsHeld) {
    openPanel();
    nextPage();
    for (int mark = 1; mark <= 3; ++mark) {
        pickUp(Injection);
        tipOn(scene->injectionMarks[mark]);
        lift();
        driver().advance(1.6);  // the injection's touch lock
    }
    // The injection's finish is due 2.0 s after the third mark: the dropper is picked up first.
    pickUp(Dropper);
    ASSERT_EQ(scene->currentTool, Dropper);
    ASSERT_FALSE(scene->toolDone[Injection]);
    driver().advance(0.6);

    EXPECT_TRUE(scene->toolDone[Injection]);
    EXPECT_TRUE(scene->checkSigns[Injection]->isVisible());
    EXPECT_EQ(scene->toolIcons[Injection]->getTag(), Ear_surgeryView::DoneTag);
    EXPECT_EQ(timesPlayed("Good going.mp3"), 1);
    EXPECT_FALSE(scene->toolDone[Dropper]);
    EXPECT_FALSE(scene->checkSigns[Dropper]->isVisible());
    EXPECT_NE(scene->toolIcons[Dropper]->getTag(), Ear_surgeryView::DoneTag);
    EXPECT_EQ(scene->toolInHand, 1) << "the dropper was taken out of the hand";

    // The dropper goes on working.
    tipOn(scene->redSpots[1]);
    EXPECT_EQ(scene->dropSpot, 1);
}

TEST_F(EarFaults, ThePouchsFinishTicksThePouchWhileTheDropperIsHeld) {
    openPanel();
    nextPage();
    pickUp(PumpPouch);
    tipOn(scene->waterArea);
    lift();                  // the pouch goes home and touches rest for 1 s ...
    driver().advance(1.02);  // ... while its finish is due 1.1 s after the water was hit
    pickUp(Dropper);
    ASSERT_EQ(scene->currentTool, Dropper);
    driver().advance(0.2);

    EXPECT_TRUE(scene->toolDone[PumpPouch]);
    EXPECT_FALSE(scene->toolDone[Dropper]);
    EXPECT_EQ(scene->toolInHand, 1);
    EXPECT_EQ(scene->heldTools[Dropper]->getPosition(), scene->convertToNodeSpace(finger));
}

// Two germs taken by the laser before its return counts once: both count, and the laser is
// finished by the fourth.
TEST_F(EarFaults, TheLaserCountsBothGermsOfOnePendingReturn) {
    openZoomView();
    // Two germs side by side under the magnifier, so one sweep takes both.
    scene->zoomGerms[2]->setPosition(scene->zoomGerms[1]->getPosition() + Vec2(10, 0));
    lensOn(scene->zoomGerms[1]);
    driver().advance(0.2);
    pickUp(Laser);
    tipOn(scene->zoomGerms[1]);
    EXPECT_EQ(scene->toolCounter[Laser], 2);
    driver().advance(0.7);
    lift();
    driver().advance(1.1);
    EXPECT_EQ(scene->toolCounter[Laser], 2);

    for (int germ = 3; germ <= 4; ++germ) {
        lensOn(scene->zoomGerms[germ]);
        driver().advance(0.2);
        pickUp(Laser);
        tipOn(scene->zoomGerms[germ]);
        driver().advance(0.7);
        lift();
        driver().advance(1.1);
    }
    EXPECT_EQ(timesPlayed("Germ kill.mp3"), 2 + 4);  // the blower's two, then the laser's four
    EXPECT_TRUE(scene->toolDone[Laser]);
    EXPECT_EQ(scene->toolCounter[Laser], -1);
    // Each return stopped the firing pictures: none piles up on the parked laser.
    EXPECT_EQ(scene->heldTools[Laser]->getNumberOfRunningActions(), 0u);
}

TEST_F(EarFaults, TheCreamTubeCountsBothWoundsOfOneMove) {
    openZoomView();
    scene->zoomWounds[2]->setPosition(scene->zoomWounds[1]->getPosition() + Vec2(10, 0));
    lensOn(scene->zoomWounds[1]);
    driver().advance(0.2);
    pickUp(CreamTube);
    tipOn(scene->zoomWounds[1]);
    EXPECT_EQ(scene->toolCounter[CreamTube], 2);
    lift();
    driver().advance(1.2);

    for (int wound = 3; wound <= 4; ++wound) {
        lensOn(scene->zoomWounds[wound]);
        driver().advance(0.2);
        pickUp(CreamTube);
        tipOn(scene->zoomWounds[wound]);
        lift();
        driver().advance(1.2);
    }
    EXPECT_EQ(timesPlayed("cream apply.mp3"), 4);
    EXPECT_TRUE(scene->toolDone[CreamTube]);
}

// The tube leaves the hand at each wound without a touch lock, so the laser can be picked up
// before the tube's return and its finish: both leave the laser in the hand, and the finish
// ticks the tube.
TEST_F(EarFaults, TheTubesReturnAndFinishLeaveALaserPickedUpMeanwhileInTheHand) {
    openZoomView();
    for (int wound = 1; wound <= 4; ++wound) {
        lensOn(scene->zoomWounds[wound]);
        driver().advance(0.2);
        pickUp(CreamTube);
        tipOn(scene->zoomWounds[wound]);
        lift();
        if (wound < 4) driver().advance(1.2);
    }
    driver().advance(0.15);  // the instruction picture has left; the tube's return is due
    pickUp(Laser);
    ASSERT_EQ(scene->currentTool, Laser);
    driver().advance(1.2);  // the return, then the finish

    EXPECT_TRUE(scene->toolDone[CreamTube]);
    EXPECT_EQ(timesPlayed("woww! Clever job.mp3"), 1);
    EXPECT_FALSE(scene->toolDone[Laser]);
    EXPECT_EQ(scene->toolInHand, 1) << "the laser was taken out of the hand";
    moveTo(finger + Vec2(30, 0));
    EXPECT_EQ(scene->heldTools[Laser]->getPosition(), scene->convertToNodeSpace(finger));
    lift();
    driver().advance(0.6);
    EXPECT_EQ(scene->heldTools[Laser]->getPosition(), Vec2(100000, 100000));
    EXPECT_TRUE(scene->toolIcons[Laser]->isVisible());
}

// One move over both red spots parks the dropper at the first; the second waits its turn.
TEST_F(EarFaults, TheDropperParksAtTheFirstOfTwoSpotsItMeets) {
    openPanel();
    nextPage();
    scene->redSpots[2]->setPosition(scene->redSpots[1]->getPosition() + Vec2(10, 0));
    pickUp(Dropper);
    tipOn(scene->redSpots[1]);
    EXPECT_EQ(scene->dropSpot, 1);
    EXPECT_EQ(scene->redSpots[1]->getTag(), Ear_surgeryView::DoneTag);
    EXPECT_NE(scene->redSpots[2]->getTag(), Ear_surgeryView::DoneTag);
    EXPECT_TRUE(scene->tapMarks[1]->isVisible());
    EXPECT_FALSE(scene->tapMarks[2]->isVisible());
    EXPECT_EQ(timesPlayed("drop.mp3"), 1);
    lift();
    driver().advance(1.1);

    // Tapped, the dropper drops at its spot and goes home; the second spot is then treated.
    driver().tap(centre(scene->heldTools[Dropper]));
    driver().advance(2.1);
    EXPECT_EQ(scene->toolCounter[Dropper], 1);
    pickUp(Dropper);
    tipOn(scene->redSpots[2]);
    EXPECT_EQ(scene->dropSpot, 2);
    lift();
    driver().advance(1.1);
    driver().tap(centre(scene->heldTools[Dropper]));
    driver().advance(2.1);
    EXPECT_TRUE(scene->toolDone[Dropper]);
}

// A second finger on the dropper in the hand is no tap at a spot: nothing drops, nothing counts.
TEST_F(EarFaults, ADropperThatDoesNotWaitAtASpotTakesNoTap) {
    openPanel();
    nextPage();
    pickUp(Dropper);
    moveTo(onScreen(Vec2(650, 450)));
    press(centre(scene->heldTools[Dropper]), 1);
    EXPECT_EQ(timesPlayed("drop.mp3"), 0);
    EXPECT_EQ(scene->toolCounter[Dropper], 0);
    EXPECT_EQ(scene->toolInHand, 1);
    EXPECT_EQ(scene->dropSpot, 0);

    // The first finger carries on to the first spot and the dropper is tapped there.
    tipOn(scene->redSpots[1]);
    ASSERT_EQ(scene->dropSpot, 1);
    lift();
    driver().up(finger, 1);
    driver().advance(1.1);
    driver().tap(centre(scene->heldTools[Dropper]));
    driver().advance(2.1);
    ASSERT_EQ(scene->toolCounter[Dropper], 1);

    // Nor is a second finger on the dropper a tap once it is in the hand again.
    pickUp(Dropper);
    moveTo(onScreen(Vec2(650, 450)));
    const int drops = timesPlayed("drop.mp3");
    press(centre(scene->heldTools[Dropper]), 1);
    EXPECT_EQ(timesPlayed("drop.mp3"), drops);
    EXPECT_EQ(scene->toolCounter[Dropper], 1);
    EXPECT_EQ(scene->toolInHand, 1);
    driver().up(finger, 1);
    driver().advance(2.1);
    EXPECT_FALSE(scene->toolDone[Dropper]);
}

// The back key leaves nothing of the scene running into the transition: no finish, no voice,
// no reward burst is heard once it is pressed.
TEST_F(EarFaults, TheBackKeyCancelsTheScenesTimersAndActions) {
    openSceneAndTapEar();
    pickUp(Blower);
    tipOn(scene->blowGerms[1]);
    tipOn(scene->blowGerms[2]);  // the blower's finish and two bursts are now pending
    ASSERT_TRUE(scene->isScheduled("ToolDoneAction1"));
    ASSERT_GT(scene->getNumberOfRunningActions(), 0u);  // the voice gate of the blower
    const int bursts = timesPlayed("Tool Complete 1.mp3");

    driver().back();
    EXPECT_FALSE(scene->isScheduled("ToolDoneAction1"));
    EXPECT_FALSE(scene->isScheduled(&Ear_surgeryView::PlaySad));
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);
    driver().advance(1.0);
    EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
    EXPECT_EQ(timesPlayed("Good.mp3"), 0);
    EXPECT_EQ(timesPlayed("Tool Complete 1.mp3"), bursts);
}

// The magnifier belongs to the magnified view: while the view is closed a touch on its place
// grabs nothing; once the view is open it is grabbed and dragged with its sound.
TEST_F(EarFaults, TheLensIsGrabbedOnlyWhileTheViewIsOpen) {
    openPanel();
    const Vec2 lensPlace = centre(scene->lens);
    press(lensPlace);
    moveTo(lensPlace + Vec2(40, 20));
    EXPECT_NE(scene->lens->getTag(), Ear_surgeryView::DoneTag);
    EXPECT_TRUE(scene->homeButton->isVisible());
    EXPECT_EQ(timesPlayed("zoom glass sound.mp3"), 0);
    lift();

    nextPage();
    nextPage();
    pickUp(ZoomTool);
    tipOn(scene->canalBox);
    lift();
    driver().advance(1.1);
    press(centre(scene->lens));
    moveTo(centre(scene->lens) + Vec2(40, 20));
    EXPECT_EQ(scene->lens->getTag(), Ear_surgeryView::DoneTag);
    EXPECT_FALSE(scene->homeButton->isVisible());
    EXPECT_EQ(timesPlayed("zoom glass sound.mp3"), 1);
    lift();
    EXPECT_EQ(scene->lens->getTag(), Ear_surgeryView::ReadyTag);
    EXPECT_TRUE(scene->homeButton->isVisible());
}


// Mended: the injection picked up again after it had gone home from its third mark, but before
// its finish, stayed on the ear when the finish took it out of the hand, and its icon stayed
// hidden for good. The finish sends the tool in the hand home.
TEST_F(EarFaults, TheInjectionsFinishSendsTheInjectionPickedUpAgainHome) {
    openPanel();
    nextPage();
    for (int mark = 1; mark <= 3; ++mark) {
        pickUp(Injection);
        tipOn(scene->injectionMarks[mark]);
        lift();
        driver().advance(1.6);  // the injection's touch lock
    }
    pickUp(Injection);  // the finish is due 2.0 s after the third mark
    ASSERT_EQ(scene->toolInHand, 1);
    moveTo(finger + Vec2(30, 30));
    driver().advance(0.5);
    ASSERT_TRUE(scene->toolDone[Injection]);
    EXPECT_EQ(scene->toolInHand, 0);
    driver().advance(0.6);
    EXPECT_EQ(scene->heldTools[Injection]->getPosition(), kFarAway);
    EXPECT_TRUE(scene->toolIcons[Injection]->isVisible());
    lift();
    EXPECT_TRUE(scene->toolIcons[Injection]->isVisible());
}

// A tool parked already when it is sent home again flies back to its icon from where it is
// parked, in 0.5 s: the tweezers, home from their last germ, again at their finish.
TEST_F(EarFaults, AParkedToolSentHomeAgainFliesBackInHalfASecond) {
    openPanel();
    for (int germ = 1; germ <= kPluckGermCount; ++germ) {
        pickUp(Tweezers);
        tipOn(scene->pluckGerms[germ]);
        lift();
        if (germ < kPluckGermCount) driver().advance(1.1);
    }
    Sprite* tweezers = scene->heldTools[Tweezers];
    const Vec2 icon = scene->toolIcons[Tweezers]->getPosition();
    driver().advance(0.55);  // home from the germ and parked; the finish sends it again
    ASSERT_TRUE(scene->toolDone[Tweezers]);
    driver().advance(0.25);
    EXPECT_LT(tweezers->getPosition().x, kFarAway.x - 1000) << "on its way from the parking place";
    EXPECT_GT(tweezers->getPosition().x, icon.x + 1000);
    driver().advance(0.3);
    EXPECT_EQ(tweezers->getPosition(), kFarAway);
    EXPECT_TRUE(scene->toolIcons[Tweezers]->isVisible());
    pickUp(Tweezers);
    EXPECT_EQ(scene->toolInHand, 1);
    moveTo(finger + Vec2(20, 20));
    EXPECT_EQ(tweezers->getPosition(), scene->convertToNodeSpace(finger));
    lift();
}


// Mended: the first voice and every touch end stopped effect 0, a sound that never played, and
// the trace printed each stop. Only a sound that plays is stopped.
TEST_F(EarFaults, NothingIsStoppedThatNeverPlayed) {
    openScene();
    driver().advance(1.1);  // the opening voice
    driver().tap(centre(scene->homeButton) + Vec2(0, -200));
    driver().tap(centre(scene->bigEar));
    driver().advance(1.2);
    pickUp(Blower);
    tipOn(scene->blowGerms[1]);
    lift();
    driver().advance(1.1);
    int stopsOfNothing = 0;
    for (const auto& event : AudioEngine::getInstance()->events())
        if (event.kind == AudioEventKind::StopEffect && event.file.empty()) ++stopsOfNothing;
    EXPECT_EQ(stopsOfNothing, 0);
    for (const auto& line : driver().traceOf("sound")) EXPECT_NE(line, "stop id=0");
}

// Mended: a cancelled touch (a call coming in) left the held tool in the air, its icon hidden
// and the laser's loop sounding until the next touch ended. It lets go as a lift does.
TEST_F(EarFaults, ACancelledTouchSendsTheHeldToolHome) {
    for (const int tool : {Scissors, Laser}) {
        SCOPED_TRACE(tool);
        if (tool == Laser) openZoomView(); else openPanel();
        pickUp(tool);
        ASSERT_EQ(scene->toolInHand, 1);
        moveTo(finger + Vec2(0, 150));
        driver().cancel(finger);
        EXPECT_EQ(scene->toolInHand, 0);
        driver().advance(1.1);
        EXPECT_EQ(scene->heldTools[tool]->getPosition(), kFarAway);
        EXPECT_TRUE(scene->toolIcons[tool]->isVisible());
        EXPECT_TRUE(scene->homeButton->isVisible());
        if (tool == Laser) {
            EXPECT_FALSE(AudioEngine::getInstance()->isEffectPlaying(scene->loopSoundId));
        }
    }
}

// Mended: the last finish locks touches for 4 s. A tool or the magnifier in the hand when it came
// lost its lift in the lock: the tool stayed in the air, the magnifier's loop sounded on and the
// home button stayed hidden. They end as on a lift, and the lock stands.
class EarFinishLock : public ear_test::EarTest, public ::testing::WithParamInterface<const char*> {
protected:
    /// Every tool but `last` counts as done already.
    void allDoneBut(int last) {
        for (int t = 1; t <= kToolCount; ++t) scene->toolDone[t] = t != last;
    }
};

TEST_P(EarFinishLock, WhatIsHeldEndsAsOnALift) {
    const std::string held = GetParam();
    if (held == "dropper") {
        openPanel();
        nextPage();
        allDoneBut(Injection);
        for (int mark = 1; mark <= 3; ++mark) {
            pickUp(Injection);
            tipOn(scene->injectionMarks[mark]);
            lift();
            driver().advance(1.6);  // the injection's touch lock
        }
        pickUp(Dropper);  // the injection's finish, the last, is due 0.4 s later
        moveTo(finger + Vec2(0, 150));
    } else {
        openZoomView();
        allDoneBut(Laser);
        scene->toolCounter[Laser] = kZoomTargetCount - 1;
        lensOn(scene->zoomGerms[1]);
        driver().advance(0.2);
        pickUp(Laser);
        tipOn(scene->zoomGerms[1]);
        driver().advance(0.55);  // the laser has left the hand; its finish is due 0.45 s later
        lift();
        press(centre(scene->lens));
        moveTo(finger + Vec2(20, 0));
        ASSERT_EQ(scene->lens->getTag(), Ear_surgeryView::DoneTag);
        ASSERT_TRUE(AudioEngine::getInstance()->isEffectPlaying(scene->loopSoundId));
    }
    driver().advance(0.5);
    ASSERT_EQ(scene->levelFinished, 1);
    lift();  // lost in the finish's lock
    driver().frames(2);
    EXPECT_EQ(scene->heldTool(), nullptr);
    EXPECT_TRUE(scene->homeButton->isVisible());
    EXPECT_FALSE(AudioEngine::getInstance()->isEffectPlaying(scene->loopSoundId));
    EXPECT_FALSE(scene->touchListener->isEnabled()) << "the finish's lock stands";
    if (held == "dropper") {
        EXPECT_EQ(scene->toolInHand, 0);
        driver().advance(0.6);
        EXPECT_EQ(scene->heldTools[Dropper]->getPosition(), kFarAway);
        EXPECT_TRUE(scene->toolIcons[Dropper]->isVisible());
    } else {
        EXPECT_EQ(scene->lens->getTag(), Ear_surgeryView::ReadyTag);
    }
}

INSTANTIATE_TEST_SUITE_P(Held, EarFinishLock, ::testing::Values("dropper", "lens"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
