#pragma once
#include <array>
#include <string>

#include "base/Geometry.h"
#include "runtime/EventKeyboard.h"
#include "toolkit/SceneTemplate.h"

namespace engine {
class Event;
class Layer;
class Node;
class SkeletonNode;
class Sprite;
class Touch;
}  // namespace engine

class CompleteScreen;
class HintAnimation;

/// The level-complete overlay of the hand clinic while the finished scene shows it; null otherwise.
extern CompleteScreen* compObj_3;
/// Instruction voices by tool slot (0, 3, 6, 9 and 12 filled); kept for the asset list, read by nothing.
extern std::array<std::string, 13> Vocals;

/// Level 2, the hand clinic: a crying patient and her hurt hand with five problems, treated by
/// dragging five tools from the bottom panel (antiseptic dropper, bandage, plucker for the thorn,
/// paper towel, ice), a sticker panel to dress the hand and a checklist popup of the treatments.
///
/// A running action on `background` is the voice lock: while it runs, a new touch is ignored and
/// instruction voices and praise are skipped. The treatments switch the whole event dispatch off
/// while they animate. The win is checked when a touch ends.
class MirelHandSurgeryPhase : public SceneTemplate<MirelHandSurgeryPhase> {
public:
    /// Forgets compObj_3 when it is this scene's overlay.
    ~MirelHandSurgeryPhase() override;

    /// Builds the scene; false only when the layer's own set-up fails.
    bool init() override;
    /// The back key (code 6): closes the checklist popup, else leaves for the level select.
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;
    /// A touch went down: the home button, then stickers, tool pick-ups and taps, or the popup's close button.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// A claimed touch moved: the held sticker or tool follows the finger and treats what it reaches.
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    /// A claimed touch lifted: the tools go back to the panel and the win is checked.
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// The click of the home button, the pick-ups, the sticker choices, Clear and the checklist buttons.
    void Tap_Sound();
    /// Scheduled 1 s after set-up; silent (init plays the opening voice itself).
    void Start_Vocal();
    /// Silent; nothing calls it.
    void Entry_Sound();

    /// One antiseptic drop falls from the dropper; input stays off until its follow-up.
    void moveDrop();
    /// The staged peel of the placed bandage.
    void useBandage();
    /// The plucker takes hold of the grabbed thorn and waits for a tap.
    void usePlucker();
    /// The wiggle and pull-out of the held thorn.
    void removeThorn();
    /// The reward at the checklist button after each finished treatment.
    void checklistParticle();
    /// Builds a new checklist popup showing the treatments finished so far.
    void createPopUp();

    engine::SkeletonNode* patient = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* handSprite = nullptr;
    engine::Sprite* dropper = nullptr;
    engine::Sprite* bandage = nullptr;
    engine::Sprite* plucker = nullptr;
    engine::Sprite* towel = nullptr;
    engine::Sprite* iceBowl = nullptr;
    engine::Sprite* drop = nullptr;
    engine::Sprite* iceCube = nullptr;
    engine::Sprite* dropperWound = nullptr;
    engine::Sprite* bandageWound = nullptr;
    engine::Sprite* napkinWound = nullptr;
    engine::Sprite* thorn = nullptr;
    std::array<engine::Sprite*, 6> blisters{};
    engine::Sprite* toolPanel = nullptr;
    engine::Sprite* thornTapLabel = nullptr;
    engine::Sprite* bandageTapLabel = nullptr;
    engine::Sprite* hintHand = nullptr;
    engine::Sprite* stickerPanel = nullptr;
    engine::Sprite* clearButton = nullptr;
    std::array<engine::Sprite*, 6> stickerItems{};
    engine::Sprite* handSticker = nullptr;
    engine::Sprite* checklistButton = nullptr;
    engine::Sprite* homeButton = nullptr;
    HintAnimation* hintLayer = nullptr;
    engine::Layer* checklistPopup = nullptr;
    std::array<engine::Sprite*, 5> checkBoxes{};
    std::array<engine::Sprite*, 5> checkSigns{};
    std::array<engine::Sprite*, 5> popupTools{};
    engine::Sprite* popupShade = nullptr;
    engine::Sprite* popupBoard = nullptr;
    engine::Sprite* popupClose = nullptr;
    /// Box and tick positions of the checklist rows; the sixth is never set.
    std::array<engine::Vec2, 6> tickPositions{};

    // One-hot: what the finger holds.
    int dropperSelected = 0;
    int pluckerSelected = 0;
    int bandageSelected = 0;
    int towelSelected = 0;
    int iceSelected = 0;
    int stickerSelected = 0;
    /// The chosen sticker, 0 to 5.
    int selectedSticker = 0;
    int popupOpen = 0;
    /// Antiseptic drops that have fallen.
    int DropsUsed = 0;
    /// 1 once the towel wound is wiped away.
    int napkinUsed = 0;
    /// 1 while the bandage lies on its wound waiting to be peeled.
    int bandUsed = 0;
    /// 1 while the plucker holds the grabbed thorn.
    int pluckerUsed = 0;
    /// Blisters iced away, 0 to 6.
    int iceUsed = 0;
    /// The placed bandage may be tapped to peel it.
    int peelReady = 0;
    /// The plucker holds the thorn and waits for a tap.
    int thornHeld = 0;
    /// The thorn has been grabbed out of the hand.
    int thornOut = 0;
    /// Extra horizontal scale of the wide pictures (1.3 on the squeezed layout).
    float wideScaleX = 1.0f;

private:
    // Set-up.
    void buildScene();
    void playOpeningVoice();

    // Shared steps of the treatments.
    bool isVoiceLocked() const;
    void voiceLock(float seconds);
    void prompt(engine::Node* marker, int markerTag, const std::string& voice);
    void showArrow(float x1, float y1, float x2, float y2, int repeat);
    void showHintPicture(const std::string& file);
    void hideHints();
    void queueAnimation(const char* name);
    void burstAt(engine::Node* node, float scale);
    void selectOnly(int& flag);
    void clearToolFlags();
    void clearSelections();

    // Pick-ups.
    void pickUpDropper();
    void pickUpTowel();
    void pickUpBandage();
    void pickUpPlucker();
    void pickUpIce();

    // Drags and what they reach.
    void dragDropper();
    void dragBandage();
    void dragTowel();
    void dragPlucker();
    void dragIce();
    void startDrops();
    void dropFollowUp();
    void placeBandage();
    void bandagePlaced();
    void grabThorn();
    void rubTowel();
    void towelFollowUp();
    void rubBlister(int i);
    void blisterFollowUp(int i);

    // Touch end.
    void toolLiftLost() override;
    /// What a lift does: the held tool let go, the tools back on the panel, the win check.
    void endTouchSteps();
    void returnTools();
    void checkWin();
    void finishLevel();
    void showCompleteScreen();

    // Stickers, checklist and exits.
    void selectHandSticker();
    void chooseSticker(int i);
    void dragSticker();
    void clearSticker();
    void openChecklist();
    void closeChecklist(bool withClick);
    /// False when a way out was taken before.
    bool goHome();
    void leaveByBackKey();
};
