#pragma once
#include <array>

#include "eye/EyeScene.h"

/// The frame choice: the child picks one of six spectacle frames and the girl wears it at once;
/// Done opens the board at step 8. The pick is kept in `eye_frame_value` for the end scene.
class Velmira_eye_frame : public EyeSceneTemplate<Velmira_eye_frame> {
public:
    /// Frames on the panel.
    static constexpr int kFrames = 6;

    /// Builds the scene; false only when the layer's set-up fails.
    bool init() override;
    /// The home button, Done, or the frames under the touch.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;

    engine::Sprite* frameBackdrop = nullptr;
    engine::Sprite* framePanel = nullptr;
    /// The six frames (index 0 unused).
    std::array<engine::Sprite*, kFrames + 1> frameChoices{};
    /// A tap inside its box ends the scene's task.
    engine::Sprite* doneButton = nullptr;

protected:
    const EyeFrameValues& frame() const override;

private:
    void wearFrame(int i);
};
