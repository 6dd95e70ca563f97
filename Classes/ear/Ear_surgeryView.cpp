/*
 * Runs the ear level: a tap enlarges the ear and reveals its targets, then ten tools from a
 * three-page panel treat them. A press picks up a tool, and each move carries a probe sprite to
 * its working point and tests it against that tool's targets. Treatments mark targets with
 * DoneTag, count them and schedule ToolDoneAction, which sets toolDone; update() watches those
 * flags to end the level. The blower has to finish before tools 2 to 8 become usable, and the zoom
 * tool opens the view where the laser and the cream work.
 */
#include "ear/Ear_surgeryView.h"

#include <string>

#include "actions/DelayTime.h"
#include "actions/FadeTo.h"
#include "actions/Hide.h"
#include "actions/MoveTo.h"
#include "actions/ProgressFromTo.h"
#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Show.h"
#include "actions/Spawn.h"
#include "core/DesignSpace.h"
#include "core/Globals.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "menus/CompleteScreen.h"
#include "menus/Level_Screen.h"
#include "runtime/Director.h"
#include "runtime/Touch.h"
#include "scene/Layer.h"
#include "scene/ProgressTimer.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ImageChange.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/RubAway.h"
#include "toolkit/SkeletonHelpers.h"
#include "toolkit/SoundAction.h"
#include "toolkit/Sounds.h"
#include "toolkit/SpriteFactory.h"
#include "toolkit/TagChange.h"
#include "toolkit/ToolPanel.h"
#include "toolkit/TransitionRoundFade.h"

using namespace engine;
using namespace ear;

namespace {

// numbered("ES_EarDust", 3) gives "ES_EarDust3.png".
std::string numbered(const char* stem, int n) { return stem + std::to_string(n) + ".png"; }
/// The panel icon's picture: active (coloured) or inactive.
std::string iconPicture(int tool, bool active) {
    return numbered(active ? "ES_PanelTool_E" : "ES_PanelTool", tool);
}

// The returned id has to be kept, since this one loop is stopped through it. Callers store it in
// loopSoundId and stop the previous loop before they overwrite it.
unsigned playLooped(const std::string& file) {
    return AudioEngine::getInstance()->playEffect(file, true, 1.0f, 0.0f, 1.0f);
}

/// A germ skeleton idling on track 1, as every germ of the scene does from creation.
SkeletonNode* createGerm(Node* parent, int kind, const Vec2& position, int z) {
    // The skeleton and its atlas share one stem: kind 4 loads Germs4.json with Germs4.atlas.
    const std::string name = "Germs" + std::to_string(kind);
    SkeletonNode* germ = createSkeletonAnimation(parent, name + ".json", name + ".atlas", 1.0f, position, z);
    // The later "Tap" animations are set on this same track, so they replace the idle loop instead
    // of playing beside it.
    germ->setAnimation(1, "Idle", true);
    return germ;
}

/// The drop above a red spot falls 50 units with its sound, vanishes and goes back.
FiniteTimeAction* dropFall(const Vec2& from) {
    // The start is an absolute position fixed when the action is built, so the last MoveTo
    // restores it exactly. With factors of 1, a drop at y 390 falls to 340 in half a second,
    // hides, and goes back to 390 unseen, ready for the next fall.
    return Sequence::create(Show::create(),
                            Spawn::create(MoveTo::create(0.5f, from - Vec2(0, 50)),
                                          SoundAction::create("drop.mp3", 0.34f, 0), nullptr),
                            Hide::create(), MoveTo::create(0, from), nullptr);
}

}  // namespace

Ear_surgeryView::~Ear_surgeryView() = default;

// ================================================================================================
// Set-up
// ================================================================================================

bool Ear_surgeryView::init() {
    // When the base set-up fails, nothing below runs and no node of the scene is created.
    if (!initScene(std::string(kScreenPrefix) + "Ear_surgeryView")) return false;
    which_level = 1;
    addKeyListener(1.0f);
    addTouchListener();
    // A cancelled touch (a call, the system's gesture) lets go of the tool as a lift does.
    panelPage = 0;

    // Two particle nodes, one for bursts at targets and one for the checklist button: finishing a
    // tool such as the scissors fires both in the same call.
    targetParticle = ParticleSetup::create();
    addChild(targetParticle, 100);
    buttonParticle = ParticleSetup::create();
    addChild(buttonParticle, 100);
    // Slots run from 1 to 4, as a tool has at most four arrows. Slot 1 also shows the tapping hand
    // until the ear is tapped.
    for (int i = 1; i <= 4; ++i) {
        hints[i] = HintAnimation::create();
        addChild(hints[i], 90);
    }

    background = createBackground(this, "ES_BG.png");
    // The margin comes off after the scaling and is not multiplied by POSX(). With a factor of 1
    // and a margin of 44 the centre is at 65 - 88 = -23 in scene coordinates, before the scene's
    // own horizontal scale applies.
    homeButton = createSprite(this, "Setting_menu.png",
                              Vec2(POSX() * kHomeButton.x - 2 * I5_Width, POSY() * kHomeButton.y), 10);
    // The whole scene is narrowed, so the background is widened to make up for it: 0.85 x 1.3 =
    // 1.105 of its own width remains.
    if (isIphone5) {
        setScaleX(0.85f);
        background->setScaleX(1.3f);
    }
    scheduleOnce(&Ear_surgeryView::Start_Vocal, 1.0f);
    // Has to be complete before init returns: update() uses nextButton, and the touch handlers
    // read the ear, the icons and the lens without null checks.
    Create_PlayArea();
    scheduleUpdate();
    return true;
}

// The order of the build steps matters: buildEarTargets hangs the claws on the ear from
// buildPatient and the carried germs on the tweezers from buildPanel, so both must have run.
void Ear_surgeryView::Create_PlayArea() {
    hints[1]->ShowTapHintHand(designPoint(kEarTapHint), 0, 1.0f);
    buildPatient();
    buildPanel();
    buildEarTargets();
    buildZoomView();
    buildChecklist();
}

void Ear_surgeryView::buildPatient() {
    eyeWhite = createSprite(this, "ES_Whitepart.png", designPoint(kEyeWhite), 0);
    eyeball = createSprite(this, "ES_Eyeball.png", designPoint(kEyeball), 0);
    face = createSprite(this, "ES_Ch_Happy.png", designPoint(kFace), 0);
    eyelash = createSprite(this, "ES_Eyelash.png", designPoint(kEyelash), -5);
    eyeBlink = createSprite(this, "ES_Eb.png", designPoint(kEyeBlink), 0);
    eyeBlink->setVisible(false);
    // Needs the face and the eyelid to exist. It replaces the happy picture at once and starts the
    // blinking.
    PlaySad();
    bigEar = createSprite(this, "ES_BigEar.png", designPoint(kBigEar), 0);
    // The ear waits at 0.3 of its size until EarTapAction brings it to 1.
    bigEar->setScale(0.3f);
}

void Ear_surgeryView::buildPanel() {
    toolPanel = createSprite(this, "ES_panal.png", designPoint(kToolPanel), 9);
    nextButton = createSprite(this, "ES_next.png", designPoint(kNextButton), 10);
    // Opacity is the button's on/off state: 150 is just below the 151 that tryPageButtons asks
    // for. BlowGerms raises Next to 255, and the first page turn does the same for Prev.
    nextButton->setOpacity(150);
    prevButton = createSprite(this, "ES_Previous.png", designPoint(kPrevButton), 10);
    prevButton->setOpacity(150);

    // Only page 0 shows at first; icons 1 to 4 wait dimmed for the ear tap.
    for (int t = 1; t <= kToolCount; ++t) {
        toolIcons[t] = createSprite(this, iconPicture(t, false), kFarAway, 10);
        toolIcons[t]->setOpacity(254);
        // All ten icons exist from the start, those of pages 1 and 2 at scale 0. A page turn only
        // passes showPanelPage the icons to show and their scales.
        toolIcons[t]->setScale(kTools[t].page == 0 ? kTools[t].iconScale : 0.0f);
    }
    // For an icon, too, opacity tells whether the tool is available. Unlocking code sets
    // kIconUsable: EarTapAction for the blower, BlowGerms for tools 2 to 8, OpenZoomView for the
    // laser and the tube.
    for (int t = Blower; t <= Tweezers; ++t) toolIcons[t]->setOpacity(200);
    // Tools 5 to 8 get their coloured picture now, while they are out of sight, so BlowGerms only
    // has to raise their opacity. The laser and the tube stay grey until the magnified view opens.
    for (int t = PumpPouch; t <= ZoomTool; ++t) toolIcons[t]->setTexture(iconPicture(t, true));
    for (int t = 1; t <= kToolCount; ++t) toolIcons[t]->setPosition(designPoint(kTools[t].iconPosition));

    for (int t = 1; t <= kToolCount; ++t) {
        // The picture in the hand is a sprite of its own, parked far away until a pick-up and
        // drawn above the panel (9) and the icons (10). Its anchor decides which point of the
        // picture sits under the finger.
        heldTools[t] = createSprite(this, kTools[t].heldPicture, kFarAway, 100);
        heldTools[t]->setAnchorPoint(kTools[t].heldAnchor);
    }
}

