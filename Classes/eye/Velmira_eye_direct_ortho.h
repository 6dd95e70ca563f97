#pragma once
#include "eye/EyeScene.h"

/// The ophthalmoscope test: the child drags the torch so that its light falls into the pulsing
/// circle over the first eye until the bar is half full, then over the second eye until it is
/// full; the torch goes back and the board opens at step 3.
class Velmira_eye_direct_ortho : public EyeSceneTemplate<Velmira_eye_direct_ortho> {
public:
    /// Builds the scene; false only when the layer's set-up fails.
    bool init() override;
    /// The home button, or the torch picked up.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// The held torch follows the finger; each move with its light on the circle counts.
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    /// The torch is let go where it is.
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;
    /// The board at step 3, with the closing voice.
    void open_treatment() override;

    engine::Sprite* backHair = nullptr;
    engine::Sprite* targetCircle = nullptr;
    engine::Sprite* torchHand = nullptr;
    engine::Sprite* torchProbe = nullptr;
    engine::Sprite* progressBack = nullptr;
    engine::ProgressTimer* lightProgress = nullptr;
    /// 1 from an accepted pick-up of the torch until that touch ends.
    int handHeld = 0;

protected:
    /// The held tool's lift was lost: the hand is free again.
    void toolLiftLost() override;
    const EyeFrameValues& frame() const override;

private:
    void lightCounted();
};
