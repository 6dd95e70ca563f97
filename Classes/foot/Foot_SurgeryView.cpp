/*
 * Runs level 9, where five tools treat a foot. onTouchesBegan offers a press to one handler after
 * another; tryPickUp puts a tool in the hand, and onTouchesMoved carries it together with a probe
 * sprite whose box is tested against the targets. Tissue and ice finish by rubbing opacity away,
 * the band-aid and plucker are placed and then need a tap, and the dropper runs by itself once
 * placed. All five end in ToolDoneAction, which acts on the tool `currentTool` still names.
 * `toolInHand`, `toolDone`, `thornRemoved` and node tags hold the progress, and update ends the
 * level when every tool is done.
 */
#include "foot/Foot_SurgeryView.h"

#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/FadeTo.h"
#include "actions/Hide.h"
#include "actions/MoveTo.h"
#include "actions/RotateBy.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Show.h"
#include "actions/Spawn.h"
#include "core/DesignSpace.h"
#include "core/Globals.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/Random.h"
#include "foot/FootFrame.h"
#include "io/FileUtils.h"
#include "menus/CompleteScreen.h"
#include "menus/Level_Screen.h"
#include "scene/Layer.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"
#include "toolkit/BusyMark.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ImageChange.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/RubAway.h"
#include "toolkit/SkeletonHelpers.h"
#include "toolkit/SoundAction.h"
#include "toolkit/Sounds.h"
#include "toolkit/SpriteFactory.h"
#include "toolkit/ToolPanel.h"
#include "toolkit/TransitionRoundFade.h"
#include "toolkit/Utilities.h"

using namespace engine;
using namespace footsurgery;

namespace {

// A wipe of the tissue or a stroke of the ice takes this much opacity; at or below kCleared a
// target is done (five strokes from 255).
constexpr int kStrokeStep = 50;
// From 255 the strokes leave 205, 155, 105, 55 and 5. A limit under 5 would call for a sixth
// stroke.
constexpr int kCleared = 6;

unsigned playOnce(const std::string& file) { return audio()->playEffect(file, false, 1.0f, 0.0f, 1.0f); }

/// A drop shows, falls with its sound and vanishes.
FiniteTimeAction* dropFall(const Vec2& from) {
    // MoveTo is absolute, so the start has to be passed in: the drop ends kDropFall (50 units, not
    // scaled) below `from` and stays there, hidden.
    return Sequence::create(Show::create(),
                            Spawn::create(MoveTo::create(0.5f, from - kDropFall),
                                          SoundAction::create("drop.mp3", 0.34f, 0), nullptr),
                            Hide::create(), nullptr);
}

/// "Tap to remove" flashes: at once fully shown, then faded out in 2 s (after `delay`).
FiniteTimeAction* promptFlash(float delay) {
    // The fade of zero seconds acts as a set to 255 inside the sequence, so the prompt stays at
    // its old opacity until the delay has run out.
    return Sequence::create(DelayTime::create(delay), FadeTo::create(0, 255), FadeTo::create(2.0f, 0), nullptr);
}

}  // namespace

Foot_SurgeryView::~Foot_SurgeryView() = default;

// ================================================================================================
// Set-up
// ================================================================================================

bool Foot_SurgeryView::init() {
    if (!initScene(std::string(kScreenPrefix) + "Foot_SurgeryView")) return false;
    which_level = 9;
    addKeyListener(1.0f);
    addTouchListener();

    toolParticles = ParticleSetup::create();
    addChild(toolParticles, 100);
    thumbParticles = ParticleSetup::create();
    addChild(thumbParticles, 100);
    for (int h = 1; h <= 2; ++h) {
        hintLayers[h] = HintAnimation::create();
        addChild(hintLayers[h], 90);
    }
    background = createBackground(this, "FS_bg.png");
    homeButton = createSprite(this, "Setting_menu.png",
                              Vec2(kHomeButton.x * POSX() - 2.0f * I5_Width, kHomeButton.y * POSY()), 0);
    // The scene itself is squeezed to 0.85 on the tall layout, and its children with it. The
    // background's own 1.3 makes up for that: 0.85 x 1.3 = 1.105 of its normal width.
    if (isIphone5) {
        setScaleX(0.85f);
        background->setScaleX(1.3f);
    }
    scheduleOnce(&Foot_SurgeryView::Start_Vocal, 1.0f);
    // Has to come before PlayRandomAnim is scheduled, since it creates the patient and fills
    // `sadAnimations`, whose size that method divides by.
    Create_PlayArea();
    schedule(&Foot_SurgeryView::PlayRandomAnim);
    scheduleUpdate();
    return true;
}

