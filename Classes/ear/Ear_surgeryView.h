#pragma once
#include <utility>
#include <vector>

#include "base/Geometry.h"
#include "ear/EarTables.h"
#include "toolkit/SceneTemplate.h"

class CompleteScreen;
class HintAnimation;
class ParticleSetup;

namespace engine {
class Layer;
class Node;
class ProgressTimer;
class SkeletonNode;
class Sprite;
}  // namespace engine

/// Level 1, the ear clinic. The child taps the patient's ear to bring it close, then treats it
/// with ten tools from a three-page panel: blower, scissors, ear bud, tweezers, pump pouch,
/// dropper and injection on the ear itself, then the zoom tool, which opens a magnified view of
/// the canal where the laser and the cream tube work under a draggable magnifier. Each finished
/// tool is ticked in the checklist popup; when all ten are done the level-complete overlay comes.
///
/// Arrays indexed by a tool or target number keep slot 0 empty. Step state lives where the
/// child sees it: an icon's opacity says whether its tool can be picked up (255), tag 10 marks
/// a treated target, a finished tool's icon and a busy scene (on `background`).
class Ear_surgeryView : public SceneTemplate<Ear_surgeryView> {
public:
    /// Tag of a treated target, a finished tool's icon, a pressed button or a busy scene.
    static constexpr int DoneTag = 10;
    /// Tag that marks a box armed again or a button free again.
    static constexpr int ReadyTag = 9;

    ~Ear_surgeryView() override;
    /// Builds the scene, its listeners and its timers.
    bool init() override;
    /// The per-frame check: the level's end and the Next button's pulse.
    void update(float dt) override;
    /// Back key: closes the checklist or the magnified view, or leaves for the level select.
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;
    /// A tap: the popups, the page buttons, the ear, the tools, the dropper, the lens and the buttons.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// The held tool follows the finger and treats what its tip meets; the lens follows too.
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    /// The held tool goes back to the panel; the lens is let go.
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// The patient, the ear and its targets, the panel, the magnified view and the checklist.
    void Create_PlayArea();
    /// The opening voice.
    void Start_Vocal();

    // --- the patient's face ---------------------------------------------------------------
    /// The sad face, blinking every 3.3 s.
    void PlaySad();
    /// The happy face (callers go back to sad after 1 s).
    void PlayHappy();
    /// A pained face; the blink stops.
    void PlayPain1();
    /// The other pained face; the blink stops.
    void PlayPain2();
    /// The plain face (no caller).
    void PlayNormal();
    /// Does nothing (no caller).
    void PlayRandomAnim();

    // --- sounds ---------------------------------------------------------------------------
    /// "Tap Button.mp3".
    void Tap_Sound();
    /// "Other button.mp3".
    void Tap_ButtonSound();
    /// Plays nothing (no caller).
    void Entry_Sound();

    // --- the ear tap and the panel --------------------------------------------------------
    /// The opening step: the ear comes close and its targets appear.
    void EarTapAction();
    /// Turns the panel a page forward.
    void Nextaction();
    /// Turns the panel a page back.
    void Prevaction();
    /// The held tool's instruction picture and arrows at its untreated targets.
    void ShowHint();
    /// Sends the instruction picture away and takes the arrows off.
    void HideHint();
    /// Shows the home and zoom-close buttons (and the checklist button while the view is open).
    void ShowUI();
    /// Hides them while a tool is held.
    void HideUI();
    /// The held tool's instruction voice, at most once in 10 s and never once it is finished.
    void PlayVocal();

    // --- tools ----------------------------------------------------------------------------
    /// The held tool flies back to its icon; touches rest for 1 s.
    void EndTool();
    /// The common finish of `tool`: tick, burst, voice, icon marked done (a tool picked up since stays in hand).
    void ToolDoneAction(int tool);
    /// The tap on the dropper waiting at a red spot: the drop falls and the dropper goes home.
    void DroperTapAction();
    /// The injection at a mark: the plunger moves and the injection goes home.
    void InjectionAction();
    /// The laser goes home after a germ; the fourth finishes it.
    void LaserAction();
    /// The cream tube goes home after a wound; the fourth finishes it.
    void TubeAction();

    // --- the magnified view, the end and the exits ----------------------------------------
    /// Closes the magnified view; the zoom tool can open it again.
    void ZoomViewCloseAction();
    /// Adds the level-complete overlay.
    void ViewDone();

