/*
 * Runs a touch-driven scene in which the player treats a leg with six tools in a fixed order: ice
 * pack, tweezers, tissue, antiseptic, band-aid and syringe. init() builds the intro, the play area
 * and the checklist up front, and later steps mostly show, hide or move those nodes. A touch-down
 * picks up or taps something, moves drag the held sprite and test it against its target, and the
 * lift returns whatever is still in hand. currentTool, toolInHand and taskDone carry the state
 * between these handlers, and the tags on probe and checklistLayer are state as well. After the
 * injection the intro layer returns for the curtain and the completion screen.
 */
#include "leg/Leg_ModelView.h"

#include <string>

#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/Hide.h"
#include "actions/MoveBy.h"
#include "actions/Place.h"
#include "actions/Repeat.h"
#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Show.h"
#include "actions/Spawn.h"
#include "core/DesignSpace.h"
#include "core/Globals.h"
#include "audio/AudioEngine.h"
#include "menus/CompleteScreen.h"
#include "menus/Level_Screen.h"
#include "runtime/Director.h"
#include "scene/Layer.h"
#include "scene/Menu.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"
#include "toolkit/BusyMark.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ImageChange.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/RubAway.h"
#include "toolkit/SoundAction.h"
#include "toolkit/Sounds.h"
#include "toolkit/SpriteFactory.h"
#include "toolkit/ToolPanel.h"
#include "toolkit/Utilities.h"
#include "toolkit/TransitionRoundFade.h"

using namespace engine;
using namespace leg;

namespace {

/// A design offset from a touch, in window units.
Vec2 offsetFrom(const Vec2& touch, const Vec2& offset) { return touch + designPoint(offset); }

}  // namespace

Leg_ModelView::~Leg_ModelView() = default;

void Leg_ModelView::update(float) {}

// ================================================================================================
// Set-up
// ================================================================================================

bool Leg_ModelView::init() {
    // Nothing below may run on a scene that failed to set up, so failure leaves before a single
    // child is made.
    if (!initScene(std::string(kScreenPrefix) + "Leg_ModelView")) return false;
    which_level = 3;
    addKeyListener(1.0f);
    addTouchListener();

    // These three helper layers come before StartScreen(), which already shows an arrow through
    // hintLayer. Their z order of 100 keeps effects and arrows above the intro layer at 10.
    particleLayer = ParticleSetup::create();
    addChild(particleLayer, 100);
    hintLayer = HintAnimation::create();
    addChild(hintLayer, 100);
    secondHintLayer = HintAnimation::create();
    addChild(secondHintLayer, 100);

    homeButton = createSprite(this, "Setting_menu.png",
                              Vec2(kHomeButton.x * POSX() + 2 * I5_Width, kHomeButton.y * POSY()), 100);
    homeButton->setScale(SCALEXY());

    scheduleOnce(&Leg_ModelView::Start_Vocal, 1.0f);
    // StartScreen() must come before the isIphone5 block at the end, which rescales the
    // introBackground and curtain made there.
    StartScreen();
    Create_PlayArea();
    CheckList();

    if (isIphone5) {
        // The whole scene is squeezed about its centre; the wide pictures still cover the width.
        setScaleX(0.8f);
        // The scene's 0.8 multiplies into its children, so 0.8 * 1.3 gives 1.04 times POSX(): just
        // over the normal width, leaving no gap at the sides.
        introBackground->setScaleX(POSX() * 1.3f);
        curtain->setScaleX(POSX() * 1.3f);
    }
    return true;
}

// Builds the opening picture on its own layer at z 10, above the play area's sprites at 0 to 5.
// The layer is kept for the whole scene because EndingScreen() shows it again with the curtain.
void Leg_ModelView::StartScreen() {
    introLayer = Layer::create();
    addChild(introLayer, 10);
    const Size win = Director::getInstance()->getWinSize();

    introBackground = createSprite(introLayer, "LegV_StartBG.png", Vec2(win.width / 2, win.height / 2), 5);
    introBackground->setScale(POSX(), POSY());
    // The delay changes nothing on screen. It is there for isLocked(), which asks isBusy() about
    // this very sprite, so removing it or running other actions on introBackground alters when
    // touches are accepted.
    introBackground->runAction(DelayTime::create(kIntroLockSeconds));

    briefcase = createSprite(introLayer, "LegV_Brifcase.png",
                             Vec2(kBriefcase.x * POSX() - 3 * I5_Width, kBriefcase.y * POSY()), 5);
    briefcase->setScale(POSX(), POSY());

    introShadow = createSprite(introLayer, "LegV_CharacterShadow.png", designPoint(kIntroShadow), 5);
    introShadow->setScale(POSX() * 0.5f, POSY() * 0.5f);

    introPatient = createSkeletonAnimation(introLayer, "characterLegModel.json", "characterLegModel.atlas", 1.0f,
                                           designPoint(kIntroPatient), 5);
    introPatient->setScale(POSX() * 0.5f, POSY() * 0.5f);
    introPatient->setAnimation(1, "Idle", true);

    // The intro patient blinks every 3 s for the life of the scene, also while the intro is away.
    introLayer->runAction(RepeatForever::create(Sequence::create(CallFunc::create([this] {
                                                                     introPatient->clearTracks();
                                                                     introPatient->setAnimation(1, "Idle_EB", false);
                                                                     // Idle is queued without looping because the next
                                                                     // round clears the track and starts both animations
                                                                     // again.
                                                                     introPatient->addAnimation(1, "Idle", false, 0);
                                                                 }),
                                                                 DelayTime::create(kIntroBlinkSeconds), nullptr)));

    const float s = SCALEXY();
    // The briefcase pulses between 90% and 100% of the uniform scale, half a second each way,
    // which replaces the separate x and y scales set above. It repeats until tryBriefcase() stops
    // it.
    briefcase->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, s * 0.9f), ScaleTo::create(0.5f, s), nullptr)));

    curtain = createSprite(introLayer, "LegV_Certain.png", designPoint(kCurtain), 5);
    // Anchored at its top edge and given no height, the curtain is invisible but ready:
    // EndingScreen() only has to grow its y scale for it to fall from the top.
    curtain->setAnchorPoint(Vec2(0.5f, 1.0f));
    curtain->setScale(POSX(), 0);

    introInjury = createSprite(introLayer, "LegV_StartInjry.png", designPoint(kIntroInjury), 5);
    introInjury->setScale(s * 0.55f);

    hintLayer->ShowArrowHint(Vec2(kBriefcaseArrow.x * POSX() - 3 * I5_Width, kBriefcaseArrow.y * POSY()), 0, 0.5f, 1);
}

