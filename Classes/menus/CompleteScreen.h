#pragma once
#include "toolkit/SceneTemplate.h"

class ParticleSetup;

namespace engine {
class Menu;
class MenuItemImage;
class Ref;
class SkeletonNode;
class Sprite;
}  // namespace engine

/// The well-done overlay a level adds to its own layer when its last step is done. It slides
/// down from above, swallows every tap with its backdrop, and offers the menu button (to the
/// level select) and the replay button (to the story popup of the same level). It leaves
/// through the level's own way out, so the first of the level's and its own requests wins.
class CompleteScreen : public SceneTemplate<CompleteScreen> {
public:
    /// Tag of the menu button.
    static constexpr int MenuButtonTag = 100;
    /// Tag of the replay button.
    static constexpr int ReplayButtonTag = 101;

    /// Builds the overlay above the screen and starts its 0.5 s slide into view.
    bool init() override;
    /// The well-done picture, the two buttons and the happy character.
    void Create_PlayArea();

    /// Only stores the touch: the buttons are menu items.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// Ignores every key, the back key included.
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;

    /// Both buttons: tells them apart by the sender's tag and leaves.
    void touch_main(engine::Ref* sender);
    /// Leaves the level (its work stopped) for the scene `redirectMode` names.
    void Redirect();

    /// Plays nothing.
    void Start_Vocal();
    /// Plays "otherbutton.mp3" (no caller).
    void Tap_Sound();
    /// Plays nothing (no caller).
    void Entry_Sound();
    /// Does nothing.
    void update(float dt) override;

    /// 0 until a button is pressed; 2 menu (level select), 1 replay (story popup).
    int redirectMode = 0;
    /// A reward layer at z 100; the overlay never fires it.
    ParticleSetup* particleLayer{};
    engine::Menu* buttonMenu{};
    engine::MenuItemImage* menuButton{};
    engine::MenuItemImage* replayButton{};
    engine::Sprite* wellDoneSprite{};
    engine::SkeletonNode* characterSkeleton{};
};
