#pragma once
#include <array>

#include "base/Geometry.h"
#include "base/RefPtr.h"
#include "runtime/EventKeyboard.h"
#include "toolkit/SceneTemplate.h"

namespace engine {
class Event;
class Layer;
class Node;
class ParticleSystem;
class ProgressTimer;
class RenderTexture;
class SkeletonNode;
class Sprite;
class Touch;
}  // namespace engine

namespace flu {
struct Arrow;
}

class CompleteScreen;
class HintAnimation;
class ParticleSetup;

/// Level 7, the flu clinic: a girl with flu in bed and a nurse beside her. After a six-second
/// picture intro the child works through six tasks in a fixed order, each with a tool from the
/// bottom panel: thermometer, stethoscope, nasal spray, three spoonfuls of medicine, oxygen mask,
/// and a towel that wipes a fogged view clear. A checklist popup ticks the finished tasks.
///
/// What may be picked up is decided by `taskDone`; panel opacity only marks the current tool.
/// `currentTool` names the task whose tool was taken last and `toolInHand` says it is dragged.
/// The completion overlay is `completeScreen` (null until the wipe is finished).
class FluDoctor : public SceneTemplate<FluDoctor> {
public:
    static constexpr int CheckListClosedTag = 1001;
    static constexpr int CheckListOpenTag = 1005;
    /// Seconds between two idle animations of the nurse.
    static constexpr float IdleSeconds = 5.5f;
    /// Seconds until the back key comes to life.
    static constexpr float KeyListenerDelay = 1.0f;

    /// Builds the whole scene; false only when the layer's own set-up fails.
    bool init() override;
    /// The back key (code 6): closes an open checklist, else leaves for the level select.
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;
    /// A touch went down: the checklist, then the task that the touch starts, then the home button.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// A touch moved: the held tool's move step.
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    /// A touch lifted: the held tool's release step.
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// The six-second picture intro over the play area.
    void StartScreen1();
    /// The room, the panel, the tools and every prop of the tasks.
    void Create_PlayArea();
    /// The closed checklist popup.
    void CheckList();
    /// The first instruction, at the end of the intro.
    void VocalStartThermometer();
    /// The nurse plays a random idle animation, then "Idle" again (every 5.5 s).
    void IdelAnimation();
    /// The phase-complete burst and the completion overlay (1.0 s after the wipe).
    void ViewComplete();
    /// Draws the fog into `fogCanvas` once.
    void resetTexture();
    /// Pours medicine into the spoon: filled 1.5 s later.
    void SpoonAnimation();

    /// The patient plays "Sad" (nothing calls it).
    void SadAnimation();
    /// A praise line by `currentTool` (nothing calls it).
    void RandomVocal();
    /// Clears `spraySoundOn` (nothing calls it).
    void ResetCry();
    /// Does nothing (nothing calls it).
    void ResetSoundCotton();
    /// Plays "otherbutton.mp3" (nothing calls it).
    void Tap_Sound();
    /// Plays an effect of no name (nothing calls it).
    void Entry_Sound();
    /// Does nothing.
    void Start_Vocal();
    /// Does nothing.
    void EndingScreen();

    // Overlays, controls and the two characters.
    ParticleSetup* particleSetup = nullptr;
    HintAnimation* hintLayer = nullptr;
    engine::ParticleSystem* toolParticle = nullptr;
    engine::Sprite* homeButton = nullptr;
    engine::Sprite* hintPicture = nullptr;
    engine::Sprite* toolProbe = nullptr;
    engine::Sprite* checkListThumb = nullptr;
    engine::Layer* checkListLayer = nullptr;
    engine::Sprite* checkListBackdrop = nullptr;
    engine::Sprite* checkListSheet = nullptr;
    engine::Sprite* checkListClose = nullptr;
    std::array<engine::Sprite*, 7> checkTick{};
    engine::Layer* introLayer = nullptr;
    engine::Sprite* introBackground = nullptr;
    engine::SkeletonNode* introPatient = nullptr;
    engine::Sprite* introPicture = nullptr;
    engine::Sprite* introChair = nullptr;
    CompleteScreen* completeScreen = nullptr;
    engine::SkeletonNode* patient = nullptr;
    engine::SkeletonNode* nurse = nullptr;