// Creates the play area once. Most sprites share z order 0, so the order of creation decides what
// covers what: the frame's back and the patient go in before the background, the hint frame and
// the leg after it. Moving a line here can change the picture.
void Leg_ModelView::Create_PlayArea() {
    const Size win = Director::getInstance()->getWinSize();
    const float s = SCALEXY();

    hintFrameBack = createSprite(this, "LegV_HintFrameBack.png", designPoint(kHintFrameBack), 0);
    patient = createSkeletonAnimation(this, "characterLegModel.json", "characterLegModel.atlas", 1.0f,
                                      designPoint(kPatient), 0);
    patient->setScale(POSX() * 0.6f, POSY() * 0.6f);
    patient->setAnimation(1, "Idle", true);
    background = createSprite(this, "LegV_BGNew.png", Vec2(win.width / 2, win.height / 2), 0);
    hintFrame = createSprite(this, "LegV_HintFrame.png", designPoint(kHintFrame), 0);
    patientShadow = createSprite(this, "LegV_CharacterShadow.png", designPoint(kPatientShadow), 0);
    patientShadow->setScale(POSX() * 0.8f, POSY() * 0.8f);
    legSprite = createSprite(this, "LegV_MainCharacterLEg.png", designPoint(kLeg), 0);
    legSprite->setScale(POSX() * 0.8f, POSY() * 0.8f);

    // The injury, tool and tick arrays are used from index 1, matching the numbers in the picture
    // names, so slot 0 is not filled.
    for (int i = 1; i <= kInjuryCount; ++i) {
        injuries[i] = createSprite(this, getFormatedString("LegV_Injury%d.png", i), designPoint(kInjuries[i]), 0);
        // A scale of zero or less in the table means the sprite keeps the size it was created
        // with.
        if (kInjuryScales[i] > 0) injuries[i]->setScale(s * kInjuryScales[i]);
    }
    injuries[4]->setFlippedX(true);
    // Injury 7 starts fully transparent. rubTissue() fades it in while injury 2 fades out, and the
    // antiseptic step later reads its opacity to see whether it still needs treatment.
    injuries[7]->setOpacity(0);
    // The marks stand in for the two thorns once the tweezers have closed on them. Thorn 1 is the
    // upper one and thorn 2 the lower one, as thornMark() assumes.
    lowerThornMark = createSprite(this, "LegV_Injury8.png", designPoint(kThorns[2].mark), 0);
    lowerThornMark->setVisible(false);
    upperThornMark = createSprite(this, "LegV_Injury8.png", designPoint(kThorns[1].mark), 0);
    upperThornMark->setVisible(false);

    toolPanel = createSprite(this, "LegV_MainPanel.png", designPoint(kToolPanel), 0);
    for (int i = 1; i <= kIconCount; ++i) toolHomes[i] = designPoint(kToolHomes[i]);
    for (int i = 1; i <= kIconCount; ++i) {
        toolIcons[i] = createSprite(this, getFormatedString("LegV_PanelTool%d.png", i), toolHomes[i], 0);
        // Opacity only shows the player which tool is due. Whether an icon responds is decided in
        // tryTaskTouch() from taskDone.
        toolIcons[i]->setOpacity(kIconWaiting);
    }
    toolIcons[kTools[IcePack].icon]->setOpacity(kIconDue);
    toolIcons[3]->setLocalZOrder(1);
    // Held tools wait at kFarAway and stay there until picked up, at z 5 so that they pass over
    // the leg and the panel.
    for (int i = 1; i <= kIconCount; ++i) heldTools[i] = createSprite(this, getFormatedString("LegV_UseTool%d.png", i), kFarAway, 5);

    // An invisible sprite with two jobs. It follows the finger at its own offset and is the box
    // tested for the tissue and the syringe, and its tag records whether a taken thorn is still
    // waiting to be pulled out.
    probe = createSprite(this, "LegV_Dummy.png", kFarAway, 50);
    probe->setScale(s * 0.5f);
    probe->setVisible(false);
    gripTweezers = createSprite(this, "LegV_PlukerCLose.png", kFarAway, 0);
    gripTweezers->setScale(s);
    // Rotation turns about the anchor, so the wiggle in pullThorn() pivots on the lower left
    // corner of the picture. The gripAt positions refer to that corner too.
    gripTweezers->setAnchorPoint(Vec2(0, 0));

    checklistButton = createSprite(this, "Common_Th_CHECKLIST.png",
                                   Vec2(kChecklistButton.x * POSX() - 2 * I5_Width, kChecklistButton.y * POSY()), 0);
    checklistButton->setScale(s * 0.7f);
}