// The targets are placed for the enlarged ear. The dust, germs, red spots, marks and hairs stay
// hidden until EarTapAction shows them, so they never appear around the small ear.
void Ear_surgeryView::buildEarTargets() {
    // The claws are children of the ear and therefore move and grow with it. The treatable targets
    // belong to the scene and do not.
    for (int i = 1; i <= 2; ++i) earClaws[i] = createSprite(bigEar, numbered("ES_ClawBig", i), kEarClaws[i], 0);
    for (int i = 1; i <= kDustCount; ++i) {
        earDusts[i] = createSprite(this, numbered("ES_EarDust", i), designPoint(kEarDusts[i]), 0);
        earDusts[i]->setVisible(false);
    }
    for (int i = 1; i <= kPluckGermCount; ++i) {
        pluckGerms[i] = createGerm(this, i, designPoint(kPluckGerms[i]), 0);
        // Each axis carries its own window factor: 0.9 with POSX() at 1.5 gives a horizontal scale
        // of 1.35.
        pluckGerms[i]->setScaleX(kPluckGermScales[i] * POSX());
        pluckGerms[i]->setScaleY(kPluckGermScales[i] * POSY());
        if (i == 1) PrintAllAnimation(pluckGerms[1]);
    }
    for (int i = 1; i <= kPluckGermCount; ++i) pluckGerms[i]->setVisible(false);
    Sprite* tweezers = heldTools[Tweezers];
    // One carried germ for each germ on the ear, all at the same place on the tweezers. PluckGerms
    // shows the one with the plucked germ's number, and as a child it travels with the tool.
    for (int i = 1; i <= kPluckGermCount; ++i) {
        heldGerms[i] = createGerm(tweezers, i, kHeldGerm, 1);
        heldGerms[i]->setScale(0.7f);
        heldGerms[i]->setVisible(false);
    }
    pluckerTip = createSprite(tweezers, "ES_PlukerPart.png", kPluckerTip, 2);
    pluckerTip->setVisible(false);
    for (int i = 1; i <= kBlowGermCount; ++i) {
        blowGerms[i] = createGerm(this, 4, designPoint(kBlowGerms[i]), 0);
        blowGerms[i]->setScaleX(0.9f * POSX());
        blowGerms[i]->setScaleY(0.9f * POSY());
        blowGerms[i]->setVisible(false);
    }

    // waterArea is kept transparent and serves as the box the pump is tested against and as the
    // holder of DoneTag. The water that is seen is waterBar.
    waterArea = createSprite(this, "ES_waterpart.png", designPoint(kWaterArea), 0);
    waterArea->setAnchorPoint(Vec2(0.5f, 0));
    waterArea->setOpacity(0);
    waterBar = ProgressTimer::create(Sprite::create("ES_waterpart.png"));
    waterBar->setPosition(designPoint(kWaterBar));
    waterBar->setType(ProgressTimer::Type::BAR);
    // With the midpoint at y 0 and a change rate of (0, 1), only the height follows the percentage
    // and the bottom edge stays put, so the water level sinks from the top.
    waterBar->setMidpoint(Vec2(1, 0));
    waterBar->setBarChangeRate(Vec2(0, 1));
    waterBar->setPercentage(100);
    waterBar->setVisible(false);
    addChild(waterBar, 0);

    for (int i = 1; i <= kRedSpotCount; ++i) {
        redSpots[i] = createSprite(this, numbered("ES_Injury", i), designPoint(kRedSpots[i]), 0);
        redSpots[i]->setVisible(false);
    }
    for (int i = 1; i <= kRedSpotCount; ++i) {
        // At z 101 the tap mark is drawn above the held tools at 100, so the waiting dropper does
        // not cover it.
        tapMarks[i] = createSprite(this, "ES_Tap.png", designPoint(kTapMarks[i]), 101);
        tapMarks[i]->setVisible(false);
    }
    for (int i = 1; i <= kInjectionMarkCount; ++i) {
        injectionMarks[i] = createSprite(this, numbered("ES_Injectioninjury", i), designPoint(kInjectionMarks[i]), 0);
        injectionMarks[i]->setVisible(false);
    }
    for (int i = 1; i <= kHairCount; ++i) {
        hairs[i] = createSprite(this, kHairPictures[i], designPoint(kHairs[i]), 0);
        hairs[i]->setVisible(false);
    }
    for (int i = 1; i <= kRedSpotCount; ++i) {
        drops[i] = createSprite(this, "ES_water.png", designPoint(kDrops[i]), 0);
        drops[i]->setVisible(false);
    }

    // The probe stands for the working point of the tool in hand, and its box is what meets the
    // targets. Its scale therefore changes how near a tool must come. It sits at z -500, far below
    // the other nodes made here.
    probe = createSprite(this, "close.png", designPoint(kProbeStart), -500);
    probe->setScale(0.8f);
    // Like the probe, this sprite is there for its box: it marks the ear canal, where the zoom
    // tool opens the magnified view.
    canalBox = createSprite(this, "Common_close.png", designPoint(kCanalBox), -500);
    // The label waits at design x 2000, beyond the right edge of the 1024 wide design space.
    hintLabel = createSprite(this, "ES_Hint1.png", designPoint(kHintLabelParked), 20);
    hintLabel->setScale(0.7f);
}

// The nodes of the view have two parents: lens, lens box and close button hang on zoomLayer, while
// the ear, germs, wounds and cream marks are children of the scene at z 7, just under the layer.
// Hiding the layer alone would leave the second group on screen, so opening and closing switch
// both.
void Ear_surgeryView::buildZoomView() {
    zoomLayer = Layer::create();
    addChild(zoomLayer, 8);
    zoomLayer->setVisible(false);
    zoomEar = createSprite(this, "ES_zoom-ear.png", designPoint(kZoomEar), 7);
    zoomEar->setVisible(false);
    for (int i = 1; i <= kZoomTargetCount; ++i) {
        zoomGerms[i] = createGerm(this, i, Vec2(), 7);
        zoomGerms[i]->setVisible(false);
        zoomWounds[i] = createSprite(this, "ES_Injury1.png", Vec2(), 7);
        zoomWounds[i]->setVisible(false);
        creamMarks[i] = createSprite(this, "ES_tube_aply.png", Vec2(), 7);
        // A cream mark is hidden by its scale, not by its visible flag. OpenZoomView can make it
        // visible without showing it, and CreamWounds brings it up.
        creamMarks[i]->setScale(0);
    }
    for (int i = 1; i <= kZoomTargetCount; ++i) {
        zoomWounds[i]->setPosition(designPoint(kZoomWounds[i]));
        zoomGerms[i]->setPosition(designPoint(kZoomGerms[i]));
        // Copied from the wound, which therefore has to be placed first.
        creamMarks[i]->setPosition(zoomWounds[i]->getPosition());
    }

    // The transparent lens is the area that can be grabbed. The glass picture is its child,
    // centred on it, and needs no code to follow.
    lens = createSprite(zoomLayer, "ES_dummyRound.png", designPoint(kLens), 0);
    lens->setOpacity(0);
    const Size lensSize = lens->getContentSize();
    lensGlass = createSprite(lens, "ES_zoombg.png", Vec2(lensSize.width / 2, lensSize.height / 2), 0);
    if (isIphone5) lensGlass->setScale(1.2f, 1.2f);
    // A germ or wound is treated only while it meets this box. The box is a sibling of the lens,
    // so dragLens and releaseLens have to move it separately.
    lensBox = createSprite(zoomLayer, "ES_dummyForIntersect.png", designPoint(kLensBox), 0);
    lensBox->setScale(0.9f);
    lensBox->setVisible(false);
    zoomClose = createSprite(zoomLayer, "Common_close.png", designPoint(kZoomClose), 0);
}

