/*
 * Runs a typing quiz over a shuffled list of numbers. init builds the pictures, the answer row and
 * the number box and puts up entry 1. After that, each Enter tap that gets through hands
 * currentPlate to judge, which compares the typed number, marks the answer and brings in the next
 * number and overlay. There is no second try: a wrong answer moves on just as a right one does.
 * currentPlate alone records the progress.
 */
#include "eye/Velmira_eye_color_blind.h"

#include "core/DesignSpace.h"
#include "base/Log.h"
#include "eye/EyeTables.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/Sounds.h"

using namespace engine;

namespace {

constexpr int kPlateNumbers = 100;

const EyeFrameValues kFrame = [] {
    EyeFrameValues v;
    v.className = "Velmira_eye_color_blind";
    v.reward = &eye_color_blind;
    v.boardStep = 5;
    v.patientScale = 1.05f;
    v.patientPosition = Vec2(500, -800);
    v.openingVoice = "Time to take color blind test.mp3";
    v.secondVoice = "type the numbers that are behind the blurred area.mp3";
    v.secondDelay = 2.5f;
    v.secondLength = 3.5f;
    v.idleChains = eye_tables::kSeatedIdle;
    v.perFrameUpdate = true;
    return v;
}();

}  // namespace

const EyeFrameValues& Velmira_eye_color_blind::frame() const { return kFrame; }

bool Velmira_eye_color_blind::init() {
    if (!initFrame()) return false;
    currentPlate = 1;
    panel = addSprite("EYE_blind_panel.png", 791, 386);
    plateBackground = addSprite("EYE_blind_blind_test_2.png", 807, 602);
    // Asks for 100 numbers although only entries 1 to 10 are shown. Entry 0 is not used, so a
    // plate's number is also its index here, in the answer row and in the plate table.
    fillShuffled(ans_ten.data(), kPlateNumbers, 16);
    for (int i = 1; i <= kPlates; ++i) log("ans_ten[%d]===%d", i, ans_ten[i]);
    numberLabel = Label::createWithSystemFont(std::to_string(ans_ten[1]), "Arial Rounded MT Bold", 85, Size::ZERO,
                                              TextHAlignment::LEFT, TextVAlignment::TOP);
    numberLabel->setPosition(designPoint(807, 601));
    numberLabel->setScale(POSX(), POSY());
    numberLabel->setColor(eye_tables::kPlates[1].colour);
    addChild(numberLabel, 0);
    plateOverlay = addSprite(eye_tables::kPlates[1].overlay, 807, 602);
    enterCaption = addSprite("EYE_blind_blind_enter.png", 822, 501);
    fieldPicture = addSprite("EYE_blind_blind_button.png", 818, 441);
    enterButton = addSprite("EYE_blind_blind_enter_main.png", 817, 351);
    Vec2 slots[kPlates + 1];
    for (int p = 1; p <= kPlates; ++p) slots[p] = eye_tables::kPlates[p].slot;
    addAnswerRow(slots, kPlates, answerSlots.data(), answerMarkers.data());
    addNumberBox(817, 441, 3);
    hintLayer = addHint(0, 0.5f, 760, 620, 760, 540);
    finishFrame();
    return true;
}

bool Velmira_eye_color_blind::onTouchesBegan(Touch* touch, Event*) {
    storeTouch(touch);
    if (touchBlocked() || tappedHome()) return true;
    if (!enterTapped()) return true;
    TapSound();
    judge(currentPlate);
    return true;
}

// The range check ends the quiz: the tenth answer leaves currentPlate at 11, so a later Enter
// calls judge(11), which returns before it touches any array.
void Velmira_eye_color_blind::judge(int p) {
    if (p < 1 || p > kPlates) return;
    // Decided before anything changes, since the steps below replace the number on show and empty
    // the box.
    const bool right = enteredNumber == ans_ten[p];
    if (right) log("Answer%d===%d", p, ans_ten[p]);
    if (p < kPlates) showNumberOf(p + 1);
    answerMarkers[p]->setTexture(right ? "EYE_blind_yes.png" : "EYE_blind_no.png");
    if (right) eye_color_blind->ResetParticle(false, answerMarkers[p]->getPosition(), 0);
    numberBox->setText("");
    if (right) {
        if (p == 1) {
            // The stops must come before praiseSoon, or they could cut off what it starts. Only a
            // right answer to plate 1 needs them.
            stopAllActions();
            stopAllSounds();
        }
        praiseSoon(0.25f);
    }
    react(right);
    if (p < kPlates) {
        numberLabel->setColor(eye_tables::kPlates[p + 1].colour);
        plateOverlay->setTexture(eye_tables::kPlates[p + 1].overlay);
    } else {
        lastAnswerGiven();
    }
    answerTaken();
    currentPlate = p + 1;
}

void Velmira_eye_color_blind::showNumberOf(int p) { numberLabel->setString(std::to_string(ans_ten[p])); }