// Builds the checklist closed: scaled to nothing and tagged kChecklistClosedTag. Opening and
// closing change only the scale, the tag and the ticks.
void Leg_ModelView::CheckList() {
    checklistLayer = Layer::create();
    addChild(checklistLayer, 100, kChecklistClosedTag);
    checklistLayer->setScale(0);
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(win.width / 2, win.height / 2);
    const float s = SCALEXY();

    checklistBackdrop = createSprite(checklistLayer, "Complete_PopupBg.png", centre);
    checklistBackdrop->setScale(s * 1.2f);
    checklistBoard = createSprite(checklistLayer, "LegV_CheckBoxList.png", centre);
    checklistBoard->setScale(s);
    checklistClose = createSprite(checklistLayer, "Common_close.png", designPoint(kChecklistClose));
    checklistClose->setScale(s);
    for (int i = 1; i <= kTaskCount; ++i) {
        checkSigns[i] = createSprite(checklistLayer, "Common_Checksign.png", Vec2::ZERO);
        checkSigns[i]->setScale(s);
        checkSigns[i]->setVisible(false);
    }
    for (int i = 1; i <= kTaskCount; ++i) checkSigns[i]->setPosition(designPoint(kTicks[i]));
}

void Leg_ModelView::Start_Vocal() {
    playSFX("Oh No! She got so many injuries in her leg,It's always good to help someone.mp3");
}

// ================================================================================================
// The patient, voices and small steps
// ================================================================================================

void Leg_ModelView::IdelAnimation() {
    // The track is cleared first, so the queued blink starts at once instead of waiting behind a
    // looping animation. Idle then loops until something else takes the track.
    patient->clearTracks();
    patient->addAnimation(1, "Idle_EB", false, 0);
    patient->addAnimation(1, "Idle", true, 0);
}

void Leg_ModelView::SadAnimation() {
    patient->clearTracks();
    patient->addAnimation(1, "Sad_EB", false, 0);
}

/// The patient's reaction to a placed tool: one animation, then the idle loop.
void Leg_ModelView::reactOnce(const char* animation) {
    patient->clearTracks();
    patient->setAnimation(1, animation, false);
    patient->addAnimation(1, "Idle", true, 0);
}

void Leg_ModelView::loopPatient(const char* animation) {
    patient->clearTracks();
    patient->setAnimation(1, animation, true);
}

void Leg_ModelView::RandomVocal() {
    // Guards the table lookup, since currentTool can hold values that are not rows of kTools.
    if (currentTool < 1 || currentTool > kToolCount) return;
    const std::string line = kTools[currentTool].praise;
    // An empty praise text means this tool has no line to speak.
    if (!line.empty()) playVoiceLine(vocalId, line);
}

// Speaks the instruction the first time a task's tool is taken and stays quiet on later pick-ups.
// The flag goes by task but the line goes by currentTool, so pickUp() must set currentTool before
// calling this.
void Leg_ModelView::playInstruction(int task) {
    if (instructionPlayed[task] != 0) return;
    instructionPlayed[task] = 1;
    playVoiceLine(vocalId, kTools[currentTool].voice);
}

// Timer callback from rubStep(): once it has run, the next rubbing move may start the cry again.
void Leg_ModelView::ResetCry() { cryPlayed = 0; }

// Frees both sound flags, whichever of them the rub had set, so the next rubbing move can play its
// effect again.
void Leg_ModelView::ResetSoundCotton() {
    rubSoundPlayed = 0;
    towelSoundPlayed = 0;
}

void Leg_ModelView::Tap_Sound() { playSFX("otherbutton.mp3"); }

void Leg_ModelView::Entry_Sound() { playSFX(""); }

// Returns the sprite for currentTool, or null when currentTool is outside 1 to kToolCount. The
// rubbing and placing steps use the result unchecked because onTouchesMoved() calls them only for
// their own tool.
Sprite* Leg_ModelView::handTool() const {
    if (currentTool < 1 || currentTool > kToolCount) return nullptr;
    return heldTools[kTools[currentTool].held];
}

// Ends the hold but leaves currentTool and the sprite's position to the caller, so handTool()
// still finds the same sprite afterwards. With toolInHand false, further moves of the same touch
// are ignored.
void Leg_ModelView::putDown() {
    toolInHand = false;
    releaseTool();
}

void Leg_ModelView::toolLiftLost() {
    // A lift the scene never heard ends as its own lift would (a held tool is the one in hand).
    returnTool();
}

Sprite* Leg_ModelView::thornMark(int thorn) const { return thorn == 1 ? upperThornMark : lowerThornMark; }

// Dims the finished tool's icon and lights the next one. Zero for either means no icon, as when
// the syringe finishes and nothing follows it.
void Leg_ModelView::setIconDue(int waitingIcon, int dueIcon) {
    if (waitingIcon > 0) toolIcons[waitingIcon]->setOpacity(kIconWaiting);
    if (dueIcon > 0) toolIcons[dueIcon]->setOpacity(kIconDue);
}

// Replaces the arrow on hintLayer only. An arrow on secondHintLayer stays until hideArrows() or a
// direct call removes it.
void Leg_ModelView::arrowAt(const Vec2& at, float delay) {
    hintLayer->HideArrowHint();
    hintLayer->ShowArrowHint(designPoint(at), 0, delay, 1);
}

// Takes the layer as a parameter so that two targets can be pointed at together, one arrow on each
// hint layer, as for the two thorns or the two wounds.
void Leg_ModelView::sideArrowAt(HintAnimation* layer, const Vec2& at) {
    layer->HideArrowHint();
    layer->ShowArrowHint(designPoint(at), 90, 0.1f, 2);
}

void Leg_ModelView::hideArrows() {
    hintLayer->HideArrowHint();
    secondHintLayer->HideArrowHint();
}

void Leg_ModelView::burstAt(const Vec2& at, float delay) { particleLayer->ResetParticle(false, designPoint(at), delay); }

// ================================================================================================
// Touch routing
// ================================================================================================

