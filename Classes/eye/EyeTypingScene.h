#pragma once
#include <string>

#include "eye/EyeScene.h"
#include "scene/EditBox.h"

/// The frame of the two eye tests answered by typing a number into an edit box and tapping the
/// Enter button: the box and its delegate reports, the Enter test and the bounded reading of
/// the typed text.
class EyeTypingScene : public EyeScene, public engine::EditBoxDelegate {
public:
    /// Typing began: the click, black text, `editStarted` 1 and the arrow hint gone for good.
    void editBoxEditingDidBegin(engine::EditBox* box) override;
    /// Logs the text and the flag.
    void editBoxEditingDidEnd(engine::EditBox* box) override;
    /// Nothing.
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    /// The typed text becomes `enteredNumber` once editing began (box tag 1 only).
    void editBoxReturn(engine::EditBox* box) override;

    /// The number read from `text`: leading blanks skipped, an optional sign, then digits up to
    /// the first other character. Text without digits, or with more digits than an answer can
    /// have, reads as 0, which no question has as its answer.
    static int readNumber(const std::string& text);

    /// The answer field.
    engine::EditBox* numberBox = nullptr;
    /// A tap inside its box submits the typed number.
    engine::Sprite* enterButton = nullptr;
    /// The caption picture on the panel; no behaviour.
    engine::Sprite* enterCaption = nullptr;
    /// The number taken at the last return report; not cleared between questions.
    int enteredNumber = 0;
    /// 1 once editing began for the current question.
    int editStarted = 0;
    /// The box named by the last return report.
    engine::EditBox* lastReturnBox = nullptr;

protected:
    /// The box of 144 x 78 over "EYE_blind_blind_button.png" at (x, y), z 10, unscaled: numeric,
    /// black, at most `maxLength` characters, one blank, done key, this scene as delegate, tag 1.
    void addNumberBox(float x, float y, int maxLength);
    /// Whether the touch is a submission: on the Enter button once editing began.
    bool enterTapped() const;
    /// The answer row: slot and marker sprites of each answer at `slots[1..n]`.
    void addAnswerRow(const engine::Vec2* slots, int n, engine::Sprite** answerSlots, engine::Sprite** answerMarkers);
    /// After a judged answer: the keyboard is put away, so the next tap on the box begins the
    /// next answer, and `editStarted` is 0.
    void answerTaken();
    /// After the last answer: the box takes no touches and the step-done sequence runs.
    void lastAnswerGiven();
};

/// The factories over the typing frame.
template <class T>
using EyeTypingTemplate = SceneTemplate<T, EyeTypingScene>;
