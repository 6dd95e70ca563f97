#pragma once
#include "eye/EyeScene.h"

/// The eye drops: the child drags the hand with the bottle onto the pulsing yellow ball over the
/// first eye, taps the ball three times (a drop each), then the same at the second eye; the
/// wiping scene follows. `background`'s opacity is the phase: 255 not docked, 254 docked at the
/// first eye, 253 docked at the second.
class Velmira_drop_clean_tow : public EyeSceneTemplate<Velmira_drop_clean_tow> {
public:
    /// Builds the scene; false only when the layer's set-up fails.
    bool init() override;
    /// The home button, a drop tap on the ball, or the hand picked up.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// The held hand follows the finger left of x 700.
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    /// The hand docks at an eye when its probe is on the ball.
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// To the wiping scene through the round fade.
    void navigate();

    int firstEyeDone = 0;
    engine::Sprite* dropBall = nullptr;
    engine::Sprite* dropHand = nullptr;
    engine::Sprite* handFront = nullptr;
    engine::Sprite* dropProbe = nullptr;
    engine::Sprite* dropBottle = nullptr;
    int bottleRefilled = 0;
    engine::Sprite* thinkPopup = nullptr;
    engine::Label* thinkLabel = nullptr;
    /// 1 from an accepted pick-up of the hand until that touch ends.
    int handHeld = 0;
    engine::Sprite* fallingDrop = nullptr;
    /// Drops given so far, 0 to 6.
    int dropCount = 0;
    /// 1 while the hand sits at an eye and cannot be picked up.
    int handDocked = 0;

protected:
    /// The held tool's lift was lost: the hand is free again.
    void toolLiftLost() override;
    const EyeFrameValues& frame() const override;

private:
    void dropOnFirstEye();
    void dropOnSecondEye();
    void letDropFall(float x, float fromY);
    void pickUpHand();
    void dock(float x, int phase);
};