bool Leg_ModelView::isLocked() const { return isBusy(introBackground); }

// The tag changes the moment opening or closing begins, not when the scaling ends, so a list that
// is still growing already counts as open and blocks the play area.
bool Leg_ModelView::isChecklistOpen() const { return checklistLayer->getTag() == kChecklistOpenTag; }

// Routes a new touch. While the intro lock holds or the list is open, it goes no further;
// otherwise it is offered to the briefcase or the tools, then to the checklist button and the home
// button.
bool Leg_ModelView::onTouchesBegan(Touch* touch, Event*) {
    storeTouch(touch);
    if (isLocked()) return true;
    tryChecklistClose();  // the same touch goes on once the list is closed
    if (isChecklistOpen()) return true;
    // The branch is chosen before tryBriefcase() can set introDone, so the tap that opens the
    // briefcase cannot also pick up a tool lying under it.
    if (introDone)
        tryTaskTouch();
    else
        tryBriefcase();
    tryChecklistOpen();
    tryHomeButton();
    return true;
}

void Leg_ModelView::onTouchesMoved(Touch* touch, Event*) {
    storeTouch(touch);
    if (isLocked() || isChecklistOpen() || !toolInHand) return;
    // Hiding the home button also disables it, because tryHomeButton() requires it to be visible.
    // returnTool(), thornOut() and the finished rubbing and placing steps show it again.
    homeButton->setVisible(false);
    // The sprites must move first, as the steps below test their boxes at the new position.
    followFinger();
    switch (currentTool) {
        case IcePack: rubIce(); break;
        case Tweezers: takeThorns(); break;
        case GrippedThorn: pullThorn(); break;
        case Tissue: rubTissue(); break;
        case Antiseptic: rubAntiseptic(); break;
        case BandAid: placeBandAid(); break;
        case Syringe: placeSyringe(); break;
        default: break;
    }
}

void Leg_ModelView::onTouchesEnded(Touch* touch, Event*) {
    storeTouch(touch);
    if (isLocked() || isChecklistOpen()) return;
    // A step that finished during the drag has already called putDown(), so nothing goes back
    // here. That is what leaves a placed band-aid, a placed syringe or the tweezers on a thorn
    // where they are.
    if (toolInHand) returnTool();
    logTouchPoint();
}

// A hit on the briefcase ends the intro for good: introDone is not cleared again, so later touches
// go to the tools. The layer is put aside rather than removed because the ending needs it.
void Leg_ModelView::tryBriefcase() {
    if (!touched(briefcase)) return;
    introDone = true;
    park(introLayer, true);
    briefcase->stopAllActions();
    TapSound();
    hintLayer->HideArrowHint();
    hintLayer->ShowArrowHint(designPoint(kIceIconArrow), 0, 0.1f, 1);
}

bool Leg_ModelView::iconContains(int icon) const {
    return touched(toolIcons[icon]);
}

// Decides what one touch on the play area does. The first matching case wins, so a touch starts at
// most one action.
void Leg_ModelView::tryTaskTouch() {
    Sprite* tweezers = heldTools[kTools[Tweezers].held];
    // A taken thorn waits for its grip: the closed tweezers stand on it until it has been pulled.
    // Only a thorn taken and not yet pulled is gripped: a second finger on the tweezers in the
    // hand must not grip, and pull again, the thorn pulled before.
    const bool thornWaits = probe->getTag() == kPullInProgress && !isBusy(gripTweezers) &&
                            (tweezers->isVisible() || gripTweezers->isVisible()) &&
                            touched(tweezers);
    // The antiseptic icon answers only from its lowest y upwards and the band-aid icon only up to
    // its highest y. Both limits are design values scaled by POSY().
    const float y = touchPoint.y;

    // Each tool after the ice pack needs the task before it to be done and its own still open.
    // With only IceTask and ThornTask done, for example, the tissue icon is the one that responds.
    // The band-aid and syringe take two touches: one drag to place them, then a tap on the placed
    // sprite.
    if (iconContains(kTools[IcePack].icon) && !taskDone[IceTask])
        pickUpIcePack();
    else if (iconContains(kTools[Tweezers].icon) && !taskDone[ThornTask] && probe->getTag() != kPullInProgress &&
             taskDone[IceTask])
        pickUpTweezers();
    else if (thornWaits && pickedThorn == 1)
        gripThorn(1);
    else if (thornWaits && pickedThorn == 2)
        gripThorn(2);
    else if (iconContains(kTools[Tissue].icon) && taskDone[ThornTask] && !taskDone[TissueTask])
        pickUpTissue();
    else if (iconContains(kTools[Antiseptic].icon) && y >= kAntisepticLowestY * POSY() && taskDone[TissueTask] &&
             !taskDone[AntisepticTask])
        pickUpAntiseptic();
    else if (iconContains(kTools[BandAid].icon) && y <= kBandAidHighestY * POSY() && taskDone[AntisepticTask] &&
             !bandAidPlaced)
        pickUpBandAid();
    else if (heldTools[kTools[BandAid].held]->getBoundingBox().containsPoint(touchPoint) && bandAidPlaced &&
             !taskDone[BandAidTask])
        tapBandAid();
    else if (iconContains(kTools[Syringe].icon) && !syringePlaced && taskDone[BandAidTask] &&
             !taskDone[InjectionTask])
        pickUpSyringe();
    else if (heldTools[kTools[Syringe].held]->getBoundingBox().containsPoint(touchPoint) && syringePlaced &&
             !taskDone[InjectionTask])
        tapSyringe();
}

// ================================================================================================
// Pick-ups
// ================================================================================================

void Leg_ModelView::pickUp(int tool) {
    // Common start of every pick-up. currentTool has to be set before handTool() and
    // playInstruction(), which both look it up.
    toolInHand = true;
    currentTool = tool;
    handTool()->setPosition(touchPoint);
    holdTool(handTool(), kFarAway);
    TapSound();
    playInstruction(kTools[tool].task);
}

