/*
 * Runs a tap-to-remove step in which small pictures ride on bones of the patient's skeleton. A
 * touch moves an invisible probe, and each piece whose converted position lies in the probe's box
 * goes to removePiece. That method parks the piece, raises the count, moves the bar and ends the
 * step when the count is full. Nothing is deleted, so the piece pointers stay valid for later
 * taps.
 */
#include "eye/Velmira_eye_laser.h"

#include "actions/DelayTime.h"
#include "actions/MoveTo.h"
#include "actions/ProgressFromTo.h"
#include "actions/RotateBy.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "core/DesignSpace.h"
#include "base/Random.h"
#include "eye/EyeTables.h"
#include "scene/Label.h"
#include "scene/ProgressTimer.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"
#include "toolkit/ToolPanel.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SkeletonSprite.h"

using namespace engine;

namespace {

// An offset this large puts a removed piece beyond the reach of the probe, though it stays
// attached to a bone.
constexpr float kPieceAway = 1000000;
// With ten pieces this is 10 percent for each.
constexpr float kBarPerPiece = 100.0f / Velmira_eye_laser::kPieces;

const EyeFrameValues kFrame = [] {
    EyeFrameValues v;
    v.className = "Velmira_eye_laser";
    v.reward = &eye_laser;
    v.boardStep = 7;
    v.json = "EYE_laser_Character.json";
    v.atlas = "EYE_laser_Character.atlas";
    v.patientScale = 1.0f;
    v.patientPosition = Vec2(650, -1600);
    v.openingVoice = "let's do a laser test.mp3";
    v.secondVoice = "Be careful, it's a tough job.mp3";
    v.secondDelay = 2.0f;
    v.secondLength = 2.0f;
    return v;
}();

}  // namespace

const EyeFrameValues& Velmira_eye_laser::frame() const { return kFrame; }

bool Velmira_eye_laser::init() {
    if (!initFrame()) return false;
    laserProbe = addSprite("EYE_laser_EYE INJET.png", 512, 384, 10);
    laserProbe->setVisible(false);
    laserProgress = addProgressBar(&progressBack);
    for (int first : {1, 6}) {
        // A picture that cannot be read leaves the placeholder: the piece is there to tap and counts.
        for (int i = first; i < first + 5; ++i)
            laserPieces[i] = SkeletonSprite::createStandingIn("EYE_laser_EYE INJET.png", patient);
        for (int i = first; i < first + 5; ++i) {
            const eye_tables::LaserPiece& piece = eye_tables::kLaserPieces[i];
            laserPieces[i]->AttachBone(piece.bone, piece.x, piece.y);
        }
    }
    starBurst = addSprite("EYE_EE_Star.png", 948, 363, 10);
    starBurst->setScale(0, 0);
    thinkPopup = addBubble(166, 681, 15, "Click to remove \n the red pieces.", 37, &thinkLabel);
    hintLayer = addHint(-90, 1.0f, 160, 409, 220, 409);
    finishFrame();
    return true;
}

// The piece's position is in the patient's space while the probe's box is in the layer's, so the
// point goes through world space before the two are compared.
Vec2 Velmira_eye_laser::piecePosition(int i) const {
    return convertToNodeSpace(patient->convertToWorldSpace(laserPieces[i]->getPosition()));
}

bool Velmira_eye_laser::onTouchesBegan(Touch* touch, Event*) {
    storeTouch(touch);
    if (touchBlocked()) return true;
    laserProbe->setPosition(touchPoint);
    if (tappedHome()) return true;
    // Every piece under the probe goes on this tap, not only the first.
    for (int i = 1; i <= kPieces; ++i)
        if (laserPieces[i] && laserProbe->getBoundingBox().containsPoint(piecePosition(i))) removePiece(i);
    return true;
}

void Velmira_eye_laser::removePiece(int i) {
    hintLayer->setVisible(false);
    thinkPopup->setVisible(false);
    stopAllSounds();
    playOnce("Sparkle 1.mp3");
    starBurst->setPosition(touchPoint);
    starBurst->stopAllActions();
    starBurst->runAction(Spawn::create(ScaleTo::create(0.5f, 1.0f, 1.0f), RotateBy::create(0.5f, -720), nullptr));
    // Runs beside the half-second spin and takes the star away as it ends. Both actions are
    // stopped at the next removal, so an old timer cannot carry off a new star.
    starBurst->runAction(Sequence::create(DelayTime::create(0.5f), MoveTo::create(0, kFarAway), nullptr));
    if ((random32() & 1) == 1) praiseSoon(0.25f);
    laserPieces[i]->AttachBone("L_eyeball", kPieceAway, kPieceAway);
    removedCount += 1;
    // The bar follows the count, so a tap that takes two pieces raises it by two steps.
    laserProgress->stopAllActions();
    // Starts from what the bar shows now, so a stopped animation goes on without a jump. A third
    // removal ends at 3 x 10 = 30.
    laserProgress->runAction(
        ProgressFromTo::create(0.25f, laserProgress->getPercentage(), removedCount * kBarPerPiece));
    HoldDispatchOff(0.5f);
    // The count rises by one per call, so equality is met once even when one tap takes the last
    // two pieces.
    if (removedCount == kPieces) stepDone();
}

void Velmira_eye_laser::apppri_vocal() {
    stopAllSounds();
    EyeScene::apppri_vocal();
}