    // The play area.
    engine::Sprite* playBackground = nullptr;
    std::array<engine::Sprite*, 8> curtainPiece{};
    std::array<engine::Sprite*, 6> propItem{};
    engine::Sprite* candle = nullptr;
    engine::Sprite* toolPanel = nullptr;
    std::array<engine::Vec2, 20> toolHome{};
    std::array<engine::Sprite*, 10> panelTool{};
    std::array<engine::Sprite*, 7> toolInUse{};
    engine::Sprite* thermoReadout1 = nullptr;
    engine::Sprite* thermoReadout2 = nullptr;
    engine::ProgressTimer* thermoReadoutBar = nullptr;
    engine::Sprite* scopeIndicator = nullptr;
    engine::Sprite* scopeHeart = nullptr;
    engine::Sprite* heartMonitor = nullptr;
    engine::Sprite* scopeBarFrame = nullptr;
    engine::ProgressTimer* scopeBar = nullptr;
    engine::ParticleSystem* sprayParticle = nullptr;
    engine::Sprite* sprayBarFrame = nullptr;
    engine::ProgressTimer* sprayBar = nullptr;
    engine::Sprite* spoonTarget = nullptr;
    engine::Sprite* pouringBottle = nullptr;
    engine::Sprite* spoon = nullptr;
    engine::Sprite* medicineBottle = nullptr;
    engine::ParticleSystem* maskSmoke = nullptr;
    /// The fog picture drawn into the canvas; it is never added to the scene, so the scene holds it.
    engine::RefPtr<engine::Sprite> fogSource{};
    engine::Sprite* fogOverlay = nullptr;
    engine::Sprite* wipeBrush = nullptr;
    engine::RenderTexture* fogCanvas = nullptr;

    /// The hidden wipe points 1..36 (entry 0 stays (0, 0)).
    std::array<engine::Vec2, 100> HiddenPoints{};

    // Task state.
    /// The task whose tool was picked up last (1 to 6), 0 before the first pick-up.
    int currentTool = 0;
    /// A tool is being dragged.
    bool toolInHand = false;
    /// Task i is finished (1 to 6).
    std::array<bool, 7> taskDone{};
    unsigned vocalId = 0;
    unsigned toolSoundId = 0;
    unsigned heartSoundId = 0;
    int heartSoundOn = 0;
    bool heartPulsing = false;
    bool scopeOnChest = false;
    int cntHeatBeat = 0;
    bool sprayOnNose = false;
    int spraySoundOn = 0;
    bool spoonFilled = false;
    bool spoonInHand = false;
    int sipCount = 0;
    bool maskOnFace = false;
    /// A task's instruction voice has been played (1 to 6).
    std::array<int, 7> toolVocalPlayed{};
    int towelSoundPlayed = 0;
    std::array<bool, 100> pointWiped{};
    int wipedCount = 0;

private:
    // Set-up.
    void buildCharacters();
    void applyWideLayout();

    // Shared task steps.
    bool isChecklistOpen() const;
    void showArrow(const flu::Arrow& arrow);
    void arrowTo(const flu::Arrow& arrow);
    void showHintPicture(int n);
    void burstAt(const engine::Vec2& at, float delay);
    void thumbSparkle();
    void patientPlays(const char* animation);
    void patientPlaysOnce(const char* once, const char* then);
    void litPanelTools(int finishedTask);
    void pickUpFirstTime(int task, const char* voice);
    void stopToolSounds();
    /// The child takes `tool`; it belongs at `home` on the panel.
    void takeTool(engine::Node* tool, const engine::Vec2& home);
    /// The tool is out of the hand: placed, or dropped.
    void putToolDown();
    /// The touch-ended step of the tool in hand: it goes back to the panel.
    void dropHeldTool();
    void toolLiftLost() override;

    // Checklist.
    bool handleChecklist();
    void openCheckList();
    void closeCheckList();

    // Task 1: thermometer.
    void pickUpThermometer();
    void moveThermometer();
    void placeThermometer();
    void endThermometer();
    void releaseThermometer();
    // Task 2: stethoscope.
    void pickUpStethoscope();
    void moveStethoscope();
    void startHeartReading();
    void checkHeartReading();
    void endStethoscope();
    void releaseStethoscope();
    // Task 3: spray.
    void pickUpSpray();
    void moveSpray();
    void checkSprayReading();
    void endSpray();
    void releaseSpray();
    // Task 4: medicine.
    void tapMedicine();
    void moveSpoonToBottle();
    void pickUpSpoon();
    void moveSpoon();
    void giveSpoonful();
    void endMedicine();
    void tapRefill();
    void releaseSpoon();
    // Task 5: oxygen mask.
    void pickUpMask();
    void moveMask();
    void placeMask();
    void removeMask();
    void maskFogShown();
    void releaseMask();
    // Task 6: towel.
    void pickUpTowel();
    void moveTowel(engine::Touch* touch);
    void countWipedPoints();
    void endWipe();
    void releaseTowel();

    // Exits.
    void goHome();
    void leaveByBackKey();
};
