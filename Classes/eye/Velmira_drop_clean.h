#pragma once
#include "eye/EyeScene.h"

/// Level 6, the eye clinic's first scene: the girl stands at the left of the room and the child
/// drags her sideways onto the chair; released over the seat she sits down and the eye drops
/// follow. `background` runs the 4.5 s start lock; input is not switched off at the start.
class Velmira_drop_clean : public EyeSceneTemplate<Velmira_drop_clean> {
public:
    /// Builds the room, the chair and the girl; false only when the layer's set-up fails.
    bool init() override;
    /// The home button, or the girl picked up.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// The held girl follows the finger sideways.
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    /// Seated when the finger is lifted over the seat, else back to her place.
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// To the eye drops through the round fade.
    void navigate();

    /// The girl's position minus the touch point at the grab.
    engine::Vec2 dragOffset{};
    /// "EYE_Char_Chair.png".
    engine::Sprite* chairSprite = nullptr;
    /// 1 from a grab on the girl until that touch ends.
    int dragging = 0;

protected:
    /// The held tool's lift was lost: the girl goes back to her place.
    void toolLiftLost() override;
    const EyeFrameValues& frame() const override;

private:
    void seat();
    void sendBack();
};