void Ear_surgeryView::buildChecklist() {
    checklistLayer = Layer::create();
    addChild(checklistLayer, 200);
    // Scale 0 means closed: tryChecklistClose and onKeyReleased read the scale to learn whether
    // the list is open.
    checklistLayer->setScale(0);
    checklistButton = createSprite(this, "Common_Th_CHECKLIST.png",
                                   Vec2(POSX() * kChecklistButton.x - 2 * I5_Width, POSY() * kChecklistButton.y), 20);
    // With the anchor at the top centre, the turns in ToolDoneAction swing the button like
    // something hanging.
    checklistButton->setAnchorPoint(Vec2(0.5f, 1));
    checklistBackdrop = createSprite(checklistLayer, "Complete_PopupBg.png", designPoint(kChecklistCentre), 0);
    if (isIphone5) checklistBackdrop->setScaleX(1.3f);
    checklistBoard = createSprite(checklistLayer, "Common_CHECKLIST.png", designPoint(kChecklistCentre), 0);
    checklistClose = createSprite(checklistLayer, "Common_close.png", designPoint(kChecklistClose), 0);
    for (int t = 1; t <= kToolCount; ++t) {
        listTools[t] = createSprite(checklistLayer, numbered("ES_ListTool", t), designPoint(kListPictures[t]), 0);
        checkBoxes[t] = createSprite(checklistLayer, "Common_CheckBox.png", designPoint(kListBoxes[t]), 0);
        checkSigns[t] = createSprite(checklistLayer, "Common_Checksign.png", designPoint(kListBoxes[t]), 0);
        checkSigns[t]->setVisible(false);
    }
}

void Ear_surgeryView::Start_Vocal() { playVoiceLine(vocalId, "Use the equipment to hold the ears properly.mp3"); }

// ================================================================================================
// The patient's face
// ================================================================================================

void Ear_surgeryView::PlaySad() {
    face->setTexture("ES_Ch_Sad.png");
    // One blink loop at a time: each return to the sad face restarts it rather than adding one.
    eyeBlink->stopAllActions();
    // The loop may have been stopped between Show and Hide, so the lid is hidden by hand before
    // the next loop starts.
    eyeBlink->setVisible(false);
    // One round lasts 3.3 seconds: 3 with the eye open, 0.3 with the lid shown.
    eyeBlink->runAction(RepeatForever::create(Sequence::create(DelayTime::create(3.0f), Show::create(),
                                                               DelayTime::create(0.3f), Hide::create(), nullptr)));
}

void Ear_surgeryView::PlayHappy() { face->setTexture("ES_Ch_Happy.png"); }

// A pain face also ends the blinking and stays until PlaySad runs, so each treatment that calls it
// follows up with sadAfter.
void Ear_surgeryView::PlayPain1() {
    face->setTexture("ES_Ch_Pain1.png");
    eyelash->stopAllActions();
    eyeBlink->stopAllActions();
    eyelash->setVisible(true);
    eyeBlink->setVisible(false);
}

// The same steps as PlayPain1 with another picture. The scissors, the pump and the injection use
// it.
void Ear_surgeryView::PlayPain2() {
    face->setTexture("ES_Ch_Pain2.png");
    eyelash->stopAllActions();
    eyeBlink->stopAllActions();
    eyelash->setVisible(true);
    eyeBlink->setVisible(false);
}

void Ear_surgeryView::PlayNormal() { face->setTexture("ES_Ch_Normal.png"); }

void Ear_surgeryView::PlayRandomAnim() {}

void Ear_surgeryView::sadAfter(float seconds) { scheduleOnce(&Ear_surgeryView::PlaySad, seconds); }

// ================================================================================================
// Sounds
// ================================================================================================

void Ear_surgeryView::Tap_Sound() { TapSound(); }

void Ear_surgeryView::Tap_ButtonSound() { TapButtonSound(); }

void Ear_surgeryView::Entry_Sound() { playSFX(""); }

// ================================================================================================
// Touches
// ================================================================================================

void Ear_surgeryView::storeTouches(Touch* touch) {
    // One touch is kept in two spaces: the scene's for tools, icons and targets, the zoom layer's
    // for the lens. Raw window coordinates would miss, because the scene itself is scaled
    // horizontally.
    const Vec2 gl = Director::getInstance()->convertToGL(touch->getLocationInView());
    zoomTouchPoint = zoomLayer->convertToNodeSpace(gl);
    touchPoint = convertToNodeSpace(gl);
}

// Each path returns true, so the touch stays claimed and its moves and lift arrive too. The order
// of the checks is the priority: overlay, checklist, a growing ear, page buttons and ear, tools,
// then the rest.
bool Ear_surgeryView::onTouchesBegan(Touch* touch, Event*) {
    storeTouches(touch);
    // Once the overlay is up, its own buttons lead on.
    if (hasOverlay(CompleteScreenTag)) return true;
    // An open (or opening, or closing) checklist takes only its close button.
    tryChecklistClose();
    // The result of the close attempt is not needed: while the list is up, the touch ends here
    // whether it hit the close button or not.
    if (isPopupUp(checklistLayer)) return true;
    // Nothing while the ear comes close.
    if (bigEar->getNumberOfRunningActions() > 0) return true;
    // A page turn goes on (its icons are growing, so none is picked up); the ear tap ends here.
    if (!tryPageButtons() && tryEarTap()) return true;
    // The loop ends at the first tool that accepts, so one touch picks up at most one.
    for (int t = 1; t <= kToolCount; ++t)
        if (tryPickUp(t)) return true;
    // A tap taken by the dropper does not reach the lens, and one taken by the checklist button
    // does not reach the home button. The close button of the magnified view is tried in either
    // case.
    if (!tryDropperTap()) tryLensGrab();
    if (!tryChecklistOpen()) tryHomeButton();
    tryZoomClose();
    return true;
}

// Treatment is driven by movement: a tool that is held still is not tested against anything until
// the finger moves again.
void Ear_surgeryView::onTouchesMoved(Touch* touch, Event*) {
    storeTouches(touch);
    if (toolInHand == 1) {
        Sprite* tool = handTool();
        tool->setPosition(touchPoint);
        const bool inZoom = currentTool == Laser || currentTool == CreamTube;
        // Derived from the tool's position, which must be set first. The blower at (300, 200) with
        // its offset (50, 130) puts the probe at (350, 330). The laser and the tube move the probe
        // only while the magnified view is open.
        if (!inZoom || zoomLayer->isVisible()) probe->setPosition(tool->getPosition() + kTools[currentTool].tipOffset);
        // A treatment may put the tool down, so code after this call cannot count on a tool in the
        // hand.
        treatTargets(currentTool);
    }
    // Called whatever toolInHand says: the lens is not a panel tool, and its own tag tells whether
    // it is held.
    dragLens();
}

void Ear_surgeryView::onTouchesEnded(Touch* touch, Event*) {
    storeTouches(touch);
    log("Vec2(POSX*%.0f,POSY*%.0f)", touchPoint.x, touchPoint.y);
    log("Vec2(POSX1*%.0f,POSY1*%.0f)", zoomTouchPoint.x, zoomTouchPoint.y);
    // Any lift ends the running loop, be it the laser's or the lens's. After that the tool and the
    // lens each check their own state, so a lift with nothing held changes neither.
    stopEffectIfPlaying(loopSoundId);
    if (toolInHand == 1) EndTool();
    releaseLens();
}

bool Ear_surgeryView::tryChecklistClose() {
    // Any scale above 0 passes, so a list that is still opening can be closed already. A close
    // button that is still animating refuses a second press.
    if (!isObjectIntersect(touchPoint, checklistClose, this) || !(checklistLayer->getScale() > 0) ||
        checklistClose->getNumberOfRunningActions() > 0)
        return false;
    Tap_ButtonSound();
    closePopup(checklistLayer, checklistClose);
    return true;
}

