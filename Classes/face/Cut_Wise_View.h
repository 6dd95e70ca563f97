#pragma once
#include <array>

#include "base/Geometry.h"
#include "face/CutWiseTables.h"
#include "runtime/EventKeyboard.h"
#include "toolkit/SceneTemplate.h"

class CompleteScreen;
class HintAnimation;
class ParticleSetup;
class SkeletonSprite;

namespace engine {
class Event;
class FiniteTimeAction;
class Label;
class Layer;
class Node;
class SkeletonNode;
class Sprite;
class Touch;
}  // namespace engine

/// Level 10, the face-wound surgery: a girl with a cut on her face and two side panels of seven
/// tools, used in a fixed order: the oxygen mask, the antiseptic bottle and the syringe (fill,
/// inject), the medicine bottle and the cotton bud (dip, rub the cut), the needle (eight
/// stitches), the drops bottle and the dropper (fill, three drops), and the mask once more. A
/// checklist popup of eight ticks follows the progress; the completion overlay ends the level.
///
/// Step state lives partly in nodes: a panel icon is usable only at opacity 255 (150 dimmed) and
/// shrinks to 0 while its tool is out; tag 3 on a drag tool means it sits at its target; while
/// `background` runs any action every touch handler is idle. Arrays keep tool k at entry k - 1.
class Cut_Wise_View : public SceneTemplate<Cut_Wise_View> {
public:
    /// Tag of a drag tool that sits at its target (and of the filled dropper's spent target).
    static constexpr int PlacedTag = 3;

    ~Cut_Wise_View() override;
    /// Builds the scene; false only when the layer's own set-up fails.
    bool init() override;
    /// Empty and never scheduled.
    void update(float dt) override;
    /// The back key (code 6): closes the open checklist, else leaves for the level select.
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;
    /// A touch went down: the home button, the panel, the tool in hand, the placed tools, the checklist.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// The held tool follows the finger and works at its target.
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    /// The held tool goes back to its slot.
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// Hides the home button while a tool is dragged.
    void HideOnShare();
    /// Shows the home button again.
    void ShowOnShare();
    /// The opening voice.
    void Start_Vocal();
    /// The tool-complete sound and burst at the design point `pos` after `delay` seconds.
    void ToolCompletePar(const engine::Vec2& pos, float delay);
    /// Stops every effect and draws a number it does not use; nothing calls it.
    void Appreciation();

    /// Releases the held tool (or the needle) back to its slot, unless it sits at its target.
    void ToolTouchEnd();
    /// The checklist opens in 0.5 s.
    void Open_Popup();
    /// The checklist closes in 0.5 s.
    void Close_Popup();
    /// Every frame: a tick for each step done.
    void Popup_Update();

    /// The finale after the second mask: closing voice, phase burst, overlay after 7 s.
    void ViewComplete(float delay);
    /// Adds the completion overlay.
    void Open_Complete_Screen();
    /// The home button's exit: a 1.5 s black round fade to the level select.
    void LevelScreenReplace();

    // --- support layers ----------------------------------------------------------------
    ParticleSetup* toolParticles{};
    ParticleSetup* thumbParticles{};
    HintAnimation* hintLayer{};
    CompleteScreen* completeScreen{};

    // --- step state --------------------------------------------------------------------
    /// The tool in hand, or placed and waiting (1..7); 0 none.
    int whichToolSelected = 0;
    std::array<bool, face::kStepCount> stepDone{};
    int count_var_niddle = 0;
    bool needleInHand = false;
    int dropCount = 0;
    bool rubSoundOn = false;
    unsigned toolSoundId = 0;
    bool isChecklistOpen = false;
    bool isLevelComplete = false;

    // --- nodes -------------------------------------------------------------------------
    engine::Sprite* background{};
    engine::Sprite* homeButton{};
    engine::SkeletonNode* patient{};
    std::array<SkeletonSprite*, 3> woundSprite{};
    std::array<engine::Sprite*, 2> sidePanel{};
    std::array<engine::Vec2, face::kToolCount> toolHome{};
    std::array<engine::Sprite*, face::kToolCount> panelTool{};
    std::array<engine::Sprite*, face::kToolCount> dragTool{};
    /// Rows for the bottles of tools 2, 4 and 6; column 0 the body part, 1 the lid.
    std::array<std::array<engine::Sprite*, 2>, 3> bottleParts{};
    engine::Sprite* needle{};
    engine::Sprite* blueDrop{};
    engine::Sprite* dropSplash{};
    /// Entry i shows the number i + 1.
    std::array<engine::Label*, face::kCountdownCount> countdownLabel{};
    std::array<engine::Sprite*, face::kTargetCount> targetSpot{};
    engine::Sprite* toolProbe{};
    std::array<engine::Sprite*, face::kStitchCount> stitchMark{};
    std::array<engine::Sprite*, face::kHintPictureCount> hintPicture{};
    engine::Sprite* checkListThumb{};
    engine::Layer* checkListLayer{};
    engine::Sprite* checkListBackdrop{};
    engine::Sprite* checkListSheet{};
    engine::Sprite* checkListClose{};
    std::array<engine::Sprite*, face::kStepCount> checkTick{};

private:
    // Set-up.
    void buildPatient();
    void buildPanel();
    void buildBottlesAndDrops();
    void buildCountdown();
    void buildTargets();
    void buildHintPictures();
    void buildChecklist();
    void addKeyListeners();

    // The touch frame.
    bool isIdle() const;
    bool tryHomeButton();
    void tryPanel();
    void dispatchTool();
    void pickUp(int tool);
    void trySyringeTap();
    void tryNeedlePickUp();
    void tryDrops();
    void tryChecklist();
    void pointArrowAfterRelease(int tool);
    void releaseNeedle();
    void holdNeedle();
    /// A lost lift: the tool goes home as at a lift; the needle stays in hand where it rests.
    void toolLiftLost() override;

    // The steps.
    void dragMask();
    void placeMask();
    void startCountdown();
    void tapBottle(const face::BottleData& bottle);
    void closeBottle(const face::BottleData& bottle);
    void pickUpSyringe();
    void dragSyringe();
    void fillSyringe();
    void injectSyringe();
    void pickUpCottonBud();
    void dragCottonBud();
    void dipCottonBud();
    void rubWound();
    void dragNeedle();
    void stitch();
    void finishStitches();
    void pickUpDropper();
    void dragDropper();
    void fillDropper();
    void giveDrop();
    void finishDrops();

    // Small shared pieces.
    void touchOff(float seconds);
    void arrowAt(const engine::Vec2& designPosition, float delay);
    void arrowAt(const face::EdgePoint& point, float delay);
    void playToolSound(const char* file, bool loop = false);
    void thumbBurst(float delay);
    void placeProbe(float scale, const engine::Vec2& offset);
    /// A step's end: the tool goes home and its icon comes back showing `picture`.
    engine::FiniteTimeAction* releaseShowing(int tool, const char* picture);
    bool probeMeets(const engine::Node* target) const;
};
