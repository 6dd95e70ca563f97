#pragma once
#include "eye/EyeScene.h"

/// The computerised eye test: with the remote's four arrows the child moves the left measuring
/// point onto the left eye, then the right one onto the right eye; a per-frame check snaps each
/// point within 10 units of its target, and after the second the board opens at step 6.
class Velmira_eye_computer_check : public EyeSceneTemplate<Velmira_eye_computer_check> {
public:
    /// Builds the scene; false only when the layer's set-up fails.
    bool init() override;
    /// The home button, then the remote's arrows.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// The alignment check, every frame.
    void update(float dt) override;

    engine::Sprite* computerButton = nullptr;
    engine::Sprite* computerScreen = nullptr;
    engine::Sprite* remoteHand = nullptr;
    engine::Sprite* handRemote = nullptr;
    engine::Sprite* leftEyeMark = nullptr;
    engine::Sprite* rightEyeMark = nullptr;
    engine::Sprite* leftIndicator = nullptr;
    engine::Sprite* rightIndicator = nullptr;
    engine::Sprite* leftLens = nullptr;
    engine::Sprite* rightLens = nullptr;
    engine::Sprite* thinkPopup = nullptr;
    engine::Label* thinkLabel = nullptr;
    engine::Sprite* leftArrow = nullptr;
    engine::Sprite* rightArrow = nullptr;
    engine::Sprite* upArrow = nullptr;
    engine::Sprite* downArrow = nullptr;
    engine::Sprite* remoteBack = nullptr;
    /// 0: the left point moves, 1: the right point moves, 2: both aligned.
    int lensStep = 0;

protected:
    const EyeFrameValues& frame() const override;

private:
    /// One accepted press: the sound, the hints gone, the active point moved and the hand's wiggle.
    void pressArrow(const engine::Vec2& step, engine::FiniteTimeAction* wiggle);
    bool snapWhenAligned(engine::Sprite* lens, const engine::Vec2& target, engine::Sprite* indicator,
                         const char* voice);
};
