/*
 * Lets the child try lenses from a panel in two openings until the right one is found for each
 * eye. It takes separate touches: a release over the panel runs pickLens, and a later release runs
 * dropIntoOpening and then returnToPanel. lence_check is 1 while a lens is away from the panel,
 * and pickedLens says which one. The opacity of background holds the eye being tested, so it
 * selects the opening and the answer. A wrong lens stays out until it is carried back to its own
 * place.
 */
#include "eye/Velmira_eye_exam.h"

#include "actions/DelayTime.h"
#include "actions/EaseBackInOut.h"
#include "actions/MoveTo.h"
#include "actions/Sequence.h"
#include "core/DesignSpace.h"
#include "core/Globals.h"
#include "base/Log.h"
#include "eye/EyeTables.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "toolkit/ToolPanel.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/Sounds.h"
#include "toolkit/SpriteFactory.h"
#include "toolkit/Utilities.h"

using namespace engine;

namespace {

// Stored as the opacity of background, where a difference of 1 can hardly be seen. Fading that
// sprite would therefore change the phase.
constexpr int kLeftEye = 255, kRightEye = 254;
const Vec2 kHandOut(-250, 304);
const Vec2 kHandIn(64, 304);
constexpr float kProbeSide = 100;

const EyeFrameValues kFrame = [] {
    EyeFrameValues v;
    v.className = "Velmira_eye_exam";
    v.reward = &eye_exam;
    v.boardStep = 4;
    v.patientScale = 1.0f;
    v.patientPosition = Vec2(670, -790);
    v.homeX = 975;
    v.homeY = 570;
    v.homeSide = 1;
    v.openingVoice = "Time to take a manual test.mp3";
    v.secondVoice = "Now place the equipment around her eyes.mp3";
    v.secondDelay = 2.0f;
    v.secondLength = 3.5f;
    return v;
}();

}  // namespace

const EyeFrameValues& Velmira_eye_exam::frame() const { return kFrame; }

bool Velmira_eye_exam::init() {
    if (!initFrame()) return false;
    // Only entry 1 of each list is used, as the answer for one eye. The two lists are shuffled
    // separately, so both eyes may need the same lens; that works because a right lens goes back
    // to the panel.
    fillShuffled(ans_ten.data(), kLenses, 11);
    log("ans_ten[1]===%d", ans_ten[1]);
    fillShuffled(ans_ten_2.data(), kLenses, 11);
    log("ans_ten_2[1]===%d", ans_ten_2[1]);

    leftSlotLens = addSprite("EYE_board_lance_1.png", 452, 424, 3);
    leftSlotLens->setVisible(false);
    rightSlotLens = addSprite("EYE_board_lance_1.png", 569, 419, 3);
    rightSlotLens->setVisible(false);
    targetCircle = addSprite("EYE_direct_hint.png", 456, 414, 3);
    ScaleInOutEffect(targetCircle);
    trialFrame = addSprite("EYE_board_eye-m.png", 515, 446, 3);
    sideBoard = createSprite(this, "EYE_board_2.png", Vec2(864 * POSX() + iphoneOffset, 368 * POSY()), 10);
    sideBoard->setScale(POSX(), POSY());
    lensPanel = addSprite("EYE_board_lance_panel.png", 511, 683);
    for (int i = 1; i <= kLenses; ++i) {
        const std::string picture = getFormatedString("EYE_board_lance_%d.png", i);
        lensSprite[i] = addSprite(picture.c_str(), eye_tables::kLensX[i], eye_tables::kLensY);
        const Size lens = lensSprite[i]->getContentSize();
        lensShadow[i] = createSprite(lensSprite[i], "EYE_board_lance_shadow.png",
                                     Vec2(lens.width - 50 * POSX(), lens.height - 60 * POSY()), -1);
        // A hidden twin that stays put while lensSprite is moved away, so the empty place can
        // still be found by a hit test.
        lensHome[i] = addSprite(picture.c_str(), eye_tables::kLensX[i], eye_tables::kLensY);
        lensHome[i]->setVisible(false);
    }
    lensHand = addSprite("EYE_EE_hand.png", kHandOut.x, kHandOut.y, 10);
    lensHand->setAnchorPoint(Vec2(0.9f, 0.85f));
    lensHand->runAction(
        Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.5f, designPoint(kHandIn)), nullptr));
    // A child of the hand, so it travels with it. Its z order of 0 against 10 for handFront puts
    // the lens behind the front part of the hand.
    lensInHand = createSprite(lensHand, "EYE_board_lance_1.png", Vec2(1273, 991), 0);
    lensInHand->setVisible(false);
    handFront = createSprite(lensHand, "EYE_EE_hand_2.png", Vec2(653, 505), 10);
    thinkPopup = addBubble(156, 85, 15, "Please put glass its place \n before putting new one.", 30, &thinkLabel);
    thinkPopup->setVisible(false);
    hintLayer = addHint(180, 1.0f, 200, 520, 200, 600);
    slotHint = HintAnimation::create();
    addChild(slotHint, 101);
    finishFrame();
    return true;
}

