/*
 * Runs the eye-drop step as a small state machine: carry the hand to the ball, tap the ball three
 * times, then repeat both at the second eye. The phase is kept in the opacity of the background,
 * while dropCount runs from 0 to 6 across both eyes. Touch handlers move and dock the hand, the
 * two drop methods count the taps, and the sixth drop schedules the next scene.
 */
#include "eye/Velmira_drop_clean_tow.h"

#include "actions/DelayTime.h"
#include "actions/FadeOut.h"
#include "actions/MoveTo.h"
#include "actions/Sequence.h"
#include "actions/Show.h"
#include "actions/Spawn.h"
#include "core/DesignSpace.h"
#include "eye/Velmira_drop_clean_three.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "toolkit/ToolPanel.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ImageChange.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/Sounds.h"
#include "toolkit/SpriteFactory.h"
#include "toolkit/Utilities.h"

using namespace engine;

namespace {

// These phases are stored as the background's opacity, where a difference of one or two in 255 is
// hardly visible. Fading the background or setting its opacity elsewhere in this scene would lose
// the phase.
constexpr int kNotDocked = 255, kFirstEye = 254, kSecondEye = 253;
constexpr float kRightEdge = 700;
const Vec2 kHandHome(106, 411);

const EyeFrameValues kFrame = [] {
    EyeFrameValues v;
    v.className = "Velmira_drop_clean_tow";
    v.reward = &eye_drop_two;
    v.patientPosition = Vec2(580, -400);
    v.hiddenSlots = {"1", "2", "3", "4", "5", "6"};
    v.openingVoice = "Put eye drops in both the eyes.mp3";
    return v;
}();

}  // namespace

const EyeFrameValues& Velmira_drop_clean_tow::frame() const { return kFrame; }

bool Velmira_drop_clean_tow::init() {
    if (!initFrame()) return false;
    dropCount = 0;
    dropBall = addSprite("EYE_use_drop_hint.png", 408, 565, 5);
    dropBall->stopAllActions();
    ScaleInOutEffect(dropBall);
    dropHand = addSprite("EYE_EE_hand.png", kHandHome.x, kHandHome.y, 5);
    dropHand->setAnchorPoint(Vec2(0.9f, 0.85f));
    // The bottle and the front of the hand are children of dropHand, so they travel with it. Their
    // positions are in the hand picture's own coordinates, not design units.
    dropBottle = createSprite(dropHand, "EYE_use_drop_1_1.png", Vec2(1273, 991), 0);
    handFront = createSprite(dropHand, "EYE_EE_hand_2.png", Vec2(653, 505), 10);
    dropProbe = addSprite("EYE_laser_EYE INJET.png", 512, 384, 10);
    dropProbe->setVisible(false);
    fallingDrop = createSprite(this, "EYE_use_drop_2.png", kFarAway, 5);
    fallingDrop->setScale(POSX(), POSY());
    thinkPopup = addBubble(779, 637, 5, "Click the Yellow ball \n to drop the eye drop.", 35, &thinkLabel);
    hintLayer = addHint(-45, 0.5f, 245, 634, 311, 581);
    finishFrame();
    return true;
}

bool Velmira_drop_clean_tow::onTouchesBegan(Touch* touch, Event*) {
    storeTouch(touch);
    if (lockNode()->getNumberOfRunningActions() > 0 || tappedHome()) return true;
    // A new drop waits until the last one has finished its 0.5 s fall, so quick taps cannot raise
    // the count faster than the drops land.
    if (touched(dropBall) && fallingDrop->getNumberOfRunningActions() == 0) {
        // The phase stays at kFirstEye after the third drop until the hand docks again. The
        // firstEyeDone test keeps taps in that gap from adding a fourth drop.
        if (background->getOpacity() == kFirstEye && firstEyeDone == 0)
            dropOnFirstEye();
        else if (background->getOpacity() == kSecondEye)
            dropOnSecondEye();
    } else if (touched(dropHand) && handDocked == 0) {
        pickUpHand();
    }
    return true;
}

void Velmira_drop_clean_tow::letDropFall(float x, float fromY) {
    TapSound();
    fallingDrop->stopAllActions();
    // The previous fall ended fully faded, so the opacity is restored before the picture is used
    // again.
    fallingDrop->setOpacity(255);
    fallingDrop->setPosition(designPoint(x, fromY));
    fallingDrop->runAction(
        Spawn::create(MoveTo::create(0.5f, designPoint(x, 554)), FadeOut::create(0.5f), nullptr));
}

