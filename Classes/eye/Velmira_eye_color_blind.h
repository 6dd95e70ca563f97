#pragma once
#include <array>

#include "eye/EyeTypingScene.h"

/// The colour-blindness test: ten number plates one after the other; the child types the number
/// under the dotted overlay and taps Enter. Right or wrong, the tenth answer opens the board at
/// step 5.
class Velmira_eye_color_blind : public EyeTypingTemplate<Velmira_eye_color_blind> {
public:
    /// Plates in the test.
    static constexpr int kPlates = 10;

    /// Builds the scene; false only when the layer's set-up fails.
    bool init() override;
    /// The home button, then the Enter button.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;

    engine::Sprite* panel = nullptr;
    std::array<engine::Sprite*, kPlates + 1> answerSlots{};
    std::array<engine::Sprite*, kPlates + 1> answerMarkers{};
    engine::Sprite* fieldPicture = nullptr;
    engine::Sprite* plateBackground = nullptr;
    /// The dotted overlay of the current plate, over the number.
    engine::Sprite* plateOverlay = nullptr;
    /// The number of the current plate.
    engine::Label* numberLabel = nullptr;
    /// Entries 1 to 100: the plate numbers; plate p shows entry p.
    std::array<int, 101> ans_ten{};
    /// The plate shown, 1 to 10; 11 once the tenth is answered.
    int currentPlate = 0;

protected:
    const EyeFrameValues& frame() const override;

private:
    void judge(int p);
    void showNumberOf(int p);
};
