/*
 * Asks five typed-number questions and shows the score as a row of markers. init shuffles the
 * answers, then slides in the hand for the first one; each tap on Enter sends the typed number to
 * judge. judge compares it with the current entry, updates marker, badge and hand through
 * rightAnswer or wrongAnswer, and moves the question on. There is no second try, since
 * currentQuestion advances either way.
 */
#include "eye/Velmira_eye_sort_vision.h"

#include "actions/DelayTime.h"
#include "actions/EaseBackInOut.h"
#include "actions/FadeIn.h"
#include "actions/FadeOut.h"
#include "actions/MoveTo.h"
#include "actions/Sequence.h"
#include "core/DesignSpace.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "eye/EyeTables.h"
#include "scene/Sprite.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ImageChange.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/Utilities.h"

using namespace engine;

namespace {

const Vec2 kHandShown(225, 195);
// Same x as the shown place but far lower, so the hand slides straight up and down and its picture
// can be changed out of sight.
const Vec2 kHandAway(225, -550);

const EyeFrameValues kFrame = [] {
    EyeFrameValues v;
    v.className = "Velmira_eye_sort_vision";
    v.reward = &eye_sort_vision;
    v.boardStep = 2;
    v.patientScale = 1.05f;
    v.patientPosition = Vec2(500, -800);
    v.openingVoice = "Time to perform short vision test.mp3";
    v.secondVoice = "look the fingers carefully and type the correct numbers.mp3";
    v.secondDelay = 2.5f;
    v.secondLength = 3.1f;
    v.idleChains = eye_tables::kSeatedIdle;
    v.perFrameUpdate = true;
    return v;
}();

// The praise of a right answer by question (index 0 unused); question 4 has none.
const char* const kPraise[Velmira_eye_sort_vision::kQuestions + 1] = {nullptr,          "Good job.mp3",
                                                                      "Excellent.mp3", "Its correct.mp3", nullptr,
                                                                      "Nice.mp3"};

}  // namespace

const EyeFrameValues& Velmira_eye_sort_vision::frame() const { return kFrame; }

bool Velmira_eye_sort_vision::init() {
    if (!initFrame()) return false;
    currentQuestion = 1;
    visionPanel = addSprite("EYE_vision_PANEL.png", 827, 365);
    fillShuffled(ans_ten.data(), kQuestions, 11);
    for (int i = 1; i <= kQuestions; ++i) log("ans_ten[%d]===%d", i, ans_ten[i]);
    enterCaption = addSprite("EYE_blind_blind_enter.png", 826, 530);
    enterButton = addSprite("EYE_blind_blind_enter_main.png", 831, 359);
    // The first picture is loaded here because changeHand only ever loads the one for the question
    // that follows.
    fingerHand = addSprite(getFormatedString("EYE_vision_hand_%d.png", ans_ten[1]).c_str(), kHandAway.x, kHandAway.y,
                           10);
    addAnswerRow(eye_tables::kVisionSlots, kQuestions, answerSlots.data(), answerMarkers.data());
    resultBadge = addSprite("EYE_vision_YAS.png", 832, 455, 11);
    resultBadge->setOpacity(0);
    addNumberBox(832, 455, 2);
    fingerHand->stopAllActions();
    fingerHand->runAction(Sequence::create(DelayTime::create(0.5f),
                                           EaseBackInOut::create(MoveTo::create(0.5f, designPoint(kHandShown))),
                                           nullptr));
    hintLayer = addHint(0, 0.5f, 780, 600, 780, 520);
    finishFrame();
    return true;
}

bool Velmira_eye_sort_vision::onTouchesBegan(Touch* touch, Event*) {
    storeTouch(touch);
    if (touchBlocked() || tappedHome()) return true;
    if (!enterTapped()) return true;
    playOnce("enter tap.mp3");
    judge(currentQuestion);
    return true;
}

void Velmira_eye_sort_vision::judge(int q) {
    // After the fifth answer currentQuestion is 6, so a further tap on Enter ends here instead of
    // reading past the answers.
    if (q < 1 || q > kQuestions) return;
    if (enteredNumber == ans_ten[q])
        rightAnswer(q);
    else
        wrongAnswer(q);
    if (q == kQuestions) lastAnswerGiven();
    answerTaken();
    currentQuestion = q + 1;
}

void Velmira_eye_sort_vision::rightAnswer(int q) {
    log("Answer%d===%d", q, ans_ten[q]);
    flashBadge("EYE_vision_YAS.png");
    changeHand(q);
    answerMarkers[q]->setTexture("EYE_blind_yes.png");
    eye_sort_vision->ResetParticle(false, answerMarkers[q]->getPosition(), 0);
    numberBox->setText("");
    // Silences whatever is still playing, such as a spoken instruction, before the first praise.
    if (q == 1) stopAllSounds();
    // The entry for question 4 is null, so that answer gets its marker and badge without a voice.
    if (kPraise[q]) playVoice(kPraise[q]);
    react(true);
}

void Velmira_eye_sort_vision::wrongAnswer(int q) {
    changeHand(q);
    answerMarkers[q]->setTexture("EYE_blind_no.png");
    numberBox->setText("");
    flashBadge("EYE_vision_NO.png");
    react(false);
}

// The flash lasts 0.25 + 0.1 + 0.25 = 0.6 s. Stopping the earlier actions first keeps an old
// fade-out from dimming a new badge.
void Velmira_eye_sort_vision::flashBadge(const char* picture) {
    resultBadge->setTexture(picture);
    resultBadge->stopAllActions();
    resultBadge->runAction(
        Sequence::create(FadeIn::create(0.25f), DelayTime::create(0.1f), FadeOut::create(0.25f), nullptr));
}

// Takes the hand down, swaps its picture while it is away and brings it up again, half a second in
// all. After question 2 it loads the picture for ans_ten[3]. After question 5 it returns early,
// because entry 6 would lie outside the array, and the hand stays down.
void Velmira_eye_sort_vision::changeHand(int q) {
    fingerHand->stopAllActions();
    auto* away = EaseBackInOut::create(MoveTo::create(0.25f, designPoint(kHandAway)));
    if (q >= kQuestions) {
        fingerHand->runAction(Sequence::create(away, nullptr));
        return;
    }
    fingerHand->runAction(Sequence::create(away,
                                           ImageChange::create(getFormatedString("EYE_vision_hand_%d.png", ans_ten[q + 1]), 0),
                                           EaseBackInOut::create(MoveTo::create(0.25f, designPoint(kHandShown))),
                                           nullptr));
}
