#pragma once
#include "eye/EyeScene.h"

/// The end of the eye clinic: the girl in her chosen spectacles, a thought bubble, the
/// full-screen burst with a closing voice, and two buttons: back to the level select, or the
/// level again from its story popup. Touches work at once; the back key from 1.0 s.
class Eye_complated_Screen : public EyeSceneTemplate<Eye_complated_Screen> {
public:
    /// Builds the scene; false only when the layer's set-up fails.
    bool init() override;
    /// The menu or the replay button.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// The phase-complete burst and the closing voice.
    void Start_Vocal() override;
    /// To the level select through the round fade.
    void navigate();

    engine::Sprite* thinkPopup = nullptr;
    engine::Label* thinkLabel = nullptr;
    /// "Setting_menu.png": back to the level select.
    engine::Sprite* menuButton = nullptr;
    /// "Setting_Replay.png": the level again.
    engine::Sprite* replayButton = nullptr;

protected:
    const EyeFrameValues& frame() const override;

private:
    void onMenu();
    void onReplay();
};