void Foot_SurgeryView::Create_PlayArea() {
    patient = createSkeletonAnimation(this, "Character.json", "Character.atlas", 1.0f, designPoint(kPatient), 0);
    patient->setAnimation(1, "Sad", true);
    patient->setScale(0.55f * POSX(), 0.55f * POSY());
    sadAnimations = {"Sad_Left", "Sad_Right", "Sad_EB"};
    PrintAllAnimation(patient);

    toolPanel = createSprite(this, "FS_panel.png", designPoint(kToolPanel), 0);
    toolPanel->setScaleY(1.1f);
    if (isIphone5) toolPanel->setScaleX(1.5f);
    for (int t = 1; t <= kToolCount; ++t)
        panelIcons[t] = createSprite(this, getFormatedString("FS_PanelTool%d.png", t), designPoint(kTools[t].icon), 0);
    // The held pictures are separate sprites from the panel icons. They wait at kFarAway, where no
    // finger or target can meet them, and are drawn above the foot at 100.
    for (int t = 1; t <= kToolCount; ++t) {
        dragTools[t] = createSprite(this, getFormatedString("FS_MoveTool%d.png", t), kFarAway, 100);
        dragTools[t]->setAnchorPoint(t == IceBowl && isIphone5 ? kIceBowlAnchorTall : kTools[t].heldAnchor);
    }

    legPicture = createSprite(this, "FS_leg.png", designPoint(kLeg), 0);
    blisters[1] = createSprite(this, "FS_BlisterUpper.png", designPoint(kBlisters[1]), 0);
    blisters[2] = createSprite(this, "FS_BlisterLower.png", designPoint(kBlisters[2]), 0);
    tissueWound = createSprite(this, "FS_injury.png", designPoint(kTissueWound), 0);
    tissueWound->setOpacity(255);
    bandageWound = createSprite(this, "FS_Bandageinjury.png", designPoint(kBandageWound), 0);
    redInjuries[1] = createSprite(this, "FS_Redinjury1.png", designPoint(kRedInjuries[1]), 0);
    redInjuries[2] = createSprite(this, "FS_Redinjury2.png", designPoint(kRedInjuries[2]), 0);
    thorn = createSprite(this, "FS_BigSpike.png", designPoint(kThorn), 0);
    hintPicture = createSprite(this, "FS_Hint1.png", designPoint(kHintParked), 20);
    // Hidden, but its box already works as the target for the band-aid tool: applyBandAid tests
    // the probe against it before it is ever shown.
    bandage = createSprite(this, "FS_Bandage1.png", designPoint(kBandage), 20);
    bandage->setVisible(false);
    clickToRemove = createSprite(this, "FS_ClicktoRemove.png", designPoint(kClickToRemove), 20);
    clickToRemove->setOpacity(0);
    // The probe is only a box for hit tests. Its order of -500 keeps it behind the other pictures,
    // and its size, scaled by 0.8, decides how close a tool must come to a target.
    toolProbe = createSprite(this, "close.png", designPoint(kProbeStart), -500);
    toolProbe->setScale(0.8f);
    for (int d = 1; d <= 2; ++d) {
        drops[d] = createSprite(this, "FS_Drop.png", kFarAway, 0);
        drops[d]->setPosition(designPoint(kDrops[d]));
        drops[d]->setVisible(false);
    }
    for (int h = 1; h <= 3; ++h) {
        thornHints[h] = createSprite(this, getFormatedString("FS_Thronhint%d.png", h), kFarAway, 20);
        thornHints[h]->setPosition(designPoint(kThornHints[h]));
        thornHints[h]->setOpacity(0);
    }
    thornHints[3]->setRotation(kThirdThornHintRotation);

    const float edge = 2.0f * I5_Width;
    stickerPanel = createSprite(this, "FS_TattooPanel.png",
                                Vec2(kStickerPanel.x * POSX() + edge, kStickerPanel.y * POSY()), 0);
    clearButton =
        createSprite(this, "FS_Clear.png", Vec2(kClearButton.x * POSX() + edge, kClearButton.y * POSY()), 0);
    footSticker = createSprite(this, "FS_Sticker1.png", designPoint(kFootSticker), 101);
    footSticker->setVisible(false);
    for (int j = 1; j <= kStickerCount; ++j) {
        stickerIcons[j] = createSprite(this, getFormatedString("FS_Sticker%d.png", j), kFarAway, 0);
        stickerIcons[j]->setPosition(Vec2(kStickerIcons[j].x * POSX() + edge, kStickerIcons[j].y * POSY()));
    }

    checklistLayer = Layer::create();
    addChild(checklistLayer, 200);
    // Scale 0 is the closed state of the checklist; tryChecklistClose relies on it to ignore the
    // close button while the popup is down.
    checklistLayer->setScale(0);
    checklistThumb = createSprite(this, "Common_Th_CHECKLIST.png",
                                  Vec2(kChecklistThumb.x * POSX() - edge, kChecklistThumb.y * POSY()), 0);
    checklistThumb->setAnchorPoint(Vec2(0.5f, 1));
    checklistBackdrop = createSprite(checklistLayer, "Complete_PopupBg.png", designPoint(kChecklistCentre), 0);
    if (isIphone5) checklistBackdrop->setScaleX(1.3f);
    checklistPicture = createSprite(checklistLayer, "FS_CHECKLIST.png", designPoint(kChecklistCentre), 0);
    checklistClose = createSprite(checklistLayer, "Common_close.png", designPoint(kChecklistClose), 0);
    for (int t = 1; t <= kToolCount; ++t) {
        checkSigns[t] = createSprite(checklistLayer, "Common_Checksign.png", kFarAway, 0);
        checkSigns[t]->setPosition(designPoint(kCheckSigns[t]));
        checkSigns[t]->setVisible(false);
    }
}