bool Ear_surgeryView::tryPageButtons() {
    // A page turn is refused while a button still pulses from its last press, while it is off
    // (opacity 150), while a treatment runs and while the magnified view is open.
    auto pressable = [this](Sprite* button) {
        return touched(button) && button->getTag() != DoneTag &&
               button->getOpacity() >= 151 && background->getTag() != DoneTag && !zoomLayer->isVisible();
    };
    if (pressable(nextButton)) {
        // DoneTag marks the button as busy. The TagChange handed to pressPulse sets it back to
        // ReadyTag and makes it pressable again.
        nextButton->setTag(DoneTag);
        // Next may be in the endless pulse that update() started, which would fight with the press
        // pulse over the scale. Prev has no such loop.
        nextButton->stopAllActions();
        pressPulse(nextButton, TagChange::create(ReadyTag));
        Nextaction();
        return true;
    }
    if (pressable(prevButton)) {
        prevButton->setTag(DoneTag);
        pressPulse(prevButton, TagChange::create(ReadyTag));
        Prevaction();
        return true;
    }
    return false;
}

bool Ear_surgeryView::tryEarTap() {
    if (!touched(bigEar) || bigEar->getTag() == DoneTag) return false;
    // The tag is not taken back in this scene, so the ear opens once. Later touches on the large
    // ear fall through to the tools, the dropper and the lens.
    bigEar->setTag(DoneTag);
    EarTapAction();
    return true;
}

bool Ear_surgeryView::tryPickUp(int t) {
    // A second tool is refused while one is held. A pick-up also waits for the label's 0.1 second
    // slide out, because ShowHint leaves a moving label alone and the new tool would get no label.
    if (!isIconPickable(toolIcons[t], touchPoint) || toolInHand == 1 || hintLabel->getNumberOfRunningActions() > 0)
        return false;
    Tap_Sound();
    toolInHand = 1;
    // currentTool keeps its value after the tool is put down; toolInHand alone tells whether it is
    // held. Delayed finishes rely on this when they compare their tool with the current one.
    currentTool = t;
    toolIcons[t]->setVisible(false);
    heldTools[t]->setPosition(touchPoint);
    holdTool(heldTools[t], toolIcons[t]->getPosition());
    HideUI();
    // This and PlayVocal read currentTool, so they have to come after it is set.
    ShowHint();
    PlayVocal();
    // The bud is tested with a smaller box and must come closer to the dust. returnHandTool and
    // ToolDoneAction put the scale back to 0.8.
    if (t == EarBud) probe->setScale(0.5f);
    if (t == Laser) {
        // loopSoundId holds one id, so a loop that still runs has to end before the laser's id
        // replaces it.
        stopEffectIfPlaying(loopSoundId);
        loopSoundId = playLooped("Laser Gun.mp3");
        // The laser's two pictures alternate every 0.3 seconds without end, until returnHandTool
        // or LaserAction stops the sprite's actions.
        heldTools[Laser]->runAction(RepeatForever::create(
            Sequence::create(ImageChange::create("ES_Laser.png", 0), DelayTime::create(0.3f),
                             ImageChange::create("ES_Laser1.png", 0), DelayTime::create(0.3f), nullptr)));
    }
    log("number is %d", t);
    return true;
}

// The second half of a dropper treatment: ParkDropper leaves the tool at a spot and sets dropSpot,
// and this tap releases the drop that heals. A dropper with a running action is refused, which
// covers the short delay set at parking.
bool Ear_surgeryView::tryDropperTap() {
    Sprite* dropper = heldTools[Dropper];
    // Only a dropper that waits at a red spot takes the tap; a second finger on the dropper in
    // the hand (or on its way home) is not a tap at a spot.
    if (dropSpot < 1 || dropSpot > kRedSpotCount || toolInHand == 1) return false;
    if (!touched(dropper) || dropper->getNumberOfRunningActions() > 0 ||
        dropper->getTag() == DoneTag)
        return false;
    Tap_Sound();
    // ToolDoneAction compares its tool with currentTool, so the dropper is made the current tool
    // again before its treatment starts.
    currentTool = Dropper;
    DroperTapAction();
    return true;
}

bool Ear_surgeryView::tryLensGrab() {
    // The magnifier lives in the magnified view: while the view is closed it cannot be grabbed.
    if (!zoomLayer->isVisible() || !lens->getBoundingBox().containsPoint(zoomTouchPoint) || lens->getTag() == DoneTag ||
        toolInHand == 1)
        return false;
    // DoneTag on the lens means "held". dragLens acts on this tag alone, and releaseLens clears
    // it.
    lens->setTag(DoneTag);
    holdTool(lens, lens->getPosition());
    HideUI();
    checklistButton->setVisible(false);
    return true;
}

bool Ear_surgeryView::tryChecklistOpen() {
    // The button also refuses a tap during its 1.5 second swing after a finished tool.
    if (!touched(checklistButton) ||
        checklistButton->getNumberOfRunningActions() > 0 || checklistLayer->getNumberOfRunningActions() > 0)
        return false;
    Tap_Sound();
    openPopup(checklistLayer);
    return true;
}

bool Ear_surgeryView::tryHomeButton() {
    if (!touched(homeButton) || homeButton->getNumberOfRunningActions() > 0) return false;
    // The scene stands still for the button's press, then the fade starts.
    if (leaveScene([] { return TransitionRoundFade::create(1.0f, Level_Screen::createScene()); }, {.delay = 0.5f})) {
        // Reached only when leaveScene accepts the request, so a refused one gives neither sound
        // nor pulse.
        Tap_ButtonSound();
        pressPulse(homeButton);
    }
    return true;
}

bool Ear_surgeryView::tryZoomClose() {
    if (!isObjectIntersect(touchPoint, zoomClose, this) || !zoomLayer->isVisible() ||
        zoomClose->getNumberOfRunningActions() > 0)
        return false;
    Tap_ButtonSound();
    pressPulse(zoomClose);
    ZoomViewCloseAction();
    return true;
}

void Ear_surgeryView::dragLens() {
    if (lens->getTag() != DoneTag) return;
    // With both touch points at (400, 350) the lens goes there and its box to (430, 350). At (400,
    // 200) only the x values change and both keep their last height.
    if (touchPoint.y >= kLensLowestTouchY) {
        lens->setPosition(zoomTouchPoint);
        lensBox->setPosition(Vec2(zoomTouchPoint.x + kLensBoxOffsetX, zoomTouchPoint.y));
    } else {
        lens->setPositionX(zoomTouchPoint.x);
        lensBox->setPositionX(zoomTouchPoint.x + kLensBoxOffsetX);
    }
    // The box's DoneTag records that the loop already plays, so the sound starts with the first
    // drag and not again on each move. releaseLens clears the tag.
    if (lensBox->getTag() != DoneTag) {
        lensBox->setTag(DoneTag);
        stopEffectIfPlaying(loopSoundId);
        loopSoundId = playLooped("zoom glass sound.mp3");
    }
}

void Ear_surgeryView::releaseLens() {
    if (lens->getTag() != DoneTag) return;
    lens->setTag(ReadyTag);
    lensBox->setTag(ReadyTag);
    // Only a lens that is still the held object is put to rest; otherwise just the tags and the
    // buttons are restored.
    if (heldTool() == lens) {
        restTool();
        // Read after restTool, so the box sits 30 units to the right of wherever the lens has come
        // to rest.
        lensBox->setPosition(Vec2(lens->getPositionX() + kLensBoxOffsetX, lens->getPositionY()));
    }
    ShowUI();
    checklistButton->setVisible(true);
}

// ================================================================================================
// The ear tap, the panel, hints and voices
// ================================================================================================

void Ear_surgeryView::EarTapAction() {
    Tap_Sound();
    hints[1]->HideHint();
    // Moving and growing take 1 second, and the water and the targets appear at 1.1, when the ear
    // is in place under them. Meanwhile onTouchesBegan ignores presses, because the ear has a
    // running action.
    bigEar->runAction(Sequence::create(
        DelayTime::create(0),
        Spawn::create(MoveTo::create(1.0f, kBigEarTapped), ScaleTo::create(1.0f, 1.0f), nullptr), nullptr));
    waterBar->runAction(Sequence::create(DelayTime::create(1.1f), Show::create(), nullptr));
    // The blower is the only tool unlocked here; its finish opens the next ones.
    toolIcons[Blower]->setOpacity(kIconUsable);
    toolIcons[Blower]->setTexture(iconPicture(Blower, true));

    auto appearSoon = [](Node* target) {
        target->runAction(Sequence::create(DelayTime::create(1.1f), Show::create(), nullptr));
    };
    for (int i = 1; i <= kDustCount; ++i) appearSoon(earDusts[i]);
    for (int i = 1; i <= kHairCount; ++i) appearSoon(hairs[i]);
    for (int i = 1; i <= kRedSpotCount; ++i) appearSoon(redSpots[i]);
    for (int i = 1; i <= kBlowGermCount; ++i) appearSoon(blowGerms[i]);
    for (int i = 1; i <= kInjectionMarkCount; ++i) appearSoon(injectionMarks[i]);
    for (int i = 1; i <= kPluckGermCount; ++i) appearSoon(pluckGerms[i]);
    playVoiceLine(vocalId, "nice.mp3");
}

