// The first phase as the child meets it: the scene at its opening (the pictures it changes are
// checked on the built pack by the playthrough), the bed switch, the tap
// stages, a tool let go away from its target, the instruction voices, and the close-up's gel,
// paddles and shocks with their locks.
#include <algorithm>
#include <string>

#include "core/DesignSpace.h"

#include "resuscitation_fixture.h"
#include "runtime/EventDispatcher.h"
#include "runtime/EventListenerTouchOneByOne.h"
#include "scene/Label.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ToolPanel.h"

using namespace engine;
using namespace resus;

namespace resus_test {
namespace {

// These tests play the phase through the fixture's finger and clock helpers, then read the scene's
// own fields, the audio log and the skeletons' animation names. Steps come in a fixed order: bed
// switch, blower with four taps, mask with four taps, close-up, gel, paddles, four shocks. A test
// that starts later gets there by playing the earlier steps, not by setting fields. The scene
// ignores touches for a while after many actions, so the waits between touches are part of each
// check: one shortened below its rest would lose the next touch.
class ResusPhase1 : public ResusTest {
protected:
    // Reads the listener itself, because a rest switches the whole listener off and no single icon
    // shows it.
    bool touchesOn() const { return scene->touchListener->isEnabled(); }
};

TEST_F(ResusPhase1, OpensWithOnlyTheBlowerUsableTheBedSwitchArmedAndTheMonitorGoingFlat) {
    openPhase1();
    // Opacity doubles as the lock: 255 is usable, 254 is not yet usable, a difference the eye
    // cannot see. The checks must therefore be exact.
    EXPECT_EQ(scene->panelIcons[Blower]->getOpacity(), 255);
    EXPECT_EQ(scene->panelIcons[Mask]->getOpacity(), 254);
    EXPECT_EQ(scene->panelIcons[CloseUpButton]->getOpacity(), 254);
    // One sprite serves as bed switch and later as face target. Its opacity holds the state of the
    // bed and its position tells which role it has.
    EXPECT_EQ(scene->faceTarget->getOpacity(), kBedRaised);
    EXPECT_EQ(scene->faceTarget->getPosition(), kBedSwitch);
    // The overlays exist from the start and count as closed at scale 0, so visibility would tell
    // nothing here.
    EXPECT_EQ(scene->zoomLayer->getScale(), 0);
    EXPECT_EQ(scene->checklistLayer->getScale(), 0);
    EXPECT_EQ(scene->wellDoneLayer->getScale(), 0);
    EXPECT_FLOAT_EQ(scene->getScaleX(), 0.85f);
    for (const Sprite* wide : {scene->background, scene->zoomBackground, scene->checklistBackdrop})
        EXPECT_FLOAT_EQ(wide->getScaleX(), 1.3f);
    EXPECT_EQ(scene->monitorLabel1->getString(), "100");

    // The two waits bracket the change: the monitor still reads 100 at 1.02 s and has gone flat by
    // 1.12 s.
    driver().advance(1.02);
    EXPECT_EQ(scene->monitorLabel1->getString(), "100");
    driver().advance(0.1);
    EXPECT_EQ(scene->monitorLabel1->getString(), "000");
    EXPECT_EQ(scene->monitorLabel2->getString(), "00");
    EXPECT_EQ(scene->hintLayers[1]->arrowHint->getPosition().x, kBedSwitchArrow.x);
    EXPECT_EQ(timesPlayed("Make her sleep on the bed.mp3"), 1);
}

TEST_F(ResusPhase1, NoToolComesBeforeTheBedIsLoweredAndTheSwitchTouchGoesNoFurther) {
    openPhase1();
    // The switch tap further down works with no further wait, so touches are already on here and
    // the blower is refused because of the raised bed.
    driver().advance(1.1);
    tap(scene->panelIcons[Blower]);
    EXPECT_EQ(scene->toolInHand, 0);
    EXPECT_TRUE(scene->panelIcons[Blower]->isVisible());

    tap(scene->faceTarget);
    EXPECT_TRUE(scene->bedLowered);
    EXPECT_EQ(scene->faceTarget->getOpacity(), kBedLowered);
    EXPECT_EQ(scene->faceTarget->getPosition(), kFace);
    EXPECT_EQ(timesPlayed("bed button press.mp3"), 1);
    EXPECT_EQ(scene->toolInHand, 0);
    tap(scene->faceTarget);  // the switch's box is the face now: nothing happens twice
    EXPECT_EQ(timesPlayed("bed button press.mp3"), 1);
}

// Four counted taps end a stage, and the count starts again from 0 for the next. What differs
// between the stages is whose area counts.
TEST_F(ResusPhase1, TheBlowerStageCountsThePatientTooTheCompressionsOnlyTheNurse) {
    lowerTheBed();
    placeTheBlower();
    EXPECT_EQ(scene->tapStage, 1);
    EXPECT_EQ(scene->panelIcons[Mask]->getOpacity(), 254);
    driver().advance(1.1);
    ASSERT_EQ(scene->nurseTapImage->getTag(), DoneTag);

    // Stage 1: the patient's own tap area counts; each tap disarms until 2 s later.
    tap(scene->patientTapArea);
    EXPECT_EQ(scene->tapCount, 1);
    tap(scene->patientTapArea);
    EXPECT_EQ(scene->tapCount, 1) << "disarmed";
    driver().advance(2.1);
    // Three more make four with the patient's tap. Each wait of 2.1 s outlasts the 2 s disarm; a
    // shorter one would lose the next tap and leave the stage at 1.
    for (int i = 0; i < 3; ++i) {
        tap(scene->nurseTapImage);
        driver().advance(2.1);
    }
    EXPECT_EQ(scene->tapStage, 2);
    EXPECT_EQ(scene->panelIcons[Blower]->getTag(), DoneTag);
    // Five taps were made but four sounds are logged: the disarmed tap is silent as well as
    // uncounted.
    EXPECT_EQ(timesPlayed("Blower-on-face_Tap.mp3"), 4);

    // Stage 2: the patient's area no longer counts.
    driver().advance(3.0);
    tap(scene->patientTapArea);
    EXPECT_EQ(scene->tapCount, 0);
    tap(scene->nurseTapImage);
    EXPECT_EQ(scene->tapCount, 1);
}

TEST_F(ResusPhase1, LiftingTheFingerCutsTheBlowerTapSound) {
    lowerTheBed();
    placeTheBlower();
    driver().advance(1.1);
    press(centre(scene->nurseTapImage));
    ASSERT_EQ(scene->tapCount, 1);
    // The id is copied before the lift, so the last check asks about the same sound whatever the
    // scene then does with its field.
    const unsigned id = scene->toolSoundId;
    EXPECT_NE(AudioEngine::getInstance()->effect(id), nullptr);
    lift();
    EXPECT_EQ(AudioEngine::getInstance()->effect(id), nullptr);
}

TEST_F(ResusPhase1, AToolLetGoAwayFromItsTargetFliesBackAndTouchesRestOneSecond) {
    lowerTheBed();
    driver().advance(1.1);
    press(centre(scene->panelIcons[Blower]));
    EXPECT_FALSE(scene->homeButton->isVisible());
    EXPECT_FALSE(scene->panelIcons[Blower]->isVisible());
    moveTo(onScreen(designPoint(700, 650)));
    lift();
    EXPECT_TRUE(scene->homeButton->isVisible());
    EXPECT_EQ(scene->toolInHand, 0);
    EXPECT_FALSE(touchesOn());
    // The waits add up to 1.05 s. By 0.55 s the flight is over, the icon is back and the dragged
    // sprite is parked; by 1.05 s the rest has ended too.
    driver().advance(0.55);
    EXPECT_TRUE(scene->panelIcons[Blower]->isVisible());
    EXPECT_EQ(scene->dragTools[Blower]->getPosition(), kFarAway);
    driver().advance(0.5);
    EXPECT_TRUE(touchesOn());
    EXPECT_EQ(scene->hintLayers[1]->arrowHint->getPosition().x, kBlowerArrow.x);
    // A miss costs only the tool: the bed stays lowered and the face stays a target.
    EXPECT_EQ(scene->faceTarget->getOpacity(), kBedLowered);
}

TEST_F(ResusPhase1, AnInstructionVoicePlaysOnceInTenSecondsAndTheCloseUpButtonHasNone) {
    lowerTheBed();
    driver().advance(1.1);
    // The second take comes 1.1 s after the first and must be silent. With the 9 s below, the
    // third comes about 11.2 s after the first, outside the ten seconds, so the voice is heard
    // again.
    for (int i = 0; i < 2; ++i) {
        tap(scene->panelIcons[Blower]);
        driver().advance(1.1);
    }
    EXPECT_EQ(timesPlayed("she doesn't look well.mp3"), 1);
    driver().advance(9.0);
    tap(scene->panelIcons[Blower]);
    EXPECT_EQ(timesPlayed("she doesn't look well.mp3"), 2);
}

TEST_F(ResusPhase1, TheBlowerAndTheMaskFinishWithTheirTicksPraiseAndLocks) {
    finishTheBlower();
    EXPECT_EQ(timesPlayed("Nice job.mp3"), 1);
    EXPECT_EQ(scene->panelIcons[Mask]->getOpacity(), 255);
    placeTheMask();
    EXPECT_EQ(scene->panelIcons[Mask]->getTag(), DoneTag);
    driver().advance(1.1);
    // The fourth tap is made apart from these three, to look at the scene between the tap and the
    // end of its animation.
    tapTheNurse(3, 3.1);
    tap(scene->nurseTapImage);
    EXPECT_EQ(scene->panelIcons[CloseUpButton]->getOpacity(), 255) << "usable at the fourth tap";
    // The fourth tap unlocks the close-up button at once, while the tick and the praise follow
    // within 3.6 s. Code that waits for the tick would run later than the unlock.
    EXPECT_FALSE(scene->checkSigns[kRowMask]->isVisible());
    driver().advance(3.6);
    EXPECT_TRUE(scene->checkSigns[kRowMask]->isVisible());
    EXPECT_EQ(timesPlayed("Good.mp3"), 1);
    EXPECT_TRUE(touchesOn());
    EXPECT_EQ(timesPlayed("Put the oxygen mask on her face.mp3"), 1);

    // The sum is taken before the close-up opens, so an unchanged sum afterwards proves that its
    // button started neither voice.
    const int voices = timesPlayed("she doesn't look well.mp3") + timesPlayed("Put the oxygen mask on her face.mp3");
    openTheCloseUp();
    EXPECT_TRUE(scene->checkSigns[kRowCloseUp]->isVisible());
    EXPECT_EQ(timesPlayed("she doesn't look well.mp3") + timesPlayed("Put the oxygen mask on her face.mp3"), voices);
    EXPECT_EQ(timesPlayed("give her a shock.mp3") + timesPlayed("apply the cream.mp3"), 0);
}

TEST_F(ResusPhase1, ThePaddlesWaitForTheGelAndEachShockForTheOneBefore) {
    giveTheFourthMaskTap();
    driver().advance(3.6);
    openTheCloseUp();
    tap(scene->zoomPanelTools[Paddles]);
    EXPECT_EQ(scene->toolInHand, 0) << "no paddles before the gel";

    spreadTheGel();
    EXPECT_TRUE(scene->checkSigns[kRowGel]->isVisible());
    EXPECT_EQ(timesPlayed("Good work.mp3"), 1);
    // The other mark does not spread the gel twice.
    driver().advance(1.0);
    press(centre(scene->zoomPanelTools[GelTube]));
    EXPECT_EQ(scene->toolInHand, 0) << "the tube is used up";
    lift();
    driver().advance(1.1);
    EXPECT_EQ(timesPlayed("cream apply.mp3"), 1);

    placeThePaddles();
    // Only a counted shock starts the one-second wait. The second shock comes 0.5 s after the
    // first and is refused; the third comes 0.6 s after the refused one but 1.1 s after the first,
    // and counts. If refused shocks restarted the wait, the count would stay at 1 here.
    driver().advance(0.1);
    shock();
    EXPECT_EQ(scene->tapCount, 1);
    driver().advance(0.5);
    shock();
    EXPECT_EQ(scene->tapCount, 1) << "within a second of the last shock";
    driver().advance(0.6);
    shock();
    EXPECT_EQ(scene->tapCount, 2);
    for (int i = 0; i < 2; ++i) {
        driver().advance(1.1);
        shock();
    }
    EXPECT_EQ(scene->tapCount, 4);
    EXPECT_EQ(timesPlayed("Shock Machine put.mp3"), 4);
    EXPECT_FALSE(touchesOn());
    // Touches go off at the fourth shock and are still off 1.1 s later, so the fifth makes no
    // sound. They are on again by 2.1 s, when the well-done layer is in place.
    driver().advance(1.1);
    shock();
    EXPECT_EQ(timesPlayed("Shock Machine put.mp3"), 4) << "none after the fourth";
    driver().advance(1.0);
    EXPECT_TRUE(touchesOn());
    EXPECT_EQ(scene->wellDoneLayer->getPosition(), Vec2(0, 0));

    // Only the Next button answers now.
    tap(scene->checklistThumb);
    // The wait gives a list that had wrongly begun to open time to show a scale above 0.
    driver().advance(0.6);
    EXPECT_EQ(scene->checklistLayer->getScale(), 0);
}

TEST_F(ResusPhase1, TheSecondOpeningVoiceIsCutAtItsLength) {
    openPhase1();
    // The voice should end at about 3.81 s (2.69 + 1.12), so 4.5 s covers its start and its stop.
    // The tolerance below is 0.025 s.
    driver().advance(4.5);
    // Started 2.69 s in, stopped 1.12 s later.
    EXPECT_NEAR(heardFor("switch it on.mp3"), 1.12, 1.5 / 60);
    EXPECT_EQ(timesPlayed("switch it on.mp3"), 1);
}

TEST_F(ResusPhase1, ThePatientShowsEachStepAndOpensHerEyesAtTheFourthShock) {
    openPhase1();
    driver().frames(1);
    EXPECT_EQ(animationOf(scene->bedSkeleton), "Bed_UP_Idle");
    driver().advance(1.1);
    tap(scene->faceTarget);
    EXPECT_EQ(animationOf(scene->bedSkeleton), "Bed_Down_Sad");
    placeTheBlower();
    EXPECT_EQ(animationOf(scene->bedSkeleton), "Blower-on-face_Sad_EB");
    driver().advance(1.1);
    // No wait follows the tap, so the animation is read while the tap's own one is still set.
    tapTheNurse(1, 0);
    EXPECT_EQ(animationOf(scene->bedSkeleton), "Blower-on-face_Tap");

    reachThePopup();
    EXPECT_EQ(animationOf(scene->closeUpSkeleton), "Open_eye");
    EXPECT_EQ(animationOf(scene->popupCharacter), "popup_Happy_EB2");
}

TEST_F(ResusPhase1, NoEffectIsStoppedThatIsNotPlaying) {
    // Every stop names a sound the scene started, once: none of id 0, none of a sound that ended.
    reachThePopup();
    // Ids already stopped are kept here, so a second stop of the same id is caught as well as a
    // stop of id 0.
    std::vector<unsigned> stopped;
    for (const auto& e : AudioEngine::getInstance()->events()) {
        if (e.kind != AudioEventKind::StopEffect) continue;
        EXPECT_NE(e.id, 0u) << "at " << e.time;
        EXPECT_EQ(std::count(stopped.begin(), stopped.end(), e.id), 0) << "id " << e.id << " at " << e.time;
        stopped.push_back(e.id);
    }
    // Without this the loop would pass on a log that holds no stops at all.
    EXPECT_FALSE(stopped.empty());
}

TEST_F(ResusPhase1, TheRestingPaddlesCannotBeTakenAgainFromTheirHiddenIcon) {
    // The hidden icon keeps its place and its full opacity: a touch there must not pick up the
    // paddles that rest on the chest (they would be parked far away for good).
    reachThePaddlesOnTheChest();
    driver().advance(1.1);
    Sprite* icon = scene->zoomPanelTools[Paddles];
    // Both asserts fix the precondition: an icon that is hidden yet at the usable opacity. If
    // either changed, the press below would no longer try the case this test is for.
    ASSERT_FALSE(icon->isVisible());
    ASSERT_EQ(icon->getOpacity(), 255);
    const Vec2 resting = scene->zoomDragTools[Paddles]->getPosition();
    press(centre(icon));
    EXPECT_EQ(scene->toolInHand, 0);
    // A tool in hand follows the finger, so this move would carry wrongly taken paddles off their
    // resting place.
    moveTo(centre(icon) + Vec2(50, 50));
    lift();
    driver().advance(1.1);
    EXPECT_EQ(scene->zoomDragTools[Paddles]->getPosition(), resting);
    // Four shocks, each past the one-second wait, show that the paddles still work after the stray
    // touch and that the phase can be finished.
    for (int i = 0; i < 4; ++i) {
        shock();
        driver().advance(1.1);
    }
    EXPECT_EQ(scene->wellDoneLayer->getScale(), 1);
}

}  // namespace
}  // namespace resus_test
