/*
 * Lets the child drag the standing girl onto the chair, then moves on to the eye drops. A touch on
 * her sets dragging and records the grab offset, moves shift her sideways only, and the lift
 * either seats her or sends her back. The flag ties the three touch handlers together, and
 * toolLiftLost clears it when the lift never arrives.
 */
#include "eye/Velmira_drop_clean.h"

#include "actions/DelayTime.h"
#include "core/DesignSpace.h"
#include "eye/EyeTables.h"
#include "eye/Velmira_drop_clean_tow.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/Sounds.h"

using namespace engine;

namespace {

constexpr float kStartLock = 4.5f;
const Vec2 kStandingPlace(320, -400);
const Vec2 kSeatedPlace(810, -370);
// The finger's square is tested against the seat, both in design units.
constexpr float kFingerSquare = 150;
const Rect kSeat(550, 315, 200, 200);

const EyeFrameValues kFrame = [] {
    EyeFrameValues v;
    v.className = "Velmira_drop_clean";
    v.startLock = false;
    v.patientPosition = kStandingPlace;
    v.firstAnimation = "Standing_Idle_EB";
    v.firstLoops = false;
    v.hiddenSlots = {"Chair", "1", "2", "3", "4", "5", "6", "Shadow"};
    v.openingVoice = "Her eye vision seems to face some problem Let's check her eyes.mp3";
    v.secondVoice = "Make her comfortably sit on chair.mp3";
    v.secondDelay = 4.5f;
    v.secondLength = 3.0f;
    v.idleChains = eye_tables::kStandingIdle;
    v.idleInterval = 4.5f;
    v.idleFirst = -1;
    return v;
}();

}  // namespace

const EyeFrameValues& Velmira_drop_clean::frame() const { return kFrame; }

bool Velmira_drop_clean::init() {
    if (!initFrame()) return false;
    chairSprite = addSprite("EYE_Char_Chair.png", 692, 204);
    chairSprite->setScale(POSX() * 0.8f, POSY() * 0.8f);
    hintLayer = addHint(45, 1.0f, 360, 639, 326, 584);
    finishFrame();
    // The delay does nothing by itself; its running on the background is the start lock. Any
    // action already there is stopped first, so the lock lasts exactly kStartLock.
    background->stopAllActions();
    background->runAction(DelayTime::create(kStartLock));
    return true;
}

bool Velmira_drop_clean::onTouchesBegan(Touch* touch, Event*) {
    storeTouch(touch);
    if (touchBlocked() || tappedHome()) return true;
    if (touched(patient)) {
        TapSound();
        // Keeping the offset stops her from jumping to the finger. Grabbed at x 300 while she
        // stands at 320, the offset is 20, and a finger at 500 puts her at 520.
        dragOffset = patient->getPosition() - touchPoint;
        dragging = 1;
        holdTool(patient, designPoint(kStandingPlace));
        hintLayer->stopAllActions();
        // Once she is held, the arrow points at the chair instead of at her.
        pointHint(hintLayer, 0, 0.1f, 642, 550, 642, 500, 0.5f);
    }
    return true;
}

void Velmira_drop_clean::onTouchesMoved(Touch* touch, Event*) {
    storeTouch(touch);
    if (dragging != 1) return;
    homeButton->setVisible(false);
    patient->setPositionX(dragOffset.x + touchPoint.x);
}

void Velmira_drop_clean::onTouchesEnded(Touch* touch, Event*) {
    storeTouch(touch);
    logTouchPoint();
    if (dragging != 1) return;
    // The square starts at the touch point and reaches right and up from it, so a lift a little
    // left of or below the seat still counts. In design units a finger at (450, 400) covers x 450
    // to 600 and meets the seat, which begins at 550.
    const Rect finger(touchPoint.x, touchPoint.y, kFingerSquare * POSX(), kFingerSquare * POSY());
    const Rect seatArea(kSeat.origin.x * POSX(), kSeat.origin.y * POSY(), kSeat.size.width * POSX(),
                    kSeat.size.height * POSY());
    if (finger.intersectsRect(seatArea))
        seat();
    else
        sendBack();
    homeButton->setVisible(true);
    dragging = 0;
    releaseTool();
}

void Velmira_drop_clean::toolLiftLost() {
    dragging = 0;
    sendBack();
    EyeScene::toolLiftLost();
}

void Velmira_drop_clean::seat() {
    patient->stopAllActions();
    // Track 0 is emptied before the seated loop starts on track 1, so that nothing left on the
    // lower track plays along with it.
    patient->clearTrack(0);
    patient->setAnimation(1, "Idle_EB", true);
    patient->setPosition(designPoint(kSeatedPlace));
    // The pending second voice goes with the layer's actions.
    stopAllActions();
    stopAllSounds();
    hintLayer->setVisible(false);
    // Without this the timed idle chains could replace the seated pose before the scene changes.
    unschedule(&EyeScene::idel_aniamtion);
    // Input stays off for the same 0.25 s that navigate waits, so she cannot be picked up again in
    // between.
    HoldDispatchOff(0.25f);
    scheduleOnce(&Velmira_drop_clean::navigate, 0.25f);
}

void Velmira_drop_clean::sendBack() {
    pointHint(hintLayer, 45, 1.0f, 408, 639, 366, 584);
    patient->setPosition(designPoint(kStandingPlace));
}

void Velmira_drop_clean::navigate() { changeScene(&Velmira_drop_clean_tow::createScene, true); }
