#pragma once
#include "runtime/EventKeyboard.h"
#include "toolkit/SceneTemplate.h"

namespace engine {
class Event;
class Label;
class SkeletonNode;
class Sprite;
class Touch;
}  // namespace engine

/// Level 4's intro: the patient with her aching stomach beside a thought bubble; her voice after
/// 1 s and, 3.1 s after the start, a 1.5 s round fade into the check-up and operation scene. No
/// touch does anything; from 1 s on the back key leaves for the level select instead.
class StomachView_Story : public SceneTemplate<StomachView_Story> {
public:
    /// Builds the intro; false only when the layer's own set-up fails.
    bool init() override;
    /// The back key (code 6) leaves for the level select; every other key is ignored.
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;
    /// Stores the touch; nothing on the screen answers it.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// Stores the touch.
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    /// Stores and logs the touch; after the start delay the (off-screen) home button shows.
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// The patient's voice, once, 1 s after the start.
    void Start_Vocal();
    /// The hand-over to Stomach_Surgery_View, 3.1 s after the start.
    void ChangeScene();

    engine::Sprite* homeButton = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* storyBubble = nullptr;
    engine::SkeletonNode* patient = nullptr;
    engine::Label* storyLabel = nullptr;
};