// Pairs each icon of a page with its own scale: page 1 gives tools 5, 6 and 7 with 0.9, 0.7 and
// 0.8.
std::vector<std::pair<Node*, float>> Ear_surgeryView::pageIcons(int page) const {
    std::vector<std::pair<Node*, float>> icons;
    for (int t = 1; t <= kToolCount; ++t)
        if (kTools[t].page == page) icons.emplace_back(toolIcons[t], kTools[t].iconScale);
    return icons;
}

void Ear_surgeryView::Nextaction() {
    Tap_ButtonSound();
    if (panelPage >= 2) return;  // Next is off on the last page; kept in range all the same
    // The page is raised first, so the tests below look at the page arrived at: on page 1 there is
    // a way back, on page 2 no way on.
    panelPage += 1;
    if (panelPage == 1) prevButton->setOpacity(255);
    if (panelPage == 2) nextButton->setOpacity(150);
    // The range starts at toolIcons + 1 to skip the empty slot 0, and ends after icon 10.
    showPanelPage(std::vector<Node*>(toolIcons + 1, toolIcons + kToolCount + 1), pageIcons(panelPage));
}

void Ear_surgeryView::Prevaction() {
    Tap_ButtonSound();
    if (panelPage <= 0) return;  // Prev is off on the first page; kept in range all the same
    // Unlike in Nextaction, panelPage still names the page being left: leaving 2 turns Next on
    // again, leaving 1 turns Prev off. That is why it is lowered last and pageIcons gets panelPage
    // - 1.
    if (panelPage == 2) nextButton->setOpacity(255);
    if (panelPage == 1) prevButton->setOpacity(150);
    showPanelPage(std::vector<Node*>(toolIcons + 1, toolIcons + kToolCount + 1), pageIcons(panelPage - 1));
    panelPage -= 1;
}

bool Ear_surgeryView::isTargetUntreated(int tool, int target) const {
    switch (tool) {
        case Blower: return blowGerms[target]->getTag() != DoneTag;
        case Scissors: return hairs[target]->getTag() != DoneTag;
        // Dust is rubbed off in steps, so its remaining opacity decides here, not a tag.
        case EarBud: return earDusts[target]->getOpacity() > 5;
        case Tweezers: return pluckGerms[target]->getTag() != DoneTag;
        case Dropper: return redSpots[target]->getTag() != DoneTag;
        case Injection: return injectionMarks[target]->getTag() != DoneTag;
        default: return true;  // the water and the canal are always pointed at
    }
}

void Ear_surgeryView::ShowHint() {
    if (hintLabel->getNumberOfRunningActions() == 0) {
        hintLabel->setTexture(numbered("ES_Hint", currentTool));
        // A duration of 0 makes the label jump into place, while HideHint lets it slide out.
        hintLabel->runAction(MoveTo::create(0, designPoint(kHintLabelShown)));
    }
    // A finished tool can still be picked up. It gets its label but no arrows.
    if (toolDone[currentTool]) return;
    const ToolArrows& arrows = kArrows[currentTool];
    // Only untreated targets get an arrow: with hair 1 cut, the scissors use slots 2, 3 and 4.
    // Slot and target can differ, as the blower's slot 1 points at germ 2.
    for (int a = 0; a < arrows.count; ++a) {
        const ArrowHint& arrow = arrows.arrows[a];
        if (isTargetUntreated(currentTool, arrow.target))
            hints[arrow.slot]->ShowArrowHint(designPoint(arrow.position), 0, 0.5f, 0);
    }
}

void Ear_surgeryView::arrowsOff() {
    for (int i = 1; i <= 4; ++i) hints[i]->HideArrowHint();
}

void Ear_surgeryView::HideHint() {
    // Skipped while the label is moving, so repeated calls, as in CreamWounds, do not stack moves.
    // The arrows go off in any case.
    if (hintLabel->getNumberOfRunningActions() == 0)
        hintLabel->runAction(MoveTo::create(0.1f, designPoint(kHintLabelHidden)));
    arrowsOff();
}

void Ear_surgeryView::ShowUI() {
    homeButton->setVisible(true);
    zoomClose->setVisible(true);
    // In the normal view the checklist button is left alone, since HideUI does not hide it there.
    if (zoomLayer->isVisible()) checklistButton->setVisible(true);
}

void Ear_surgeryView::HideUI() {
    homeButton->setVisible(false);
    zoomClose->setVisible(false);
    if (zoomLayer->isVisible()) checklistButton->setVisible(false);
}

void Ear_surgeryView::PlayVocal() {
    const int t = currentTool;
    // A finished tool has DoneTag on its icon and stays silent, as does one whose instruction was
    // given shortly before.
    if (t < 1 || t > kToolCount || toolIcons[t]->getTag() == DoneTag || vocalPlayed[t]) return;
    // The flag is held for ten seconds, so picking the tool up again within that time does not
    // repeat the instruction.
    holdFlagFor(this, vocalPlayed[t], 10.0f);
    playVoiceLine(vocalId, kTools[t].voice);
}

// ================================================================================================
// Tools: the hand, the return and the finish
// ================================================================================================

Sprite* Ear_surgeryView::handTool() const { return heldTools[currentTool]; }

// Clears the hand but leaves currentTool, so handTool() still names the tool that was just let go.
void Ear_surgeryView::putDown() {
    toolInHand = 0;
    // The lens may be held by another finger: only the tool of the hand is let go.
    if (heldTool() == handTool()) releaseTool();
}

void Ear_surgeryView::toolLiftLost() {
    // A lift the scene never heard (a lock) ends as the scene's own lift would.
    if (heldTool() == lens) {
        // The same two steps a normal lift takes for the lens in onTouchesEnded.
        stopEffectIfPlaying(loopSoundId);
        releaseLens();
    } else if (toolInHand == 1 && heldTool() == handTool()) {
        returnHandTool();  // without a lock of its own: a pending one (the finish's) stands
    } else {
        SceneLayer::toolLiftLost();
    }
}

void Ear_surgeryView::EndTool() {
    // The one-second lock is the only difference from returnHandTool, which toolLiftLost calls
    // directly.
    Touch_Method(1.0f);
    returnHandTool();
}

void Ear_surgeryView::returnHandTool() {
    stopEffectIfPlaying(loopSoundId);
    ShowUI();
    arrowsOff();
    putDown();
    HideHint();
    // Takes the working point away from the targets once the tool has left the hand. The scale
    // undoes the bud's 0.5.
    probe->setPosition(kFarAway);
    probe->setScale(0.8f);
    // Ends the endless picture loop. It has to come before sendToolHome, because stopping all
    // actions afterwards would also cancel any the way home has started on the sprite.
    if (currentTool == Laser) heldTools[Laser]->stopAllActions();
    sendToolHome(handTool(), toolIcons[currentTool]);
}

// The tool is captured by value, as currentTool may name another one when the timer fires.
void Ear_surgeryView::finishToolAfter(int tool, float seconds) {
    // One timer per tool: a finish that is pending for one tool never stands for another.
    scheduleOnce([this, tool](float) { ToolDoneAction(tool); }, seconds, "ToolDoneAction" + std::to_string(tool));
}