void Velmira_drop_clean_tow::dropOnFirstEye() {
    letDropFall(406, 601);
    dropCount += 1;
    dropBottle->stopAllActions();
    // Counts 1, 2 and 3 select pictures 2, 3 and 4; picture 1 is the one the bottle starts with.
    dropBottle->runAction(ImageChange::create(getFormatedString("EYE_use_drop_1_%d.png", dropCount + 1), 0.5f));
    playOnce("drop.mp3");
    if (dropCount != 3) return;
    eye_drop_two->ResetParticle(false, dropBall->getPosition(), 0.5f);
    // The ball waits out the fall and then jumps to the second eye, as a move of zero length is
    // instant. Its pulsing is not stopped here and goes on at the new place.
    dropBall->runAction(Sequence::create(DelayTime::create(0.5f), MoveTo::create(0, designPoint(505, 564)), nullptr));
    hintLayer->stopAllActions();
    // dock hid the arrow, so it has to be shown again, at the moment the ball jumps.
    hintLayer->runAction(Sequence::create(DelayTime::create(0.5f), Show::create(), nullptr));
    pointHint(hintLayer, 45, 0.5f, 580, 635, 515, 600);
    // Undocking lets the hand be picked up once more, which is the only way on to the second eye.
    handDocked = 0;
    firstEyeDone = 1;
    playVoice("Good job.mp3");
}

void Velmira_drop_clean_tow::dropOnSecondEye() {
    letDropFall(502, 596);
    dropCount += 1;
    dropBottle->stopAllActions();
    // The count carries on from the first eye, so 4, 5 and 6 select pictures 2, 3 and 4 again.
    dropBottle->runAction(ImageChange::create(getFormatedString("EYE_use_drop_1_%d.png", dropCount - 2), 0.5f));
    playOnce("drop.mp3");
    if (dropCount != 6) return;
    eye_drop_two->ResetParticle(false, dropBall->getPosition(), 0.5f);
    for (Node* words : {static_cast<Node*>(thinkPopup), static_cast<Node*>(thinkLabel)}) {
        words->stopAllActions();
        words->runAction(Sequence::create(DelayTime::create(0.25f), FadeOut::create(0.25f), nullptr));
    }
    dropBall->stopAllActions();
    dropBall->runAction(Sequence::create(DelayTime::create(0.5f), MoveTo::create(0, kFarAway), nullptr));
    HoldDispatchOff(0.25f);
    scheduleOnce(&Velmira_drop_clean_tow::navigate, 0.25f);
    handDocked = 0;
}

void Velmira_drop_clean_tow::pickUpHand() {
    handHeld = 1;
    holdTool(dropHand, designPoint(kHandHome));
    TapSound();
    dropProbe->setPosition(touchPoint + Vec2(170, -30));
    // The first pick-up after three drops puts picture 1 back, so the second eye starts with the
    // same bottle. The flag limits this to one time.
    if (dropCount == 3 && bottleRefilled == 0) {
        dropBottle->setTexture("EYE_use_drop_1_1.png");
        bottleRefilled = 1;
    }
}

void Velmira_drop_clean_tow::onTouchesMoved(Touch* touch, Event*) {
    storeTouch(touch);
    if (handHeld != 1) return;
    touchPoint = withinWindow(touchPoint);
    homeButton->setVisible(false);
    if (touchPoint.x >= kRightEdge * POSX()) return;
    dropHand->setPosition(touchPoint);
    dropProbe->setPosition(touchPoint + Vec2(145, 60));
}

void Velmira_drop_clean_tow::onTouchesEnded(Touch* touch, Event*) {
    storeTouch(touch);
    logTouchPoint();
    if (handHeld != 1) return;
    // Contact is judged by the unseen probe, which rides at (145, 60) from the finger, and not by
    // the large hand picture.
    const bool onBall = dropProbe->getBoundingBox().intersectsRect(dropBall->getBoundingBox());
    // Phases only move forward, from 255 to 254 to 253. A lift away from the ball leaves the phase
    // alone, so the child can try the same eye again.
    if (onBall && background->getOpacity() == kNotDocked)
        dock(265, kFirstEye);
    else if (onBall && background->getOpacity() == kFirstEye)
        dock(362, kSecondEye);
    else
        restTool();
    homeButton->setVisible(true);
    handHeld = 0;
}

void Velmira_drop_clean_tow::toolLiftLost() {
    // Only the hold is cleared; the phase and the drop count stay, so the child goes on from the
    // same eye.
    handHeld = 0;
    EyeScene::toolLiftLost();
}

// Fixes the hand beside the eye and records the phase that onTouchesBegan reads. handDocked then
// blocks another pick-up until the third drop, and the probe is parked away until the next grab
// places it again.
void Velmira_drop_clean_tow::dock(float x, int phase) {
    releaseTool();
    dropHand->setPosition(designPoint(x, 540));
    dropProbe->setPosition(kFarAway);
    background->setOpacity(static_cast<std::uint8_t>(phase));
    hintLayer->setVisible(false);
    handDocked = 1;
}

void Velmira_drop_clean_tow::navigate() { changeScene(&Velmira_drop_clean_three::createScene, true); }
