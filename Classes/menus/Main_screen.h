#pragma once
#include "toolkit/SceneTemplate.h"

namespace engine {
class SkeletonNode;
class Sprite;
}  // namespace engine

/// The title menu: a character and a nurse idling over the clinic picture, a title that spins
/// in, the play button (to the level select), the share button (a screenshot for the host's
/// share sheet) and the music and sound-effect switches. The background music starts here once
/// per process.
class Main_screen : public SceneTemplate<Main_screen> {
public:
    /// Builds the screen, starts the music once, locks input for 2.5 s and sets the idle timers.
    bool init() override;

    /// Taps: play, share, the two switches, then the title, nurse and character areas.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// Back key: only a log line and the host's instance call; the title menu stays.
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;

    /// Shows the host's home popup and more-games button and plays the title vocal.
    void Start_Vocal();
    /// A small random breathing of the buttons and the title.
    void IdleEffect();
    /// A random idle animation of the nurse.
    void rendom_aniamtion_main_nurse();
    /// A random idle animation of the character.
    void rendom_aniamtion_main_char();
    /// Opens the level select through the round fade.
    void navigate();
    /// Shows the host's more-games button.
    void show_more();
    /// Saves a screenshot of the title menu without its buttons and asks the host to share it.
    void ShareAction();
    /// Plays "otherbutton.mp3" (no caller).
    void Tap_Sound();
    /// Plays nothing (no caller).
    void Entry_Sound();
    /// Does nothing.
    void update(float dt) override;

    /// Left shift of the left-hand buttons and the title on the screen classes that need it.
    float iphoneOffset = 0;
    engine::Sprite* background{};
    engine::Sprite* chairSprite{};
    engine::Sprite* tableSprite{};
    engine::Sprite* candleSprite{};
    engine::Sprite* backPanel{};
    engine::Sprite* upperPart{};
    engine::SkeletonNode* characterSkeleton{};
    engine::SkeletonNode* nurseSkeleton{};
    engine::Sprite* playButton{};
    engine::Sprite* shareButton{};
    engine::Sprite* effectsButton{};
    engine::Sprite* musicButton{};
    engine::Sprite* titleSprite{};

private:
    void onPlay();
    void onShare();
    void onEffectsSwitch();
    void onMusicSwitch();
    void onTitle();
    void onNurse();
    void onCharacter();
    /// A tap on an idle character: its tap animation and sound, busy while it plays, idle timer restarted.
    void playTapAnimation(engine::SkeletonNode* skeleton, const char* animation, const char* sound,
                          void (Main_screen::*idle)());
    /// A design-unit sprite of the screen: (x, y) times the screen factors, scaled to the screen.
    engine::Sprite* addPicture(const char* file, float x, float y, int z);
    /// The short press pulse of the share button and the switches.
    static void pressPulse(engine::Node* node);
};
