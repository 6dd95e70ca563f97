/*
 * Moves one of two measuring points in small steps and locks each in place when it is close
 * enough. Touches and checking are separate: onTouchesBegan turns an arrow press into a step for
 * pressArrow, which shifts the active point, while update compares that point with its target on
 * its own schedule. Both sides share lensStep, which says which point is active and makes the
 * order fixed, left before right. The targets are design coordinates and are converted only when
 * compared.
 */
#include "eye/Velmira_eye_computer_check.h"

#include <cmath>

#include "actions/MoveBy.h"
#include "actions/RotateTo.h"
#include "actions/Sequence.h"
#include "core/DesignSpace.h"
#include "core/Globals.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SpriteFactory.h"

using namespace engine;

namespace {

const Vec2 kLeftTarget(342, 589);
const Vec2 kRightTarget(649, 588);
constexpr float kNear = 10;
// Added to the position without design scaling. It must stay smaller than the accepted band, which
// is 20 wide (10 either side of the target), or a press could jump across it.
constexpr float kStep = 5;

const EyeFrameValues kFrame = [] {
    EyeFrameValues v;
    v.className = "Velmira_eye_computer_check";
    v.reward = &eye_color_computer;
    v.boardStep = 6;
    v.patientScale = 0.6f;
    v.patientPosition = Vec2(589, -235);
    v.patientZ = 0;
    v.hiddenSlots = {"Chair", "1", "2", "3", "4", "5", "6", "R_arm_dress", "L_arm", "Shadow"};
    v.openingVoice = "Now do the computerized eye test.mp3";
    v.secondVoice = "adjust both points center of the eyes.mp3";
    v.secondDelay = 2.5f;
    v.secondLength = 2.5f;
    v.perFrameUpdate = true;
    return v;
}();

FiniteTimeAction* tilt(float degrees) {
    return Sequence::create(RotateTo::create(0.05f, degrees), RotateTo::create(0.05f, 0), nullptr);
}

// The two moves are relative and cancel out only if both run to the end. Cutting one short would
// leave the hand shifted for good, which is why onTouchesBegan ignores the arrows while an action
// is running on the hand.
FiniteTimeAction* bob(float dy) {
    return Sequence::create(MoveBy::create(0.05f, Vec2(0, dy)), MoveBy::create(0.05f, Vec2(0, -dy)), nullptr);
}

}  // namespace

const EyeFrameValues& Velmira_eye_computer_check::frame() const { return kFrame; }

bool Velmira_eye_computer_check::init() {
    if (!initFrame()) return false;
    leftEyeMark = addSprite("EYE_computer_lance_eye.png", 341, 609);
    rightEyeMark = addSprite("EYE_computer_lance_eye.png", 654, 607);
    rightEyeMark->setFlippedX(true);
    leftIndicator = addSprite("EYE_computer_lance_2.png", 151, 494);
    rightIndicator = addSprite("EYE_computer_lance_2.png", 851, 494);
    leftLens = addSprite("EYE_computer_lance_1.png", 400, 730);
    rightLens = addSprite("EYE_computer_lance_1.png", 594, 730);
    remoteBack = addSprite("EYE_computer_remote_back.png", 134, 180);
    leftArrow = addSprite("EYE_computer_left.png", 86, 178);
    rightArrow = addSprite("EYE_computer_right.png", 183, 178);
    upArrow = addSprite("EYE_computer_up.png", 138, 229);
    downArrow = addSprite("EYE_computer_down.png", 134, 126);
    computerScreen = addSprite("EYE_computer_com.png", 507, 265);
    computerButton = addSprite("EYE_computer_butt.png", 590, 78);
    remoteHand = addSprite("EYE_computer_hand.png", 404, 3);
    // Puts the pivot near the lower edge, so that tilt swings the top of the hand and not its
    // middle.
    remoteHand->setAnchorPoint(Vec2(0.5f, 0.1f));
    handRemote = createSprite(remoteHand, "EYE_computer_rimon.png", Vec2(77, 142), -1);
    thinkPopup = addBubble(837, 252, 15, "Press the buttons \n to adjust lence.", 37, &thinkLabel);
    hintLayer = addHint(-45, 0.5f, 9, 315, 46, 284);
    finishFrame();
    return true;
}

bool Velmira_eye_computer_check::onTouchesBegan(Touch* touch, Event*) {
    storeTouch(touch);
    if (touchBlocked() || tappedHome()) return true;
    // A press while the hand still wiggles from the last one does nothing.
    const bool handFree = remoteHand->getNumberOfRunningActions() == 0;
    if (handFree && touched(leftArrow))
        pressArrow(Vec2(-kStep, 0), tilt(-5));
    else if (handFree && touched(rightArrow))
        pressArrow(Vec2(kStep, 0), tilt(5));
    else if (handFree && touched(upArrow))
        pressArrow(Vec2(0, kStep), bob(5));
    else if (handFree && touched(downArrow))
        pressArrow(Vec2(0, -kStep), bob(-5));
    return true;
}

// Once lensStep is 2 there is no active point: a press still gives the sound and the wiggle but
// moves nothing.
void Velmira_eye_computer_check::pressArrow(const Vec2& step, FiniteTimeAction* wiggle) {
    playOnce("arrow up down tap.mp3");
    hintLayer->setVisible(false);
    thinkPopup->setVisible(false);
    Sprite* active = lensStep == 0 ? leftLens : lensStep == 1 ? rightLens : nullptr;
    if (active) active->setPosition(active->getPosition() + step);
    remoteHand->stopAllActions();
    remoteHand->runAction(wiggle);
}

// The step is tested before the call because snapWhenAligned has effects of its own. Raising
// lensStep straight after a snap keeps the voice, the particles and stepDone from coming again on
// the next update.
void Velmira_eye_computer_check::update(float) {
    if (lensStep == 0 && snapWhenAligned(leftLens, kLeftTarget, leftIndicator, "Mesmerizing!!.mp3")) {
        lensStep = 1;
    } else if (lensStep == 1 && snapWhenAligned(rightLens, kRightTarget, rightIndicator, "Nice concentration.mp3")) {
        stepDone();
        lensStep = 2;
    }
}

bool Velmira_eye_computer_check::snapWhenAligned(Sprite* lens, const Vec2& target, Sprite* indicator,
                                                 const char* voice) {
    const Vec2 goal = designPoint(target);
    const Vec2 at = lens->getPosition();
    // Each axis is checked by itself, and a distance of exactly 10 still passes. If design and
    // screen units are equal, the left point goes from (400, 730) to (342, 589) in 10 presses
    // left, to x 350, and 27 down, to y 595. It is then 8 and 6 away and snaps the rest.
    if (std::fabs(at.x - goal.x) > kNear || std::fabs(at.y - goal.y) > kNear) return false;
    eye_color_computer->ResetParticle(false, indicator->getPosition(), 0);
    lens->setPosition(goal);
    indicator->setTexture("EYE_computer_lance_22.png");
    vocalId = playOnce(voice);
    return true;
}