// The common finish of all ten tools. OpenZoomView calls it directly, the others come through
// finishToolAfter. The result is stored in three places: DoneTag on the icon silences the
// instruction, toolDone turns the arrows off and feeds update(), and the check sign shows in the
// list.
void Ear_surgeryView::ToolDoneAction(int t) {
    if (t < 1 || t > kToolCount) return;
    // The finish may come after the child has put this tool down and picked up another one:
    // then the hand, the probe and the tool's sound belong to the other tool and stay as they are.
    const bool stillCurrent = t == currentTool;
    // A tool that went home by itself may have been picked up again before its finish.
    const bool inHand = stillCurrent && toolInHand == 1;
    if (stillCurrent) {
        stopEffectIfPlaying(loopSoundId);
        ShowUI();
    }
    // Takes the same margin off x as the checklist button, so the burst stays at the button.
    buttonParticle->ResetParticle(false, Vec2(POSX() * kChecklistBurst.x - 2 * I5_Width, POSY() * kChecklistBurst.y),
                                  0);
    // Ten degrees out and ten back: the button ends at the angle it had.
    checklistButton->runAction(Sequence::create(RotateBy::create(0.5f, 10), RotateBy::create(0.5f, -10),
                                                RotateBy::create(0.5f, 0), nullptr));
    if (stillCurrent) {
        probe->setPosition(kFarAway);
        probe->setScale(0.8f);  // the bud's small tip ends with the bud, as on a release
        putDown();
        HideHint();
    }
    toolIcons[t]->setTag(DoneTag);
    PlayHappy();
    sadAfter(1.0f);
    // The dropper, the injection, the laser and the tube have gone home by themselves.
    const bool goneHome = t == Dropper || t == Injection || t == Laser || t == CreamTube;
    // A pump that finishes in the hand is current and has not gone home, so it is sent now. A
    // laser already on its way is left alone, unless it was picked up again: then inHand is true
    // and it is sent once more. A blower put down in favour of another tool is not touched.
    if ((!goneHome && stillCurrent) || inHand) sendToolHome(heldTools[t], toolIcons[t]);
    // With the tenth flag set, the next update() ends the level.
    toolDone[t] = true;
    checkSigns[t]->setVisible(true);

    if (t == Scissors) heldTools[Scissors]->setTexture("ES_scissors.png");
    if (kTools[t].finishBurst) targetParticle->ResetParticle(false, designPoint(kTools[t].finishBurstAt), 0.2f);
    // RubDust switched the bud to its dirty picture at the first rub, and it stays dirty until
    // this point.
    if (t == EarBud) heldTools[EarBud]->setTexture("ES_moveBud.png");
    playVoiceLine(vocalId, kTools[t].finishVoice);
}

// ================================================================================================
// Treatments on the main view (tools 1 to 7)
// ================================================================================================

void Ear_surgeryView::treatTargets(int tool) {
    // The loops of the blower, the scissors and the bud go on after a hit, so one move can treat
    // several targets. ParkDropper stops after one.
    switch (tool) {
        case Blower: BlowGerms(); break;
        case Scissors: CutHairs(); break;
        case EarBud: RubDust(); break;
        case Tweezers: PluckGerms(); break;
        case PumpPouch: PumpWater(); break;
        case Dropper: ParkDropper(); break;
        case Injection: InjectMarks(); break;
        case ZoomTool: OpenZoomView(); break;
        case Laser: LaserGerms(); break;
        case CreamTube: CreamWounds(); break;
        default: break;
    }
}

void Ear_surgeryView::BlowGerms() {
    for (int i = 1; i <= kBlowGermCount; ++i) {
        SkeletonNode* germ = blowGerms[i];
        if (germ->getTag() == DoneTag || !boxesMeet(germ, probe)) continue;
        arrowsOff();
        // Marked before anything else happens to the germ, since the next move of the finger would
        // hit it again.
        germ->setTag(DoneTag);
        germ->setAnimation(1, "Tap", false);
        // The germ stays for 0.3 seconds so that its "Tap" animation can be seen, then vanishes
        // through its scale.
        germ->runAction(Sequence::create(DelayTime::create(0.3f), ScaleTo::create(0, 0), nullptr));
        playSFX("Germ kill.mp3");
        toolCounter[Blower] += 1;
        targetParticle->ResetParticle(false, germ->getPosition(), 0.2f);
        if (toolCounter[Blower] == 1) {
            PlayPain1();
            sadAfter(1.0f);
        }
        if (toolCounter[Blower] == kBlowGermCount) {
            // The blower opens the rest of the panel.
            toolCounter[Blower] = -1;
            nextButton->setOpacity(255);
            // Only tools 2 to 4 need the coloured picture; 5 to 8 have had theirs since
            // buildPanel, so the loop after this one raises just their opacity.
            for (int t = Scissors; t <= Tweezers; ++t) toolIcons[t]->setTexture(iconPicture(t, true));
            for (int t = Scissors; t <= ZoomTool; ++t) toolIcons[t]->setOpacity(kIconUsable);
            finishToolAfter(Blower, 0.5f);
        }
    }
}

void Ear_surgeryView::CutHairs() {
    for (int i = 1; i <= kHairCount; ++i) {
        Sprite* hair = hairs[i];
        if (hair->getTag() == DoneTag || !boxesMeet(hair, probe)) continue;
        hair->setTag(DoneTag);
        toolCounter[Scissors] += 1;
        arrowsOff();
        targetParticle->ResetParticle(false, hair->getPosition(), 0.2f);
        playSFX("Scissor cut.mp3");
        playSFX("Ouch.mp3");
        PlayPain2();
        sadAfter(0.5f);
        // The blades show open for 0.1 second and close again.
        heldTools[Scissors]->runAction(Sequence::create(ImageChange::create("ES_scissorsOpen.png", 0),
                                                        DelayTime::create(0.1f),
                                                        ImageChange::create("ES_scissors.png", 0), nullptr));
        // The end of the fall is worked out from where the hair hangs now: with factors of 1, hair
        // 1 goes from (191, 535) to (221, 435). It then fades to 0 and keeps its DoneTag.
        hair->runAction(Sequence::create(DelayTime::create(0.2f), MoveTo::create(1.0f, hair->getPosition() + kHairFall),
                                         FadeTo::create(0.3f, 0), nullptr));
        if (toolCounter[Scissors] == kHairCount) {
            // The counter leaves the range that is compared with the total, so this finish is not
            // scheduled again.
            toolCounter[Scissors] = -1;
            finishToolAfter(Scissors, 0.5f);
        }
    }
}

void Ear_surgeryView::RubDust() {
    for (int i = 1; i <= kDustCount; ++i) {
        Sprite* dust = earDusts[i];
        const bool touching = boxesMeet(dust, probe);
        // The rub sound starts at most once in 0.6 s, each start cutting the last.
        if (touching && background->getNumberOfRunningActions() == 0 && dust->getOpacity() >= 6) {
            // The delay is used purely as a timer: while it runs on the background, the condition
            // above is false.
            background->runAction(DelayTime::create(0.6f));
            stopEffectIfPlaying(loopSoundId);
            // This sound does not loop, yet its id goes into loopSoundId so that lifting the
            // finger cuts it off.
            loopSoundId = AudioEngine::getInstance()->playEffect("Cotton bud clean.mp3", false, 1.0f, 0.0f, 1.0f);
        }
        // The bud's first touch of the scene hurts; the probe keeps the mark for good.
        if (probe->getTag() != DoneTag) {
            probe->setTag(DoneTag);
            PlayPain1();
            sadAfter(0.5f);
        }
        if (!touching || dust->getNumberOfRunningActions() > 0 || dust->getTag() == DoneTag) continue;
        arrowsOff();
        heldTools[EarBud]->setTexture("ES_DurtyBud.png");
        dust->runAction(DelayTime::create(1.0f));  // one rub a second
        // One rub is not a treatment: the dust is marked and counted only once rubAway reports 6
        // or less.
        if (rubAway(dust, 50) <= 6 && dust->getTag() != DoneTag) {
            dust->setTag(DoneTag);
            targetParticle->ResetParticle(false, dust->getPosition(), 0.2f);
            toolCounter[EarBud] += 1;
            if (toolCounter[EarBud] == kDustCount) finishToolAfter(EarBud, 0.5f);
        }
    }
}

