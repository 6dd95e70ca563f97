#pragma once
#include "eye/EyeScene.h"

/// Wiping the eyes: the child drags a towel over the two spots of liquid; each move over a spot
/// makes it fainter and raises the bar, and at 95 the board opens at step 1.
class Velmira_drop_clean_three : public EyeSceneTemplate<Velmira_drop_clean_three> {
public:
    /// Builds the scene; false only when the layer's set-up fails.
    bool init() override;
    /// The home button, or the towel picked up.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// The held towel follows the finger and wipes the spot under its probe.
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    /// The towel is let go where it is.
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;
    /// The board at step 1, with the board voice 0.25 s later.
    void open_treatment() override;

    engine::Sprite* wipeTowel = nullptr;
    engine::Sprite* wipeProbe = nullptr;
    engine::Sprite* progressBack = nullptr;
    engine::ProgressTimer* wipeProgress = nullptr;
    engine::Sprite* thinkPopup = nullptr;
    engine::Label* thinkLabel = nullptr;
    /// 1 from an accepted pick-up of the towel until that touch ends.
    int handHeld = 0;
    engine::Sprite* leftWater = nullptr;
    engine::Sprite* rightWater = nullptr;

protected:
    /// The held tool's lift was lost: the hand is free again.
    void toolLiftLost() override;
    const EyeFrameValues& frame() const override;

private:
    void wipe(engine::Sprite* spot);
    void wipingDone(bool overLeftSpot);
};