// The square the hand is tested with, up and to the right of the finger. With a scale of 1, a
// touch at (400, 300) gives x 400 to 500 and y 400 to 500; a shift of 100 makes it x 500 to 600.
// Only the side is scaled, not the offsets.
Rect Velmira_eye_exam::probe(float shift) const {
    return Rect(touchPoint.x + shift, touchPoint.y + 100, kProbeSide * POSX(), kProbeSide * POSY());
}

// Ignores visibility on purpose: the openings are hidden until they hold a lens, and the lensHome
// sprites stay hidden.
bool Velmira_eye_exam::meets(const Rect& square, const Node* node) const {
    return square.intersectsRect(node->getBoundingBox());
}

bool Velmira_eye_exam::onTouchesBegan(Touch* touch, Event*) {
    storeTouch(touch);
    if (touchBlocked()) return true;
    if (touched(lensHand)) {
        Sprite* opening = background->getOpacity() == kLeftEye ? leftSlotLens : rightSlotLens;
        // Takes a wrong lens back out of the opening. lensInHand still has its picture from
        // pickLens, so showing it is enough.
        if (lence_check == 1 && meets(probe(), opening)) {
            playOnce("lens pick.mp3");
            opening->setVisible(false);
            lensInHand->setVisible(true);
            thinkPopup->setVisible(false);
        }
        handHeld = 1;
        holdTool(lensHand, designPoint(kHandIn));
    }
    tappedHome();
    return true;
}

void Velmira_eye_exam::onTouchesMoved(Touch* touch, Event*) {
    storeTouch(touch);
    if (touchBlocked() || handHeld != 1) return;
    touchPoint = withinWindow(touchPoint);
    lensHand->setPosition(isIphone5 ? touchPoint + Vec2(0, 100) : touchPoint);
    hintLayer->setVisible(false);
    slotHint->setVisible(false);
    homeButton->setVisible(false);
}

void Velmira_eye_exam::onTouchesEnded(Touch* touch, Event*) {
    storeTouch(touch);
    if (touchBlocked()) return;
    logTouchPoint();
    if (handHeld != 1) return;
    // The hand rests where it is let go, whatever it carries.
    restTool();
    log("lence_check===%d", lence_check);
    if (lence_check == 0) {
        if (!pickLens()) homeButton->setVisible(true);
        // A lens just picked up must not reach the tests below in the same touch, since the hand
        // is still at the panel and returnToPanel could put it straight back.
        return;
    }
    dropIntoOpening();
    returnToPanel();
    homeButton->setVisible(true);
}

void Velmira_eye_exam::toolLiftLost() {
    handHeld = 0;
    EyeScene::toolLiftLost();
}

// Tests the places in order from 1, so if the square overlaps two neighbours the lower number
// wins. handHeld is cleared on success, and the child must touch the hand again to carry the lens.
bool Velmira_eye_exam::pickLens() {
    const Rect square = probe(100);
    for (int i = 1; i <= kLenses; ++i) {
        if (!meets(square, lensHome[i])) continue;
        homeButton->setVisible(true);
        playOnce("lens pick.mp3");
        savedLensPos = lensSprite[i]->getPosition();
        lensSprite[i]->setPosition(kFarAway);
        lensInHand->setVisible(true);
        lensInHand->setTexture(getFormatedString("EYE_board_lance_%d.png", i));
        lence_check = 1;
        pickedLens = i;
        handHeld = 0;
        return true;
    }
    return false;
}

