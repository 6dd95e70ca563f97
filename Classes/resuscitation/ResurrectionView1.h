#pragma once
#include "base/Geometry.h"
#include "runtime/EventKeyboard.h"
#include "toolkit/SceneTemplate.h"

class HintAnimation;
class ParticleSetup;

namespace engine {
class Event;
class Label;
class Layer;
class SkeletonNode;
class Sprite;
class Touch;
}  // namespace engine

/// Level 11, the resuscitation's first phase. The patient lies unconscious on a raised bed by a
/// heart monitor that goes flat. The child lowers the bed with its switch, holds the blower to her
/// face and taps four times, gives four chest compressions, puts the oxygen mask on and taps four
/// times, then opens a close-up of the chest, spreads gel on the paddles and gives four shocks
/// until she opens her eyes; a well-done popup leads on to the second phase.
///
/// Arrays indexed by a tool or a row keep slot 0 empty. Step state lives in the nodes (see
/// ResuscitationTables.h): `faceTarget`'s opacity is the main step, an icon is usable at opacity
/// 255, tag 10 marks a used-up icon, an armed tap area, spread gel or placed paddles, and a
/// running action on `patientTapArea` means the patient is busy.
class ResurrectionView1 : public SceneTemplate<ResurrectionView1> {
public:
    /// Builds the scene, its listeners and its timers; false only when the layer's set-up fails.
    bool init() override;
    /// Does nothing: the scene polls nothing.
    void update(float dt) override;
    /// Back key: closes an open checklist at once, else leaves for the level select.
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;
    /// A touch: the popup's Next button, the checklist, the bed switch, the taps on the patient,
    /// the home button, a shock, then the tools of both panels.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// The held tool follows the finger and takes effect where its working end meets its target.
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    /// A held tool that did not reach its target goes back; the tap sound stops.
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// The bed, the monitor, both panels, the hidden close-up, the checklist and the well-done popup.
    void Create_PlayArea();
    /// Shows the home button.
    void ShowUI();
    /// Hides the home button while a tool is held.
    void HideUI();

    // --- tool return, tap stages, completion ---------------------------------------------
    /// A tool was picked up: its hint picture shows and the arrows go.
    void HideHint();
    /// The hint picture goes and an arrow points at the tool still to be used.
    void ShowHint();
    /// The held tool goes back to its icon; touches rest for 1 s.
    void EndTool();
    /// The tap-count machine: the tapping hand, the arming of the tap area, the stage changes.
    void ShowTapIndication();
    /// The finish of `tool` (1 blower, 2 mask): reward, tick, praise and the next arrow; any
    /// other number does nothing.
    void ToolDoneAction(int tool);
    /// One counted tap on the patient in a tap stage.
    void TapAction();
    /// The patient lies sad again after the fourth tap of a stage.
    void Set_animation();

    // --- voices, popup, ways out -----------------------------------------------------------
    /// The opening voices.
    void Start_Vocal();
    /// The held tool's instruction voice, at most once in 10 s.
    void PlayVocal();
    /// "well done.mp3" after the fourth shock.
    void wellDoneVoiceCallback();
    /// "Good work.mp3" after the gel.
    void goodWorkVoiceCallback();
    /// The close-up's first arrow, at the gel tube.
    void Show_indication();
    /// Builds the hidden well-done popup.
    void WellDone_Screen();
    /// Leaves for the level select 0.5 s later, through a 1 s round fade; false when the scene
    /// is already on its way out.
    bool Redirect();
    /// Goes on to the second phase 0.5 s later, through a 1 s round fade; false when the scene is
    /// already on its way out.
    bool RedirectToNext();
    /// "Tap Button.mp3".
    void Tap_Sound();
    /// "Other button.mp3".
    void Tap_ButtonSound();
    /// Plays nothing (no caller).
    void Entry_Sound();

    // --- members (names of the level's design) --------------------------------------------
    ParticleSetup* toolParticles{};
    ParticleSetup* thumbParticles{};
    HintAnimation* hintLayers[3]{};

    /// 1 while a tool of either view is held (the monkey reads it with `currentTool`).
    int toolInHand = 0;
    /// Main view: 1 blower, 2 mask, 3 the close-up button; close-up: 1 paddles, 2 gel tube.
    int currentTool = 0;
    int tapCount = 0;
    /// 0 no tap stage; 1 blower taps; 2 compressions; 3 mask taps (0 again once the mask is done).
    int tapStage = 0;
    int zoomIndicationShown = 0;
    bool vocalPlayed[5]{};
    bool bedLowered = false;
    unsigned toolSoundId = 0;
    unsigned vocalSoundId = 0;
    engine::Vec2 zoomTouchPoint{};

    engine::Sprite* background{};
    engine::Sprite* homeButton{};
    engine::SkeletonNode* bedSkeleton{};
    engine::Sprite* whiteFlash{};
    engine::Sprite* panelIcons[4]{};
    engine::Sprite* dragTools[3]{};
    engine::Sprite* heartMonitor{};
    engine::Label* monitorLabel1{};
    engine::Label* monitorLabel2{};
    engine::Sprite* toolProbe{};
    engine::Sprite* hintPicture{};
    engine::Sprite* faceTarget{};
    engine::Sprite* patientTapArea{};
    engine::Sprite* nurseTapImage{};
    engine::Sprite* checklistThumb{};

    engine::Layer* checklistLayer{};
    engine::Sprite* checklistBackdrop{};
    engine::Sprite* checklistPicture{};
    engine::Sprite* checklistClose{};
    engine::Sprite* listTools[6]{};
    engine::Sprite* checkBoxes[6]{};
    engine::Sprite* checkSigns[6]{};

    engine::Layer* zoomLayer{};
    engine::Sprite* zoomBackground{};
    engine::SkeletonNode* closeUpSkeleton{};
    engine::Sprite* zoomPanelTools[3]{};
    engine::Sprite* zoomDragTools[3]{};
    engine::Sprite* gelMarks[3]{};
    engine::Sprite* gelSpots[3]{};
    engine::Sprite* zoomProbe{};
    engine::Sprite* paddleTarget{};
    engine::Sprite* zoomHintPicture{};

    engine::Layer* wellDoneLayer{};
    engine::Sprite* wellDoneBackdrop{};
    engine::SkeletonNode* popupCharacter{};
    engine::Sprite* wellDonePicture{};
    engine::Sprite* nextButton{};

private:
    // Set-up.
    void buildMainView();
    void buildChecklist();
    void buildCloseUp();

    // Touches, in the order onTouchesBegan tries them.
    void storeTouches(engine::Touch* touch);
    bool tryNextButton();
    bool tryChecklistClose();
    bool tryBedSwitch();
    void tryPatientTap();
    bool tryChecklistOpen();
    void tryHomeButton();
    void tryShock();
    bool tryPickMainTool(int tool);
    bool tryPickCloseUpTool(int tool);

    // Main-view steps.
    void lowerBed();
    void dragMainTool();
    void placeBlower();
    void placeMask();
    void openCloseUp();
    bool isTapStageLive() const;
    void finishPendingMaskStage();
    void scheduleToolDone(int tool, float seconds);

    // Close-up steps.
    void dragCloseUpTool();
    void placePaddles();
    void spreadGel();
    void giveShock();

    // Shared moves.
    bool isCloseUpOpen() const;
    bool isPatientBusy() const;
    void rewardAtThumb(float burstDelay, float wiggleDelay);
    /// A lost lift ends the hold as a lift does (EndTool).
    void toolLiftLost() override;
};
