/*
 * Plays a treatment scene as a fixed chain of steps, each opening the next. A touch selects a
 * panel icon, dispatchTool starts that tool, and the moves drag it with a hidden probe whose
 * overlap with a target triggers the step. Progress is held in stepDone, in sprite tags and in
 * icon opacity, which together decide what the next touch may do. Timed actions carry the
 * animation, and touch is switched off while they run. The mask is used twice: its first use opens
 * the chain and its second ends the level.
 */
#include "face/Cut_Wise_View.h"

#include <string>

#include "actions/Animate.h"
#include "actions/Animation.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/FadeTo.h"
#include "actions/Hide.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/RotateTo.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Show.h"
#include "actions/Spawn.h"
#include "core/DesignSpace.h"
#include "core/Globals.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/Random.h"
#include "menus/CompleteScreen.h"
#include "menus/Level_Screen.h"
#include "runtime/Director.h"
#include "runtime/EventDispatcher.h"
#include "runtime/EventListenerKeyboard.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"
#include "toolkit/AddAnimation.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ImageChange.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SkeletonSprite.h"
#include "toolkit/SoundAction.h"
#include "toolkit/Sounds.h"
#include "toolkit/SpriteFactory.h"
#include "toolkit/TagChange.h"
#include "toolkit/ToolPanel.h"
#include "toolkit/TransitionRoundFade.h"
#include "toolkit/Utilities.h"

using namespace engine;
using namespace face;

namespace {

// Tags the steps leave on their tools; any value but PlacedTag lets a tool move again.
constexpr int kSyringeFilledTag = 10;
constexpr int kSyringeReleasedTag = 13;
constexpr int kSyringeEmptyTag = 20;
// Given to the mask after the last drop in place of PlacedTag, which would otherwise keep
// dispatchTool and the drag from taking it a second time.
constexpr int kMaskAgainTag = 50;
constexpr int kNeedleReadyTag = 10;

// More than a look: tryPanel accepts an icon only at exactly kIconUsable, so dimming an icon also
// locks its tool.
constexpr std::uint8_t kIconDimmed = 150;
constexpr float kHomeFadeSeconds = 1.5f;
constexpr float kBackFadeSeconds = 0.25f;

/// A design point, shifted 2 x I5_Width to its side after scaling.
Vec2 edgePoint(const EdgePoint& p) { return designPoint(p.at) + Vec2(2.0f * p.side * I5_Width, 0); }

/// A two-frame animation of the syringe, 0.3 s a frame.
Animate* syringeFrames(const char* first, const char* second) {
    // Two frames make 0.6 s, and the delays in fillSyringe and injectSyringe are counted from that
    // length.
    Animation* frames = Animation::create();
    frames->addSpriteFrameWithFile(first);
    frames->addSpriteFrameWithFile(second);
    frames->setDelayPerUnit(0.3f);
    return Animate::create(frames);
}

/// A used bottle's icon flies back from the tray to its slot, full size and dimmed.
FiniteTimeAction* iconFliesHome(float delay, const Vec2& home) {
    // tapBottle left the icon hidden, doubled in size and parked far away. It is therefore shown
    // and set on the tray before the flight, which also halves it. The dimming at the end keeps
    // the bottle from being tapped again.
    return Sequence::create(DelayTime::create(delay), Show::create(), MoveTo::create(0, designPoint(kBottleFlightEnd)),
                            Spawn::create(MoveTo::create(0.5f, home), ScaleTo::create(0.5f, 1.0f), nullptr),
                            FadeTo::create(0, kIconDimmed), nullptr);
}

/// A count-down number rises 300 and fades out in a second.
FiniteTimeAction* riseAndFade() {
    // The move is relative and the fade ends at 0, so a label must be put back in place and made
    // opaque before it can rise again; placeMask does this for the second countdown.
    return Spawn::create(MoveBy::create(1.0f, Vec2(0, 300)), FadeTo::create(1.0f, 0), nullptr);
}

}  // namespace

Cut_Wise_View::~Cut_Wise_View() = default;

// ================================================================================================
// Set-up
// ================================================================================================

bool Cut_Wise_View::init() {
    // The steps below rely on this order: the touch listener comes last, when the sprites its
    // handlers read without null checks have been made.
    if (!initScene("Cutwise : Cut_Wise_View")) return false;
    which_level = 10;

    thumbParticles = ParticleSetup::create();
    addChild(thumbParticles, 1000);
    toolParticles = ParticleSetup::create();
    addChild(toolParticles, 1000);
    hintLayer = HintAnimation::create();
    addChild(hintLayer, 1000);

    const Size win = Director::getInstance()->getWinSize();
    homeButton = createSprite(this, "Setting_menu.png",
                              Vec2(kHomeButtonInset - 2 * I5_Width, win.height - kHomeButtonInset), 100);
    background = createBackground(this, "cut_wise_bg.png");
    background->runAction(DelayTime::create(1.0f));  // the start lock

    buildPatient();
    buildPanel();
    buildBottlesAndDrops();
    buildCountdown();
    buildTargets();
    hintLayer->ShowArrowHint(designPoint(kArrowFace), 0, 1.0f, 0);
    buildHintPictures();
    buildChecklist();
    scheduleOnce(&Cut_Wise_View::Start_Vocal, 0.5f);

    if (isIphone5) {
        // The layer is narrowed to 0.85 and its background widened to 1.3, so the background's net
        // width factor is 0.85 x 1.3 = 1.105 while the tools keep the narrower layout.
        setScaleX(0.85f);
        background->setScaleX(1.3f);
    }
    addKeyListeners();
    addTouchListener();
    Touch_Enable();  // an earlier screen may have left the dispatch off
    return true;
}

void Cut_Wise_View::buildPatient() {
    patient = createSkeletonAnimation(this, "Character.json", "Character.atlas", 1.0f, designPoint(kPatient), 1);
    patient->setScale(kPatientScale * POSX(), kPatientScale * POSY());
    patient->setAnimation(1, "Sad", true);
    // placeMask stops all of the patient's actions, so this voice is dropped if the mask is on her
    // face before the three seconds are up.
    patient->runAction(
        Sequence::create(DelayTime::create(3.0f), SoundAction::create("Hand_surgery_sad.mp3", 1.41f, 0), nullptr));

    for (int i = 0; i < 3; ++i) {
        woundSprite[i] = SkeletonSprite::create(getFormatedString("CW_char_injury%d.png", i + 1).c_str(), patient);
        // A picture that could not be made leaves a null entry. The later steps test these
        // pointers before use, so keep that test in new code.
        if (!woundSprite[i]) continue;
        // Size is kept apart from the bone because giveDrop shrinks the third picture with its own
        // scale action.
        woundSprite[i]->CanUpdateScaling(false);
        woundSprite[i]->CanUpdateRotation(false);
    }
    if (woundSprite[0]) woundSprite[0]->AttachBone("bone40", kWoundOffset.x, kWoundOffset.y);
    if (woundSprite[1]) woundSprite[1]->AttachBone("bone40", kWoundOffset.x, kWoundOffset.y);
    if (woundSprite[2]) woundSprite[2]->AttachBone("bone39");
    // This picture starts invisible and is brought in by rubWound, a little with each move of the
    // cotton bud.
    if (woundSprite[0]) woundSprite[0]->setOpacity(0);
}

