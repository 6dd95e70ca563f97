// The eye examinations: typed answers (short sight, colour plates), the ophthalmoscope, the
// trial lenses with their order rule, and the computerised test's alignment.
#include "eye/EyeTypingScene.h"
#include "eye/Velmira_eye_color_blind.h"
#include "eye/Velmira_eye_computer_check.h"
#include "eye/Velmira_eye_direct_ortho.h"
#include "eye/Velmira_eye_exam.h"
#include "eye/Velmira_eye_sort_vision.h"
#include "eye_fixture.h"
#include "scene/EditBox.h"
#include "scene/Label.h"
#include "scene/ProgressTimer.h"
#include "scene/SkeletonNode.h"
#include "skeleton/TrackEntry.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/SkeletonHelpers.h"

using namespace engine;

namespace {

TEST(EyeTypedNumbers, AreReadBoundedAndANonNumberReadsAsNoAnswer) {
    struct Case { const char* text; int value; };
    for (Case c : {Case{"03", 3}, Case{"042", 42}, Case{" 7", 7}, Case{"+5", 5}, Case{"-5", -5}, Case{"4x", 4},
                   Case{" ", 0}, Case{"", 0}, Case{"abc", 0}, Case{"-", 0}, Case{"999999", 999999},
                   Case{"9999999999999", 0}, Case{"00000000000000000000001", 0}}) {
        EXPECT_EQ(EyeTypingScene::readNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

class EyeTyping : public eye_test::EyeTest {
protected:
    /// Taps the box, types `text`, presses return and taps Enter.
    void answer(EyeTypingScene* scene, const std::string& text) {
        driver().tap(at(scene->numberBox));
        driver().type(text);
        driver().pressReturn();
        driver().tap(at(scene->enterButton));
        driver().advance(0.3);
    }
};

TEST_F(EyeTyping, FingerCountsAreJudgedAsTypedAndFiveWrongAnswersStillEndTheTest) {
    auto* scene = openPastTheLock<Velmira_eye_sort_vision>();
    // Enter before typing began is ignored without a sound.
    driver().tap(at(scene->enterButton));
    EXPECT_EQ(timesPlayed("enter tap.mp3"), 0);
    EXPECT_TRUE(scene->hintLayer->isVisible());
    // A leading zero is right (the box's opening blank goes when typing begins); text that is
    // no number is wrong.
    answer(scene, "0" + std::to_string(scene->ans_ten[1]));
    EXPECT_FALSE(scene->hintLayer->isVisible());
    EXPECT_EQ(scene->answerMarkers[1]->getFileName(), "EYE_blind_yes.png");
    EXPECT_EQ(timesPlayed("Good job.mp3"), 1);
    EXPECT_EQ(timesPlayed("Eye_surgery_happy.mp3"), 1);
    EXPECT_EQ(scene->numberBox->getText(), "");
    for (const char* wrong : {"x", "0", "-"}) answer(scene, wrong);
    for (int q = 2; q <= 4; ++q) EXPECT_EQ(scene->answerMarkers[q]->getFileName(), "EYE_blind_no.png") << q;
    // A second Enter for the same question waits for typing to begin again.
    driver().tap(at(scene->enterButton));
    EXPECT_EQ(scene->currentQuestion, 5);
    answer(scene, "9");
    EXPECT_EQ(scene->currentQuestion, 6);
    EXPECT_FALSE(scene->numberBox->isTouchEnabled());
    driver().advance(0.3);
    ASSERT_NE(boardUp(), nullptr);
    EXPECT_EQ(boardUp()->treatmentStep, 2);
}

// Enter tapped with the keyboard still open judges the last returned number, as before, and
// puts the keyboard away: the next tap on the box begins the next answer.
TEST_F(EyeTyping, EnterWithoutReturnLeavesTheBoxReadyForTheNextAnswer) {
    Velmira_eye_sort_vision* vision = nullptr;
    Velmira_eye_color_blind* plates = nullptr;
    auto openVision = [&]() -> EyeTypingScene* { return vision = openPastTheLock<Velmira_eye_sort_vision>(); };
    auto openPlates = [&]() -> EyeTypingScene* { return plates = openPastTheLock<Velmira_eye_color_blind>(); };
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which == 0 ? "short sight" : "plates");
        EyeTypingScene* scene = which == 0 ? openVision() : openPlates();
        const int* answers = which == 0 ? vision->ans_ten.data() : plates->ans_ten.data();
        const int* question = which == 0 ? &vision->currentQuestion : &plates->currentPlate;
        driver().tap(at(scene->numberBox));
        driver().type(std::to_string(answers[1]));
        driver().tap(at(scene->enterButton));  // no return: the 0 from before is judged
        EXPECT_EQ(*question, 2);
        EXPECT_FALSE(scene->numberBox->isEditing());
        answer(scene, std::to_string(answers[2]));
        EXPECT_EQ(*question, 3);
        EXPECT_EQ(scene->enteredNumber, answers[2]);
    }
}

TEST_F(EyeTyping, ARightAnswerDuringAReactionGivesNoSecondHappyAnimation) {
    auto* scene = openPastTheLock<Velmira_eye_sort_vision>();
    answer(scene, std::to_string(scene->ans_ten[1]));
    EXPECT_EQ(scene->patient->getCurrent(1)->getAnimationName(), "Happy");
    answer(scene, std::to_string(scene->ans_ten[2]));
    EXPECT_EQ(timesPlayed("Eye_surgery_happy.mp3"), 1);
    EXPECT_EQ(scene->patient->getCurrent(1)->getAnimationName(), "Happy");
    // The idle chain follows when the reaction's animation has ended.
    driver().advance(GetAnimationDuration(scene->patient, "Happy"));
    EXPECT_NE(scene->patient->getCurrent(1)->getAnimationName(), "Happy");
    EXPECT_EQ(timesPlayed("Excellent.mp3"), 1);
    EXPECT_EQ(scene->answerMarkers[2]->getFileName(), "EYE_blind_yes.png");
    // The running scene's vertical scale is kept at 1.0 while the test runs.
    director()->getRunningScene()->setScaleY(0.8f);
    driver().frames(1);
    EXPECT_FLOAT_EQ(director()->getRunningScene()->getScaleY(), 1.0f);
}

// Only a right answer to the first question silences every sound (the voices still running);
// the colour plates' first right answer also stops the scene's actions, so the pending second
// voice never comes.
TEST_F(EyeTyping, TheFirstRightAnswerSilencesEverySound) {
    for (bool plates : {false, true}) {
        for (bool right : {true, false}) {
            SCOPED_TRACE(testing::Message() << (plates ? "plates" : "short sight") << (right ? ", right" : ", wrong"));
            EyeTypingScene* scene = nullptr;
            const int* answers = nullptr;
            const char* second = nullptr;
            if (plates) {
                auto* platesScene = openPastTheLock<Velmira_eye_color_blind>();
                scene = platesScene;
                answers = platesScene->ans_ten.data();
                second = "type the numbers that are behind the blurred area.mp3";
            } else {
                auto* vision = openPastTheLock<Velmira_eye_sort_vision>();
                scene = vision;
                answers = vision->ans_ten.data();
                second = "look the fingers carefully and type the correct numbers.mp3";
            }
            ASSERT_EQ(timesPlayed(second), 0);  // due at 3.5 s
            const int stops = timesAllStopped();
            answer(scene, right ? std::to_string(answers[1]) : "0");
            EXPECT_EQ(timesAllStopped(), stops + (right ? 1 : 0));
            answer(scene, std::to_string(answers[2]));  // a later right answer stops nothing
            EXPECT_EQ(timesAllStopped(), stops + (right ? 1 : 0));
            driver().advance(1.5);
            EXPECT_EQ(timesPlayed(second), plates && right ? 0 : 1);
        }
    }
}

// A wrong answer makes the girl sad, once at a time; the idle chain follows the reaction.
TEST_F(EyeTyping, AWrongAnswerMakesTheGirlSad) {
    auto* scene = openPastTheLock<Velmira_eye_sort_vision>();
    answer(scene, "0");
    EXPECT_EQ(scene->patient->getCurrent(1)->getAnimationName(), "Sad_EB");
    EXPECT_EQ(timesPlayed("Eye_surgery_sad.mp3"), 1);
    EXPECT_EQ(timesPlayed("Eye_surgery_happy.mp3"), 0);
    const float length = GetAnimationDuration(scene->patient, "Sad_EB");
    ASSERT_GT(length, 0.5f);
    answer(scene, "0");  // still sad: no second reaction
    EXPECT_EQ(timesPlayed("Eye_surgery_sad.mp3"), 1);
    driver().advance(length);
    EXPECT_NE(scene->patient->getCurrent(1)->getAnimationName(), "Sad_EB");
    answer(scene, "0");
    EXPECT_EQ(timesPlayed("Eye_surgery_sad.mp3"), 2);
    EXPECT_EQ(scene->patient->getCurrent(1)->getAnimationName(), "Sad_EB");
}

TEST_F(EyeTyping, PlatesTakeThreeDigitsAndTenAnswersOpenTheBoardAtStepFive) {
    auto* scene = openPastTheLock<Velmira_eye_color_blind>();
    for (int p = 1; p <= 10; ++p) {
        ASSERT_EQ(scene->numberLabel->getString(), std::to_string(scene->ans_ten[p]));
        const bool right = p % 3 != 0;
        const std::string number = std::to_string(scene->ans_ten[p]);
        answer(scene, right ? (number.size() < 3 ? "0" + number : number) : "1234");
        EXPECT_EQ(scene->answerMarkers[p]->getFileName(), right ? "EYE_blind_yes.png" : "EYE_blind_no.png") << p;
    }
    // The tenth plate's number stays, in grey under its overlay.
    EXPECT_EQ(scene->numberLabel->getString(), std::to_string(scene->ans_ten[10]));
    EXPECT_EQ(scene->plateOverlay->getFileName(), "EYE_blind_blind_test_1_2.png");
    driver().advance(0.3);
    ASSERT_NE(boardUp(), nullptr);
    EXPECT_EQ(boardUp()->treatmentStep, 5);
}

TEST_F(EyeTyping, MovesOverTheCircleLightOneEyeThenTheOther) {
    auto* scene = openPastTheLock<Velmira_eye_direct_ortho>();
    driver().down(at(scene->torchHand) + Vec2(0, -100));
    ASSERT_EQ(scene->handHeld, 1);
    const Vec2 firstEye = onScreen(scene, Vec2(329, 348));
    for (int i = 0; i < 49; ++i) driver().move(firstEye + Vec2(static_cast<float>(i % 2), 0));
    EXPECT_EQ(scene->targetCircle->getPosition(), Vec2(409, 498));
    driver().move(firstEye);
    EXPECT_EQ(scene->targetCircle->getPosition(), Vec2(584, 498));
    for (int i = 0; i < 20; ++i) driver().move(firstEye + Vec2(static_cast<float>(i % 2), 0));
    EXPECT_FLOAT_EQ(scene->lightProgress->getPercentage(), 50);  // the first eye counts no more
    const Vec2 secondEye = onScreen(scene, Vec2(504, 348));
    for (int i = 0; i < 50; ++i) driver().move(secondEye + Vec2(static_cast<float>(i % 2), 0));
    EXPECT_FLOAT_EQ(scene->lightProgress->getPercentage(), 100);
    EXPECT_FALSE(dispatchOn());
    driver().advance(0.6);
    EXPECT_EQ(scene->torchHand->getPosition(), Vec2(106, 411));
    ASSERT_NE(boardUp(), nullptr);
    EXPECT_EQ(boardUp()->treatmentStep, 3);
}

class EyeLenses : public eye_test::EyeTest {
protected:
    void SetUp() override {
        EyeTest::SetUp();
        scene = openPastTheLock<Velmira_eye_exam>();
    }
    /// With an empty hand, takes lens `lens` from the panel.
    void take(int lens) {
        const Vec2 pick(scene->lensHome[lens]->getPositionX() - 150, 559);
        gesture(pick);
    }
    /// Takes the hand where the finger holds it (100 below the picture) and lifts it at `finger`.
    void gesture(const Vec2& finger) {
        driver().down(onScreen(scene, scene->lensHand->getPosition() - Vec2(0, 100)));
        driver().move(onScreen(scene, finger));
        driver().up(onScreen(scene, finger));
    }
    /// Drops the carried lens into the left (or right) opening.
    void intoOpening(bool left) { gesture(Vec2(left ? 400 : 520, 250)); }
    /// Returns lens `lens` to its place: the release square 100 above the finger on its place.
    void putBack(int lens) { gesture(Vec2(scene->lensHome[lens]->getPositionX() - 50, 559)); }
    int wrongFor(int right) const { return right % 8 + 1; }

    Velmira_eye_exam* scene = nullptr;
};

TEST_F(EyeLenses, AWrongLensMustGoBackBeforeAnotherIsPickedAndTheReminderPlaysOnce) {
    const int right = scene->ans_ten[1], wrong = wrongFor(right);
    take(wrong);
    ASSERT_EQ(scene->pickedLens, wrong);
    EXPECT_EQ(scene->lensSprite[wrong]->getPosition(), Vec2(100000, 100000));
    intoOpening(true);
    EXPECT_TRUE(scene->leftSlotLens->isVisible());
    EXPECT_TRUE(scene->thinkPopup->isVisible());
    EXPECT_EQ(scene->lence_check, 1);
    EXPECT_EQ(scene->background->getOpacity(), 255);
    const char* reminder = "Don't forget to put the lens to the correct place before take another lens.mp3";
    EXPECT_EQ(timesPlayed(reminder), 1);
    // No other lens while the wrong one is out: a release over the right lens picks nothing.
    take(right);
    EXPECT_EQ(scene->pickedLens, wrong);
    // Back at the opening (which drops it there again), then taken back out and returned.
    intoOpening(true);
    driver().down(onScreen(scene, Vec2(400, 250)));
    EXPECT_FALSE(scene->leftSlotLens->isVisible());
    EXPECT_TRUE(scene->lensInHand->isVisible());
    EXPECT_FALSE(scene->thinkPopup->isVisible());
    driver().up(onScreen(scene, Vec2(400, 250)));
    putBack(wrong);
    EXPECT_EQ(scene->lence_check, 0);
    EXPECT_EQ(scene->pickedLens, 0);
    EXPECT_EQ(scene->lensSprite[wrong]->getPosition(), scene->lensHome[wrong]->getPosition());
    // A second wrong lens plays no reminder; then the right one switches to the right eye.
    take(wrong);
    intoOpening(true);
    EXPECT_EQ(timesPlayed(reminder), 1);
    // Returned without taking it out of the opening first (the hand taken away from the
    // opening): the opening still shows a lens.
    const Vec2 place(scene->lensHome[wrong]->getPositionX() - 50, 559);
    driver().down(onScreen(scene, Vec2(100, 250)));
    driver().move(onScreen(scene, place));
    driver().up(onScreen(scene, place));
    EXPECT_EQ(scene->lence_check, 0);
    EXPECT_TRUE(scene->leftSlotLens->isVisible());
    take(right);
    intoOpening(true);
    EXPECT_EQ(scene->background->getOpacity(), 254);
    EXPECT_EQ(scene->targetCircle->getPosition(), Vec2(574, 414));
    EXPECT_EQ(scene->pickedLens, right);  // kept after a right drop
    EXPECT_EQ(scene->lensSprite[right]->getPosition(), scene->lensHome[right]->getPosition());
}

TEST_F(EyeLenses, TheRightLensForEachEyeOpensTheBoardAtStepFour) {
    take(scene->ans_ten[1]);
    intoOpening(true);
    driver().advance(0.2);
    take(scene->ans_ten_2[1]);
    intoOpening(false);
    EXPECT_EQ(scene->sideBoard->getFileName(), "EYE_board_1.png");
    driver().advance(0.6);
    EXPECT_EQ(scene->lensHand->getPosition(), Vec2(-250, 304));
    ASSERT_NE(boardUp(), nullptr);
    EXPECT_EQ(boardUp()->treatmentStep, 4);
}

class EyeComputer : public eye_test::EyeTest {
protected:
    void press(Sprite* arrow, int times) {
        for (int i = 0; i < times; ++i) {
            driver().tap(at(arrow));
            driver().advance(0.1);
        }
    }
};

TEST_F(EyeComputer, APointSnapsWithinTenUnitsAndPressesDuringTheWiggleAreIgnored) {
    auto* scene = openPastTheLock<Velmira_eye_computer_check>();
    driver().tap(at(scene->leftArrow));
    driver().tap(at(scene->leftArrow));  // the hand still wiggles
    EXPECT_EQ(scene->leftLens->getPosition(), Vec2(395, 730));
    EXPECT_EQ(timesPlayed("arrow up down tap.mp3"), 1);
    EXPECT_FALSE(scene->thinkPopup->isVisible());
    scene->leftLens->setPosition(Vec2(353, 589));
    driver().frames(1);
    EXPECT_EQ(scene->lensStep, 0);
    scene->leftLens->setPosition(Vec2(352, 599));
    driver().frames(1);
    EXPECT_EQ(scene->lensStep, 1);
    EXPECT_EQ(scene->leftLens->getPosition(), Vec2(342, 589));
    EXPECT_EQ(scene->leftIndicator->getFileName(), "EYE_computer_lance_22.png");
    driver().advance(0.2);
    press(scene->rightArrow, 9);
    press(scene->downArrow, 27);
    EXPECT_EQ(scene->lensStep, 2);
    EXPECT_EQ(scene->rightLens->getPosition(), Vec2(649, 588));
    driver().advance(0.3);
    ASSERT_NE(boardUp(), nullptr);
    EXPECT_EQ(boardUp()->treatmentStep, 6);
}

}  // namespace