    // --- members (names of the level's design) --------------------------------------------
    ParticleSetup* targetParticle{};
    ParticleSetup* buttonParticle{};
    HintAnimation* hints[5]{};
    CompleteScreen* completeScreen{};
    int completeShown = 0;
    int panelPage = 0;
    int toolInHand = 0;
    int currentTool = 0;
    int levelFinished = 0;
    int toolCounter[ear::kToolCount + 1]{};
    int dropSpot = 0;
    unsigned loopSoundId = 0;
    unsigned vocalId = 0;
    engine::Sprite* background{};
    engine::Vec2 zoomTouchPoint{};
    engine::Sprite* face{};
    engine::Sprite* eyeball{};
    engine::Sprite* eyelash{};
    engine::Sprite* eyeWhite{};
    engine::Sprite* eyeBlink{};
    engine::Sprite* bigEar{};
    engine::Sprite* hintLabel{};
    engine::Sprite* toolPanel{};
    engine::Sprite* toolIcons[ear::kToolCount + 1]{};
    engine::Sprite* heldTools[ear::kToolCount + 1]{};
    engine::Sprite* nextButton{};
    engine::Sprite* prevButton{};
    engine::Sprite* probe{};
    engine::Sprite* canalBox{};
    engine::Sprite* homeButton{};
    engine::Sprite* earClaws[3]{};
    engine::Sprite* earDusts[ear::kDustCount + 1]{};
    engine::Sprite* redSpots[ear::kRedSpotCount + 1]{};
    engine::Sprite* drops[ear::kRedSpotCount + 1]{};
    engine::Sprite* tapMarks[ear::kRedSpotCount + 1]{};
    engine::Sprite* injectionMarks[ear::kInjectionMarkCount + 1]{};
    engine::Sprite* waterArea{};
    engine::ProgressTimer* waterBar{};
    engine::Sprite* hairs[ear::kHairCount + 1]{};
    engine::Sprite* pluckerTip{};
    engine::SkeletonNode* blowGerms[ear::kBlowGermCount + 1]{};
    engine::SkeletonNode* pluckGerms[ear::kPluckGermCount + 1]{};
    engine::SkeletonNode* heldGerms[ear::kPluckGermCount + 1]{};
    engine::Layer* zoomLayer{};
    engine::Sprite* zoomEar{};
    engine::SkeletonNode* zoomGerms[ear::kZoomTargetCount + 1]{};
    engine::Sprite* zoomWounds[ear::kZoomTargetCount + 1]{};
    engine::Sprite* creamMarks[ear::kZoomTargetCount + 1]{};
    engine::Sprite* lens{};
    engine::Sprite* lensGlass{};
    engine::Sprite* lensBox{};
    engine::Sprite* zoomClose{};
    engine::Layer* checklistLayer{};
    engine::Sprite* checklistButton{};
    engine::Sprite* checklistBackdrop{};
    engine::Sprite* checklistBoard{};
    engine::Sprite* checklistClose{};
    engine::Sprite* listTools[ear::kToolCount + 1]{};
    engine::Sprite* checkBoxes[ear::kToolCount + 1]{};
    engine::Sprite* checkSigns[ear::kToolCount + 1]{};
    bool toolDone[ear::kToolCount + 1]{};
    bool vocalPlayed[ear::kToolCount + 1]{};
    bool zoomUsed = false;
    bool nextPulsing = false;

private:
    // Touches.
    void storeTouches(engine::Touch* touch);
    bool tryChecklistClose();
    bool tryPageButtons();
    bool tryEarTap();
    bool tryPickUp(int tool);
    bool tryDropperTap();
    bool tryLensGrab();
    bool tryChecklistOpen();
    bool tryHomeButton();
    bool tryZoomClose();
    void dragLens();
    void releaseLens();

    // What the tip of the held tool treats, on every drag event.
    void treatTargets(int tool);
    void BlowGerms();
    void CutHairs();
    void RubDust();
    void PluckGerms();
    void PumpWater();
    void ParkDropper();
    void InjectMarks();
    void OpenZoomView();
    void LaserGerms();
    void CreamWounds();

    // Small shared steps.
    void buildPatient();
    void buildPanel();
    void buildEarTargets();
    void buildZoomView();
    void buildChecklist();
    void arrowsOff();
    void sadAfter(float seconds);
    void finishToolAfter(int tool, float seconds);
    void fallDrop(int spot);
    bool isTargetUntreated(int tool, int target) const;
    std::vector<std::pair<engine::Node*, float>> pageIcons(int page) const;
    /// The picture of the tool in the hand.
    engine::Sprite* handTool() const;
    /// The tool leaves the hand (placed, or on its way home).
    void putDown();
    /// The lift's return of the tool in the hand, without its lock.
    void returnHandTool();
    void toolLiftLost() override;
};