void Cut_Wise_View::buildPanel() {
    for (int i = 0; i < 2; ++i) sidePanel[i] = createSprite(this, "CW_main_panel.png", edgePoint(kSidePanels[i]), 1);
    sidePanel[1]->setFlippedX(true);
    for (int k = 0; k < kToolCount; ++k) toolHome[k] = edgePoint(kToolHome[k]);
    for (int k = 0; k < kToolCount; ++k) {
        // Each tool has two sprites: the icon that rests in the slot and a larger one for
        // dragging, parked far away until pickUp or tapBottle brings it in. Both are found at
        // index k, one less than the tool's number.
        panelTool[k] = createSprite(this, getFormatedString("CW_Panel_Tool%d.png", k + 1), toolHome[k], 1);
        panelTool[k]->setOpacity(kIconDimmed);
        dragTool[k] = createSprite(this, getFormatedString("CW_Move_Tool%d.png", k + 1), kFarAway, 1);
    }
    panelTool[0]->setOpacity(kIconUsable);
    panelTool[0]->setAnchorPoint(Vec2(0.5f, 0.8f));
    dragTool[0]->setAnchorPoint(Vec2(0.5f, 0.8f));
    // The bottle bodies stand in front of their other part, their lids in front of both.
    for (int k : {MedicineBottle, AntisepticBottle, DropsBottle}) dragTool[k - 1]->setLocalZOrder(60);
}

void Cut_Wise_View::buildBottlesAndDrops() {
    for (int column = 0; column < 2; ++column)
        for (int row = 0; row < 3; ++row) {
            // The name is built in two passes. For the first row the tool is 2, giving
            // "CW_Move_Tool2_%d.png", and the column then fills the remaining mark:
            // "CW_Move_Tool2_1.png" or "CW_Move_Tool2_2.png".
            const std::string file = "CW_Move_Tool" + std::to_string(kBottles[row].tool) + "_%d.png";
            bottleParts[row][column] = createSprite(this, getFormatedString(file, column + 1), kFarAway, 1);
        }
    for (int row = 0; row < 3; ++row) bottleParts[row][1]->setLocalZOrder(70);

    needle = createSprite(this, "image_needle.png", edgePoint(kNeedle), 5);
    // Visibility is the needle's lock: tryNeedlePickUp ignores it until rubWound has shown it.
    needle->setVisible(false);
    blueDrop = createSprite(this, "img_blue_drop.png", designPoint(kBlueDrop), 5);
    blueDrop->setScale(0);
    dropSplash = createSprite(this, "Drop on face.png", designPoint(kDropSplash), 5);
    dropSplash->setScale(0);
}

void Cut_Wise_View::buildCountdown() {
    // Number n is stored at n - 1, so the label reading 5 is entry 4. They stay hidden until
    // startCountdown shows them one by one.
    for (int n = kCountdownCount; n >= 1; --n) {
        Label* label = Label::createWithSystemFont(getFormatedString("%d", n), "arial.ttf", 50, Size::ZERO,
                                                   TextHAlignment::LEFT, TextVAlignment::TOP);
        label->setPosition(designPoint(kCountdownStart));
        addChild(label, 10);
        label->setColor(Color3B::BLACK);
        label->setVisible(false);
        countdownLabel[n - 1] = label;
    }
}

void Cut_Wise_View::buildTargets() {
    // The hit boxes sit behind the background: never seen.
    for (int i = 0; i < kTargetCount; ++i) {
        targetSpot[i] = createSprite(this, "CW_char_injury3.png", designPoint(kTargetPos[i]), -1);
        targetSpot[i]->setScale(SCALEXY() * 0.5f);
    }
    // A narrow strip, 0.2 wide by 1.2 high, leaned 30 degrees to follow the cut, which runs from
    // upper right to lower left.
    targetSpot[WoundLine]->setScale(0.2f, 1.2f);
    targetSpot[WoundLine]->setRotation(30);

    toolProbe = createSprite(this, "CW_char_injury3.png", kFarAway, -1);
    for (int i = 0; i < kStitchCount; ++i) {
        // One small mark for each stitch. stitch moves a mark away once it is used, and the marks
        // are tested by index, so their order in the table is the order of sewing.
        stitchMark[i] = createSprite(this, "CW_char_injury3.png", designPoint(kStitchPoint[i]), -1);
        stitchMark[i]->setScale(0.1f);
    }
}

void Cut_Wise_View::buildHintPictures() {
    for (int i = 0; i < kHintPictureCount; ++i) {
        hintPicture[i] = createSprite(this, getFormatedString("CW_Hint_%d.png", i + 1), designPoint(kHintPictures), 100);
        hintPicture[i]->setVisible(false);
    }
}

void Cut_Wise_View::buildChecklist() {
    checkListLayer = Layer::create();
    addChild(checkListLayer, 1000);
    // Scale 0 is the closed state. The list is never removed, so its ticks keep their state
    // between openings.
    checkListLayer->setScale(0);
    checkListThumb = createSprite(this, "Common_Th_CHECKLIST.png", edgePoint(kChecklistThumb), 50);
    checkListBackdrop = createSprite(checkListLayer, "PopUp_Bg.png", designPoint(kChecklistCentre), 1);
    checkListBackdrop->setScaleX(1.5f);
    checkListSheet = createSprite(checkListLayer, "CW_Checklist.png", designPoint(kChecklistCentre), 1);
    checkListClose = createSprite(checkListLayer, "Common_close.png", designPoint(kChecklistClose), 1);
    for (int i = 0; i < kStepCount; ++i) {
        checkTick[i] = createSprite(checkListLayer, "Common_Checksign.png", designPoint(kTickPos[i]), 1);
        checkTick[i]->setVisible(false);
    }
}

