#pragma once
#include <string>

#include "toolkit/SceneTemplate.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// The story popup before each level: the level's background, the patient's story and voice,
/// a skip button that opens the level's first scene (the one place that maps a level number to
/// its scene) and a home button back to the level select. It reads `which_level`.
class Story_view : public SceneTemplate<Story_view> {
public:
    /// What the popup shows and opens for one level.
    struct LevelStory {
        const char* background;  ///< shown under the popup
        const char* voice;       ///< the story voice, cut after 3 s
        const char* firstLine;  ///< the story's own first line; the rest is common
        engine::Scene* (*firstScene)();  ///< the createScene of the level's first scene
    };
    /// The story of `level` (1 to 11), or null for any other number.
    static const LevelStory* storyOf(int level);
    /// The whole text `story` shows, line breaks included.
    static std::string storyText(const LevelStory& story);

    /// Builds the popup for `which_level` and starts its voices.
    bool init() override;

    /// Taps: home, then skip.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// Back key: to the level select, sound effects stopped.
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;

    /// Plays nothing: the voices run on `backOverlay`.
    void Start_Vocal();
    /// Opens the first scene of `which_level`; for any other number the popup stays.
    void navigate();
    /// Plays "otherbutton.mp3" (no caller).
    void Tap_Sound();
    /// Plays nothing (no caller).
    void Entry_Sound();
    /// Does nothing.
    void update(float dt) override;

    /// Left shift of the home button on the screen classes that need it.
    float iphoneOffset = 0;
    engine::Sprite* levelBackground{};
    /// Drawn over the level background; runs the voice sequence.
    engine::Sprite* backOverlay{};
    engine::Sprite* popupSprite{};
    engine::Label* storyLabel{};
    engine::Sprite* homeButton{};
    engine::Sprite* skipButton{};
};