void Foot_SurgeryView::Start_Vocal() { stopEffectIfPlaying(vocalSoundId); }

void Foot_SurgeryView::Tap_Sound() { TapSound(); }

void Foot_SurgeryView::Tap_ButtonSound() { TapButtonSound(); }

void Foot_SurgeryView::Entry_Sound() {}

void Foot_SurgeryView::ShowUI() { homeButton->setVisible(true); }

void Foot_SurgeryView::HideUI() { homeButton->setVisible(false); }

// ================================================================================================
// The patient
// ================================================================================================

void Foot_SurgeryView::PlaySadAnim() {
    // One reaction for each use of a tool: the rubbing tools call this again and again while the
    // finger moves. EndTool and ToolDoneAction clear the flag for the next use.
    if (sadReactionPlayed) return;
    sadReactionPlayed = true;
    patient->setAnimation(1, "Weired", false);
    patient->addAnimation(1, "Sad", true, 0);
}

// Runs every frame and keeps track 1 supplied. With nothing queued behind the current entry it
// adds three: a random sad one, then "Sad", then a looping "Sad_EB" (the idle pair once all tools
// are done). While those wait, getNext() is set and nothing more is added. A setAnimation
// elsewhere, as in PlaySadAnim, replaces the chain, and this method picks up again after it.
void Foot_SurgeryView::PlayRandomAnim() {
    TrackEntry* current = patient->getCurrent(1);
    if (!current || !current->getNext()) {
        const std::string& pick = sadAnimations[random32() % sadAnimations.size()];
        patient->addAnimation(1, pick, false, 0);
        // The last entry loops, so the next cycle is queued only once it has become current.
        const bool healed = allToolsDone();
        patient->addAnimation(1, healed ? "Idle" : "Sad", false, 0);
        patient->addAnimation(1, healed ? "Idle_EB" : "Sad_EB", true, 0);
    }
    current = patient->getCurrent(1);
    if (!current) return;
    currentAnimationName = current->getAnimationName();
    // The delay run at the end of this method lasts as long as the animation, so its sound starts
    // once for a pass and not on every frame.
    if (isBusy(patient)) return;
    // An animation's own sound is named without a dot before "mp3", as the pack names it.
    const std::string sound = currentAnimationName + "mp3";
    if (!FileUtils::getInstance()->isFileExist(sound)) return;
    stopEffectIfPlaying(animationSoundId);
    animationSoundId = playOnce(sound);
    patient->runAction(DelayTime::create(GetAnimationDuration(patient, currentAnimationName)));
}

// ================================================================================================
// Shared steps
// ================================================================================================

bool Foot_SurgeryView::probeMeets(const Node* target) const { return boxesMeet(toolProbe, target); }

// Slot 0 of `toolDone` is unused, so the check runs from 1 to 5.
bool Foot_SurgeryView::allToolsDone() const {
    for (int t = 1; t <= kToolCount; ++t)
        if (!toolDone[t]) return false;
    return true;
}