void Cut_Wise_View::addKeyListeners() {
    // The kept listener stays off; the one EnabledKeyBack makes a second later hears the key.
    keyListener = EventListenerKeyboard::create();
    keyListener->onKeyReleased = [this](EventKeyboard::KeyCode code, Event* event) { onKeyReleased(code, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener.get(), this);
    keyListener->setEnabled(false);
    addLateKeyBack(1.0f);
}

void Cut_Wise_View::update(float) {}

void Cut_Wise_View::HideOnShare() { homeButton->setVisible(false); }

void Cut_Wise_View::ShowOnShare() { homeButton->setVisible(true); }

void Cut_Wise_View::Start_Vocal() { playSFX("Place the oxygen mask.mp3"); }

// Takes a design position and scales it here, so callers pass the table's points as they are.
// Passing a point already scaled would scale it twice.
void Cut_Wise_View::ToolCompletePar(const Vec2& pos, float delay) {
    toolParticles->ResetParticle(false, designPoint(pos), delay);
}

void Cut_Wise_View::Appreciation() {
    audio()->stopAllEffects();
    unschedule(&Cut_Wise_View::Appreciation);
    [[maybe_unused]] const int pick = static_cast<int>(random32() % 5) + 1;
}

// ================================================================================================
// Small shared pieces
// ================================================================================================

void Cut_Wise_View::touchOff(float seconds) {
    DisableTouch();
    // A pending switch-on keeps its time: touch comes back when the first one fires.
    scheduleOnce(&SceneLayer::EnableTouch, seconds);
}

void Cut_Wise_View::arrowAt(const Vec2& designPosition, float delay) {
    hintLayer->ShowArrowHint(designPoint(designPosition), 0, delay, 0);
}

void Cut_Wise_View::arrowAt(const EdgePoint& point, float delay) {
    hintLayer->ShowArrowHint(edgePoint(point), 0, delay, 0);
}

void Cut_Wise_View::playToolSound(const char* file, bool loop) {
    toolSoundId = audio()->playEffect(file, loop, 1.0f, 0.0f, 1.0f);
}

void Cut_Wise_View::thumbBurst(float delay) {
    thumbParticles->ResetParticle(false, checkListThumb->getPosition(), delay);
}

// Puts the hit probe where the tool's working end is, not under the finger. With the syringe's
// offset of (10, -135), a touch at (500, 400) tests the point (510, 265). The home button is
// hidden meanwhile, and each step that places a tool has to show it again.
void Cut_Wise_View::placeProbe(float scale, const Vec2& offset) {
    HideOnShare();
    toolProbe->setScale(scale);
    toolProbe->setPosition(touchPoint + offset);
}

// Ends a timed animation by sending the tool home as if the finger had lifted, then changes the
// icon. ToolTouchEnd returns at once for a tool tagged PlacedTag, so a sequence that uses this on
// a placed tool must change the tag first, as both syringe sequences do.
FiniteTimeAction* Cut_Wise_View::releaseShowing(int tool, const char* picture) {
    return CallFunc::create([this, tool, picture] {
        ToolTouchEnd();
        panelTool[tool - 1]->setTexture(picture);
    });
}

bool Cut_Wise_View::probeMeets(const Node* target) const { return boxesMeet(toolProbe, target); }

// ================================================================================================
// The touch frame
// ================================================================================================

bool Cut_Wise_View::isIdle() const { return background->getNumberOfRunningActions() > 0 || isLevelComplete; }

bool Cut_Wise_View::onTouchesBegan(Touch* touch, Event*) {
    storeTouch(touch);
    if (isIdle()) return true;
    if (tryHomeButton()) return true;
    // tryPanel has to come before dispatchTool: it sets the tool number that dispatchTool acts on,
    // so one touch both selects a tool and picks it up.
    tryPanel();
    dispatchTool();
    trySyringeTap();
    tryNeedlePickUp();
    holdNeedle();
    tryDrops();
    tryChecklist();
    // Repeated on each touch so that the ticks follow stepDone without the steps having to refresh
    // the list themselves.
    schedule(&Cut_Wise_View::Popup_Update);
    return true;
}

void Cut_Wise_View::onTouchesMoved(Touch* touch, Event*) {
    storeTouch(touch);
    if (isIdle()) return;
    const int k = whichToolSelected;
    // A tool tagged PlacedTag stays where its step put it, even though it is still the selected
    // one and the finger moves on.
    if (k != NoTool && dragTool[k - 1]->getTag() != PlacedTag) {
        dragTool[k - 1]->setPosition(touchPoint);
        // A carried tool is raised above the bottle bodies at 60. The steps that dip one into a
        // bottle lower it to 50, so that it goes in behind the glass.
        dragTool[k - 1]->setLocalZOrder(70);
    }
    switch (k) {
        case OxygenMask: dragMask(); break;
        case Syringe: dragSyringe(); break;
        case CottonBud: dragCottonBud(); break;
        case Dropper: dragDropper(); break;
        default: break;
    }
    if (needleInHand) dragNeedle();
    schedule(&Cut_Wise_View::Popup_Update);
}

void Cut_Wise_View::onTouchesEnded(Touch* touch, Event*) {
    storeTouch(touch);
    logTouchPoint(2);
    if (isIdle()) return;
    ToolTouchEnd();
    schedule(&Cut_Wise_View::Popup_Update);
}

bool Cut_Wise_View::tryHomeButton() {
    // Refused while the checklist is open, since the button may lie under the popup, and whenever
    // the button is not fully opaque.
    if (!touched(homeButton) || homeButton->getOpacity() != 255 || isChecklistOpen) return false;
    TapSound();
    homeButton->runAction(Sequence::create(ScaleTo::create(0.3f, 1.1f), ScaleTo::create(0.3f, 1.0f), nullptr));
    // A second tap keeps the first one's time.
    scheduleOnce(&Cut_Wise_View::LevelScreenReplace, 0.6f);
    return true;
}

void Cut_Wise_View::tryPanel() {
    if (isChecklistOpen) return;
    // The loop does not stop at a hit, so where two usable icons overlap the one with the higher
    // number is selected.
    for (int k = 1; k <= kToolCount; ++k) {
        // A tapped bottle's icon is hidden and parked at full opacity: it takes no second tap.
        Sprite* icon = panelTool[k - 1];
        if (!icon->isVisible() || !touched(icon) || icon->getOpacity() != kIconUsable) continue;
        TapButtonSound();
        whichToolSelected = k;
        log("whichToolSelected=%d", whichToolSelected);
        hintLayer->HideArrowHint();
    }
}

// Runs on every accepted touch, not only on one that hits an icon, because a placed syringe
// remains selected between touches. The tag tests keep such a touch from pulling the tool out of
// its place. The bottles are handled by a single tap and clear the selection themselves.
void Cut_Wise_View::dispatchTool() {
    switch (whichToolSelected) {
        case OxygenMask:
            if (dragTool[0]->getTag() != PlacedTag) pickUp(OxygenMask);
            break;
        case AntisepticBottle: tapBottle(kBottles[0]); break;
        case Syringe:
            if (dragTool[Syringe - 1]->getTag() != PlacedTag) pickUpSyringe();
            break;
        case MedicineBottle:
            if (!stepDone[BudDipped]) tapBottle(kBottles[1]);
            break;
        case CottonBud:
            if (dragTool[CottonBud - 1]->getTag() != PlacedTag) pickUpCottonBud();
            break;
        case DropsBottle: tapBottle(kBottles[2]); break;
        case Dropper:
            if (dragTool[Dropper - 1]->getTag() != PlacedTag && !stepDone[DropsGiven]) pickUpDropper();
            break;
        default: break;
    }
}

// The icon is shrunk to nothing rather than hidden, which leaves its visibility and opacity
// untouched. ToolTouchEnd brings it back by scale alone.
void Cut_Wise_View::pickUp(int tool) {
    panelTool[tool - 1]->setScale(0);
    dragTool[tool - 1]->setScale(1.0f);
    dragTool[tool - 1]->setPosition(touchPoint);
    holdTool(dragTool[tool - 1], toolHome[tool - 1]);
}

void Cut_Wise_View::tryChecklist() {
    // The test for running actions ignores the thumb while it is still pulsing from an earlier
    // tap.
    if (touched(checkListThumb) && checkListThumb->getNumberOfRunningActions() == 0 && !isChecklistOpen) {
        isChecklistOpen = true;
        TapSound();
        ScaleInOutEffectOnce(checkListThumb);
        Open_Popup();
    } else if (touched(checkListClose)) {
        // The close button's box is taken in the list's own space, open or not.
        isChecklistOpen = false;
        TapSound();
        Close_Popup();
    }
}

// Sends the tool in hand home, or else the needle. A tool tagged PlacedTag is left alone, so
// lifting the finger does not undo a step that is waiting for a tap. Otherwise the drag sprite
// flies back for 0.3 s and vanishes just as the icon reappears, and touch is off for the same time
// so the tool cannot be taken in flight.
void Cut_Wise_View::ToolTouchEnd() {
    ShowOnShare();
    const int k = whichToolSelected;
    if (k != NoTool) {
        if (dragTool[k - 1]->getTag() == PlacedTag) return;
        hintLayer->HideArrowHint();
        for (Sprite* picture : hintPicture) picture->setVisible(false);
        pointArrowAfterRelease(k);
        dragTool[k - 1]->runAction(Sequence::create(MoveTo::create(0.3f, toolHome[k - 1]), ScaleTo::create(0, 0), nullptr));
        panelTool[k - 1]->runAction(Sequence::create(DelayTime::create(0.3f), ScaleTo::create(0, 1.0f), nullptr));
        touchOff(0.3f);
        whichToolSelected = NoTool;
        // The step may already have let go of the tool, as dipCottonBud does, so the hold is
        // released only if this tool still has it.
        if (heldTool() == dragTool[k - 1]) releaseTool();
    } else if (needleInHand) {
        releaseNeedle();
    }
}

// Handles a hold that ended without its lift event. The selected tool goes home the way a normal
// release would send it, while a held node that is neither the needle nor that tool is left to the
// base class.
void Cut_Wise_View::toolLiftLost() {
    const Node* tool = heldTool();
    ShowOnShare();
    if (tool == needle) {
        // The needle stays in hand where it is and follows the next drag.
        restTool();
    } else if (whichToolSelected != NoTool && tool == dragTool[whichToolSelected - 1]) {
        ToolTouchEnd();
        releaseTool();
    } else {
        SceneLayer::toolLiftLost();
    }
}

void Cut_Wise_View::pointArrowAfterRelease(int tool) {
    switch (tool) {
        case OxygenMask: arrowAt(kArrowFace, 0.3f); break;
        // The syringe goes home twice. After filling, InjectionGiven is still false and the arrow
        // returns to the syringe's own slot; after the injection it points at the medicine, the
        // next thing to tap.
        case Syringe: arrowAt(stepDone[InjectionGiven] ? kArrowMedicineSlot : kArrowSyringeSlot, 0.3f); break;
        case CottonBud:
            arrowAt(stepDone[WoundCleaned] ? kArrowNeedleFromBud : kArrowBudSlot, 0.3f);
            break;
        case Dropper:
            if (!stepDone[DropperFilled]) arrowAt(kArrowDropperSlot, 0.3f);
            break;
        default: break;
    }
}

void Cut_Wise_View::releaseNeedle() {
    needleInHand = false;
    hintPicture[2]->setVisible(false);
    // Once the last stitch is in, finishStitches has already pointed the arrow at the drops
    // bottle, so it is not called back to the needle.
    if (!stepDone[Stitched]) arrowAt(kArrowNeedle, 0.3f);
    // Back to its first place without the edge shift, so it rests further right from now on.
    needle->runAction(MoveTo::create(0.3f, designPoint(kNeedle.at)));
    touchOff(0.3f);
    if (heldTool() == needle) releaseTool();
}

// ================================================================================================
// Checklist popup
// ================================================================================================

void Cut_Wise_View::Open_Popup() {
    checkListLayer->runAction(Sequence::create(ScaleTo::create(0.5f, SCALEXY()), nullptr));
    touchOff(0.5f);
}

void Cut_Wise_View::Close_Popup() {
    checkListLayer->runAction(Sequence::create(ScaleTo::create(0.5f, 0), nullptr));
    touchOff(0.5f);
}

// Ticks are only ever switched on here, so calling it again and again does no harm.
void Cut_Wise_View::Popup_Update() {
    for (int i = 0; i < kStepCount; ++i)
        if (stepDone[i]) checkTick[i]->setVisible(true);
}

// ================================================================================================
// Oxygen mask (tool 1), at the start and at the end
// ================================================================================================

void Cut_Wise_View::dragMask() {
    // The probe keeps its scale: full size at the first use, a tenth after the other tools.
    HideOnShare();
    toolProbe->setPosition(touchPoint + kProbeOffset[OxygenMask - 1]);
    arrowAt(kArrowMaskDrag, 0);
    if (probeMeets(targetSpot[FaceForMask])) placeMask();
}

// Serves both uses of the mask, told apart by DropsGiven. The first hands over to the antiseptic
// bottle; the second ticks the last box and ends the level. In both the mask stays on for five
// seconds while the numbers count down, then flies home for half a second, which is why the
// follow-up actions wait 5.5 s.
void Cut_Wise_View::placeMask() {
    const bool secondUse = stepDone[DropsGiven];
    ShowOnShare();
    playToolSound("oxygen mask.mp3", true);
    hintLayer->HideArrowHint();
    if (secondUse) {
        // The first countdown left the labels 300 higher and fully transparent, so they are reset
        // before they rise again.
        for (Label* label : countdownLabel) {
            label->setPosition(designPoint(kCountdownStart));
            label->setScale(1.0f);
            label->setOpacity(255);
            label->setVisible(false);
        }
    }
    targetSpot[FaceForMask]->setPosition(kFarAway);
    Sprite* mask = dragTool[0];
    mask->setPosition(designPoint(kMaskOnFace));
    mask->setTag(PlacedTag);
    // With no tool selected, the coming finger lift finds nothing to send home and the mask stays
    // on the face.
    whichToolSelected = NoTool;
    releaseTool();
    startCountdown();

    // The mask's sound loops, so it has to be stopped by its id here; it would not end by itself.
    mask->runAction(Sequence::create(DelayTime::create(5.0f), CallFunc::create([this] { audio()->stopEffect(toolSoundId); }),
                                     MoveTo::create(0.5f, toolHome[0]), ScaleTo::create(0, 0),
                                     SoundAction::create("Nice.mp3", 1.09f, 0), nullptr));
    panelTool[0]->runAction(Sequence::create(DelayTime::create(5.5f), ScaleTo::create(0, 1.0f),
                                             FadeTo::create(0, kIconDimmed), nullptr));
    // Ends the sad voice if it is still waiting, and clears the looping animation so that the next
    // one starts on an empty track.
    patient->stopAllActions();
    patient->clearTracks();
    if (!secondUse) {
        patient->runAction(Sequence::create(DelayTime::create(5.5f), AddAnimation::create(patient, "Eyeclose", true), nullptr));
        arrowAt(kArrowAntisepticSlot, 5.5f);
        panelTool[AntisepticBottle - 1]->runAction(
            Sequence::create(DelayTime::create(5.5f), FadeTo::create(0, kIconUsable), nullptr));
        return;
    }
    patient->runAction(Sequence::create(DelayTime::create(5.5f), AddAnimation::create(patient, "Idle", true), nullptr));
    for (Sprite* icon : panelTool) icon->setOpacity(kIconDimmed);
    stepDone[MaskAtTheEnd] = true;
    ToolCompletePar(kMaskBurst, 5.0f);
    thumbBurst(5.7f);
    hintLayer->HideArrowHint();
    ViewComplete(6.0f);
}

void Cut_Wise_View::startCountdown() {
    // 5 rises at once, then one number a second.
    for (int n = kCountdownCount; n >= 1; --n) {
        // Number 5 waits 0 s and number 1 waits 4 s. Each rise takes one second, so the last ends
        // at 5 s, when the mask comes off.
        const float wait = static_cast<float>(kCountdownCount - n);
        countdownLabel[n - 1]->runAction(
            Sequence::create(DelayTime::create(wait), Show::create(), riseAndFade(), nullptr));
    }
}

// ================================================================================================
// The bottles (tools 2, 4 and 6)
// ================================================================================================

void Cut_Wise_View::tapBottle(const BottleData& bottle) {
    const int k = bottle.tool;
    std::array<Sprite*, 2>& parts = bottleParts[bottle.row];
    hintLayer->HideArrowHint();
    panelTool[k - 1]->runAction(Sequence::create(
        Spawn::create(MoveTo::create(0.5f, designPoint(kBottleFlightEnd)), ScaleTo::create(0.5f, 2.0f), nullptr),
        Hide::create(), MoveTo::create(0, kFarAway), nullptr));
    // A bottle is tapped, not dragged, so the selection is cleared at once and the finger lift
    // does not treat it as a carried tool.
    whichToolSelected = NoTool;
    for (Sprite* part : {dragTool[k - 1], parts[0], parts[1]})
        part->runAction(Sequence::create(DelayTime::create(0.5f), MoveTo::create(0, designPoint(kTray)), nullptr));
    parts[1]->runAction(Sequence::create(
        DelayTime::create(0.5f), SoundAction::create("lid open.mp3", 0.29f, 0),
        MoveBy::create(0.5f, Vec2(0, bottle.lidRise)),
        Spawn::create(MoveBy::create(0.5f, Vec2(70, 30)), RotateTo::create(0.5f, 90), nullptr), nullptr));
    panelTool[bottle.nextTool - 1]->runAction(Sequence::create(DelayTime::create(1.5f), FadeTo::create(0, kIconUsable),
                                                               SoundAction::create(bottle.voice, bottle.voiceSeconds, 0),
                                                               nullptr));
    arrowAt(bottle.arrow, 1.5f);
    touchOff(2.0f);
}

// Undoes the opening and clears the tray, on times counted from the tool's use. For the antiseptic
// the lid waits 0.3 s, swings back for 0.3 and drops for 0.3, so it is shut at 0.9 s, just when
// parkDelay takes the bottle away and its icon starts home.
void Cut_Wise_View::closeBottle(const BottleData& bottle) {
    const int k = bottle.tool;
    std::array<Sprite*, 2>& parts = bottleParts[bottle.row];
    auto* back = MoveBy::create(0.3f, Vec2(-70, 30));
    auto* down = Spawn::create(MoveBy::create(0.3f, Vec2(0, -150)), RotateTo::create(0.3f, 0), nullptr);
    auto* sound = SoundAction::create("lid close.mp3", 0.29f, 0);
    auto* wait = DelayTime::create(bottle.closeDelay);
    parts[1]->runAction(bottle.closeSoundFirst ? Sequence::create(wait, sound, back, down, nullptr)
                                               : Sequence::create(wait, back, down, sound, nullptr));
    panelTool[k - 1]->runAction(iconFliesHome(bottle.parkDelay, toolHome[k - 1]));
    dragTool[k - 1]->runAction(Sequence::create(DelayTime::create(bottle.parkDelay), ScaleTo::create(0, 0),
                                                MoveTo::create(0, kFarAway), nullptr));
    for (Sprite* part : parts)
        part->runAction(Sequence::create(DelayTime::create(bottle.parkDelay), MoveTo::create(0, kFarAway), nullptr));
}

// ================================================================================================
// Syringe (tool 3): filled in the antiseptic bottle, then injected at the wound
// ================================================================================================

void Cut_Wise_View::pickUpSyringe() {
    hintLayer->HideArrowHint();
    if (!stepDone[SyringeFilled]) {
        arrowAt(kArrowAntisepticOnTray, 0.3f);
    } else {
        hintPicture[0]->setVisible(true);
        arrowAt(kArrowWoundForSyringe, 0.3f);
    }
    pickUp(Syringe);
}

void Cut_Wise_View::dragSyringe() {
    placeProbe(0.1f, kProbeOffset[Syringe - 1]);
    Sprite* syringe = dragTool[Syringe - 1];
    // First stop of the syringe. It is only placed here; filling waits for a separate tap, which
    // trySyringeTap accepts because of the tag set below. Moving the target away keeps further
    // moves of the same drag from placing it again.
    if (probeMeets(targetSpot[AntisepticForSyringe])) {
        ShowOnShare();
        hintLayer->HideArrowHint();
        arrowAt(kArrowSyringeInBottle, 0.1f);
        targetSpot[AntisepticForSyringe]->setPosition(kFarAway);
        syringe->setPosition(designPoint(kSyringeInBottle));
        syringe->setTag(PlacedTag);
        syringe->setLocalZOrder(50);
        releaseTool();
    }
    // A placed syringe stays selected, so the probe goes on following the finger. SyringeFilled is
    // what stops that probe from sending an empty syringe from the bottle to the wound.
    if (probeMeets(targetSpot[WoundForSyringe]) && stepDone[SyringeFilled]) {
        ShowOnShare();
        hintPicture[0]->setVisible(false);
        hintLayer->HideArrowHint();
        arrowAt(kArrowSyringeAtWound, 0.1f);
        targetSpot[WoundForSyringe]->setPosition(kFarAway);
        syringe->setPosition(designPoint(kSyringeAtWound));
        syringe->setTag(PlacedTag);
        releaseTool();
    }
}

// PlacedTag shows that the syringe is waiting at one of its two places, and SyringeFilled tells
// which one, so the same tap either fills or injects.
void Cut_Wise_View::trySyringeTap() {
    Sprite* syringe = dragTool[Syringe - 1];
    if (!touched(syringe) || syringe->getTag() != PlacedTag) return;
    if (!stepDone[SyringeFilled])
        fillSyringe();
    else
        injectSyringe();
}

void Cut_Wise_View::fillSyringe() {
    hintLayer->HideArrowHint();
    playToolSound("Injection fill.mp3");
    // The frames take 0.6 s and the pause 0.3 s, so the syringe starts home at 0.9 s and arrives
    // at 1.2 s, inside the 1.4 s touch lock. The first tag change must come before the release,
    // which would otherwise leave a placed tool where it is.
    dragTool[Syringe - 1]->runAction(Sequence::create(
        {syringeFrames("CW_Move_Tool3_1.png", "CW_Move_Tool3_2.png"), TagChange::create(kSyringeFilledTag),
         DelayTime::create(0.3f), releaseShowing(Syringe, "CW_Panel_Tool3_1.png"), TagChange::create(kSyringeReleasedTag),
         SoundAction::create("Now inject it carefully on the wound.mp3", 2.42f, 0)}));
    touchOff(1.4f);
    closeBottle(kBottles[0]);
    // Set at once, while the filling still plays. The touch lock keeps a quick second tap from
    // being taken as the injection.
    stepDone[SyringeFilled] = true;
    ToolCompletePar(kFillBurst, 0.8f);
    thumbBurst(1.6f);
}

void Cut_Wise_View::injectSyringe() {
    hintLayer->HideArrowHint();
    playToolSound("Injection give.mp3");
    dragTool[Syringe - 1]->runAction(Sequence::create(
        {syringeFrames("CW_Move_Tool3_1.png", "CW_Move_Tool3.png"), TagChange::create(kSyringeEmptyTag),
         DelayTime::create(0.3f), releaseShowing(Syringe, "CW_Panel_Tool3.png"),
         SoundAction::create("Veryy good job.mp3", 1.56f, 0)}));
    touchOff(0.9f);
    // Must be set before the release at 0.9 s, because pointArrowAfterRelease reads it to choose
    // between the syringe's slot and the medicine's.
    stepDone[InjectionGiven] = true;
    ToolCompletePar(kInjectBurst, 0.6f);
    thumbBurst(1.1f);
    panelTool[MedicineBottle - 1]->setOpacity(kIconUsable);
    // Dims the icon while it is still shrunk to nothing, so it comes back to the panel already
    // locked.
    panelTool[Syringe - 1]->runAction(Sequence::create(DelayTime::create(0.6f), FadeTo::create(0, kIconDimmed), nullptr));
}

// ================================================================================================
// Cotton bud (tool 5): dipped in the medicine, then rubbed along the cut
// ================================================================================================

void Cut_Wise_View::pickUpCottonBud() {
    if (stepDone[BudDipped]) {
        hintPicture[1]->setVisible(true);
        arrowAt(kArrowWoundForBud, 0);
    } else {
        arrowAt(kArrowMedicineOnTray, 0);
    }
    pickUp(CottonBud);
}

void Cut_Wise_View::dragCottonBud() {
    placeProbe(0.1f, kProbeOffset[CottonBud - 1]);
    // The two targets are used in a fixed order: the bottle counts until the bud is dipped, and
    // the wound only after that. Rubbing with a dry bud has no effect.
    if (probeMeets(targetSpot[MedicineForBud]) && !stepDone[BudDipped]) dipCottonBud();
    if (probeMeets(targetSpot[WoundLine]) && stepDone[BudDipped])
        rubWound();
    else
        rubSoundOn = false;  // the swab sound starts again at the next stroke over the line
}

void Cut_Wise_View::dipCottonBud() {
    ShowOnShare();
    playToolSound("object dip.mp3");
    hintLayer->HideArrowHint();
    targetSpot[MedicineForBud]->setPosition(kFarAway);

    Sprite* bud = dragTool[CottonBud - 1];
    bud->setLocalZOrder(50);
    bud->setPosition(designPoint(kBudInBottle));
    releaseTool();  // the wiggle's end sends it home
    // Four moves of 0.3 s, ten units out and back twice, bring the bud to where it began at 1.2 s.
    // Then it takes the dipped picture and goes home for 0.3 s, within the 1.7 s lock. The bud
    // never gets PlacedTag, so no tag change is needed before the release.
    bud->runAction(Sequence::create(
        {MoveBy::create(0.3f, Vec2(10, 0)), MoveBy::create(0.3f, Vec2(-10, 0)), MoveBy::create(0.3f, Vec2(10, 0)),
         MoveBy::create(0.3f, Vec2(-10, 0)), ImageChange::create("CW_Move_Tool5_1.png", 0),
         releaseShowing(CottonBud, "CW_Panel_Tool5_1.png"),
         SoundAction::create("apply it on the wound.mp3", 1.77f, 0)}));
    touchOff(1.7f);
    closeBottle(kBottles[1]);
    stepDone[BudDipped] = true;
    ToolCompletePar(kDipBurst, 1.1f);
    thumbBurst(1.9f);
}

void Cut_Wise_View::rubWound() {
    if (!rubSoundOn) {
        rubSoundOn = true;
        playToolSound("cotton swab.mp3");
    }
    hintPicture[1]->setVisible(false);
    hintLayer->HideArrowHint();
    Sprite* cleaned = woundSprite[0];
    if (!cleaned) return;
    // Each move over the line adds 5 to the opacity, so progress depends on the number of move
    // events, not on time. From 0, the 49th gives 245 and the 50th gives 250, which passes the
    // test below; the value never reaches the wrap at 256.
    cleaned->setOpacity(static_cast<std::uint8_t>((cleaned->getOpacity() + 5) % 256));
    if (cleaned->getOpacity() <= 249) return;

    audio()->stopEffect(toolSoundId);
    audio()->stopAllEffects();
    // Set before ToolTouchEnd is called, since the arrow shown on release depends on it.
    stepDone[WoundCleaned] = true;
    ToolCompletePar(kCleanBurst, 0);
    thumbBurst(0.5f);
    ToolTouchEnd();  // the bud goes home; the arrow points at the needle
    panelTool[CottonBud - 1]->setOpacity(kIconDimmed);
    // The needle appears at 0.3 s, once the bud is home, and its voice waits until 1.58 s so that
    // the praise started below can be heard first.
    needle->runAction(Sequence::create(DelayTime::create(0.3f), Show::create(), DelayTime::create(1.28f),
                                       SoundAction::create("Stitching time.mp3", 1.51f, 0), nullptr));
    playSFX("great job!.mp3");
}

// ================================================================================================
// Needle: eight stitches along the cut, in order
// ================================================================================================

void Cut_Wise_View::tryNeedlePickUp() {
    if (!needle->isVisible() || !touched(needle)) return;
    hintPicture[2]->setVisible(true);
    TapButtonSound();
    hintLayer->HideArrowHint();
    arrowAt(kArrowCut, 0.1f);
    needleInHand = true;
}

void Cut_Wise_View::holdNeedle() {
    // Also a touch that takes on a needle whose last lift was lost.
    if (needleInHand && !heldTool() && !stepDone[Stitched]) holdTool(needle, designPoint(kNeedle.at));
}

void Cut_Wise_View::dragNeedle() {
    placeProbe(0.1f, kNeedleProbeOffset);
    needle->setPosition(touchPoint + kNeedleOffset);
    // Only the mark at the current count is tested, so passing over a later point does nothing:
    // with two stitches made, stitchMark[2] is the one to reach. PlacedTag blocks the next stitch
    // until the needle has finished turning.
    if (probeMeets(stitchMark[count_var_niddle]) && needle->getTag() != PlacedTag && stepDone[WoundCleaned] &&
        !stepDone[Stitched])
        stitch();
}

// Makes one stitch: the used mark goes away, the cut takes the picture for that index, and the
// needle turns for 0.7 s. The tag set here is replaced at the end of the turn, when touch also
// comes back, so one drag cannot run through several marks at once.
void Cut_Wise_View::stitch() {
    const int n = count_var_niddle;
    hintPicture[2]->setVisible(false);
    hintLayer->HideArrowHint();
    stitchMark[n]->setPosition(kFarAway);
    needle->setTag(PlacedTag);
    log("count_var_niddle=%d", count_var_niddle);
    playToolSound("Stitches.mp3");

    if (n == 0)
        needle->setPosition(designPoint(kFirstStitchNeedle));
    else
        needle->runAction(MoveBy::create(0, Vec2(-10, -10)));
    if (woundSprite[1]) woundSprite[1]->setTexture(kStitchedPictures[n]);
    // The cry is heard on the first and the fourth stitch.
    if (n == 0 || n == 3) playSFX("ouch! .mp3");
    // The count stops at the last index, because dragNeedle goes on reading stitchMark with it
    // after the sewing is done.
    if (n < kStitchCount - 1)
        count_var_niddle = n + 1;
    else
        finishStitches();  // the count stays at 7

    needle->runAction(Sequence::create(DelayTime::create(0), RotateTo::create(0.7f, -70), RotateTo::create(0, 0),
                                       TagChange::create(kNeedleReadyTag), nullptr));
    touchOff(0.7f);
}

void Cut_Wise_View::finishStitches() {
    needle->setPosition(kFarAway);
    releaseTool();
    // Waits for the 0.7 s turn that stitch starts afterwards, then shrinks the needle to nothing.
    needle->runAction(Sequence::create(DelayTime::create(0.7f), ScaleTo::create(0, 0), nullptr));
    stepDone[Stitched] = true;
    ToolCompletePar(kStitchBurst, 0.7f);
    thumbBurst(0.9f);
    panelTool[DropsBottle - 1]->setOpacity(kIconUsable);
    arrowAt(kArrowDropsSlot, 0.3f);
}

// ================================================================================================
// Dropper (tool 7): filled in the drops bottle, then three drops on the face
// ================================================================================================

void Cut_Wise_View::pickUpDropper() {
    hintLayer->HideArrowHint();
    arrowAt(kArrowDropsOnTray, 0.1f);
    pickUp(Dropper);
}

void Cut_Wise_View::dragDropper() {
    placeProbe(0.1f, kProbeOffset[Dropper - 1]);
    // Both the step flag and the target's tag block a second filling, and fillDropper sets them
    // together.
    if (probeMeets(targetSpot[DropsForDropper]) && !stepDone[DropperFilled] &&
        targetSpot[DropsForDropper]->getTag() != PlacedTag)
        fillDropper();
}

void Cut_Wise_View::fillDropper() {
    playSFX("put some drop on it.mp3");
    ShowOnShare();
    hintLayer->HideArrowHint();
    // From here on the dropper is not carried. With the selection cleared it stays over the face
    // after the finger lifts, and tryDrops answers taps on it.
    whichToolSelected = NoTool;
    targetSpot[DropsForDropper]->setPosition(kFarAway);
    targetSpot[DropsForDropper]->setTag(PlacedTag);

    Sprite* dropper = dragTool[Dropper - 1];
    dropper->setLocalZOrder(50);
    dropper->setPosition(designPoint(kDropperInBottle));
    releaseTool();
    // At 0.1 s it takes the filled picture and by 0.4 s it hangs over the face, when the reward
    // burst and the arrow above it also start.
    dropper->runAction(Sequence::create(DelayTime::create(0.1f), ImageChange::create("CW_Move_Tool7_1.png", 0),
                                        MoveTo::create(0.3f, designPoint(kDropperOverFace)), nullptr));
    touchOff(0.9f);
    closeBottle(kBottles[2]);
    stepDone[DropperFilled] = true;
    ToolCompletePar(kDropperFillBurst, 0.4f);
    thumbBurst(1.1f);
    arrowAt(kArrowOverDropper, 0.4f);
}

void Cut_Wise_View::tryDrops() {
    if (!touched(dragTool[Dropper - 1]) || !stepDone[DropperFilled] || stepDone[DropsGiven]) return;
    giveDrop();
}

void Cut_Wise_View::giveDrop() {
    playToolSound("drop.mp3");
    blueDrop->setScale(1.0f);
    // The drop falls 40 for 0.3 s and shrinks for 0.2 s. It then moves back up 40 unseen, so the
    // next one starts from the same point.
    blueDrop->runAction(Sequence::create(MoveBy::create(0.3f, Vec2(0, -40)), ScaleTo::create(0.2f, 0),
                                         MoveBy::create(0, Vec2(0, 40)), nullptr));

    // The count runs 0, 1, 2 and picks the table row. The three taps shrink the spot to 0.8, 0.5
    // and then 0, each after the half second the drop needs to land.
    const DropData& drop = kDrops[dropCount];
    dragTool[Dropper - 1]->setTexture(drop.dropperPicture);
    if (woundSprite[2])
        woundSprite[2]->runAction(
            Sequence::create(DelayTime::create(0.5f), ScaleTo::create(0.3f, drop.spotScale), nullptr));
    auto* splash = Spawn::create(ScaleTo::create(0.3f, 0.8f), FadeTo::create(0.3f, 0), nullptr);
    // The splash starts out at scale 0 and opaque. After one use it is left at 0.8 and
    // transparent, so later drops have to reset both before playing it.
    if (dropCount == 0)
        dropSplash->runAction(Sequence::create(DelayTime::create(0.5f), splash, nullptr));
    else
        dropSplash->runAction(Sequence::create(DelayTime::create(0.5f), ScaleTo::create(0, 0),
                                               FadeTo::create(0, 255), splash, nullptr));
    touchOff(0.8f);
    if (dropCount < kDropCount - 1)
        dropCount += 1;
    else
        finishDrops();  // the count stays at 2
}

void Cut_Wise_View::finishDrops() {
    // Leaves after the last drop's 0.8 s and lands at 1.1 s, exactly when the icon reappears,
    // dimmed for good.
    dragTool[Dropper - 1]->runAction(Sequence::create(
        DelayTime::create(0.8f), MoveTo::create(0.3f, designPoint(kSpentDropperEnd)), ScaleTo::create(0, 0), nullptr));
    panelTool[Dropper - 1]->runAction(Sequence::create(DelayTime::create(1.1f), ScaleTo::create(0, 1.0f),
                                                       FadeTo::create(0, kIconDimmed), nullptr));
    // Besides ticking the list, this ends tryDrops and makes placeMask take its second, closing
    // branch.
    stepDone[DropsGiven] = true;
    ToolCompletePar(kDropsBurst, 0.8f);
    thumbBurst(1.3f);

    // The mask is usable again.
    whichToolSelected = NoTool;
    panelTool[0]->setOpacity(kIconUsable);
    dragTool[0]->setTag(kMaskAgainTag);
    // The first use moved this target far away; without putting it back the mask could not meet
    // the face again.
    targetSpot[FaceForMask]->setPosition(designPoint(kTargetPos[FaceForMask]));
    hintLayer->HideArrowHint();
    arrowAt(kArrowMaskSlot, 0.4f);
    // Besides the voices this keeps every touch handler idle for 2.76 s.
    background->runAction(Sequence::create(SoundAction::create("Good work.mp3", 0.96f, 0),
                                           SoundAction::create("Place the oxygen mask.mp3", 1.8f, 0), nullptr));
}

// ================================================================================================
// The end of the level and the ways out
// ================================================================================================

void Cut_Wise_View::ViewComplete(float delay) {
    // The delay and the voice also lock the handlers. With a delay of 6 s and a voice of 3.91 s
    // the lock lasts 9.91 s, past the moment at 7 s when the complete screen opens and
    // isLevelComplete takes over.
    background->runAction(Sequence::create(
        DelayTime::create(delay),
        SoundAction::create("her face looks beautiful thank you so much for your help.mp3", 3.91f, 0), nullptr));
    unschedule(&Cut_Wise_View::Popup_Update);
    const Size win = Director::getInstance()->getWinSize();
    // The mask's pending burst takes this kind and place but keeps its own time.
    toolParticles->ResetParticle(true, Vec2(win.width / 2, win.height / 2), delay);
    scheduleOnce(&Cut_Wise_View::Open_Complete_Screen, 7.0f);
}

void Cut_Wise_View::Open_Complete_Screen() {
    completeScreen = CompleteScreen::create();
    if (completeScreen) addChild(completeScreen, 1000);
    // Set even if the screen could not be made, and from then on isIdle makes the touch handlers
    // ignore input.
    isLevelComplete = true;
}

void Cut_Wise_View::LevelScreenReplace() {
    // The transition is built inside the function handed to leaveScene, so Level_Screen is not
    // created until that function is called.
    leaveScene([] { return TransitionRoundFade::create(kHomeFadeSeconds, Level_Screen::createScene()); });
}

void Cut_Wise_View::onKeyReleased(EventKeyboard::KeyCode keyCode, Event*) {
    if (keyCode != EventKeyboard::KeyCode::KEY_BACK) return;
    if (checkListLayer->getScale() == 1.0f) {
        checkListLayer->runAction(Sequence::create(ScaleTo::create(0, 0), nullptr));
        isChecklistOpen = false;
        return;
    }
    // The key leaves through a white fade of 0.25 s, much shorter than the home button's 1.5 s.
    leaveScene([] {
        return TransitionRoundFade::create(kBackFadeSeconds, Level_Screen::createScene(), Color3B(255, 255, 255));
    });
}