// A pluck ends the hold: the tweezers leave the hand and go home with the germ, and have to be
// picked up again for the next one.
void Ear_surgeryView::PluckGerms() {
    for (int i = 1; i <= kPluckGermCount; ++i) {
        SkeletonNode* germ = pluckGerms[i];
        if (germ->getTag() == DoneTag || !boxesMeet(germ, probe)) continue;
        log("number is %d", i);
        arrowsOff();
        germ->setTag(DoneTag);
        // The germ on the ear shrinks to nothing in the same step in which its twin on the
        // tweezers appears, so it seems to change places.
        germ->setScale(0);
        heldGerms[i]->setVisible(true);
        pluckerTip->setVisible(true);
        toolCounter[Tweezers] += 1;
        ShowUI();
        putDown();
        Touch_Method(1.0f);
        playSFX("germ " + std::to_string(i) + ".mp3");
        HideHint();
        sendToolHome(heldTools[Tweezers], toolIcons[Tweezers]);  // the plucked germ rides along
        heldGerms[i]->runAction(Sequence::create(DelayTime::create(0.6f), Hide::create(), nullptr));
        // The face shows pain at the first and the third germ, not at the second.
        if (toolCounter[Tweezers] == 1 || toolCounter[Tweezers] == kPluckGermCount) {
            PlayPain1();
            sadAfter(1.0f);
        }
        if (toolCounter[Tweezers] == kPluckGermCount) {
            toolCounter[Tweezers] = -1;
            targetParticle->ResetParticle(false, designPoint(Vec2(393, 360)), 0.2f);
            finishToolAfter(Tweezers, 0.5f);
        }
    }
}

void Ear_surgeryView::PumpWater() {
    if (waterArea->getTag() == DoneTag || !boxesMeet(waterArea, probe)) return;
    arrowsOff();
    PlayPain2();
    sadAfter(1.0f);
    // One contact is the whole treatment, so the pump needs no counter; the tag keeps further
    // moves from starting it again.
    waterArea->setTag(DoneTag);
    runAction(SoundAction::create("Mixture suck with pump.mp3", 1.0f, 0));
    // The level drops from 100 to 20 percent in 2 seconds while the tool finishes after 1.1, so
    // the water is still sinking when the pouch goes home.
    waterBar->runAction(Sequence::create(DelayTime::create(0), ProgressFromTo::create(2.0f, 100, 20), nullptr));
    waterBar->runAction(FadeTo::create(2.0f, 150));
    finishToolAfter(PumpPouch, 1.1f);  // the pouch stays in the hand until then
}

// Takes the drop's present position as start and end of the fall, so it must be called only while
// the drop is at rest.
void Ear_surgeryView::fallDrop(int spot) { drops[spot]->runAction(dropFall(drops[spot]->getPosition())); }

// Contact alone does not heal the spot: the dropper leaves the hand, waits above it under a tap
// mark, and DroperTapAction does the rest when it is tapped.
void Ear_surgeryView::ParkDropper() {
    for (int i = 1; i <= kRedSpotCount; ++i) {
        if (redSpots[i]->getTag() == DoneTag || !boxesMeet(redSpots[i], probe)) continue;
        Sprite* dropper = heldTools[Dropper];
        putDown();
        redSpots[i]->setTag(DoneTag);
        Touch_Method(1.0f);
        fallDrop(i);
        // Holds tryDropperTap off for 0.6 seconds, longer than the 0.5 second fall just started. A
        // tap during the fall would make fallDrop take its start from halfway down.
        dropper->runAction(DelayTime::create(0.6f));
        tapMarks[i]->setVisible(true);
        // Refuses page turns while the dropper waits, because tryPageButtons checks this tag.
        background->setTag(DoneTag);
        dropSpot = i;
        ShowUI();
        arrowsOff();
        HideHint();
        // Dims the neighbouring tools and both page buttons until DroperTapAction sets them back
        // to 255.
        for (Sprite* blocked : {toolIcons[PumpPouch], toolIcons[Injection], nextButton, prevButton})
            blocked->setOpacity(150);
        dropper->setPosition(designPoint(kDropperWaits[i]));
        // The dropper waits at one spot: the other spot of the same move is left for later.
        break;
    }
}

void Ear_surgeryView::DroperTapAction() {
    const int s = dropSpot;
    if (s < 1 || s > kRedSpotCount) return;  // not waiting at a spot: nothing to drop on
    dropSpot = 0;  // no longer waiting
    Sprite* dropper = heldTools[Dropper];
    Touch_Method(2.0f);
    // Refuses more taps until the TagChange handed to sendToolHome below sets ReadyTag.
    dropper->setTag(DoneTag);
    fallDrop(s);
    targetParticle->ResetParticle(false, redSpots[s]->getPosition(), 0.2f);
    // The fade waits for the 0.5 seconds the drop needs to fall, so the spot starts to pale as the
    // drop lands.
    redSpots[s]->runAction(Sequence::create(DelayTime::create(0.5f), FadeTo::create(0.3f, 0), nullptr));
    tapMarks[s]->setVisible(false);
    sendToolHome(dropper, toolIcons[Dropper], 1.0f, TagChange::create(ReadyTag));
    PlayPain1();
    sadAfter(1.0f);
    // The page buttons look active again at once, but this tag goes on refusing them for 1.6
    // seconds while the dropper leaves.
    background->runAction(Sequence::create(DelayTime::create(1.6f), TagChange::create(ReadyTag), nullptr));
    for (Sprite* freed : {toolIcons[PumpPouch], toolIcons[Injection], nextButton, prevButton})
        freed->setOpacity(255);
    toolCounter[Dropper] += 1;
    if (toolCounter[Dropper] == kRedSpotCount) {
        toolCounter[Dropper] = -1;
        finishToolAfter(Dropper, 2.0f);
    }
}

void Ear_surgeryView::InjectMarks() {
    for (int i = 1; i <= kInjectionMarkCount; ++i) {
        Sprite* mark = injectionMarks[i];
        if (mark->getTag() == DoneTag || !boxesMeet(mark, probe)) continue;
        putDown();
        mark->setTag(DoneTag);
        mark->runAction(ScaleTo::create(1.0f, 0));
        targetParticle->ResetParticle(false, mark->getPosition(), 1.0f);
        InjectionAction();
        ShowUI();
        // Holds the needle beside the mark it treats. For mark 1 at (436, 207) the tool sits at
        // (584, 188), and its tip offset (-115, 25) leads to (469, 213), close to the mark.
        heldTools[Injection]->setPosition(designPoint(kInjectionHolds[i]));
    }
}

void Ear_surgeryView::InjectionAction() {
    Sprite* injection = heldTools[Injection];
    arrowsOff();
    Touch_Method(1.5f);
    HideHint();
    playSFX("Injection.mp3");
    // Three pictures of 0.2 seconds each, then the first one again: 0.6 seconds in all.
    injection->runAction(Sequence::create(
        ImageChange::create("ES_injection2.png", 0), DelayTime::create(0.2f), ImageChange::create("ES_injection3.png", 0),
        DelayTime::create(0.2f), ImageChange::create("ES_injection4.png", 0), DelayTime::create(0.2f),
        ImageChange::create("ES_injection1.png", 0), nullptr));
    background->setTag(DoneTag);
    // Page turns stay blocked for 1.5 seconds, as long as the Touch_Method call above asks for.
    background->runAction(Sequence::create(DelayTime::create(1.5f), TagChange::create(ReadyTag), nullptr));
    sendToolHome(injection, toolIcons[Injection], 0.9f);
    toolCounter[Injection] += 1;
    if (toolCounter[Injection] == kInjectionMarkCount) {
        toolCounter[Injection] = -1;
        // Comes after those 1.5 seconds, so another tool may be in the hand by then;
        // ToolDoneAction allows for that.
        finishToolAfter(Injection, 2.0f);
    }
    PlayPain2();
    sadAfter(1.0f);
}

// ================================================================================================
// The magnified view (tools 8 to 10)
// ================================================================================================

void Ear_surgeryView::OpenZoomView() {
    // DoneTag on the canal means the view is open. Closing it resets the tag, which lets the tool
    // open the view again.
    if (canalBox->getTag() == DoneTag || !boxesMeet(probe, canalBox)) return;
    canalBox->setTag(DoneTag);
    Touch_Method(1.0f);
    // Only the first opening finishes the tool. Later ones just send it home, so its burst and
    // finish voice are not repeated.
    if (zoomUsed) {
        ShowUI();
        putDown();
        sendToolHome(heldTools[ZoomTool], toolIcons[ZoomTool]);
    } else {
        zoomUsed = true;
        ToolDoneAction(ZoomTool);
    }
    // The laser and the tube are usable only while the view is open; ZoomViewCloseAction greys
    // them again.
    for (int t : {Laser, CreamTube}) {
        toolIcons[t]->setTexture(iconPicture(t, true));
        toolIcons[t]->setOpacity(kIconUsable);
    }
    HideHint();
    toolIcons[ZoomTool]->setOpacity(254);
    toolIcons[ZoomTool]->setTexture(iconPicture(ZoomTool, false));
    zoomLayer->setVisible(true);
    zoomEar->setVisible(true);
    // Without page buttons the panel stays on page 2, which holds the two tools needed here.
    nextButton->setVisible(false);
    prevButton->setVisible(false);
    for (int i = 1; i <= kZoomTargetCount; ++i) {
        zoomGerms[i]->setVisible(true);
        zoomWounds[i]->setVisible(true);
        creamMarks[i]->setVisible(true);
    }
}