void Foot_SurgeryView::ShowHint() {
    const int t = currentTool;
    // A picture still sliding out from HideHint is left alone; otherwise two moves would pull it
    // to different places.
    if (!isBusy(hintPicture)) {
        hintPicture->setTexture(getFormatedString("FS_Hint%d.png", t));
        hintPicture->runAction(MoveTo::create(0, designPoint(kHintShown)));
    }
    // A finished tool can be picked up again and still shows its hint picture, but gets no arrows.
    if (toolDone[t]) return;
    for (int a = 0; a < kTools[t].arrowCount; ++a) {
        // The ice bowl points only at the blisters still to clear.
        if (t == IceBowl && blisters[a + 1]->getOpacity() <= 5) continue;
        hintLayers[a + 1]->ShowArrowHint(designPoint(kTools[t].arrows[a]), 0, 0.5f, 0);
    }
}

void Foot_SurgeryView::HideHint() {
    // The slide takes 0.1 s, and tryPickUp refuses a new tool while it runs, so two hints never
    // overlap.
    hintPicture->runAction(MoveTo::create(0.1f, designPoint(kHintParked)));
    for (int h = 1; h <= 2; ++h) hintLayers[h]->HideArrowHint();
}

// Speaks the held tool's instruction at most once in 10 s, and not at all once that tool is done,
// so that picking a tool up repeatedly does not restart the line.
void Foot_SurgeryView::PlayVocal() {
    const int t = currentTool;
    if (toolDone[t] || vocalPlayed[t]) return;
    vocalPlayed[t] = true;
    // The tool number is captured by value because `currentTool` may name another tool when the 10
    // s are over.
    runAction(Sequence::create(DelayTime::create(10.0f), CallFunc::create([this, t] { clearVocalPlayed(t); }),
                               nullptr));
    playVoiceLine(vocalSoundId, kTools[t].voice);
}

void Foot_SurgeryView::clearVocalPlayed(int t) { vocalPlayed[t] = false; }

void Foot_SurgeryView::backToPanel(int t) {
    // The scene sends the tool back itself: it is no longer held.
    if (heldTool() == dragTools[t]) releaseTool();
    sendToolHome(dragTools[t], panelIcons[t]);
    // The ice bowl's icon never hid: its own picture comes back 0.5 s after the icon's show.
    if (t == IceBowl)
        panelIcons[t]->runAction(Sequence::create(DelayTime::create(2 * kToolHomeSeconds),
                                                  ImageChange::create("FS_PanelTool5.png", 0), nullptr));
}

// Puts an unfinished tool back: rubbing already done stays, since the targets' opacity is not
// touched. `currentTool` keeps its value, which a finish scheduled 0.3 s after the last stroke
// still needs.
void Foot_SurgeryView::EndTool() {
    stopEffectIfPlaying(toolSoundId);
    ShowUI();
    sadReactionPlayed = false;
    toolInHand = 0;
    Touch_Method(1.0f);
    HideHint();
    toolProbe->setPosition(kFarAway);
    backToPanel(currentTool);
}

// With a tool in hand this ends just as a lifted finger does, so the tool cannot stay out with the
// home button hidden.
void Foot_SurgeryView::toolLiftLost() {
    if (toolInHand == 1) return EndTool();
    SceneLayer::toolLiftLost();
}

// The common finish of all five tools, reached through a delay or an action and never straight
// from a stroke. It must work whether the tool is still held or already sent home by EndTool, so
// it clears the hand state again and backToPanel releases the tool only if it is the held one.
// `currentTool` must still name the tool that was finished.
void Foot_SurgeryView::ToolDoneAction() {
    const int t = currentTool;
    if (t < 1 || t > kToolCount) return;
    stopEffectIfPlaying(toolSoundId);
    ShowUI();
    thumbParticles->ResetParticle(
        false, Vec2(kChecklistBurst.x * POSX() - 2.0f * I5_Width, kChecklistBurst.y * POSY()), 0);
    // The turns add up to 0 (10 - 10 + 0). The last one moves nothing but keeps the thumb busy for
    // another 0.5 s, and tryChecklistOpen refuses it during the whole 1.5 s.
    checklistThumb->runAction(Sequence::create(RotateBy::create(0.5f, 10), RotateBy::create(0.5f, -10),
                                               RotateBy::create(0.5f, 0), nullptr));
    sadReactionPlayed = false;
    toolProbe->setPosition(kFarAway);
    toolInHand = 0;
    HideHint();
    stopEffectIfPlaying(vocalSoundId);
    backToPanel(t);

    // Set before the patient's animation is chosen below: for the fifth tool allToolsDone() is
    // then already true and the patient settles into "Idle" instead of "Sad".
    toolDone[t] = true;
    // The plucker was left showing the closed picture, so its normal one is put back.
    // `thornRemoved` is set here, after the tap, not when the thorn is gripped; until then
    // applyBandAid does nothing.
    if (t == Plucker) {
        dragTools[Plucker]->setTexture("FS_MoveTool2.png");
        thornRemoved = true;
    }
    if (kTools[t].burst) toolParticles->ResetParticle(false, designPoint(kTools[t].burstAt), 0.2f);
    checkSigns[t]->setVisible(true);
    vocalSoundId = playOnce(kTools[t].praise);

    patient->setAnimation(1, "Happy", false);
    patient->addAnimation(1, allToolsDone() ? "Idle" : "Sad", true, 0);
}