void Leg_ModelView::pickUpIcePack() {
    pickUp(IcePack);
    sideArrowAt(hintLayer, kIceSideArrow);
}

void Leg_ModelView::pickUpTweezers() {
    pickUp(Tweezers);
    Sprite* tweezers = handTool();
    // Overrides the position set by pickUp(), so the tweezers appear at their own offset from the
    // finger even before the first move.
    tweezers->setPosition(offsetFrom(touchPoint, kTweezersPickUpOffset));
    // returnTool() and gripThorn() both hide this sprite, so a new pick-up has to show it again.
    tweezers->setVisible(true);
    // Restores the normal picture, since takeThorn() leaves the sprite with the closed one after
    // the first thorn.
    tweezers->setTexture(getFormatedString("LegV_UseTool%d.png", kTools[Tweezers].held));
    loopPatient("Idle");
    // takeThorn() hides a thorn once it is taken, so only thorns still in the leg get an arrow.
    // Both can show at the first pick-up, one at the second.
    if (injuries[kThorns[2].injury]->isVisible()) sideArrowAt(hintLayer, kLowerThornSideArrow);
    if (injuries[kThorns[1].injury]->isVisible()) sideArrowAt(secondHintLayer, kUpperThornSideArrow);
}

void Leg_ModelView::pickUpTissue() {
    pickUp(Tissue);
    sideArrowAt(hintLayer, kTissueSideArrow);
}

void Leg_ModelView::pickUpAntiseptic() {
    pickUp(Antiseptic);
    hideArrows();
    // A treated wound has opacity 0 and gets no arrow. After injury 5 is done, for example, the
    // next pick-up points only at injury 7.
    if (injuries[5]->getOpacity() != 0) sideArrowAt(hintLayer, kInjury5SideArrow);
    if (injuries[7]->getOpacity() != 0) sideArrowAt(secondHintLayer, kInjury7SideArrow);
}

void Leg_ModelView::pickUpBandAid() {
    pickUp(BandAid);
    sideArrowAt(hintLayer, kBandAidSideArrow);
}

void Leg_ModelView::pickUpSyringe() {
    pickUp(Syringe);
    arrowAt(kSyringeTargetArrow);
}

// ================================================================================================
// Moves: the held tool follows the finger, then works on what it reaches
// ================================================================================================

void Leg_ModelView::followFinger() {
    if (currentTool == GrippedThorn) return;  // the gripping tweezers stay on the thorn
    const ToolData& tool = kTools[currentTool];
    // The squeezed layout and the wide one keep separate offsets, so changing how a tool sits
    // under the finger means changing both.
    handTool()->setPosition(offsetFrom(touchPoint, isIphone5 ? tool.heldOffset : tool.heldOffsetWide));
    if (tool.probeFollows) probe->setPosition(offsetFrom(touchPoint, isIphone5 ? tool.probeOffset : tool.probeOffsetWide));
}

// One rubbing move: fades the target a little, starts the cry and the rubbing sound unless they
// were started too recently, and returns the opacity left. The caller compares that with
// kRubbedAway to see whether the rub is finished.
int Leg_ModelView::rubStep(Sprite* target, const RubData& rub) {
    const int opacity = rubAway(target, 1);
    // Moves arrive many times a second, so the flag lets one cry start and ResetCry() allows the
    // next after rub.cryTime. Nothing is queued behind the cry; idle returns when the step
    // finishes or a second after the tool goes back.
    if (cryPlayed == 0) {
        cryPlayed = 1;
        if (currentTool == IcePack) {
            patient->clearTracks();
            patient->addAnimation(1, "Cry", false, 0);
        } else if (currentTool == Tissue) {
            patient->clearTracks();
            patient->setAnimation(1, "Cry", false);
        } else {
            patient->setAnimation(1, "Cry", false);
        }
        scheduleOnce(&Leg_ModelView::ResetCry, rub.cryTime);
    }
    // A reference, so setting it below writes to whichever of the two flags this rub uses.
    int& soundFlag = rub.towelFlag ? towelSoundPlayed : rubSoundPlayed;
    if (soundFlag == 0) {
        soundFlag = 1;
        rubSoundId = AudioEngine::getInstance()->playEffect(rub.sound, false, 1.0f, 0.0f, 1.0f);
        scheduleOnce(&Leg_ModelView::ResetSoundCotton, rub.soundTime);
    }
    // An exact comparison ties the praise to the step that lands on this value; a less-or-equal
    // test would ask for it again on every later step.
    if (opacity == kPraiseOpacity) RandomVocal();
    return opacity;
}

// Works while the ice pack's own box overlaps injury 1. At or below kRubbedAway the tool is put
// down at once, so the rest of the drag changes nothing, and the tweezers become due.
void Leg_ModelView::rubIce() {
    Sprite* icePack = handTool();
    Sprite* injury = injuries[1];
    if (!boxesMeet(icePack, injury)) return;
    hintLayer->HideArrowHint();
    if (rubStep(injury, kIceRub) > kRubbedAway) return;
    putDown();
    taskDone[IceTask] = true;
    IdelAnimation();
    homeButton->setVisible(true);
    setIconDue(kTools[IcePack].icon, kTools[Tweezers].icon);
    arrowAt(kTweezersIconArrow);
    // The rub stops at a cut-off, so whatever opacity remains is cleared here. Moving the sprite
    // away as well keeps its box out of later hit tests.
    injury->setOpacity(0);
    injury->setPosition(kFarAway);
    icePack->setPosition(kFarAway);
    burstAt(kIceBurst);
}