// Reverses the switches of OpenZoomView, for the close button and for the back key. Treated germs
// and wounds keep their scale of 0, so a later opening shows only what is left to treat.
void Ear_surgeryView::ZoomViewCloseAction() {
    zoomLayer->setVisible(false);
    zoomEar->setVisible(false);
    for (int i = 1; i <= kZoomTargetCount; ++i) {
        zoomGerms[i]->setVisible(false);
        zoomWounds[i]->setVisible(false);
        creamMarks[i]->setVisible(false);
    }
    canalBox->setTag(ReadyTag);
    for (int t : {Laser, CreamTube}) {
        toolIcons[t]->setTexture(iconPicture(t, false));
        toolIcons[t]->setOpacity(254);
    }
    nextButton->setVisible(true);
    prevButton->setVisible(true);
    toolIcons[ZoomTool]->setOpacity(kIconUsable);
    toolIcons[ZoomTool]->setTexture(iconPicture(ZoomTool, true));
}

void Ear_surgeryView::LaserGerms() {
    if (!zoomLayer->isVisible()) return;
    for (int i = 1; i <= kZoomTargetCount; ++i) {
        SkeletonNode* germ = zoomGerms[i];
        // A germ is hit only under the magnifier.
        if (germ->getTag() == DoneTag || !boxesMeet(germ, probe) || !boxesMeet(germ, lensBox)) continue;
        // Set at the hit, while LaserAction follows half a second later: moves in between must not
        // count the same germ twice.
        germ->setTag(DoneTag);
        germ->setAnimation(1, "Tap", false);
        germ->runAction(Sequence::create(DelayTime::create(0.3f), ScaleTo::create(0, 0), nullptr));
        playSFX("Germ kill.mp3");
        targetParticle->ResetParticle(false, germ->getPosition(), 1.0f);
        // Counted here, not in the return: two germs in one pending return both count.
        toolCounter[Laser] += 1;
        scheduleOnce(&Ear_surgeryView::LaserAction, 0.5f);
    }
}

void Ear_surgeryView::LaserAction() {
    // The hand is the laser's only while no other tool has been picked up since the hit.
    if (currentTool == Laser) {
        HideHint();
        ShowUI();
        putDown();
    }
    // It leaves the hand: its firing pictures stop, as when the finger lifts.
    heldTools[Laser]->stopAllActions();
    // Runs even when another tool has become current, as the laser has to leave the germs in
    // either case.
    sendToolHome(heldTools[Laser], toolIcons[Laser]);
    // Two germs hit within the same half second can take the count from 2 to 4 before this runs
    // once, so the total is tested and not each hit.
    if (toolCounter[Laser] >= kZoomTargetCount) {
        toolCounter[Laser] = -1;
        finishToolAfter(Laser, 0.5f);
    }
}

void Ear_surgeryView::CreamWounds() {
    if (!zoomLayer->isVisible()) return;
    for (int i = 1; i <= kZoomTargetCount; ++i) {
        Sprite* wound = zoomWounds[i];
        if (wound->getTag() == DoneTag || !boxesMeet(wound, probe) || !boxesMeet(wound, lensBox)) continue;
        HideHint();
        // The tube leaves the hand at the moment of contact, so the finger no longer drags it and
        // the stroke below can play undisturbed.
        putDown();
        wound->setTag(DoneTag);
        wound->setScale(0);
        playSFX("cream apply.mp3");
        targetParticle->ResetParticle(false, wound->getPosition(), 0.3f);
        // The cream appears at full size at once, stays for half a second and shrinks away in
        // another half.
        creamMarks[i]->runAction(Sequence::create(ScaleTo::create(0, 1), DelayTime::create(0.5f),
                                                  ScaleTo::create(0.5f, 0), nullptr));
        HideHint();
        Sprite* tube = heldTools[CreamTube];
        tube->setPosition(designPoint(kTubeStrokeFrom[i]));
        // Over wound 1 the tube moves from (297, 766) to (461, 753) while turning 40 degrees. The
        // stroke lasts the same 0.5 seconds that TubeAction waits.
        tube->runAction(Spawn::create(RotateBy::create(0.5f, 40), MoveTo::create(0.5f, designPoint(kTubeStrokeTo[i])),
                                      RotateBy::create(0, 0), nullptr));
        // Counted here, not in the return: two wounds in one pending return both count.
        toolCounter[CreamTube] += 1;
        scheduleOnce(&Ear_surgeryView::TubeAction, 0.5f);
    }
}

void Ear_surgeryView::TubeAction() {
    // The tube left the hand at the hit and nothing locked the touches: another tool may be
    // held by now, and it stays in the hand.
    if (currentTool == CreamTube) {
        putDown();
        ShowUI();
    }
    Sprite* tube = heldTools[CreamTube];
    // Takes back the 40 degrees of the stroke, which would otherwise add up from wound to wound.
    tube->setRotation(0);
    sendToolHome(tube, toolIcons[CreamTube]);
    if (toolCounter[CreamTube] >= kZoomTargetCount) {
        toolCounter[CreamTube] = -1;
        finishToolAfter(CreamTube, 0.5f);
    }
}

// ================================================================================================
// The end of the level and the ways out
// ================================================================================================

void Ear_surgeryView::update(float) {
    bool allDone = true;
    for (int t = 1; t <= kToolCount; ++t) allDone = allDone && toolDone[t];
    // Tested on each frame, so levelFinished is needed to run the ending once.
    if (allDone && levelFinished == 0) {
        levelFinished = 1;
        targetParticle->ResetParticle(true, Vec2(0, 0), 1.5f);
        // The 4 seconds outlast the 3.2 until the complete screen is added.
        Touch_Method(4.0f);
        playVoiceLine(vocalId, "amazing! Ear is treated well!.mp3");
        scheduleOnce(&Ear_surgeryView::ViewDone, 3.2f);
    }
    // Once the four tools of page 0 are finished, Next pulses to lead on to page 1. A press stops
    // the pulse, and since nextPulsing stays set it does not start again.
    const bool earToolsDone = toolDone[Blower] && toolDone[Scissors] && toolDone[EarBud] && toolDone[Tweezers];
    if (earToolsDone && !nextPulsing) {
        nextPulsing = true;
        // The resting scale is read once, before the loop, so each round returns to it: from 1.0
        // to 1.1 and back.
        const float sx = nextButton->getScaleX();
        const float sy = nextButton->getScaleY();
        nextButton->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.3f, sx + 0.1f, sy + 0.1f), ScaleTo::create(0.3f, sx, sy), nullptr)));
    }
}

void Ear_surgeryView::ViewDone() {
    // Makes the back key leave the level even when the magnified view is still open underneath.
    completeShown = 1;
    completeScreen = CompleteScreen::create();
    // z 500 puts it above the checklist layer at 200. The tag is what onTouchesBegan looks for
    // when it stops handling touches.
    addChild(completeScreen, 500, CompleteScreenTag);
}

void Ear_surgeryView::onKeyReleased(EventKeyboard::KeyCode keyCode, Event*) {
    if (keyCode != EventKeyboard::KeyCode::KEY_BACK) return;
    // The back key undoes one thing at a time: an open checklist first, then the magnified view,
    // and only with neither does it leave the level.
    if (checklistLayer->getScale() == 1.0f) {
        checklistLayer->setScale(0);
        return;
    }
    if (!zoomLayer->isVisible() || completeShown == 1) {
        leaveScene(
            [] { return TransitionRoundFade::create(0.25f, Level_Screen::createScene(), Color3B(255, 255, 255)); });
        return;
    }
    // Reached only with the magnified view open and the complete screen not yet shown.
    ZoomViewCloseAction();
}