// ================================================================================================
// Touches
// ================================================================================================

bool Foot_SurgeryView::onTouchesBegan(Touch* touch, Event*) {
    storeTouch(touch);
    if (hasOverlay(CompleteScreenTag)) return true;
    // Comes before the popup test, which ends the handling while the checklist is up and would
    // leave its close button without effect.
    tryChecklistClose();
    if (isPopupUp(checklistLayer)) return true;
    if (tryGrabSticker()) return true;
    for (int t = 1; t <= kToolCount; ++t)
        if (tryPickUp(t)) return true;
    // Choosing a sticker does not end the handling; the taps below are still tested with the same
    // touch.
    trySticker();
    if (tryPluckerTap() || tryBandAidTap() || tryClear() || tryChecklistOpen()) return true;
    tryHomeButton();
    return true;
}

void Foot_SurgeryView::onTouchesMoved(Touch* touch, Event*) {
    storeTouch(touch);
    if (toolInHand == 1) {
        const int t = currentTool;
        // The probe offset is in plain units except where `probeScaled` is set. For the dropper,
        // POSY = 0.5 would put the probe 40 below the finger instead of 80.
        const Vec2 offset(kTools[t].probeOffset.x, kTools[t].probeOffset.y * (kTools[t].probeScaled ? POSY() : 1.0f));
        dragTools[t]->setPosition(touchPoint);
        toolProbe->setPosition(touchPoint + offset);
        // A placing method may clear `toolInHand` in the middle of a drag. Later moves of the same
        // finger then leave the tool where it was put.
        switch (t) {
            case BandAid: applyBandAid(); break;
            case Plucker: grabThorn(); break;
            case Dropper: placeDropper(); break;
            case Tissue: wipeWound(); break;
            case IceBowl:
                iceBlister(1);
                iceBlister(2);
                break;
            default: break;
        }
    }
    dragSticker();
}

void Foot_SurgeryView::onTouchesEnded(Touch* touch, Event*) {
    storeTouch(touch);
    logTouchPoint();
    // Tested before EndTool, which sends the probe to kFarAway. The hints flash for whichever tool
    // carried the probe onto the bandage's place, as long as the thorn is not out.
    if (probeMeets(bandage) && !thornRemoved) flashThornHints();
    // A tool already placed on the foot has `toolInHand` at 0, so lifting the finger does not send
    // it home.
    if (toolInHand == 1) EndTool();
    releaseSticker();
}

void Foot_SurgeryView::flashThornHints() {
    for (int h = 1; h <= 3; ++h)
        thornHints[h]->runAction(
            Sequence::create(FadeTo::create(0, 255), DelayTime::create(0.3f), FadeTo::create(0.5f, 0), nullptr));
}

bool Foot_SurgeryView::tryChecklistClose() {
    // The scale test is needed because the button's place is hit by coordinates even when the
    // popup is closed.
    if (!isObjectIntersect(touchPoint, checklistClose, this) || !(checklistLayer->getScale() > 0) ||
        isBusy(checklistClose))
        return false;
    Tap_ButtonSound();
    closePopup(checklistLayer, checklistClose);
    return true;
}

// Takes tool `t` from the panel unless another is held, its icon is hidden or busy, or the hint is
// still sliding away. A hidden icon means the tool is out, for example the plucker resting on the
// foot, so it cannot be taken twice.
bool Foot_SurgeryView::tryPickUp(int t) {
    Sprite* icon = panelIcons[t];
    if (!touched(icon) || isBusy(icon) || toolInHand == 1 || !icon->isVisible() || isBusy(hintPicture)) return false;
    Tap_Sound();
    toolInHand = 1;
    currentTool = t;
    // The ice bowl stays on the panel with another picture while its held part is out; the other
    // icons disappear until backToPanel.
    if (t == IceBowl)
        icon->setTexture("FS_Icebowl.png");
    else
        icon->setVisible(false);
    dragTools[t]->setPosition(touchPoint);
    holdTool(dragTools[t], icon->getPosition());
    HideUI();
    ShowHint();
    PlayVocal();
    return true;
}