// Like rubIce(), but the overlap is tested with probe instead of the tissue picture, and injury 7
// appears as injury 2 disappears.
void Leg_ModelView::rubTissue() {
    Sprite* injury = injuries[2];
    if (!boxesMeet(probe, injury)) return;
    hintLayer->HideArrowHint();
    rubAway(injuries[7], -1);  // the wound below shows as the dirt goes
    if (rubStep(injury, kTissueRub) > kRubbedAway) return;
    putDown();
    taskDone[TissueTask] = true;
    homeButton->setVisible(true);
    IdelAnimation();
    injury->setOpacity(0);
    injury->setPosition(kFarAway);
    handTool()->setPosition(kFarAway);
    probe->setPosition(kFarAway);
    setIconDue(kTools[Tissue].icon, kTools[Antiseptic].icon);
    arrowAt(kAntisepticIconArrow);
    injuries[7]->setVisible(true);
    // The fade-in stops wherever it was when injury 2 was gone, so the wound is brought to full
    // opacity here. It must be above 0, or the antiseptic step would count it as already treated.
    injuries[7]->setOpacity(255);
    burstAt(kTissueBurst);
}

// Treats injuries 5 and 7 in whichever order the player reaches them; if the tool overlaps both, 5
// is worked on first.
void Leg_ModelView::rubAntiseptic() {
    Sprite* antiseptic = handTool();
    int target = 0;
    if (boxesMeet(antiseptic, injuries[5]))
        target = 5;
    else if (boxesMeet(antiseptic, injuries[7]))
        target = 7;
    if (target == 0) return;
    hideArrows();
    const bool done = rubStep(injuries[target], kAntisepticRub) <= kRubbedAway;
    if (done) dabbedAway(target);
    // The task ends only when both wounds are at opacity 0. Finishing the first leaves the other
    // visible, so the player must pick the antiseptic up again. Finishing the second passes this
    // test, and the band-aid arrow replaces the one dabbedAway() has just set.
    if ((done || target == 5) && injuries[5]->getOpacity() == 0 && injuries[7]->getOpacity() == 0 &&
        !taskDone[AntisepticTask]) {
        taskDone[AntisepticTask] = true;
        arrowAt(kBandAidIconArrow);
        setIconDue(kTools[Antiseptic].icon, kTools[BandAid].icon);
    }
}

void Leg_ModelView::dabbedAway(int injury) {
    putDown();
    // Cuts the rubbing effect short through the id that rubStep() kept when it started the sound.
    stopEffectIfPlaying(rubSoundId);
    homeButton->setVisible(true);
    injuries[injury]->setOpacity(0);
    injuries[injury]->setPosition(kFarAway);
    handTool()->setPosition(kFarAway);
    IdelAnimation();
    secondHintLayer->HideArrowHint();
    // Points back at the antiseptic for the other wound. If none is left, rubAntiseptic() replaces
    // this arrow right after the call.
    arrowAt(kAntisepticIconArrow);
    burstAt(injury == 5 ? kInjury5Burst : kInjury7Burst);
}

// Tests the upper thorn first and takes at most one, since takeThorn() puts the tweezers down and
// so ends the work of this touch.
void Leg_ModelView::takeThorns() {
    Sprite* tweezers = handTool();
    if (boxesMeet(tweezers, injuries[kThorns[1].injury]))
        takeThorn(1);
    else if (boxesMeet(tweezers, injuries[kThorns[2].injury]))
        takeThorn(2);
}

// First half of removing a thorn: the tweezers close on it and stay there. The player must then
// touch them again, which leads to gripThorn() and pullThorn().
void Leg_ModelView::takeThorn(int thorn) {
    const ThornData& data = kThorns[thorn];
    Sprite* tweezers = handTool();
    putDown();
    // While this tag is set the tweezers icon is ignored and a touch on the waiting tweezers can
    // grip. thornOut() ends the state.
    probe->setTag(kPullInProgress);
    tweezers->setPosition(designPoint(data.takenAt));
    probe->setPosition(kFarAway);
    RandomVocal();
    patient->clearTracks();
    patient->addAnimation(1, "Weired", true, 0);
    pickedThorn = thorn;
    tweezers->runAction(Sequence::create(DelayTime::create(0.2f), ImageChange::create("LegV_PlukerOpen.png", 0),
                                         DelayTime::create(0.2f), ImageChange::create("LegV_PlukerCLose.png", 0),
                                         nullptr));
    // The thorn disappears 0.4 s after the take and its mark appears at the same moment, matching
    // the two 0.2 s delays before the tweezers show their closed picture. Change these times
    // together.
    injuries[data.injury]->runAction(
        Sequence::create(DelayTime::create(0.4f), Hide::create(), Place::create(kFarAway), nullptr));
    thornMark(thorn)->runAction(Sequence::create(DelayTime::create(0.4f), Show::create(), nullptr));
}

// Second half of removing a thorn: gripTweezers replaces the held tweezers on the thorn, and
// gripArmed allows exactly one pull.
void Leg_ModelView::gripThorn(int thorn) {
    currentTool = GrippedThorn;
    gripArmed = true;
    toolInHand = true;
    holdTool(gripTweezers, designPoint(kThorns[thorn].gripAt));
    // Hidden but not moved, because tryTaskTouch() still tests touches against this sprite if the
    // player lifts without pulling and grips again.
    heldTools[kTools[Tweezers].held]->setVisible(false);
    gripTweezers->setPosition(designPoint(kThorns[thorn].gripAt));
    gripTweezers->setVisible(true);
    hideArrows();
}

