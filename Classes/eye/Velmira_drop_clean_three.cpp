/*
 * Turns towel strokes into a rising progress bar and fading water spots. A touch on the towel sets
 * handHeld, and each accepted move carries an unseen probe whose box is tested against the spots.
 * wipe fades the spot that was hit and raises the bar, and wipingDone ends the work and asks for
 * the board. The opacity of the spots and the bar's percentage are the whole state of progress.
 */
#include "eye/Velmira_drop_clean_three.h"

#include "actions/DelayTime.h"
#include "actions/FadeOut.h"
#include "actions/Sequence.h"
#include "core/DesignSpace.h"
#include "core/Globals.h"
#include "scene/Label.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"
#include "toolkit/ToolPanel.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SoundAction.h"
#include "toolkit/Sounds.h"

using namespace engine;

namespace {

constexpr float kRightEdge = 700;
const Vec2 kTowelHome(106, 411);
// The step must divide 255 evenly, because wipe stops only at exactly 0. From full opacity, 51
// steps of 5 clear a spot; a step of 4 would reach 3 and then wrap round to 255.
constexpr int kWipeStep = 5;
// One spot gives 51 x 0.95 = 48.45 and both give 96.9, just above kWiped. Both spots must
// therefore be wiped, and a change to either step or to the limit has to keep this balance.
constexpr double kBarStep = 0.95;  // added in double, kept as the bar's float
constexpr float kWiped = 95;

const EyeFrameValues kFrame = [] {
    EyeFrameValues v;
    v.className = "Velmira_drop_clean_three";
    v.reward = &eye_drop_three;
    v.boardStep = 1;
    v.patientPosition = Vec2(580, -400);
    v.firstAnimation = "Eyeclose";
    v.hiddenSlots = {"1", "2", "3", "4", "5", "6"};
    v.openingVoice = "Wipe it out with a cloth.mp3";
    return v;
}();

}  // namespace

const EyeFrameValues& Velmira_drop_clean_three::frame() const { return kFrame; }

bool Velmira_drop_clean_three::init() {
    if (!initFrame()) return false;
    wipeTowel = addSprite("EYE_drop_hand_towel.png", kTowelHome.x, kTowelHome.y, 6);
    wipeTowel->setAnchorPoint(Vec2(0.8f, 0.85f));
    // The probe is never seen. Tripling its scale widens the box that onTouchesMoved tests against
    // the water.
    wipeProbe = addSprite("EYE_laser_EYE INJET.png", 512, 384, 10);
    wipeProbe->setVisible(false);
    wipeProbe->setScale(POSX() * 3, POSY() * 3);
    leftWater = addSprite("EYE_use_drop_WATER.png", 422, 552, 5);
    leftWater->setAnchorPoint(Vec2(0.8f, 0.85f));
    rightWater = addSprite("EYE_use_drop_WATER.png", 529, 551, 5);
    rightWater->setFlippedX(true);
    rightWater->setAnchorPoint(Vec2(0.8f, 0.85f));
    wipeProgress = addProgressBar(&progressBack);
    thinkPopup = addBubble(779, 637, 5, "Clean the Eyedrop.", 37, &thinkLabel);
    for (Node* words : {static_cast<Node*>(thinkPopup), static_cast<Node*>(thinkLabel)}) {
        words->stopAllActions();
        words->runAction(Sequence::create(DelayTime::create(2.5f), FadeOut::create(0.25f), nullptr));
    }
    hintLayer = addHint(-45, 0.5f, 245, 624, 311, 571);
    finishFrame();
    return true;
}

bool Velmira_drop_clean_three::onTouchesBegan(Touch* touch, Event*) {
    storeTouch(touch);
    if (touchBlocked() || tappedHome()) return true;
    if (touched(wipeTowel)) {
        handHeld = 1;
        holdTool(wipeTowel, designPoint(kTowelHome));
        TapSound();
        wipeProbe->setPosition(touchPoint + Vec2(170, -30));
    }
    return true;
}

void Velmira_drop_clean_three::onTouchesMoved(Touch* touch, Event*) {
    storeTouch(touch);
    if (touchBlocked() || handHeld != 1) return;
    touchPoint = withinWindow(touchPoint);
    // Beyond the edge the towel and the probe stay at their last place and nothing is wiped, even
    // if the probe still lies over a spot.
    if (touchPoint.x >= kRightEdge * POSX()) return;
    homeButton->setVisible(false);
    // Here the towel rides 100 higher above the finger. The probe keeps the same offset from the
    // towel, (120, 35), in both branches, so wiping feels alike.
    if (isIphone5) {
        wipeTowel->setPosition(touchPoint + Vec2(0, 100));
        wipeProbe->setPosition(touchPoint + Vec2(120, 135));
    } else {
        wipeTowel->setPosition(touchPoint);
        wipeProbe->setPosition(touchPoint + Vec2(120, 35));
    }
    hintLayer->setVisible(false);
    const Rect probe = wipeProbe->getBoundingBox();
    // One move wipes one spot at most, and the left one wins when the probe covers both.
    if (probe.intersectsRect(leftWater->getBoundingBox()))
        wipe(leftWater);
    else if (probe.intersectsRect(rightWater->getBoundingBox()))
        wipe(rightWater);
}

void Velmira_drop_clean_three::wipe(Sprite* spot) {
    // The delay on the background serves as a timer for the sound, which starts again only after
    // 0.75 s. Any other action running there also keeps it silent.
    if (background->getNumberOfRunningActions() == 0) {
        background->stopAllActions();
        background->runAction(DelayTime::create(0.75f));
        playOnce("towel.mp3");
    }
    if (spot->getOpacity() != 0) {
        spot->setOpacity(static_cast<std::uint8_t>(spot->getOpacity() - kWipeStep));
        wipeProgress->setPercentage(static_cast<float>(wipeProgress->getPercentage() + kBarStep));
    } else {
        // A cleared spot is moved out of reach on the next hit, without adding to the bar. Left in
        // place, the left spot would go on taking hits meant for the right one.
        spot->setPosition(kFarAway);
    }
    if (wipeProgress->getPercentage() >= kWiped) wipingDone(spot == leftWater);
}

void Velmira_drop_clean_three::wipingDone(bool overLeftSpot) {
    eye_drop_three->ResetParticle(false, designPoint(459, 561), 0);
    // Clearing the flag makes later moves of the same touch return early; otherwise each of them
    // could reach the limit and finish the scene again.
    handHeld = 0;
    restTool();
    homeButton->setVisible(true);
    wipeProgress->setPercentage(100);
    // Praise only over the left spot, as the scene always did.
    if (overLeftSpot) vocalId = playOnce("Outstanding!!.mp3");
    openBoardSoon();
    HoldDispatchOff(1.75f);
}

void Velmira_drop_clean_three::onTouchesEnded(Touch* touch, Event*) {
    storeTouch(touch);
    logTouchPoint();
    if (touchBlocked()) return;
    if (handHeld == 1) {
        homeButton->setVisible(true);
        wipeProbe->setPosition(kFarAway);
        handHeld = 0;
        restTool();
    }
}

void Velmira_drop_clean_three::toolLiftLost() {
    handHeld = 0;
    wipeProbe->setPosition(kFarAway);
    EyeScene::toolLiftLost();
}

void Velmira_drop_clean_three::open_treatment() {
    addBoard();
    // The layer's old actions are stopped before the voice is queued, since the reverse order
    // would cancel the voice as well.
    stopAllActions();
    runAction(Sequence::create(DelayTime::create(0.25f), SoundAction::create("Here is the list of checkup.mp3", 1.8f, 0),
                               nullptr));
    openBoard();
}
