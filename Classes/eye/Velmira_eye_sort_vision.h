#pragma once
#include <array>

#include "eye/EyeTypingScene.h"

/// The short-sight test: a hand shows one to five fingers, the child types the count and taps
/// Enter; five questions, each answered once, right or wrong; then the board at step 2.
class Velmira_eye_sort_vision : public EyeTypingTemplate<Velmira_eye_sort_vision> {
public:
    /// Questions in the test.
    static constexpr int kQuestions = 5;

    /// Builds the scene; false only when the layer's set-up fails.
    bool init() override;
    /// The home button, then the Enter button.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;

    /// The right or wrong badge over the edit box; opacity 0 except while it flashes.
    engine::Sprite* resultBadge = nullptr;
    engine::Sprite* visionPanel = nullptr;
    std::array<engine::Sprite*, kQuestions + 1> answerSlots{};
    std::array<engine::Sprite*, kQuestions + 1> answerMarkers{};
    /// The question shown, 1 to 5; 6 once the fifth is answered.
    int currentQuestion = 0;
    /// The hand that shows the current question's fingers.
    engine::Sprite* fingerHand = nullptr;
    /// Entries 1 to 5: the finger count of each question.
    std::array<int, kQuestions + 1> ans_ten{};

protected:
    const EyeFrameValues& frame() const override;

private:
    void judge(int q);
    void rightAnswer(int q);
    void wrongAnswer(int q);
    void flashBadge(const char* picture);
    void changeHand(int q);
};
