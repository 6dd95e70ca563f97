#pragma once
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "foot/FootTables.h"
#include "toolkit/SceneTemplate.h"

class CompleteScreen;
class HintAnimation;
class ParticleSetup;

namespace engine {
class Layer;
class SkeletonNode;
class Sprite;
}  // namespace engine

/// Level 9, the foot clinic's surgery scene: the patient beside her foot with a thorn, a wound,
/// two red injuries and two blisters; five tools on the bottom panel (band-aid, plucker, dropper,
/// tissue, ice bowl) in any order, except that the band-aid takes only once the thorn is out; a
/// sticker panel that decorates the foot; a checklist popup. When all five are done a
/// phase-complete burst plays and the completion overlay comes 3 s later.
///
/// Step state lives in the nodes: tag 10 on a panel icon marks its tool's work placed or done,
/// tag 10 on the thorn, the band-aid, the wound or a blister marks it finished, and a running
/// action marks a node busy. Arrays indexed by tool, blister or sticker number keep slot 0 empty.
class Foot_SurgeryView : public SceneTemplate<Foot_SurgeryView> {
public:
    /// Tag of a placed or finished part, and of the sticker while it is dragged.
    static constexpr int DoneTag = 10;
    /// Tag of the sticker once let go.
    static constexpr int ReleasedTag = 9;

    ~Foot_SurgeryView() override;
    /// Builds the scene, its listeners and its timers.
    bool init() override;
    /// The per-frame win check.
    void update(float dt) override;
    /// Back key: closes a fully open checklist, else leaves for the level select.
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;
    /// The checklist, the sticker, the panel tools, the taps on placed tools and the buttons.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// The held tool follows the finger and treats what its probe meets; the sticker follows too.
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    /// The thorn hints, the release of the held tool and of the sticker.
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// The patient, the foot and its targets, the panels and the checklist.
    void Create_PlayArea();
    /// The held tool's hint picture and its arrows while it is not done.
    void ShowHint();
    /// Sends the hint picture away and takes the arrows off.
    void HideHint();
    /// Shows the home button.
    void ShowUI();
    /// Hides the home button (a tool or the sticker is held).
    void HideUI();
    /// The home button's way out: the level select through a 1 s round fade, 0.5 s after the tap.
    /// False when the scene is already on its way out.
    bool Redirect();
    /// Once per tool use: "Weired", then "Sad" looped, on track 1.
    void PlaySadAnim();
    /// Every frame: keeps the patient's track 1 queue filled and plays an animation's own sound.
    void PlayRandomAnim();
    /// Stops the last instruction line (the scene has no opening voice).
    void Start_Vocal();
    /// "Tap Button.mp3".
    void Tap_Sound();
    /// "Other button.mp3".
    void Tap_ButtonSound();
    /// Plays nothing (no caller).
    void Entry_Sound();

    /// The held tool is let go: it flies back to its icon; touches rest for 1 s.
    void EndTool();
    /// The current tool's treatment is finished: tick, bursts, praise, the patient's joy.
    void ToolDoneAction();
    /// The current tool's instruction line, at most once in 10 s and never once it is done.
    void PlayVocal();
    /// Tool `tool`'s line may be heard again (10 s after it started).
    void clearVocalPlayed(int tool);
    /// The two antiseptic drops fall, then the dropper is done.
    void DropAction();
    /// Adds the level-complete overlay.
    void ViewDone();

    // --- members ---------------------------------------------------------------------------
    ParticleSetup* toolParticles = nullptr;
    ParticleSetup* thumbParticles = nullptr;
    HintAnimation* hintLayers[3]{};
    /// The level-complete overlay once added (tag CompleteScreenTag); null before.
    CompleteScreen* completeScreen = nullptr;
    /// 1 while a panel tool is held.
    int toolInHand = 0;
    /// The tool picked or tapped last (1 band-aid ... 5 ice bowl), 0 at the start.
    int currentTool = 0;
    int blistersCleared = 0;
    int winLatched = 0;
    int selectedSticker = 0;
    bool toolDone[footsurgery::kToolCount + 1]{};
    bool thornRemoved = false;
    bool sadReactionPlayed = false;
    bool vocalPlayed[footsurgery::kToolCount + 1]{};
    unsigned toolSoundId = 0;
    unsigned vocalSoundId = 0;
    engine::Sprite* background = nullptr;
    engine::Sprite* homeButton = nullptr;
    engine::Sprite* toolPanel = nullptr;
    engine::Sprite* panelIcons[footsurgery::kToolCount + 1]{};
    engine::Sprite* dragTools[footsurgery::kToolCount + 1]{};
    engine::Sprite* legPicture = nullptr;
    engine::Sprite* thorn = nullptr;
    engine::Sprite* toolProbe = nullptr;
    engine::Sprite* bandage = nullptr;
    engine::Sprite* clickToRemove = nullptr;
    engine::Sprite* blisters[3]{};
    engine::Sprite* tissueWound = nullptr;
    engine::Sprite* bandageWound = nullptr;
    engine::Sprite* redInjuries[3]{};
    engine::Sprite* drops[3]{};
    engine::Sprite* hintPicture = nullptr;
    engine::Sprite* thornHints[4]{};
    engine::Sprite* stickerPanel = nullptr;
    engine::Sprite* stickerIcons[footsurgery::kStickerCount + 1]{};
    engine::Sprite* clearButton = nullptr;
    engine::Sprite* footSticker = nullptr;
    engine::SkeletonNode* patient = nullptr;
    std::vector<std::string> sadAnimations;
    std::string currentAnimationName;
    unsigned animationSoundId = 0;
    engine::Layer* checklistLayer = nullptr;
    engine::Sprite* checklistPicture = nullptr;
    engine::Sprite* checklistBackdrop = nullptr;
    engine::Sprite* checklistClose = nullptr;
    engine::Sprite* checkSigns[footsurgery::kToolCount + 1]{};
    engine::Sprite* checklistThumb = nullptr;

private:
    // Touch began.
    bool tryChecklistClose();
    bool tryPickUp(int tool);
    void trySticker();
    bool tryPluckerTap();
    bool tryBandAidTap();
    bool tryClear();
    bool tryChecklistOpen();
    bool tryHomeButton();
    bool tryGrabSticker();
    // Moves while a tool is held.
    void applyBandAid();
    void grabThorn();
    void placeDropper();
    void wipeWound();
    void iceBlister(int i);
    // The sticker.
    void dragSticker();
    void releaseSticker();

    /// A held tool whose lift never reached the scene is let go as at its lift.
    void toolLiftLost() override;

    // Shared steps.
    bool probeMeets(const engine::Node* target) const;
    bool allToolsDone() const;
    void backToPanel(int tool);
    void flashThornHints();
    void showAllStickerIcons();
};