// The first move after a grip starts the whole pull, which then plays by itself whatever the
// finger does.
void Leg_ModelView::pullThorn() {
    if (!gripArmed) return;  // later moves of the same touch do nothing more
    gripArmed = false;
    thornsPulled += 1;
    const int thorn = pickedThorn;
    // Two wiggles of 0.4 + 0.4 s last 1.6 s, so the mark vanishes just as the tweezers start to
    // move away.
    thornMark(thorn)->runAction(
        Sequence::create(DelayTime::create(1.6f), Hide::create(), Place::create(kFarAway), nullptr));
    // Ten degrees one way and ten back leaves the rotation where it began, so the second thorn
    // starts from the same angle.
    auto* wiggle = Sequence::create(RotateBy::create(0.4f, -10), RotateBy::create(0.4f, 10), nullptr);
    gripTweezers->runAction(Sequence::create(
        Repeat::create(wiggle, 2),
        Spawn::create(SoundAction::create("thorn pick.mp3", 0.5f, 0), MoveBy::create(0.5f, designPoint(kPullMove)),
                      nullptr),
        Hide::create(), Place::create(kFarAway), CallFunc::create([this, thorn] { thornOut(thorn); }), nullptr));
    if (thornsPulled == 1)
        arrowAt(kTweezersIconArrow, 1.5f);
    else
        arrowAt(kTissueIconArrow, 1.5f);
    // thornsPulled is 1 after the first thorn, which sends the player back to the tweezers, and 2
    // after the second, which completes the task. This happens when the pull starts, so the tissue
    // can be picked up while the animation still plays.
    if (thornsPulled > 1) {
        taskDone[ThornTask] = true;
        setIconDue(kTools[Tweezers].icon, kTools[Tissue].icon);
    }
}

// Runs after the tweezers have left the screen. Ending the pull state here is what lets the
// tweezers icon respond again for the other thorn.
void Leg_ModelView::thornOut(int thorn) {
    probe->setTag(kPullEnded);
    IdelAnimation();
    homeButton->setVisible(true);
    burstAt(kThorns[thorn].burstAt, 0.1f);
}

// Placing is only half the task: bandAidPlaced turns the icon off and makes the band-aid itself
// tappable, while taskDone is left for tapBandAid().
void Leg_ModelView::placeBandAid() {
    Sprite* bandAid = handTool();
    Sprite* wound = injuries[6];
    if (!boxesMeet(bandAid, wound)) return;
    bandAid->setPosition(designPoint(kBandAidPlaced));
    park(wound, true);
    putDown();
    bandAidPlaced = true;
    homeButton->setVisible(true);
    reactOnce("Weired_EB");
    RandomVocal();
    arrowAt(kBandAidArrow);
}

void Leg_ModelView::placeSyringe() {
    // There is no sprite to aim at here; the target is a rectangle in design units, scaled to the
    // window and tested against probe.
    const Rect place(designPoint(kInjectionOrigin), Size(kInjectionSize.x * POSX(), kInjectionSize.y * POSY()));
    if (!probe->getBoundingBox().intersectsRect(place)) return;
    putDown();
    handTool()->setPosition(designPoint(kSyringePlaced));
    syringePlaced = true;
    RandomVocal();
    arrowAt(kSyringeArrow);
    homeButton->setVisible(true);
    reactOnce("Weired_EB");
}

// ================================================================================================
// Taps on the placed band-aid and syringe
// ================================================================================================

void Leg_ModelView::tapBandAid() {
    // Set on the tap, not at the end of the animation, so a second tap while the pictures change
    // finds the task done and is ignored. It also lets the syringe be picked up straight away.
    taskDone[BandAidTask] = true;
    Sprite* bandAid = heldTools[kTools[BandAid].held];
    // A separate action that runs alongside the picture changes below, so the sound is timed from
    // the tap and does not delay them.
    bandAid->runAction(
        Sequence::create(DelayTime::create(0.4f), SoundAction::create("tape release.mp3", 0.4f, 0), nullptr));
    bandAid->runAction(Sequence::create(
        ImageChange::create("LegV_bandage1.png", 0.3f), ImageChange::create("LegV_bandage2.png", 0.3f),
        ImageChange::create("LegV_bandage3.png", 0.3f), CallFunc::create([this] { bandAidDone(); }),
        DelayTime::create(0.2f), Hide::create(), Place::create(kFarAway), nullptr));
    hintLayer->HideArrowHint();
    setIconDue(kTools[BandAid].icon, kTools[Syringe].icon);
    runAction(Sequence::create(CallFunc::create([this] { loopPatient("Idle"); }), nullptr));
}

void Leg_ModelView::bandAidDone() {
    burstAt(kBandAidPlaced);
    taskDone[BandAidTask] = true;
    arrowAt(kSyringeIconArrow);
}

// Starts the last animation and the ending. As with the band-aid, the flag is set first so that a
// repeated tap cannot run View_complete() twice.
void Leg_ModelView::tapSyringe() {
    taskDone[InjectionTask] = true;
    burstAt(kInjectionBurst);
    Sprite* syringe = heldTools[kTools[Syringe].held];
    syringe->runAction(Sequence::create(
        ImageChange::create("LegV_Injection1.png", 0.3f), ImageChange::create("LegV_Injection2.png", 0.3f),
        ImageChange::create("LegV_Injection3.png", 0.3f), CallFunc::create([this] { injectionDone(); }),
        DelayTime::create(0.2f), Hide::create(), Place::create(kFarAway), nullptr));
    // Runs beside the picture sequence: injectionDone() follows the last picture, while
    // View_complete() follows the sound.
    syringe->runAction(Sequence::create(DelayTime::create(0.5f), SoundAction::create("Injection.mp3", 0.3f, 1),
                                        CallFunc::create([this] { View_complete(); }), nullptr));
    setIconDue(kTools[Syringe].icon, 0);
    runAction(Sequence::create(CallFunc::create([this] { loopPatient("Happy"); }), nullptr));
}