// Second half of the plucker's job. The thorn must have been gripped and be hidden, which happens
// 0.5 s after the grip, so an early tap does nothing. DoneTag on the thorn stops a second tap from
// finishing twice.
bool Foot_SurgeryView::tryPluckerTap() {
    Sprite* plucker = dragTools[Plucker];
    // Not with a second finger while a tool is held: its finish, due 0.3 s after the last stroke,
    // finishes the tool `currentTool` names, which the tap would change.
    if (toolInHand == 1 || !touched(plucker) || thorn->isVisible() || thorn->getTag() == DoneTag || isBusy(plucker))
        return false;
    // Other tools may have been used since the thorn was gripped, so the number is set again for
    // ToolDoneAction, which runs 1.2 s later (five turns of 0.2 s and a delay of 0.2 s).
    currentTool = Plucker;
    thorn->setTag(DoneTag);
    Touch_Method(3.0f);
    PlaySadAnim();
    plucker->runAction(Sequence::create(
        {RotateBy::create(0.2f, 5), RotateBy::create(0.2f, -5), RotateBy::create(0.2f, 5), RotateBy::create(0.2f, -5),
         RotateBy::create(0.2f, 0), DelayTime::create(0.2f), CallFunc::create([this] { ToolDoneAction(); })}));
    return true;
}

bool Foot_SurgeryView::tryBandAidTap() {
    // Not with a second finger while a tool is held (see the plucker's tap).
    if (toolInHand == 1 || !touched(bandage) || !bandage->isVisible() || isBusy(bandage) ||
        bandage->getTag() == DoneTag)
        return false;
    // Names the tool anew for the finish, as other tools may have been used between placing the
    // bandage and this tap.
    currentTool = BandAid;
    bandage->setTag(DoneTag);
    Touch_Method(2.2f);
    PlaySadAnim();
    playOnce("tape release.mp3");
    bandage->runAction(Sequence::create(ImageChange::create("FS_Bandage2.png", 0.3f),
                                        ImageChange::create("FS_Bandage3.png", 0.3f), DelayTime::create(0.2f),
                                        Hide::create(), CallFunc::create([this] { ToolDoneAction(); }), nullptr));
    return true;
}

bool Foot_SurgeryView::tryChecklistOpen() {
    if (!touched(checklistThumb) || isBusy(checklistThumb) || isBusy(checklistLayer)) return false;
    Tap_Sound();
    openPopup(checklistLayer);
    return true;
}

bool Foot_SurgeryView::tryHomeButton() {
    // Redirect() stands last because calling it already starts the way out; a touch elsewhere or
    // on a busy button must not reach it.
    if (!touched(homeButton) || isBusy(homeButton) || !Redirect()) return false;
    Tap_ButtonSound();
    pressPulse(homeButton);
    return true;
}

bool Foot_SurgeryView::Redirect() {
    return leaveScene([] { return TransitionRoundFade::create(1.0f, Level_Screen::createScene()); },
                      {.delay = 0.5f});
}

void Foot_SurgeryView::onKeyReleased(EventKeyboard::KeyCode keyCode, Event*) {
    if (keyCode == EventKeyboard::KeyCode::KEY_BACK) footframe::backKey(*this, checklistLayer);
}

// ================================================================================================
// The five tools on the foot
// ================================================================================================

void Foot_SurgeryView::applyBandAid() {
    // DoneTag on the panel icon means "placed", while DoneTag on the bandage means "tapped off".
    // The two are separate because the tool is finished only by the tap.
    if (!probeMeets(bandage) || panelIcons[BandAid]->getTag() == DoneTag || !thornRemoved) return;
    panelIcons[BandAid]->setTag(DoneTag);
    releaseTool();
    dragTools[BandAid]->setPosition(kFarAway);
    bandage->setVisible(true);
    playOnce("tape apply.mp3");
    bandage->runAction(
        Sequence::create(DelayTime::create(0.2f), ImageChange::create("FS_Aplybanded2.png", 0.1f), nullptr));
    clickToRemove->runAction(promptFlash(0));
    bandageWound->setVisible(false);
    ShowUI();
    // Without this the finger's lift would run EndTool and treat the placed band-aid as put back.
    // grabThorn and placeDropper clear it for the same reason.
    toolInHand = 0;
    Touch_Method(2.0f);
    HideHint();
}

