#pragma once
#include <array>

#include "eye/EyeScene.h"

/// The trial-lens test: the child drags the hand, picks one of eight lenses from the top panel
/// and puts it into the left opening of the trial frame, then the right one. One lens is right
/// for each eye; a wrong lens stays in the opening until it is taken back and returned to its
/// place, and no other lens can be picked meanwhile. `background`'s opacity is the phase:
/// 255 left eye, 254 right eye.
class Velmira_eye_exam : public EyeSceneTemplate<Velmira_eye_exam> {
public:
    /// Lenses on the panel.
    static constexpr int kLenses = 8;

    /// Builds the scene; false only when the layer's set-up fails.
    bool init() override;
    /// A wrong lens taken back into the hand, the hand taken, or the home button.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// The held hand follows 100 units above the finger.
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    /// A lens picked, dropped into an opening or returned to the panel.
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// 1 once the put-back reminder voice has played.
    int warnedOnce = 0;
    engine::Sprite* lensPanel = nullptr;
    std::array<engine::Sprite*, 15> lensSprite{};
    std::array<engine::Sprite*, 15> lensHome{};
    std::array<engine::Sprite*, 15> lensShadow{};
    engine::Sprite* leftSlotLens = nullptr;
    engine::Sprite* rightSlotLens = nullptr;
    engine::Sprite* trialFrame = nullptr;
    /// Panel position of the picked lens.
    engine::Vec2 savedLensPos{};
    engine::Sprite* lensHand = nullptr;
    engine::Sprite* handFront = nullptr;
    /// The carried lens, child of the hand.
    engine::Sprite* lensInHand = nullptr;
    engine::Sprite* targetCircle = nullptr;
    engine::Sprite* thinkPopup = nullptr;
    engine::Label* thinkLabel = nullptr;
    /// 1 while the hand follows the finger.
    int handHeld = 0;
    /// Lens numbers for the left eye, shuffled; entry 1 is its right lens.
    std::array<int, 100> ans_ten{};
    /// The same for the right eye.
    std::array<int, 100> ans_ten_2{};
    /// The arrow at an opening that holds a wrong lens.
    HintAnimation* slotHint = nullptr;
    /// The picture right of the patient.
    engine::Sprite* sideBoard = nullptr;
    /// 1 while the picked lens is out of the panel.
    int lence_check = 0;
    /// The lens taken from the panel, 1 to 8; 0 when none.
    int pickedLens = 0;

protected:
    /// The held tool's lift was lost: the hand is free again.
    void toolLiftLost() override;
    const EyeFrameValues& frame() const override;

private:
    /// The square the hand acts on: 100 x 100 with its lower-left corner `shift` right of and
    /// 100 above the finger.
    engine::Rect probe(float shift = 0) const;
    bool meets(const engine::Rect& square, const engine::Node* node) const;
    bool pickLens();
    bool dropIntoOpening();
    void rightLensLeft();
    void rightLensRight();
    void wrongLens(engine::Sprite* opening, float x1, float x2, int angle);
    void returnToPanel();
    void putBackReminder();
};