void Leg_ModelView::injectionDone() {
    taskDone[InjectionTask] = true;
    hintLayer->HideArrowHint();
    playSFX("Amazing! You have done it.mp3");
    particleLayer->ResetParticle(true, Vec2::ZERO, 1.5f);
}

// ================================================================================================
// Touch end: the held tool goes back
// ================================================================================================

void Leg_ModelView::returnTool() {
    // Sends the tool back on a lift, a lost lift or the opening of the checklist. putDown() keeps
    // currentTool, so the switch below still knows what was held.
    putDown();
    homeButton->setVisible(true);
    if (currentTool != GrippedThorn) {
        // Dropping a pending call first restarts the one-second wait, so a quick pick-up and
        // release does not bring idle in on the earlier timer. The grip is excluded because
        // thornOut() restores idle after the pull.
        unschedule(&Leg_ModelView::IdelAnimation);
        scheduleOnce(&Leg_ModelView::IdelAnimation, 1.0f);
    }
    Sprite* tool = handTool();
    switch (currentTool) {
        case Tweezers:
            tool->setVisible(false);
            probe->setPosition(kFarAway);
            hideArrows();
            break;
        case GrippedThorn:
            // Lifted without a move, the grip stays armed: the next tap on it and a move pull.
            return;
        case Antiseptic:
            tool->setPosition(kFarAway);
            hideArrows();
            break;
        case Tissue:
        case Syringe:
            tool->setPosition(kFarAway);
            probe->setPosition(kFarAway);
            break;
        default:
            // handTool() can return null for a currentTool outside the table, so the default case
            // has to check.
            if (tool) tool->setPosition(kFarAway);
            break;
    }
    // Tools with returnArrow set point the player on after an unfinished use. The range is tested
    // before the table is read.
    if (currentTool >= 1 && currentTool <= kToolCount && kTools[currentTool].returnArrow)
        arrowAt(kTools[currentTool].returnArrowAt);
}

// ================================================================================================
// The check list
// ================================================================================================

void Leg_ModelView::tryChecklistClose() {
    if (!isChecklistOpen() || !isObjectIntersect(touchPoint, checklistClose, this)) return;
    closeChecklist();
    TapSound();
}

void Leg_ModelView::tryChecklistOpen() {
    if (!touched(checklistButton)) return;
    openChecklist();
}

void Leg_ModelView::openChecklist() {
    // The open list takes no lift: a tool in hand goes back now rather than hang over the leg.
    if (toolInHand) returnTool();
    checklistLayer->stopAllActions();
    checklistLayer->runAction(ScaleTo::create(0.5f, 1.0f));
    // Tagged before the half-second growth has finished, so touches made in that time cannot reach
    // the tools behind the list.
    checklistLayer->setTag(kChecklistOpenTag);
    TapSound();
    for (int i = 1; i <= kTaskCount; ++i) {
        if (!taskDone[i]) continue;
        Sprite* tick = checkSigns[i];
        // A tick still due from an earlier opening must not come up early.
        tick->stopAllActions();
        tick->setVisible(false);
        // Ticks come up one after another. With tasks 1 to 3 done they appear after one, two and
        // three times kTickStep.
        tick->runAction(Sequence::create(DelayTime::create(kTickStep * i), Show::create(), nullptr));
    }
}

void Leg_ModelView::closeChecklist() {
    // Closed at once, even while it is still opening.
    checklistLayer->stopAllActions();
    checklistLayer->setTag(kChecklistClosedTag);
    checklistLayer->setScale(0);
}

// ================================================================================================
// The ending and the ways out
// ================================================================================================

void Leg_ModelView::View_complete() {
    // With the button hidden, tryHomeButton() cannot leave the scene while the ending waits for
    // kEndingDelay.
    homeButton->setVisible(false);
    scheduleOnce(&Leg_ModelView::EndingScreen, kEndingDelay);
}

// Brings the intro layer back without its injury picture, lowers the curtain over it, and then
// adds the completion screen on top.
void Leg_ModelView::EndingScreen() {
    introInjury->setVisible(false);
    introLayer->setPosition(Vec2::ZERO);
    introLayer->setVisible(true);
    briefcase->stopAllActions();
    // The same 1.3 widening as in init(), so the curtain still spans the squeezed scene when fully
    // lowered.
    const float wide = isIphone5 ? POSX() * 1.3f : POSX();
    // Half a second of waiting and half a second of falling put the completion screen one second
    // after this call.
    curtain->runAction(Sequence::create(DelayTime::create(0.5f), ScaleTo::create(0.5f, wide, POSY()),
                                        CallFunc::create([this] {
                                            completeScreen = CompleteScreen::create();
                                            if (completeScreen) addChild(completeScreen, 100);
                                        }),
                                        nullptr));
}

void Leg_ModelView::tryHomeButton() {
    // Visibility is part of the test because the code hides the button to switch it off during
    // drags and at the ending.
    if (!homeButton->isVisible() || !touched(homeButton)) return;
    goHome();
}

void Leg_ModelView::goHome() {
    // The transition is passed as a function, so building Level_Screen is left to leaveScene() and
    // not done at this point.
    leaveScene([] { return TransitionRoundFade::create(0.25f, Level_Screen::createScene(), Color3B(255, 255, 255)); },
               {.click = true});
}

void Leg_ModelView::onKeyReleased(EventKeyboard::KeyCode keyCode, Event*) {
    if (keyCode != EventKeyboard::KeyCode::KEY_BACK) return;
    // With the list open, Back only closes it and a second press leaves the scene. This route does
    // not look at isLocked() or at the home button's visibility.
    if (isChecklistOpen()) {
        closeChecklist();
        return;
    }
    leaveScene([] { return TransitionRoundFade::create(0.25f, Level_Screen::createScene()); });
}