void Foot_SurgeryView::grabThorn() {
    if (!probeMeets(thorn) || panelIcons[Plucker]->getTag() == DoneTag) return;
    Sprite* plucker = dragTools[Plucker];
    // Timed to the grip: the plucker opens at 0.2 s and closes at 0.4 s, the loose thorn goes at
    // 0.5 s, and the tap prompt appears at 0.6 s.
    thorn->runAction(Sequence::create(DelayTime::create(0.5f), Hide::create(), nullptr));
    panelIcons[Plucker]->setTag(DoneTag);
    releaseTool();
    plucker->setPosition(designPoint(kPluckerRest));
    playOnce("thorn pick.mp3");
    plucker->runAction(Sequence::create(DelayTime::create(0.2f), ImageChange::create("FS_PlukerOpen.png", 0),
                                        DelayTime::create(0.2f), ImageChange::create("FS_PlukerCLose.png", 0),
                                        nullptr));
    clickToRemove->runAction(promptFlash(0.6f));
    ShowUI();
    toolInHand = 0;
    Touch_Method(2.0f);
    HideHint();
}

void Foot_SurgeryView::placeDropper() {
    if (!probeMeets(redInjuries[1]) || panelIcons[Dropper]->getTag() == DoneTag) return;
    PlaySadAnim();
    panelIcons[Dropper]->setTag(DoneTag);
    releaseTool();
    dragTools[Dropper]->setPosition(designPoint(kDropperFirst));
    // From here the dropper needs no more touches. Its finish comes 2.7 s after this point: 0.3 s
    // here, then 1.0 + 0.3 + 1.1 s in DropAction, within the 3 s given to Touch_Method.
    scheduleOnce(&Foot_SurgeryView::DropAction, 0.3f);
    toolInHand = 0;
    Touch_Method(3.0f);
    HideHint();
}

// The sprites run side by side on one clock. The first drop falls at 0 s, the dropper moves over
// from 1.0 to 1.3 s, the second drop falls from 1.5 to 2.0 s, and both red spots fade from 2.0 s.
// Changing one delay means checking the others.
void Foot_SurgeryView::DropAction() {
    drops[1]->runAction(dropFall(drops[1]->getPosition()));
    dragTools[Dropper]->runAction(Sequence::create(DelayTime::create(1.0f),
                                                   MoveTo::create(0.3f, designPoint(kDropperSecond)),
                                                   DelayTime::create(1.1f),
                                                   CallFunc::create([this] { ToolDoneAction(); }), nullptr));
    drops[2]->runAction(Sequence::create(DelayTime::create(1.5f), dropFall(drops[2]->getPosition()), nullptr));
    for (int r = 1; r <= 2; ++r)
        redInjuries[r]->runAction(Sequence::create(DelayTime::create(2.0f), FadeTo::create(1.0f, 0), nullptr));
}

// Called on every finger move, but counts one stroke in 0.7 s at most.
void Foot_SurgeryView::wipeWound() {
    if (!probeMeets(tissueWound) || isBusy(tissueWound) || tissueWound->getTag() == DoneTag) return;
    stopEffectIfPlaying(toolSoundId);
    toolSoundId = playOnce("towel.mp3");
    PlaySadAnim();
    for (int h = 1; h <= 2; ++h) hintLayers[h]->HideArrowHint();
    // An empty delay that only marks the wound busy. Five strokes therefore take at least 4 x 0.7
    // = 2.8 s of wiping, where otherwise a few moves would clear it at once.
    tissueWound->runAction(DelayTime::create(0.7f));
    const int left = rubAway(tissueWound, kStrokeStep);
    log("value is %d ", left);
    if (left <= kCleared) {
        tissueWound->setTag(DoneTag);
        scheduleOnce(&Foot_SurgeryView::ToolDoneAction, 0.3f);
    }
}