// Returning right after the left eye matters: rightLensLeft has already changed the phase to the
// right eye, and a square that overlaps both openings would otherwise be judged a second time.
bool Velmira_eye_exam::dropIntoOpening() {
    const Rect square = probe();
    if (meets(square, leftSlotLens) && background->getOpacity() == kLeftEye) {
        if (pickedLens == ans_ten[1])
            rightLensLeft();
        else
            wrongLens(leftSlotLens, 300, 350, -65);
        return true;
    }
    if (meets(square, rightSlotLens) && background->getOpacity() == kRightEye) {
        if (pickedLens == ans_ten_2[1])
            rightLensRight();
        else
            wrongLens(rightSlotLens, 674, 608, 65);
        return true;
    }
    return false;
}

// Moves the test on to the right eye: the phase and the circle change together, the lens stays
// visible in the left opening, and its panel picture goes back for use with the second eye.
void Velmira_eye_exam::rightLensLeft() {
    background->setOpacity(kRightEye);
    leftSlotLens->setVisible(true);
    lensInHand->setVisible(false);
    lence_check = 0;
    lensSprite[pickedLens]->setPosition(savedLensPos);
    eye_exam->ResetParticle(false, leftSlotLens->getPosition(), 0);
    handHeld = 0;
    homeButton->setVisible(true);
    targetCircle->setPosition(designPoint(574, 414));
    playOnce("lens put.mp3");
    playVoice("Its correct.mp3");
    HoldDispatchOff(0.1f);
}

void Velmira_eye_exam::rightLensRight() {
    background->setOpacity(kLeftEye);
    rightSlotLens->setVisible(true);
    lensInHand->setVisible(false);
    lence_check = 0;
    targetCircle->setPosition(kFarAway);
    playOnce("lens put.mp3");
    lensSprite[pickedLens]->setPosition(savedLensPos);
    eye_exam->ResetParticle(false, rightSlotLens->getPosition(), 0);
    // Stops whatever still moves the hand, so that nothing competes with its slide out past the
    // left edge.
    lensHand->stopAllActions();
    lensHand->runAction(EaseBackInOut::create(MoveTo::create(0.5f, designPoint(kHandOut))));
    playVoice("Veryy good!.mp3");
    stepDone();
    sideBoard->setTexture("EYE_board_1.png");
    homeButton->setVisible(true);
    handHeld = 0;
}

// lence_check and pickedLens are left alone on purpose: with lence_check still 1, onTouchesEnded
// does not reach pickLens, so no other lens can be taken first. The slot hint runs inwards from
// the outer side, from x 300 to 350 for the left opening and from 674 to 608 for the right.
void Velmira_eye_exam::wrongLens(Sprite* opening, float x1, float x2, int angle) {
    opening->setVisible(true);
    lensInHand->setVisible(false);
    handHeld = 0;
    homeButton->setVisible(true);
    playOnce("lens put.mp3");
    putBackReminder();
    hintLayer->setVisible(true);
    slotHint->hintAngle = angle;
    slotHint->setVisible(true);
    slotHint->OneWayHintAnimation_olund(0.1f, x1 * POSX(), 496 * POSY(), x2 * POSX(), 455 * POSY(), -1, 1.0f);
    thinkPopup->setVisible(true);
}

// The voice comes only with the first wrong lens; the bubble in wrongLens appears each time.
void Velmira_eye_exam::putBackReminder() {
    if (warnedOnce != 0) return;
    playVoice("Don't forget to put the lens to the correct place before take another lens.mp3");
    warnedOnce = 1;
}

void Velmira_eye_exam::returnToPanel() {
    // The range check comes first because pickedLens is 0 after a return, and it guards the index
    // into lensHome. Only the lens's own place is tested, so letting go elsewhere keeps it out.
    if (pickedLens < 1 || pickedLens > kLenses || !meets(probe(), lensHome[pickedLens])) return;
    lensSprite[pickedLens]->setPosition(lensHome[pickedLens]->getPosition());
    lensInHand->setVisible(false);
    handHeld = 0;
    pickedLens = 0;
    lence_check = 0;
    homeButton->setVisible(true);
    playOnce("lens put.mp3");
}
