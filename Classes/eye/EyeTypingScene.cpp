#include "eye/EyeTypingScene.h"

#include "core/DesignSpace.h"
#include "base/Log.h"
#include "scene/Sprite.h"
#include "toolkit/HintAnimation.h"

using namespace engine;

namespace {
// Answers have at most three digits; a longer run is no answer (and never overflows).
constexpr int kMostDigits = 6;
}  // namespace

int EyeTypingScene::readNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\v' || text[i] == '\f'))
        ++i;
    int sign = 1;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') sign = -1;
        ++i;
    }
    int value = 0, digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (++digits > kMostDigits) return 0;
        value = value * 10 + (text[i] - '0');
    }
    return sign * value;
}

void EyeTypingScene::editBoxEditingDidBegin(EditBox* box) {
    // The box opens holding one blank; left there it would take one of the answer's characters.
    if (box->getText() == " ") box->setText("");
    Tap_Sound();
    box->setFontColor(Color3B(0, 0, 0));
    editStarted = 1;
    if (hintLayer) hintLayer->setVisible(false);
}

void EyeTypingScene::editBoxEditingDidEnd(EditBox* box) {
    log("End  %s", box->getText().c_str());
    log("a====%d", editStarted);
}

void EyeTypingScene::editBoxTextChanged(EditBox*, const std::string&) {}

void EyeTypingScene::editBoxReturn(EditBox* box) {
    lastReturnBox = box;
    if (editStarted != 0 && box->getTag() == 1) enteredNumber = readNumber(box->getText());
}

void EyeTypingScene::addNumberBox(float x, float y, int maxLength) {
    numberBox = EditBox::create(Size(144, 78), "EYE_blind_blind_button.png");
    numberBox->setPosition(designPoint(x, y));
    numberBox->setInputMode(EditBox::InputMode::NUMERIC);
    numberBox->setFontColor(Color3B(0, 0, 0));
    numberBox->setMaxLength(maxLength);
    numberBox->setText(" ");
    numberBox->setReturnType(EditBox::KeyboardReturnType::DONE);
    numberBox->setDelegate(this);
    numberBox->setTag(1);
    addChild(numberBox, 10);
}

bool EyeTypingScene::enterTapped() const { return touched(enterButton) && editStarted != 0; }

void EyeTypingScene::addAnswerRow(const Vec2* slots, int n, Sprite** answerSlots, Sprite** answerMarkers) {
    for (int i = 1; i <= n; ++i) {
        answerSlots[i] = addSprite("EYE_blind_no_button.png", slots[i].x, slots[i].y);
        answerMarkers[i] = addSprite("EYE_blind_no_que.png", slots[i].x, slots[i].y);
    }
}

void EyeTypingScene::answerTaken() {
    // A keyboard left open ignores the next tap on the box, and Enter would wait for a begin
    // that never comes.
    numberBox->closeKeyboard();
    editStarted = 0;
}

void EyeTypingScene::lastAnswerGiven() {
    numberBox->setTouchEnabled(false);
    stepDone();
}