// Both blisters are tested on each move, and each has its own 1 s pause between strokes, so
// cooling one does not hold back the other.
void Foot_SurgeryView::iceBlister(int i) {
    Sprite* blister = blisters[i];
    if (!probeMeets(blister)) return;
    // The background's delay serves as the sound's timer, shared by both blisters, so the rubbing
    // sound restarts at most every 1.56 s. A cleared blister, left at opacity 5, makes no sound.
    if (!isBusy(background) && blister->getOpacity() > 5) {
        background->runAction(DelayTime::create(1.56f));
        stopEffectIfPlaying(toolSoundId);
        toolSoundId = playOnce("ice rub.mp3");
    }
    if (isBusy(blister) || blister->getTag() == DoneTag) return;
    PlaySadAnim();
    for (int h = 1; h <= 2; ++h) hintLayers[h]->HideArrowHint();
    blister->runAction(DelayTime::create(1.0f));
    const int left = rubAway(blister, kStrokeStep);
    log("value is %d ", left);
    if (left > kCleared) return;
    blister->setTag(DoneTag);
    toolParticles->ResetParticle(false, designPoint(kBlisterBursts[i]), 0.5f);
    blistersCleared += 1;
    // The count rises once for each blister, guarded by DoneTag, so the finish is scheduled a
    // single time, by whichever blister is cleared second.
    if (blistersCleared == 2) scheduleOnce(&Foot_SurgeryView::ToolDoneAction, 0.3f);
}

// ================================================================================================
// The end of the level
// ================================================================================================

void Foot_SurgeryView::update(float) {
    // The latch makes the win run once, although the condition stays true on every later frame.
    if (!allToolsDone() || winLatched != 0) return;
    winLatched = 1;
    toolParticles->ResetParticle(true, Vec2(0, 0), 1.5f);
    Touch_Method(4.0f);
    scheduleOnce(&Foot_SurgeryView::ViewDone, 3.0f);
}

void Foot_SurgeryView::ViewDone() {
    completeScreen = CompleteScreen::create();
    // The tag is what onTouchesBegan looks for to stop the level's own touches once this screen is
    // up.
    if (completeScreen) addChild(completeScreen, 500, CompleteScreenTag);
}

// ================================================================================================
// The sticker panel
// ================================================================================================

void Foot_SurgeryView::showAllStickerIcons() {
    for (int k = 1; k <= kStickerCount; ++k) stickerIcons[k]->setTexture(getFormatedString("FS_Sticker%d.png", k));
}

void Foot_SurgeryView::trySticker() {
    for (int j = 1; j <= kStickerCount; ++j) {
        // The sticker already chosen is skipped, so pressing it again neither clicks nor changes
        // anything.
        if (!touched(stickerIcons[j]) || isBusy(stickerIcons[j]) || selectedSticker == j) continue;
        Tap_Sound();
        selectedSticker = j;
        footSticker->setVisible(true);
        footSticker->setTexture(getFormatedString("FS_Sticker%d.png", j));
        // All icons are reset first and the chosen one marked after; the other way round the mark
        // would be wiped.
        showAllStickerIcons();
        stickerIcons[j]->setTexture(getFormatedString("FS_Sticker_S%d.png", j));
        return;
    }
}

bool Foot_SurgeryView::tryGrabSticker() {
    // The box counts whether or not the sticker shows.
    if (!touched(footSticker) || footSticker->getTag() == DoneTag) return false;
    Tap_Sound();
    // On this sprite DoneTag means "being dragged", not "finished". releaseSticker replaces it
    // with ReleasedTag, which allows the next grab.
    footSticker->setTag(DoneTag);
    HideUI();
    return true;
}

// Beyond a bound the sticker stops following on that axis and keeps its last value there. A finger
// at (1000, 300) sets only y, to 350; one at (500, 730) sets only x, to 500. Inside the bounds it
// sits 50 above the finger.
void Foot_SurgeryView::dragSticker() {
    if (footSticker->getTag() != DoneTag) return;
    const float x = touchPoint.x;
    const float y = touchPoint.y;
    if (x < kStickerLeft || x > kStickerRight)
        footSticker->setPositionY(y + kStickerLift);
    else if (y < kStickerBottom || y > kStickerTop)
        footSticker->setPositionX(x);
    else
        footSticker->setPosition(Vec2(x, y + kStickerLift));
}

void Foot_SurgeryView::releaseSticker() {
    // Every lifted finger comes here, so without this test the end of any touch would retag the
    // sticker.
    if (footSticker->getTag() != DoneTag) return;
    ShowUI();
    footSticker->setTag(ReleasedTag);
}

bool Foot_SurgeryView::tryClear() {
    if (!touched(clearButton)) return false;
    Tap_ButtonSound();
    // Back to 0 so that the same sticker can be chosen again; trySticker skips the one that is
    // still selected. The sticker is only hidden, and its next picture appears where it was last
    // dropped.
    selectedSticker = 0;
    showAllStickerIcons();
    footSticker->setVisible(false);
    return true;
}
