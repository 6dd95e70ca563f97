#pragma once
#include "base/Geometry.h"
#include "resuscitation/ResuscitationTables.h"
#include "runtime/EventKeyboard.h"
#include "toolkit/SceneTemplate.h"

class CompleteScreen;
class HintAnimation;
class ParticleSetup;

namespace engine {
class Animation;
class Event;
class Label;
class Layer;
class ProgressTimer;
class SkeletonNode;
class Sprite;
class Touch;
}  // namespace engine

/// Level 11, the resuscitation's second and last phase. The revived patient lies in a raised bed
/// with the oxygen mask still on. The child takes the mask off (tap), starts the glucose drip
/// (tap), gives her a capsule (drag it to her mouth), pours water from the jug into the glass
/// (drag the jug onto the glass) and lets her drink (drag the glass to her); then the
/// phase-complete burst and the level-complete overlay end the level.
///
/// The steps come in a fixed order: `stepDone` i (numbered 1 to 5) unlocks step i + 1 and is
/// never cleared. A visible `jugShadow` means the jug stands at home; `dripBar` running an action
/// means the drip runs; `checklistLayer`'s tag says whether the checklist is open.
class Resurrection_Emergency_brenn : public SceneTemplate<Resurrection_Emergency_brenn> {
public:
    /// Builds the scene and its listeners; false only when the layer's set-up fails.
    bool init() override;
    /// Does nothing and is never scheduled.
    void update(float dt) override;
    /// Back key: closes an open checklist at once, else leaves for the level select.
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;
    /// A touch: the checklist's close button, the step that is next, the thumb, the home button.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// The item in hand follows the finger and is delivered where it meets its target.
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    /// An item not delivered goes back to its place; the home button shows again.
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// Builds the checklist popup, closed.
    void CheckList();
    /// "take off the oxygen mask.mp3".
    void Start_Vocal();
    /// The end of the level: the phase-complete burst and the overlay.
    void ViewComplete();
    /// Plays "otherbutton.mp3" (no caller).
    void Tap_Sound();
    /// Plays nothing (no caller).
    void Entry_Sound();

    // --- members (names of the level's design) --------------------------------------------
    /// Steps 1 to 5 done: mask off, drip given, capsule given, water poured, water drunk.
    bool stepDone[6]{};
    /// An item is held.
    bool toolInHand = false;
    /// The item picked up last: 1 capsule, 2 jug, 3 glass.
    int currentTool = 0;

    HintAnimation* hintLayer{};
    ParticleSetup* particleSetup{};
    /// The level-complete overlay once the level is done (the monkey's sign of the end).
    CompleteScreen* completeScreen{};

    engine::Sprite* homeButton{};
    engine::Sprite* background{};
    engine::SkeletonNode* bedSkeleton{};
    engine::Sprite* whiteFlash{};
    engine::Sprite* heartMonitor{};
    engine::Animation* frameAnimation{};
    engine::Label* monitorLabel1{};
    engine::Label* monitorLabel2{};
    engine::Sprite* dripStand{};
    engine::Sprite* dripBottle{};
    engine::ProgressTimer* dripBar{};
    engine::Sprite* oxygenMask{};
    engine::Sprite* oxygenBottle{};
    engine::Sprite* removedMask{};
    engine::Sprite* capsuleShadow{};
    engine::Sprite* capsuleBox{};
    engine::Sprite* capsule{};
    engine::Sprite* glass{};
    engine::Sprite* glassTop{};
    engine::Sprite* glassBack{};
    engine::ProgressTimer* glassFill{};
    engine::Sprite* pourStream{};
    engine::Sprite* jug{};
    engine::Sprite* jugShadow{};
    engine::Sprite* hintPicture{};
    engine::Sprite* checklistThumb{};
    engine::Layer* checklistLayer{};
    engine::Sprite* checklistBackdrop{};
    engine::Sprite* checklistPicture{};
    engine::Sprite* checklistClose{};
    engine::Sprite* checkSigns[6]{};

private:
    void buildScene();
    void buildGlassAndJug();

    // The steps, tried in order by onTouchesBegan.
    bool tryStep();
    void takeMaskOff();
    void startDrip();
    void dripFinished();
    void takeItem(int item, engine::Sprite* sprite, const resus::Arrow& arrow);
    void pickUpCapsule();
    void pickUpJug();
    void pickUpGlass();

    // Drags and deliveries.
    void dragCapsule();
    void dragJug();
    void dragGlass();
    void deliverCapsule();
    void deliverJug();
    void pour();
    void deliverGlass();
    void putBack();
    void capsulesHome();

    // The frame.
    void arrowAt(const resus::Arrow& arrow);
    void patientPlays(const char* name, bool thenHappy);
    void burst(float delay);
    void openChecklist();
    void closeChecklist();
    void shutChecklist();
    void goHome();
    /// A lost lift puts the item back as a lift does.
    void toolLiftLost() override;
};
