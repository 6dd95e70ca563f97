#pragma once
#include "base/Geometry.h"
#include "foot/FootTables.h"
#include "toolkit/SceneTemplate.h"

class CompleteScreen;
class HintAnimation;
class ParticleSetup;

namespace engine {
class Layer;
class Node;
class SkeletonNode;
class Sprite;
}  // namespace engine

/// Level 8, the foot clinic's sole scene: a girl with seven injuries on her leg and foot and seven
/// tools on the panel at the right, usable in any order. Four are rubbed over their injury (germ
/// killer, powder, ice bag, ice bowl); three are placed on it, then tapped (band-aid, syringe,
/// plucker). While a tool is held a thinking bubble shows what it is for, an arrow points at its
/// injury and a voice says what to do. Each treatment ends in two bursts, a praise line and a tick.
///
/// An injury's opacity is its treatment's progress (255 untreated, 0 treated). A running action on
/// `background` is the sound gate: voice lines and gated tool sounds start only while it runs none.
/// Arrays indexed by tool, injury or tick number keep slot 0 empty.
class game_solemender_view : public SceneTemplate<game_solemender_view> {
public:
    ~game_solemender_view() override;
    /// Builds the scene, its listeners and its timers.
    bool init() override;
    /// The germ fade while the germ killer works (switched on only then).
    void update(float dt) override;
    /// Back key: closes a fully open checklist, else leaves for the level select.
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;
    /// The checklist buttons, the panel pick, pick-ups, taps on placed tools and the home button.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// The held tool follows the finger and treats its injury.
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    /// The held tool is let go.
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// The patient, the leg, the injuries, the panel, the checklist and the hints.
    void Play_area();
    /// The patient's idle loop: "Sad_EB", then other_animation.
    void ideal_animation();
    /// One random sad animation, then ideal_animation.
    void other_animation();
    /// The checklist scales open.
    void open_popup_runaction();
    /// The checklist scales shut.
    void close_popup_runaction();
    /// The home button's way out: the level select through a 0.5 s round fade, 0.5 s after the
    /// tap; the sounds playing run on. False when the scene is already on its way out.
    bool Navigate_scene();
    /// Switches the back key off.
    void DisableKeyBack() override;
    /// Silent: the scene has no opening voice.
    void Start_Vocal();
    /// "Other button.mp3" (no caller).
    void Tap_Sound();
    /// Plays nothing (no caller).
    void Entry_Sound();

    /// The germ killer's treatment is finished (1.6 s after it reaches the germs).
    void Germs_function();
    /// One of the four praise lines.
    void Appriciation();
    /// The band-aid's treatment is finished (1.0 s after its tap).
    void bandage_function();
    /// The syringe's treatment is finished (1.0 s after its tap).
    void Injection_function();
    /// The plucker's treatment is finished (1.2 s after its tap).
    void plucker_function();
    /// Every frame while the syringe injects: the bruise fades.
    void Injection_injury_opacity();
    /// Every frame once a touch handler started it: the ticks, then the level's end once.
    void tool_update_popup();
    /// Adds the level-complete overlay.
    void complition_popup_view();

    // --- members ---------------------------------------------------------------------------
    /// The panel tool the current touch picked (1..7), 0 for none: the tool in hand.
    int currentTool = 0;
    engine::Vec2 toolHome[60]{};
    engine::Vec2 injuryPos[60]{};
    int iceBowlInHand = 0;
    int bandAidInHand = 0;
    int bandAidPlaced = 0;
    int syringePlaced = 0;
    int pluckerPlaced = 0;
    /// Treatment finished, by checklist tick.
    bool stepDone[sole::kToolCount + 1]{};
    /// Set once when all seven treatments are done.
    bool winLatched = false;
    unsigned toolSoundId = 0;
    unsigned crySoundId = 0;
    /// The level-complete overlay once added; null before.
    CompleteScreen* completeScreen = nullptr;

    engine::Sprite* background = nullptr;
    engine::Sprite* homeButton = nullptr;
    engine::SkeletonNode* patient = nullptr;
    engine::Sprite* pillow = nullptr;
    engine::Sprite* bottomPanel = nullptr;
    engine::Sprite* legPicture = nullptr;
    engine::Sprite* panelTool[sole::kToolCount + 1]{};
    engine::Sprite* injury[sole::kInjuryCount + 1]{};
    engine::Sprite* iceCube = nullptr;
    engine::Sprite* bandAid = nullptr;
    engine::Sprite* tapToRemove[3]{};
    engine::Sprite* toolShadow[3]{};
    engine::Sprite* powderSprinkle = nullptr;
    engine::Sprite* powderHeap = nullptr;
    engine::Sprite* germDrop = nullptr;
    engine::Sprite* probeDrop[3]{};
    ParticleSetup* toolParticles = nullptr;
    ParticleSetup* thumbParticles = nullptr;
    engine::Layer* checklistLayer = nullptr;
    engine::Sprite* checklistBackdrop = nullptr;
    engine::Sprite* checklistPicture = nullptr;
    engine::Sprite* checklistClose = nullptr;
    engine::Sprite* checklistThumb = nullptr;
    engine::Sprite* checkSigns[sole::kToolCount + 1]{};
    engine::Sprite* thinkingBubble = nullptr;
    HintAnimation* hintLayer = nullptr;

private:
    // Touch began.
    void pickFromPanel();
    void pickUp(int tool);
    void holdPicture(int tool);
    bool tryChecklistClose();
    bool tryChecklistOpen();
    bool tryHomeButton();
    // Drags.
    void dragIceBowl();
    void dragIceBag();
    void dragGermKiller();
    void dragBandAid();
    void dragSyringe();
    void dragPowder();
    void dragPlucker();
    // Taps on placed tools.
    void tapBandAid();
    void tapSyringe();
    void tapPlucker();
    // Release.
    void putBack(int tool);
    void letGo(int tool);
    /// The node a pick-up of tool `tool` holds (the band-aid and the ice cube stand in for their icons).
    engine::Node* heldNodeOf(int tool) const;
    int heldToolNumber() const;
    /// The held tool's lift was lost (a lock, a second finger's step that reset `currentTool`):
    /// it goes back as at its lift.
    void toolLiftLost() override;

    // Shared steps.
    bool isGateOpen() const;
    unsigned playThroughGate(const char* file, float gate);
    void lockInput(float seconds);
    void cryReaction();
    void rewardBursts(const engine::Vec2& at, float delay);
    void cancelIdleLoop();
};
