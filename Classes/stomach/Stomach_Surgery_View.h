#pragma once
#include <array>

#include "base/Geometry.h"
#include "runtime/EventKeyboard.h"
#include "toolkit/SceneTemplate.h"

namespace engine {
class Event;
class Label;
class Layer;
class Node;
class ParticleSystem;
class ProgressTimer;
class SkeletonNode;
class Sprite;
class Touch;
}  // namespace engine

class HintAnimation;
class ParticleSetup;

/// Level 4's second scene: one object, two views. The check-up (view 1): stethoscope on two chest
/// spots, the blood-pressure cuff and five bulb taps, the thermometer, the cotton, the syringe and
/// its two taps, and the X-ray scan of three zones. The operation (view 2): the oxygen mask, the
/// scalpel, and with the patient zoomed in the germ spray, the blood suction, the healing liquid
/// and the pump. A well-done layer closes each view; its Next button opens the operation, then
/// the third phase.
///
/// Step state lives in the nodes as the design has it: a panel tool is usable only at opacity
/// 255 (254 finished, 253 the syringe in the arm, 100 locked); tag 3 marks a check-up tool set on
/// the patient; a parked hit area has been visited. `stepFlags` holds the finished steps (0..5
/// check-up, 50..55 operation) and which view runs (101, 102).
class Stomach_Surgery_View : public SceneTemplate<Stomach_Surgery_View> {
public:
    ~Stomach_Surgery_View() override;

    /// Builds the scene and its check-up view; false only when the layer's own set-up fails.
    bool init() override;
    /// Empty; nothing schedules it.
    void update(float dt) override;
    /// The back key (code 6): closes a fully open checklist, else leaves for the level select.
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;
    /// Taps: home, Next, the checklist, tool picks and the tap steps; always true.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// The drag steps of both views.
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    /// Logs the touch and ends the tool's touch.
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// Builds the check-up view.
    void view1_playarea();
    /// Builds the operation view.
    void view2_playarea();
    /// A sad or crying turn of the patient, unless she is busy.
    void RandomAnimation_char();
    /// A calm idle turn of the patient, unless she is busy.
    void IdealAnimation_char();
    /// Builds the hidden well-done layer.
    void WellDone_Screen();
    /// Zooms into the opened stomach for a zoom tool.
    void View2_ScaleIn();
    /// Zooms back out.
    void View2_ScaleOut();
    /// Arrows over the remaining targets of the held zoom tool.
    void V2_Show_Hint();
    /// The target arrows away.
    void V2_Hide_Hint();
    /// Opens the checklist popup (input off 0.5 s).
    void Open_Popup();
    /// Closes the checklist popup (input off 0.5 s).
    void Close_Popup();
    /// Every frame: ticks for the finished steps of the running view.
    void Popup_Update();

    /// The end of a tool's touch: the tool goes home, a finished zoom step is completed.
    void ToolTouchEnd();
    /// A tool-complete burst at `position` after `delay`.
    void ToolCompletePar(const engine::Vec2& position, float delay);
    /// The phase burst and the clearing of the finished view; the well-done layer 2.5 s later.
    void ViewComplete(float delay);
    /// The home button's way to the level select, 0.6 s after the tap; false when the scene is
    /// already on its way out.
    bool LevelScreenReplace();
    /// Hides the home button.
    void HideOnShare();
    /// Shows the home button.
    void ShowOnShare();
    /// Stops all effects and its own timer; nothing calls it.
    void Appreciation();
    /// The opening voice.
    void Start_Vocal();

    // Reward layers, hint overlay and the frame of the scene.
    ParticleSetup* targetParticle = nullptr;
    ParticleSetup* buttonParticle = nullptr;
    HintAnimation* hint = nullptr;
    engine::Sprite* homeButton = nullptr;
    engine::Sprite* background = nullptr;
    std::array<bool, 4> bloodSpotCleaned{};
    std::array<engine::Sprite*, 6> viewOneHints{};
    std::array<engine::Sprite*, 6> viewTwoHints{};
    std::array<engine::Sprite*, 3> mainPanels{};

    // The check-up view.
    std::array<engine::Sprite*, 6> viewOneTools{};
    std::array<engine::Sprite*, 5> viewOneShadows{};
    std::array<engine::Sprite*, 6> xrayParts{};
    std::array<engine::Vec2, 6> panelPositions{};
    std::array<engine::Vec2, 6> viewOneToolHome{};
    std::array<engine::Vec2, 6> viewOneToolStart{};
    std::array<engine::Vec2, 6> xrayPositions{};
    engine::Sprite* heartMonitor = nullptr;
    engine::Sprite* stethoscopeInUse = nullptr;
    std::array<engine::Sprite*, 6> bpParts{};
    engine::Sprite* thermometer = nullptr;
    engine::Sprite* cottonMarker = nullptr;
    engine::Sprite* bloodDrop = nullptr;
    std::array<engine::Vec2, 6> bpPartPositions{};
    engine::ProgressTimer* thermometerBar = nullptr;
    engine::ProgressTimer* liquidBar = nullptr;
    engine::ProgressTimer* pumpBar = nullptr;
    engine::SkeletonNode* wellDoneCharacter = nullptr;
    engine::Label* tapLabel = nullptr;

