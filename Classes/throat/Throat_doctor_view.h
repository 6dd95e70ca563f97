#pragma once
#include "base/Geometry.h"
#include "runtime/EventKeyboard.h"
#include "throat/ThroatTables.h"
#include "toolkit/SceneTemplate.h"

class CompleteScreen;
class HintAnimation;
class ParticleSetup;

namespace engine {
class Event;
class Label;
class Layer;
class Node;
class ProgressTimer;
class Sprite;
class Touch;
}  // namespace engine

/// Level 5, the throat clinic. A start screen ("Open the mouth") leads to the play field: the
/// girl's face and seven tools on a three-page panel (cotton bud, plucker, dropper, injection,
/// tool five, machine, gel). Tool five opens a zoomed view of the inner throat where a lamp
/// lights the bacteria and sore spots that the machine and the gel work on. Each finished tool
/// is ticked in the checklist popup; after the seventh the level-complete overlay comes.
///
/// Arrays keep slot 0 empty. Step state lives in the nodes: opacities mark a target's progress
/// (see ThroatTables.h), a running action on `hintPicture` refuses picks, a running action on
/// `background` gates the cotton bud's sound. `currentTool` names the tool in hand (0 none).
class Throat_doctor_view : public SceneTemplate<Throat_doctor_view> {
public:
    /// Builds the start screen and the listeners; false only when the layer's set-up fails.
    bool init() override;
    /// Empty; nothing schedules it.
    void update(float dt) override;
    /// The back key: closes the popup or the zoom view, or leaves for the level select.
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;
    /// A tap: the start button, then the popup, the home and page buttons, the tools, the
    /// waiting dropper, the checklist, the zoom view's close button and the lamp.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// The tool in hand follows the finger and works on what its probe reaches; the lamp lights.
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    /// The tool in hand goes back to its slot; the lamp is let go.
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// The start screen: the girl, the panel with its first two tools and the start button.
    void Enter_character();
    /// The play field, 1.0 s after the start tap.
    void Play_area();

    /// "otherbutton.mp3"; nothing calls it.
    void Tap_Sound();
    /// Scheduled 1.0 s after set-up; asks for no voice line.
    void Start_Vocal();
    /// "Open the mouth .mp3", 4.0 s after set-up.
    void Entry_Sound();

    /// The instruction voice of the tool in hand, while that tool is not finished.
    void vocal_tool();
    /// Arrows at the pending targets of the tool in hand.
    void Hint_For_tool();
    /// Takes the arrows of hint layers 1 to 3 away.
    void Hide_Arrow_hint();
    /// Puts the buttons and the face back after a tool's work and runs the completion tests.
    void reset_value();
    /// One praise voice at random.
    void Appreciation();

    /// Shows the tick of every finished tool; runs every frame once a touch asked for it.
    void tool_update_popup();
    /// Opens the checklist popup.
    void open_popup_runaction();
    /// Closes the checklist popup.
    void close_popup_runaction();
    /// Praise and bursts after a finished tool, then the end test.
    void tool_Particle_method();
    /// Ends the level once all seven tools are finished.
    void view_done();
    /// Adds the level-complete overlay.
    void complition_popup_view();
    /// Leaves for the level select (the home button's way out).
    void Navigate_scene();

