/*
 * Fills a progress bar while a dragged torch shines on a target circle. onTouchesMoved carries the
 * torch and an unseen probe with the finger, and each move event in which the probe overlaps the
 * circle goes to lightCounted. That method uses the bar's own percentage as the state: it moves
 * the circle at half and ends the step at full. Letting go does not reset the bar, so the child
 * can go on from where it stood.
 */
#include "eye/Velmira_eye_direct_ortho.h"

#include "actions/DelayTime.h"
#include "actions/EaseBackInOut.h"
#include "actions/MoveTo.h"
#include "actions/Sequence.h"
#include "core/DesignSpace.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"
#include "toolkit/ToolPanel.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SoundAction.h"
#include "toolkit/Sounds.h"

using namespace engine;

namespace {

const Vec2 kTorchPlace(106, 411);

const EyeFrameValues kFrame = [] {
    EyeFrameValues v;
    v.className = "Velmira_eye_direct_ortho";
    v.reward = &eye_ortho;
    v.boardStep = 3;
    v.patientScale = 1.45f;
    v.patientPosition = Vec2(720, -1250);
    v.patientZ = 0;
    v.openingVoice = "let's do the ophthalmoscope test.mp3";
    v.secondVoice = "Now, put the flash on to her both eye balls.mp3";
    v.secondDelay = 2.5f;
    v.secondLength = 3.5f;
    return v;
}();

}  // namespace

const EyeFrameValues& Velmira_eye_direct_ortho::frame() const { return kFrame; }

bool Velmira_eye_direct_ortho::init() {
    if (!initFrame()) return false;
    lightProgress = addProgressBar(&progressBack);
    backHair = addSprite("EYE_direct_back-hair.png", 152, 218, 10);
    backHair->setAnchorPoint(Vec2(0.5f, 0.8f));
    targetCircle = addSprite("EYE_direct_hint.png", 409, 498);
    targetCircle->stopAllActions();
    ScaleInOutEffect(targetCircle);
    torchHand = addSprite("EYE_hand_torch.png", kTorchPlace.x, kTorchPlace.y);
    torchHand->setAnchorPoint(Vec2(0.5f, 0.85f));
    torchProbe = addSprite("EYE_laser_EYE INJET.png", 512, 384, 10);
    // Never shown; it serves only as the hit box of the light, and its bounding box works while it
    // is hidden.
    torchProbe->setVisible(false);
    finishFrame();
    return true;
}

bool Velmira_eye_direct_ortho::onTouchesBegan(Touch* touch, Event*) {
    storeTouch(touch);
    if (touchBlocked() || tappedHome()) return true;
    if (touched(torchHand)) {
        TapSound();
        handHeld = 1;
        holdTool(torchHand, designPoint(kTorchPlace));
    }
    return true;
}

void Velmira_eye_direct_ortho::onTouchesMoved(Touch* touch, Event*) {
    storeTouch(touch);
    if (touchBlocked() || handHeld != 1) return;
    touchPoint = withinWindow(touchPoint);
    torchHand->setPosition(touchPoint);
    // The probe is placed from the limited touch point, so it keeps the same distance from the
    // torch at the window's edge.
    torchProbe->setPosition(touchPoint + Vec2(80, 150));
    homeButton->setVisible(false);
    if (torchProbe->getBoundingBox().intersectsRect(targetCircle->getBoundingBox())) lightCounted();
}

// Progress counts move events, not time: a finger held still adds nothing.
void Velmira_eye_direct_ortho::lightCounted() {
    lightProgress->setPercentage(lightProgress->getPercentage() + 1);
    const float percent = lightProgress->getPercentage();
    // The exact comparisons work because the bar climbs in whole steps of 1. With steps of 3 from
    // 0 it would go from 48 to 51, and the circle would never move to the second eye.
    if (percent == 50) {
        eye_ortho->ResetParticle(false, targetCircle->getPosition(), 0);
        targetCircle->setPosition(designPoint(584, 498));
    } else if (percent == 100) {
        // Cleared first, so the rest of this same touch neither drags the torch, which is now
        // gliding home, nor counts again.
        handHeld = 0;
        releaseTool();
        homeButton->setVisible(true);
        stepDone();
        torchHand->stopAllActions();
        torchHand->runAction(EaseBackInOut::create(MoveTo::create(0.5f, designPoint(kTorchPlace))));
        eye_ortho->ResetParticle(false, targetCircle->getPosition(), 0);
        targetCircle->setPosition(kFarAway);
    }
}

void Velmira_eye_direct_ortho::onTouchesEnded(Touch* touch, Event*) {
    storeTouch(touch);
    logTouchPoint();
    if (touchBlocked()) return;
    if (handHeld == 1) {
        homeButton->setVisible(true);
        handHeld = 0;
        restTool();
    }
}

// Without clearing handHeld, the next move would go on dragging a torch that is no longer held.
void Velmira_eye_direct_ortho::toolLiftLost() {
    handHeld = 0;
    EyeScene::toolLiftLost();
}

void Velmira_eye_direct_ortho::open_treatment() {
    addBoard();
    // Must come before runAction below, or it would cancel the closing voice while that waits out
    // its half second.
    stopAllActions();
    stopAllSounds();
    runAction(Sequence::create(DelayTime::create(0.5f), SoundAction::create("Nice job! Another stage done.mp3", 3.5f, 0),
                               nullptr));
    openBoard();
}