    // The operation view.
    std::array<engine::Sprite*, 6> viewTwoTools{};
    /// Entries 1..5: the shadows of operation tools 2 to 6 (tool 1 has none).
    std::array<engine::Sprite*, 6> viewTwoShadows{};
    std::array<engine::Sprite*, 2> maskParts{};
    std::array<engine::Vec2, 6> viewTwoToolHome{};
    std::array<engine::Vec2, 6> viewTwoToolStart{};
    std::array<engine::Vec2, 2> maskPartHome{};
    std::array<engine::Vec2, 2> maskPartStart{};
    engine::Sprite* progressFrame = nullptr;
    engine::Sprite* pumpLight = nullptr;
    engine::Sprite* pluckerInUse = nullptr;
    engine::Sprite* stomachPart = nullptr;
    std::array<engine::Sprite*, 6> germs{};
    std::array<engine::Sprite*, 4> bloodSpots{};
    std::array<engine::Sprite*, 7> liquidSpots{};
    std::array<engine::Sprite*, 7> dirtSpots{};
    std::array<engine::Vec2, 6> germPositions{};
    std::array<engine::Vec2, 6> germZoomPositions{};
    std::array<engine::Vec2, 4> bloodPositions{};
    std::array<engine::Vec2, 4> bloodZoomPositions{};
    std::array<engine::Vec2, 7> liquidPositions{};
    std::array<engine::Vec2, 7> liquidZoomPositions{};
    std::array<engine::Vec2, 7> dirtPositions{};
    std::array<engine::Vec2, 7> dirtZoomPositions{};
    std::array<engine::Sprite*, 8> arrows{};
    engine::Layer* patientLayer = nullptr;
    std::array<engine::Sprite*, 8> hitAreas{};
    engine::Sprite* probe = nullptr;
    std::array<engine::Vec2, 8> hitAreaPositions{};
    engine::ParticleSystem* sprayParticle = nullptr;
    engine::ParticleSystem* liquidParticle = nullptr;

    // Step state.
    std::array<bool, 103> stepFlags{};
    /// The tool in hand, 1..6 of the running view; 0 none.
    int whichToolSelected = 0;
    int bpTapCount = 0;
    int injection_count = 0;
    /// Germ g has been hit by the spray: it is dying and no longer a target.
    std::array<bool, 6> germSprayed{};
    /// Counted hits of the liquid; the bar shows kLiquidBarPerHit percent for each.
    int liquidHits = 0;
    /// Id of the liquid's or the pump's looping sound while that tool is dragged; 0 none.
    unsigned toolLoopSound = 0;

    // The patient, the overlays and the checklist.
    engine::SkeletonNode* patient = nullptr;
    engine::Sprite* popupBackground = nullptr;
    engine::Sprite* wellDoneBackdrop = nullptr;
    engine::Sprite* wellDoneSprite = nullptr;
    engine::Sprite* nextButton = nullptr;
    engine::Layer* wellDoneLayer = nullptr;
    engine::Layer* popupLayer = nullptr;
    engine::Sprite* checklistButton = nullptr;
    engine::Sprite* checklistPicture = nullptr;
    engine::Sprite* closeButton = nullptr;
    std::array<engine::Sprite*, 6> viewOneTicks{};
    std::array<engine::Sprite*, 6> viewTwoTicks{};
    std::array<engine::Vec2, 6> viewOneTickPositions{};
    std::array<engine::Vec2, 6> viewTwoTickPositions{};
    bool isChecklistOpen = false;

protected:
    void toolLiftLost() override;

private:
    // Taps.
    bool popupClosed() const;
    void tapHome();
    void tapNext();
    void tapChecklist();
    void pickViewOneTool();
    void promptViewOneTool();
    void tapSyringe();
    void tapXray();
    void tapBulb();
    void pickViewTwoTool();
    void tapMask();
    void useScalpel();
    void startSpray();
    void startSuction();
    void pickLiquid();
    void startPump();

    // Drags of the check-up.
    void dragStethoscope(engine::Sprite* tool);
    void listenAt(int spot);
    void firstListeningDone();
    void secondListeningDone();
    void dragCuff();
    void dragThermometer(engine::Sprite* tool);
    void temperatureRead();
    void dragCotton(engine::Sprite* tool);
    void dragSyringe(engine::Sprite* tool);

    // Drags of the operation.
    void dragSpray(engine::Sprite* tool);
    void sprayGerm(int g);
    void dragSuction(engine::Sprite* tool);
    void dragLiquid(engine::Sprite* tool);
    void finishLiquid();
    void dragPump(engine::Sprite* tool);
    void finishPump();

    // Ends of touches.
    void viewOneToolEnd(int tool);
    void viewTwoToolEnd(int tool);
    void finishSprayedGerms();
    void startToolLoop(const char* file);
    void stopToolLoop();
    void nextOperationTool(int tool, const engine::Vec2& arrowAt);

    // Shared moves.
    void arrowAt(const engine::Vec2& position, float delay = 0, float rotation = 0, int direction = 0);
    void pulse(engine::Node* node, float scale = 1.1f, float seconds = 0.3f);
    void voices(engine::Node* runner, const char* first, float firstSeconds, const char* second, float secondSeconds);
    void stopPatientTimers();
    bool allGermsSprayed() const;
    bool allGermsGone() const;
};
