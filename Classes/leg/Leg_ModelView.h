#pragma once
#include "base/Geometry.h"
#include "leg/LegTables.h"
#include "toolkit/SceneTemplate.h"

class CompleteScreen;
class HintAnimation;
class ParticleSetup;

namespace engine {
class Layer;
class SkeletonNode;
class Sprite;
}  // namespace engine

/// Level 3, the leg clinic. An intro picture with the patient and a briefcase comes first (input
/// locked for 6.2 s, then the briefcase tap opens the treatment view). The child treats the leg in
/// six tasks in a fixed order: ice on injury 1, the two thorns pulled with the tweezers, the
/// tissue on injury 2, antiseptic on injuries 5 and 7, a band-aid placed on injury 6 and tapped,
/// and the syringe placed at the injection place and tapped. A curtain then drops over the intro
/// picture and the level-complete overlay comes up.
///
/// Arrays indexed by a task, an icon or an injury number keep slot 0 empty. A running action of
/// `introBackground` is the intro's input lock; the check list's open state is its layer's tag.
class Leg_ModelView : public SceneTemplate<Leg_ModelView> {
public:
    ~Leg_ModelView() override;

    /// Empty; never scheduled.
    void update(float dt) override;
    /// Builds the scene; false only when the layer's own set-up fails.
    bool init() override;
    /// The back key (code 6): closes the open check list, else leaves for the level select.
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;
    /// A touch went down: the check list's close button, the pick-ups and taps (or the briefcase),
    /// the check-list button and the home button.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// The held tool follows the finger and works on what it reaches.
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    /// The held tool goes back to the panel.
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// The intro picture: background (the lock), briefcase, patient, curtain and injury.
    void StartScreen();
    /// The treatment view: patient, leg, injuries, panel, tools and the check-list button.
    void Create_PlayArea();
    /// The check-list popup, closed.
    void CheckList();
    /// The opening voice.
    void Start_Vocal();

    /// One blink, then the idle loop.
    void IdelAnimation();
    /// The sad blink (no caller).
    void SadAnimation();
    /// The praise or pain line of `currentTool`, cutting the voice before it.
    void RandomVocal();
    /// The cry may start again.
    void ResetCry();
    /// The rubbing sounds may start again.
    void ResetSoundCotton();
    /// The last task is done: the home button goes and the ending comes 3 s later.
    void View_complete();
    /// The curtain drops over the intro picture, then the level-complete overlay comes up.
    void EndingScreen();

    /// "otherbutton.mp3" (no caller).
    void Tap_Sound();
    /// Plays nothing (no caller).
    void Entry_Sound();

    // --- members (names of the level's design) --------------------------------------------
    ParticleSetup* particleLayer = nullptr;
    HintAnimation* hintLayer = nullptr;
    HintAnimation* secondHintLayer = nullptr;
    CompleteScreen* completeScreen = nullptr;
    unsigned rubSoundId = 0;
    unsigned vocalId = 0;
    bool taskDone[leg::kTaskCount + 1]{};
    /// A tool follows the finger (or a gripped thorn waits for its pull).
    bool toolInHand = false;
    /// The tool last picked up (leg::Tool).
    int currentTool = 0;
    int thornsPulled = 0;
    /// The thorn the tweezers took last: 1 the upper, 2 the lower.
    int pickedThorn = 0;
    bool gripArmed = false;
    bool bandAidPlaced = false;
    bool syringePlaced = false;
    engine::Sprite* toolPanel = nullptr;
    /// Never seen: the working tip of the tissue and the syringe; its tag marks a thorn's pull.
    engine::Sprite* probe = nullptr;
    engine::Sprite* homeButton = nullptr;
    engine::Sprite* gripTweezers = nullptr;
    engine::Vec2 toolHomes[20]{};
    engine::Sprite* toolIcons[leg::kIconCount + 1]{};
    engine::Sprite* heldTools[leg::kIconCount + 1]{};
    engine::Sprite* legSprite = nullptr;
    engine::Sprite* injuries[leg::kInjuryCount + 1]{};
    engine::Sprite* lowerThornMark = nullptr;
    engine::Sprite* upperThornMark = nullptr;
    engine::SkeletonNode* patient = nullptr;
    engine::Sprite* patientShadow = nullptr;
    int cryPlayed = 0;
    int rubSoundPlayed = 0;
    int towelSoundPlayed = 0;
    int instructionPlayed[leg::kTaskCount + 1]{};
    bool introDone = false;
    engine::Layer* introLayer = nullptr;
    /// Its running action is the intro's input lock.
    engine::Sprite* introBackground = nullptr;
    engine::Sprite* briefcase = nullptr;
    engine::SkeletonNode* introPatient = nullptr;
    engine::Sprite* introShadow = nullptr;
    engine::Sprite* curtain = nullptr;
    engine::Sprite* introInjury = nullptr;
    /// Tag leg::kChecklistClosedTag (scale 0) or leg::kChecklistOpenTag.
    engine::Layer* checklistLayer = nullptr;
    engine::Sprite* checklistButton = nullptr;
    engine::Sprite* checklistBackdrop = nullptr;
    engine::Sprite* checklistBoard = nullptr;
    engine::Sprite* checklistClose = nullptr;
    engine::Sprite* checkSigns[leg::kTaskCount + 1]{};
    engine::Sprite* hintFrameBack = nullptr;
    engine::Sprite* hintFrame = nullptr;
    engine::Sprite* background = nullptr;

private:
    // Routing.
    bool isLocked() const;
    bool isChecklistOpen() const;
    void tryChecklistClose();
    void tryTaskTouch();
    void tryBriefcase();
    void tryChecklistOpen();
    void tryHomeButton();

    // Pick-ups and taps.
    bool iconContains(int icon) const;
    void pickUp(int tool);
    void pickUpIcePack();
    void pickUpTweezers();
    void pickUpTissue();
    void pickUpAntiseptic();
    void pickUpBandAid();
    void pickUpSyringe();
    void gripThorn(int thorn);
    void tapBandAid();
    void tapSyringe();

    // Moves.
    void followFinger();
    void rubIce();
    void rubTissue();
    void rubAntiseptic();
    int rubStep(engine::Sprite* target, const leg::RubData& rub);
    void dabbedAway(int injury);
    void takeThorns();
    void takeThorn(int thorn);
    void pullThorn();
    void thornOut(int thorn);
    void placeBandAid();
    void placeSyringe();

    // Touch end.
    void returnTool();

    // Callbacks of the last two tasks.
    void bandAidDone();
    void injectionDone();

    // Small shared steps.
    engine::Sprite* handTool() const;
    /// The tool leaves the hand (placed, parked or sent back).
    void putDown();
    void toolLiftLost() override;
    engine::Sprite* thornMark(int thorn) const;
    void setIconDue(int waitingIcon, int dueIcon);
    void arrowAt(const engine::Vec2& at, float delay = 0.1f);
    void sideArrowAt(HintAnimation* layer, const engine::Vec2& at);
    void hideArrows();
    void burstAt(const engine::Vec2& at, float delay = 0.5f);
    void playInstruction(int task);
    void reactOnce(const char* animation);
    void loopPatient(const char* animation);
    void openChecklist();
    void closeChecklist();
    void goHome();
};
