#pragma once
#include <array>

#include "toolkit/SceneTemplate.h"

class ParticleSetup;

namespace engine {
class ParticleSystem;
class Sprite;
}  // namespace engine

/// The level select's reward-particle layer, made anew by each level select.
extern ParticleSetup* level_parti;

/// The patient select, hub of the game: eleven thumbnails behind the house picture, two leaf
/// areas at the screen edges, a drifting cloud and the home button. Opening it resets the
/// progression (`which_level`, `eye_frame_value`); a thumbnail makes its level current and opens
/// the story popup 1.5 s later.
class Level_Screen : public SceneTemplate<Level_Screen> {
public:
    /// Number of patients.
    static constexpr int kLevelCount = 11;

    /// Resets the progression, builds the screen and ignores taps for 1.5 s.
    bool init() override;

    /// Taps: home, the two leaf areas, then the thumbnails.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// Back key: to the title menu, sound effects stopped.
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;

    /// Asks the host for the interstitial advertisement.
    void Start_Vocal();
    /// Shows the host's more-games button.
    void show_more();
    /// Opens the story popup of `which_level` through the round fade.
    void navigate();
    /// Plays "otherbutton.mp3" (no caller).
    void Tap_Sound();
    /// Plays nothing (no caller).
    void Entry_Sound();

    /// Left shift of the home button on the screen classes that need it.
    float iphoneOffset = 0;
    /// Runs an action while a leaf-area tap is locked out.
    engine::Sprite* background{};
    /// Hidden; runs the 1.5 s entry delay during which every tap is ignored.
    engine::Sprite* busyNode{};
    engine::Sprite* cloudSprite{};
    engine::Sprite* treeSprite{};
    /// The last leaf burst.
    engine::ParticleSystem* treeParticle{};
    engine::Sprite* homeButton{};
    /// Entry i (1 to 11) is the thumbnail of level i; entry 0 is unused.
    std::array<engine::Sprite*, kLevelCount + 1> thumbnails{};
    engine::Sprite* homeBackSide{};
    engine::Sprite* homeFront{};

private:
    void onHome();
    void onLeafArea();
    void onThumbnail(int level);
    engine::Sprite* addPicture(const char* file, float x, float y, int z = 0);
};