    // --- members, in the order of the level's design ---------------------------------------
    engine::Sprite* startButton = nullptr;
    engine::Sprite* startFlower = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* toolPanel = nullptr;
    engine::Sprite* toolIcons[throat::kToolCount + 1]{};
    engine::Sprite* previousButton = nullptr;
    engine::Sprite* nextButton = nullptr;
    engine::Sprite* patientBody = nullptr;
    engine::Sprite* startPatient = nullptr;
    engine::Sprite* budInjuries[throat::kBudInjuryCount + 1]{};
    engine::Sprite* germs[throat::kGermCount + 1]{};
    engine::Sprite* redSpots[throat::kRedSpotCount + 1]{};
    engine::Sprite* injectionSites[throat::kInjectionSiteCount + 1]{};
    engine::Sprite* bacteria[throat::kZoomSpotCount + 1]{};
    engine::Sprite* gelSpots[throat::kZoomSpotCount + 1]{};
    engine::Sprite* probes[throat::kProbeCount + 1]{};
    engine::Sprite* fallingDrops[throat::kRedSpotCount + 1]{};
    engine::Sprite* pluckerTop = nullptr;
    engine::Sprite* hintPicture = nullptr;
    engine::Sprite* checklistButton = nullptr;
    engine::Sprite* checklistPicture = nullptr;
    engine::Sprite* popupCloseButton = nullptr;
    engine::Sprite* tickMarks[throat::kToolCount + 1]{};
    engine::Sprite* popupBackdrop = nullptr;
    engine::Sprite* startDecorations[3]{};
    engine::Sprite* lampTool = nullptr;
    engine::Sprite* zoomThroat = nullptr;
    engine::Sprite* zoomLamp = nullptr;
    engine::Sprite* gelTubes[throat::kZoomSpotCount + 1]{};
    engine::Sprite* zoomCloseButton = nullptr;
    engine::Sprite* homeButton = nullptr;
    engine::Sprite* startArrow = nullptr;
    engine::Sprite* lampProbe = nullptr;
    engine::Sprite* machineBarFrame = nullptr;
    engine::Sprite* gelBarFrame = nullptr;
    engine::ProgressTimer* machineBar = nullptr;
    engine::ProgressTimer* gelBar = nullptr;
    engine::Vec2 slotPos[50]{};
    int playAreaReady = 0;
    int targetIndex = 0;
    int panelPage = 0;
    /// The tool in hand, 1 to 7; 0 none.
    int currentTool = 0;
    int toolDone[throat::kToolCount + 1]{};
    int zoomToolReported = 0;
    int sceneDone = 0;
    int dropperWaiting = 0;
    int zoomOpen = 0;
    int lampDragged = 0;
    unsigned vocalId = 0;
    ParticleSetup* rewardParticles = nullptr;
    ParticleSetup* checklistParticles = nullptr;
    engine::Label* clickLabel = nullptr;
    HintAnimation* hintLayers[throat::kHintLayerCount + 1]{};
    engine::Layer* popupLayer = nullptr;
    /// The level-complete overlay once it is added; null before.
    CompleteScreen* completeScreen = nullptr;

private:
    // Set-up.
    void buildPlayField();
    void buildZoomView();
    void buildPopup();
    void buildBars();
    void wobble(engine::Sprite* germ);

    // Taps.
    bool tryStartTap();
    bool tryPopupClose();
    bool tryHome();
    bool tryNext();
    bool tryPrevious();
    void tryPick(int tool);
    bool tryDropperTap();
    bool tryChecklist();
    bool tryZoomClose();
    void tryLampGrab();
    void turnPage(int step);
    void applyPageState();
    void dropperFix();
    void dropperTap();
    void closeZoomView();

    // Drags: one step per tool, then the lamp.
    void placeHeldTool();
    void dragCottonBud();
    void dragPlucker();
    void dragDropper();
    void dragInjection();
    void dragToolFive();
    void lightBacteria();
    void dragMachine();
    void lightGelSpots();
    void dragGel();
    void dragLamp();
    void pullGerm(engine::Sprite* germ);
    void placeDrop(int spot);
    void inject(engine::Sprite* site);
    void openZoomView();
    void destroyBacterium(engine::Sprite* bacterium);
    void treatGelSpot(int spot);

    // Completion and exits.
    void returnHeldTool();
    void finishTool(int tool);
    bool targetsDone(int tool) const;
    void sendHintPictureAway();
    void showArrow(const throat::ArrowHint& arrow, const engine::Vec2& target);
    void askForTicks();
    void lockTouches(float seconds);
    void relockTouches(float seconds);
    void leaveByBackKey();
    /// The tool in hand is no longer held: it was placed, or sent back.
    void dropTool();
    void toolLiftLost() override;
    engine::Sprite* heldIcon() const;
    engine::Sprite* heldProbe() const;
    engine::Vec2 iconBurstPosition(int tool) const;
    bool pressIdleButton(engine::Sprite* button);
};
