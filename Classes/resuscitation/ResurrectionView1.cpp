/*
 * Runs the resuscitation scene as a chain of gated steps: lower the bed, use the blower, do the
 * compressions, put on the mask, then in the close-up spread the gel, place the paddles and give
 * four shocks. Touch handlers pick and drag tools and call the step methods, while one-shot timers
 * move the tap stages on. Progress is kept partly in sprites: the opacity of `faceTarget` is the
 * state of the main view, and DoneTag marks a finished tool or an armed tap area. `currentTool`,
 * `toolInHand` and `tapCount` serve both views, so their meaning depends on whether the close-up
 * is open.
 */
#include "resuscitation/ResurrectionView1.h"

#include <string>
#include <vector>

#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/FadeTo.h"
#include "actions/MoveTo.h"
#include "actions/Place.h"
#include "actions/RotateBy.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Show.h"
#include "core/DesignSpace.h"
#include "core/Globals.h"
#include "audio/AudioEngine.h"
#include "base/Color.h"
#include "base/Log.h"
#include "menus/Level_Screen.h"
#include "resuscitation/Resurrection_Emergency_brenn.h"
#include "resuscitation/ResuscitationTables.h"
#include "runtime/Director.h"
#include "runtime/Touch.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ImageChange.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SkeletonHelpers.h"
#include "toolkit/SoundAction.h"
#include "toolkit/Sounds.h"
#include "toolkit/SpriteFactory.h"
#include "toolkit/TagChange.h"
#include "toolkit/ToolPanel.h"
#include "toolkit/TransitionRoundFade.h"
#include "toolkit/Utilities.h"

using namespace engine;
using namespace resus;

namespace {

/// Instruction voices by PlayVocal entry: 1 blower, 2 mask, 3 paddles, 4 gel tube.
const char* const kVocals[5] = {"", "she doesn't look well.mp3", "Put the oxygen mask on her face.mp3",
                                "give her a shock.mp3", "apply the cream.mp3"};

/// The patient's track 1: `tap` now and three more times, then `rest` looped.
void playTapAnimations(SkeletonNode* bed, const char* tap, const char* rest) {
    // setAnimation() drops what track 1 still has queued, so a new tap starts at once and does not
    // wait behind an old loop. One direct play and three queued ones make four, and the resting
    // loop follows the last of them.
    bed->setAnimation(1, tap, false);
    for (int i = 0; i < 3; ++i) bed->addAnimation(1, tap, false, 0);
    bed->addAnimation(1, rest, true, 0);
}

/// Seconds between the home or Next button's press and the scene change.
constexpr float kButtonExitDelay = 0.5f;

/// A sprite of `file` parked far away, added at `z`.
Sprite* parked(Node* parent, const std::string& file, int z) { return createSprite(parent, file, kFarAway, z); }

}  // namespace

// ================================================================================================
// Set-up
// ================================================================================================

bool ResurrectionView1::init() {
    if (!initScene(std::string(kScreenPrefix) + "ResurrectionView1")) return false;
    // The story popup opens this scene for level 11. Setting the number here keeps the shared
    // value right however the scene was entered.
    which_level = 11;
    addKeyListener(1.0f);
    addTouchListener();

    toolParticles = ParticleSetup::create();
    addChild(toolParticles, 100);
    thumbParticles = ParticleSetup::create();
    addChild(thumbParticles, 100);
    // The slots count from 1 and slot 0 is not used. Slot 1 points into the main view and later
    // shows the hand for the shocks; slot 2 mostly serves the close-up. At z 90 both lie above the
    // close-up layer at 8 and below the checklist at 200.
    for (int i = 1; i <= 2; ++i) {
        hintLayers[i] = HintAnimation::create();
        addChild(hintLayers[i], 90);
    }

    const Size win = Director::getInstance()->getWinSize();
    background = Sprite::create("RE_BG.png");
    background->setPosition(Vec2(win.width / 2, win.height / 2));
    background->setScale(POSX(), POSY());
    addChild(background, 0);
    homeButton = createSprite(this, "Setting_menu.png", homeButtonPlace(), 10);
    if (isIphone5) {
        setScaleX(0.85f);
        background->setScaleX(1.3f);
    }
    scheduleOnce(&ResurrectionView1::Start_Vocal, 1.0f);
    Create_PlayArea();
    scheduleUpdate();
    return true;
}

// Needs `hintLayers`, so init() creates them first. The checklist, the close-up and the final
// popup are all built here at scale 0; later steps only change their scale, and that scale is also
// what the touch code reads to tell whether they are open.
void ResurrectionView1::Create_PlayArea() {
    hintLayers[1]->ShowArrowHint(designPoint(kBedSwitchArrow), 0, 1.0f, 0);
    buildMainView();
    buildChecklist();
    buildCloseUp();
    WellDone_Screen();
}

void ResurrectionView1::buildMainView() {
    bedSkeleton = createSkeletonAnimation(this, "Bed Up.json", "Bed Up.atlas", 1.0f, designPoint(kBed), 0);
    bedSkeleton->setAnimation(1, "Bed_UP_Idle", false);
    bedSkeleton->setScale(POSX(), POSY());
    bedSkeleton->addAnimation(1, "Bed_UP_Sad", true, 0);
    PrintAllAnimation(bedSkeleton);

    whiteFlash = createSprite(this, "RE_WhiteFlash.png", designPoint(kWhiteFlash), 0);
    whiteFlash->setOpacity(0);

    for (int i = 1; i <= 3; ++i) panelIcons[i] = parked(this, getFormatedString("RE_Paneltool%d.png", i), 0);
    for (int i = 1; i <= 3; ++i) panelIcons[i]->setPosition(designPoint(kPanelIcons[i]));
    // At the start the blower alone is left usable. ToolDoneAction() for the blower turns the mask
    // on, and the fourth mask tap in TapAction() turns the close-up button on.
    panelIcons[Mask]->setOpacity(kIconUnusable);
    panelIcons[CloseUpButton]->setOpacity(kIconUnusable);
    for (int i = 1; i <= 2; ++i) {
        dragTools[i] = parked(this, getFormatedString("RE_Usetool%d.png", i), 100);
        dragTools[i]->setAnchorPoint(kDragToolAnchors[i]);
    }

    // The monitor and its two labels take the same shift after the scaling, so they move together
    // when that shift is changed.
    heartMonitor = createSprite(
        this, "RE_Cardio1.png",
        Vec2(kMonitorPlus35.x * POSX() + kMonitorShift, kMonitorPlus35.y * POSY()), 0);
    heartMonitor->setScale(0.8f);
    auto monitorLabel = [this](const char* text, const Vec2& design) {
        Label* label = Label::createWithSystemFont(text, "arial.ttf", 30, Size::ZERO, TextHAlignment::LEFT,
                                                   TextVAlignment::TOP);
        label->setColor(Color3B(0, 255, 0));
        label->setPosition(Vec2(design.x * POSX() + kMonitorShift, design.y * POSY()));
        addChild(label, 0);
        return label;
    };
    monitorLabel1 = monitorLabel("100", kMonitorLabel1Plus35);
    monitorLabel2 = monitorLabel("65", kMonitorLabel2Plus35);

    // The trace goes flat within the first second, and the numbers just after.
    std::vector<FiniteTimeAction*> flatLine;
    // Each pass adds a 0.2 s wait and a picture, so frame 2 shows at 0.2 s and frame 6 at 1.0 s, a
    // tenth of a second before the labels change.
    for (int frame = 2; frame <= 6; ++frame) {
        flatLine.push_back(DelayTime::create(0.2f));
        flatLine.push_back(ImageChange::create(getFormatedString("RE_Cardio%d.png", frame), 0));
    }
    heartMonitor->runAction(Sequence::create(flatLine));
    runAction(Sequence::create(DelayTime::create(1.1f), CallFunc::create([this] {
                                   monitorLabel1->setString("000");
                                   monitorLabel2->setString("00");
                               }),
                               nullptr));

    // The sprites at z -500 lie behind the background and serve as boxes for hit tests.
    // `toolProbe` follows the working end of a dragged tool, and `faceTarget` is first the bed
    // switch and later the face.
    toolProbe = createSprite(this, "close.png", designPoint(kProbeParked), -500);
    toolProbe->setScale(0.8f);
    hintPicture = createSprite(this, "RE_Hint1.png", designPoint(kHintPictureStart), 20);
    faceTarget = createSprite(this, "close.png", designPoint(kBedSwitch), -500);
    patientTapArea = createSprite(this, "close.png", designPoint(kPatientTapArea), -500);
    patientTapArea->setScale(1.5f);
    nurseTapImage = createSprite(this, "RE_NurseTapImage.png", designPoint(kNurseTapImage), -500);
}

void ResurrectionView1::buildChecklist() {
    checklistLayer = Layer::create();
    addChild(checklistLayer, 200);
    checklistLayer->setScale(0);
    checklistThumb = createSprite(this, "Common_Th_CHECKLIST.png", margined(kChecklistThumbMargin), 20);
    // The anchor at the top centre makes the thumb swing from its upper edge when rewardAtThumb()
    // turns it.
    checklistThumb->setAnchorPoint(Vec2(0.5f, 1.0f));

    checklistBackdrop = createSprite(checklistLayer, "Complete_PopupBg.png", designPoint(kChecklistCentre), 0);
    checklistPicture = createSprite(checklistLayer, "Common_CHECKLIST.png", designPoint(kChecklistCentre), 0);
    if (isIphone5) checklistBackdrop->setScaleX(1.3f);
    checklistClose = createSprite(checklistLayer, "Common_close.png", designPoint(kChecklistClose), 0);
    for (int k = 1; k <= 5; ++k) {
        listTools[k] = parked(checklistLayer, getFormatedString("RE_ListTool%d.png", k), 0);
        checkBoxes[k] = parked(checklistLayer, "Common_CheckBox.png", 0);
        // The sign gets the same place and z as its box, so it has to be added after the box to be
        // drawn over it.
        checkSigns[k] = parked(checklistLayer, "Common_Checksign.png", 0);
        checkSigns[k]->setVisible(false);
    }
    for (int k = 1; k <= 5; ++k) {
        listTools[k]->setPosition(designPoint(kListRows[k]));
        checkBoxes[k]->setPosition(designPoint(kListBoxes[k]));
        checkSigns[k]->setPosition(designPoint(kListBoxes[k]));
    }
}

void ResurrectionView1::buildCloseUp() {
    zoomLayer = Layer::create();
    addChild(zoomLayer, 8);
    // Scale 0 hides the close-up and is also its closed state in isCloseUpOpen(). openCloseUp()
    // sets it to 1 and nothing here sets it back, so the step into the close-up is one-way.
    zoomLayer->setScale(0);
    const Size win = Director::getInstance()->getWinSize();
    zoomBackground = createSprite(zoomLayer, "RE_Zoom_BG.png", Vec2(win.width / 2, win.height / 2), 0);
    if (isIphone5) zoomBackground->setScaleX(1.3f);

    closeUpSkeleton =
        createSkeletonAnimation(zoomLayer, "Character2.json", "Character2.atlas", 1.0f, designPoint(kCloseUpCharacter), 0);
    closeUpSkeleton->setAnimation(1, "Idle", true);
    closeUpSkeleton->setScale(POSX(), POSY());

    zoomPanelTools[Paddles] = parked(zoomLayer, "RE_Zoom_ShockDown.png", 0);
    zoomPanelTools[GelTube] = parked(zoomLayer, "RE_Zoom_panelTube.png", 0);
    for (int j = 1; j <= 2; ++j) zoomPanelTools[j]->setPosition(margined(kZoomPanelToolsMargin[j]));
    // The paddles wait for the gel: spreadGel() is what makes their icon usable.
    zoomPanelTools[Paddles]->setOpacity(kIconUnusable);
    zoomDragTools[Paddles] = parked(zoomLayer, "RE_Zoom_ShockUse.png", 100);
    zoomDragTools[GelTube] = parked(zoomLayer, "RE_Zoom_panelTube.png", 100);
    for (int j = 1; j <= 2; ++j) zoomDragTools[j]->setAnchorPoint(kZoomDragAnchor);

    for (int l = 1; l <= 2; ++l) {
        gelMarks[l] = parked(zoomLayer, "RE_Zoom_aplyOntooltube.png", 0);
        // Opacity 0 hides a mark, but its box still counts in dragCloseUpTool(), so the place of
        // the mark is where the tube has to be brought.
        gelMarks[l]->setOpacity(0);
        gelSpots[l] = parked(zoomLayer, "RE_Zoom_tubeaply.png", 0);
        gelSpots[l]->setOpacity(0);
    }
    for (int l = 1; l <= 2; ++l) {
        gelMarks[l]->setPosition(margined(kGelMarksMargin[l]));
        gelSpots[l]->setPosition(margined(kGelMarksMargin[l]));
    }

    zoomProbe = createSprite(zoomLayer, "close.png", designPoint(kProbeParked), -500);
    zoomProbe->setScale(0.8f);
    paddleTarget = createSprite(zoomLayer, "PopUp_Close.png", designPoint(kPaddleTarget), -500);
    zoomHintPicture = createSprite(zoomLayer, "RE_Hint.png", designPoint(kZoomHintPicture), 0);
    zoomHintPicture->setVisible(false);
}

void ResurrectionView1::WellDone_Screen() {
    wellDoneLayer = Layer::create();
    addChild(wellDoneLayer, 2000);
    // The popup is hidden twice, by its scale and by its height. giveShock() restores the scale
    // first, which blocks the touches below at once, and then slides the layer to (0, 0).
    wellDoneLayer->setScale(0);
    wellDoneLayer->setPositionY(kWellDoneHiddenY);

    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(win.width / 2, win.height / 2);
    wellDoneBackdrop = createSprite(wellDoneLayer, "transperent_bg.png", centre, 1);
    if (isIphone5) wellDoneBackdrop->setScaleX(1.3f);
    popupCharacter = createSkeletonAnimation(wellDoneLayer, "Character1.json", "Character1.atlas", 1.0f,
                                             designPoint(kPopupCharacter), 1);
    popupCharacter->setAnimation(1, "popup_Happy_EB2", true);
    popupCharacter->setScaleX(POSX() * 0.38f);
    popupCharacter->setScaleY(POSY() * 0.38f);
    PrintAllAnimation(popupCharacter);
    for (const char* slot : {"1", "2", "3", "4", "5", "6"}) HideSlot(popupCharacter, slot);
    wellDonePicture = createSprite(wellDoneLayer, "img_WellDone.png", centre, 1);
    nextButton = createSprite(wellDoneLayer, "SS_Next_Btn.png", designPoint(kNextButton), 1);
}

void ResurrectionView1::update(float) {}

void ResurrectionView1::ShowUI() { homeButton->setVisible(true); }

void ResurrectionView1::HideUI() { homeButton->setVisible(false); }

// ================================================================================================
// Sounds and voices
// ================================================================================================

void ResurrectionView1::Tap_Sound() { TapSound(); }

void ResurrectionView1::Tap_ButtonSound() { TapButtonSound(); }

void ResurrectionView1::Entry_Sound() {}

void ResurrectionView1::Start_Vocal() {
    playVoiceLine(vocalSoundId, "Make her sleep on the bed.mp3");
    // The second line starts a fixed 1.69 s after the first, so a longer first clip would run into
    // it. It is played by an action and not through `vocalSoundId`, so stopping that id does not
    // stop it.
    runAction(Sequence::create(DelayTime::create(1.69f), SoundAction::create("switch it on.mp3", 1.12f, 0), nullptr));
}

// Picks the instruction for the tool just taken, looking at the view first because the two views
// use the same tool numbers. A finished tool stays silent. A tool put back and taken again within
// 10 s is silent too, since its flag is still held.
void ResurrectionView1::PlayVocal() {
    int entry = 0;
    if (!isCloseUpOpen()) {
        if (currentTool == Blower && panelIcons[Blower]->getTag() != DoneTag && !vocalPlayed[1])
            entry = 1;
        else if (currentTool == Mask && panelIcons[Mask]->getTag() != DoneTag && !vocalPlayed[2])
            entry = 2;
    } else {
        if (currentTool == Paddles && zoomPanelTools[Paddles]->getTag() != DoneTag && !vocalPlayed[3])
            entry = 3;
        else if (currentTool == GelTube && zoomPanelTools[GelTube]->getTag() != DoneTag && !vocalPlayed[4])
            entry = 4;
    }
    if (entry == 0) return;
    // The flag clears by an action of the scene, so cancelling its timers does not keep it set.
    holdFlagFor(this, vocalPlayed[entry], 10.0f);
    playVoiceLine(vocalSoundId, kVocals[entry]);
}

void ResurrectionView1::wellDoneVoiceCallback() { playVoiceLine(vocalSoundId, "well done.mp3"); }

void ResurrectionView1::goodWorkVoiceCallback() { playVoiceLine(vocalSoundId, "Good work.mp3"); }

void ResurrectionView1::Show_indication() {
    hintLayers[2]->ShowArrowHint(margined(kShowIndicationArrowMargin), 0, 0, 1);
    zoomIndicationShown = 1;
}

// ================================================================================================
// Touches
// ================================================================================================

bool ResurrectionView1::isCloseUpOpen() const { return zoomLayer->getScale() > 0; }

// Busy means that a bare delay is running on this unseen sprite: 6 s after the last tap of the
// compressions or the mask, and 1.5 s after the blower is completed. Any other action run on it
// would block the taps as well.
bool ResurrectionView1::isPatientBusy() const { return patientTapArea->getNumberOfRunningActions() > 0; }

void ResurrectionView1::storeTouches(Touch* touch) {
    // While the close-up is closed its scale is 0 and zoomTouchPoint means nothing: every test
    // that reads it also asks for the close-up to be open.
    storeTouch(touch, zoomLayer, zoomTouchPoint);
}

// Handlers that return true claim the touch and end the chain. The Next button is tested before
// the popup that swallows the rest, and an open checklist lets nothing through but its close
// button. A patient tap or a shock does not claim the touch, which goes on to the tests after it.
bool ResurrectionView1::onTouchesBegan(Touch* touch, Event*) {
    storeTouches(touch);
    if (tryNextButton()) return true;
    // The popup, shown or on its way, takes every other touch.
    const float popupScale = wellDoneLayer->getScale();
    if (popupScale == 1 || (popupScale > 0 && wellDoneLayer->getNumberOfRunningActions() > 0)) return true;
    logTouchPoint();
    if (tryChecklistClose()) return true;
    if (isPopupUp(checklistLayer)) return true;
    if (tryBedSwitch()) return true;
    tryPatientTap();
    if (!tryChecklistOpen()) tryHomeButton();
    // A home tap that has started the exit must not also give a shock or pick up a tool.
    if (isLeaving()) return true;
    tryShock();
    for (int i = 1; i <= 3; ++i)
        if (tryPickMainTool(i)) return true;
    for (int j = 1; j <= 2; ++j)
        if (tryPickCloseUpTool(j)) return true;
    return true;
}

void ResurrectionView1::onTouchesMoved(Touch* touch, Event*) {
    storeTouches(touch);
    // Placing a tool sets `toolInHand` to 0 while the finger is still down, so the rest of that
    // drag is ignored here.
    if (toolInHand != 1) return;
    if (isCloseUpOpen())
        dragCloseUpTool();
    else
        dragMainTool();
}

void ResurrectionView1::onTouchesEnded(Touch* touch, Event*) {
    storeTouches(touch);
    logTouchPoint();
    // A blower tap sounds only while the finger is down.
    stopEffectIfPlaying(toolSoundId);
    // Still 1 at the lift means the tool was not placed, so it goes back to its panel. A placed
    // tool has already cleared the flag and skips this.
    if (toolInHand == 1) EndTool();
}

bool ResurrectionView1::tryNextButton() {
    // The popup must be out too: while it is hidden its button is nowhere to be touched.
    if (!isCloseUpOpen() || !(wellDoneLayer->getScale() > 0) || nextButton->getNumberOfRunningActions() > 0 ||
        !isObjectIntersect(touchPoint, nextButton, this))
        return false;
    // When the exit is refused the touch is still claimed, but without a click or a press.
    if (!RedirectToNext()) return true;
    Tap_ButtonSound();
    pressPulse(nextButton);
    return true;
}

bool ResurrectionView1::tryChecklistClose() {
    if (!(checklistLayer->getScale() > 0) || checklistClose->getNumberOfRunningActions() > 0 ||
        !isObjectIntersect(touchPoint, checklistClose, this))
        return false;
    Tap_ButtonSound();
    closePopup(checklistLayer, checklistClose);
    return true;
}

bool ResurrectionView1::tryBedSwitch() {
    // The opacity of `faceTarget` is used as a step number. Nothing in this class sets it before
    // lowerBed(), so kBedRaised has to equal the opacity the sprite starts with.
    if (faceTarget->getOpacity() != kBedRaised || !touched(faceTarget)) return false;
    lowerBed();
    return true;
}

void ResurrectionView1::tryPatientTap() {
    // ShowTapIndication() arms the area by this tag and TapAction() disarms it, so one showing of
    // the hint allows one counted tap. The patient's own area works in stage 1 only; the nurse's
    // area works in the later stages too.
    const bool armed = nurseTapImage->getTag() == DoneTag;
    if (!armed) return;
    if (touched(nurseTapImage) ||
        (tapStage == 1 && touched(patientTapArea)))
        TapAction();
}

bool ResurrectionView1::tryChecklistOpen() {
    // A running wiggle of the thumb blocks this as well, so the checklist cannot be opened while a
    // reward is being shown.
    if (!touched(checklistThumb) ||
        checklistThumb->getNumberOfRunningActions() > 0 || checklistLayer->getNumberOfRunningActions() > 0)
        return false;
    Tap_Sound();
    openPopup(checklistLayer);
    return true;
}

void ResurrectionView1::tryHomeButton() {
    // Redirect() stands last in the test because calling it starts the exit; the cheaper checks
    // must have passed by then.
    if (!touched(homeButton) || homeButton->getNumberOfRunningActions() > 0 || !Redirect()) return;
    // The click and the press come after the scene's sounds and actions were stopped.
    Tap_ButtonSound();
    pressPulse(homeButton);
}

void ResurrectionView1::tryShock() {
    Sprite* paddles = zoomDragTools[Paddles];
    // With four shocks in all, counts 0 to 3 are accepted and a fifth tap is refused. DoneTag is
    // on the paddles only after they were placed, and it is missing for one second after each
    // shock.
    if (!isCloseUpOpen() || paddles->getTag() != DoneTag || tapCount > kTapsPerStage - 1 ||
        !paddles->getBoundingBox().containsPoint(zoomTouchPoint))
        return;
    giveShock();
}

bool ResurrectionView1::tryPickMainTool(int i) {
    Sprite* icon = panelIcons[i];
    // A pick waits until the hint picture has stopped moving, because HideHint() gives that same
    // sprite a new picture and place.
    if (!isIconPickable(icon, touchPoint) || toolInHand == 1 || hintPicture->getNumberOfRunningActions() > 0 ||
        isCloseUpOpen() || !bedLowered)
        return false;
    Tap_Sound();
    toolInHand = 1;
    // Has to be set before openCloseUp(). That call may complete the mask, and ToolDoneAction()
    // clears the hold only if the completed tool is the current one; with the close-up button
    // current, its hold survives.
    currentTool = i;
    if (i == CloseUpButton) {
        openCloseUp();
        holdTool(icon, icon->getPosition());
    } else {
        icon->setVisible(false);
        dragTools[i]->setPosition(touchPoint);
        holdTool(dragTools[i], icon->getPosition());
    }
    HideUI();
    // Comes after openCloseUp(), since it chooses the picture by the view that is open, and before
    // the face arrow below, since it takes all arrows away.
    HideHint();
    PlayVocal();
    if (i != CloseUpButton) hintLayers[1]->ShowArrowHint(designPoint(kFaceArrow), 90, 0, 2);
    // The close-up button stays "held" until the finger lifts; EndTool then only lets it go.
    return true;
}

bool ResurrectionView1::tryPickCloseUpTool(int j) {
    Sprite* icon = zoomPanelTools[j];
    // The same pick as in the main view, but tested with the point in the close-up layer's own
    // coordinates. The order of gel before paddles comes from the opacity of the icons, not from a
    // test here.
    if (!isCloseUpOpen() || !isIconPickable(icon, zoomTouchPoint) || toolInHand == 1 ||
        hintPicture->getNumberOfRunningActions() > 0)
        return false;
    Tap_Sound();
    toolInHand = 1;
    currentTool = j;
    icon->setVisible(false);
    zoomDragTools[j]->setPosition(zoomTouchPoint);
    holdTool(zoomDragTools[j], icon->getPosition());
    HideUI();
    HideHint();
    PlayVocal();
    if (j == GelTube) hintLayers[2]->ShowArrowHint(margined(kTubeDropArrowMargin), 0, 0, 0);
    return true;
}

// ================================================================================================
// The main view: bed, blower, compressions, mask
// ================================================================================================

void ResurrectionView1::lowerBed() {
    // Opens the main view's tools: tryPickMainTool() refuses every icon until this is set.
    bedLowered = true;
    playSFX("bed button press.mp3");
    // From now on the switch's box is the patient's face.
    faceTarget->setOpacity(kBedLowered);
    faceTarget->setPosition(designPoint(kFace));
    bedSkeleton->setAnimation(1, "Bed_Down_Sad", true);
    whiteFlash->runAction(Sequence::create(FadeTo::create(0.1f, 255), FadeTo::create(1.0f, 0), nullptr));
    hintLayers[1]->HideArrowHint();
    hintLayers[1]->ShowArrowHint(designPoint(kBlowerArrow), 0, 1.0f, 0);
}

void ResurrectionView1::dragMainTool() {
    // The close-up button also counts as held but has no sprite to drag, so it stops here.
    if (currentTool != Blower && currentTool != Mask) return;
    dragTools[currentTool]->setPosition(touchPoint);
    if (currentTool == Blower) {
        toolProbe->setPosition(touchPoint + kBlowerProbe);
        // The box test uses a probe set off from the finger, so the tool's end and not the
        // fingertip has to reach the face. The opacity test fixes the order: the blower needs the
        // lowered bed, the mask needs the blower step behind it, and neither can be placed twice
        // in one drag.
        if (boxesMeet(toolProbe, faceTarget) && faceTarget->getOpacity() == kBedLowered) placeBlower();
    } else {
        toolProbe->setPosition(touchPoint + kMaskProbe);
        if (boxesMeet(toolProbe, faceTarget) && faceTarget->getOpacity() == kBlowerOnFace) placeMask();
    }
}

void ResurrectionView1::placeBlower() {
    faceTarget->setOpacity(kBlowerOnFace);
    bedSkeleton->setAnimation(1, "Blower-on-face_Sad_EB", true);
    playSFX("put sfx.mp3");
    // Clearing this makes the later finger lift skip EndTool(), which would send the blower home
    // in the middle of its taps.
    toolInHand = 0;
    tapStage = 1;
    tapCount = 0;
    // The icon is turned off, but its tag is not DoneTag yet: the blower is finished only after
    // its four taps, in ShowTapIndication().
    panelIcons[Blower]->setOpacity(kIconUnusable);
    panelIcons[Mask]->setOpacity(kIconUnusable);
    hintLayers[1]->HideArrowHint();
    hintLayers[2]->HideArrowHint();
    ShowUI();
    hintPicture->runAction(MoveTo::create(0.1f, designPoint(kHintPictureAway)));
    dragTools[Blower]->setPosition(kFarAway);
    releaseTool();
    // Nothing can be tapped until this fires, because it is the call that arms the tap area.
    scheduleOnce(&ResurrectionView1::ShowTapIndication, 1.0f);
}

void ResurrectionView1::placeMask() {
    faceTarget->setOpacity(kMaskOnFace);
    bedSkeleton->setAnimation(1, "Mask-on-face_Idle_Eb", true);
    playSFX("put sfx.mp3");
    toolInHand = 0;
    hintLayers[1]->HideArrowHint();
    hintLayers[2]->HideArrowHint();
    hintPicture->runAction(MoveTo::create(0.1f, designPoint(kHintPictureAway)));
    ShowUI();
    // The mask is tagged done as soon as it is on the face, unlike the blower. That stops its
    // arrow and its voice, while its reward still waits for the four taps.
    panelIcons[Mask]->setTag(DoneTag);
    panelIcons[Mask]->setOpacity(kIconUnusable);
    // The mask's taps count from here, whatever came before.
    tapStage = 3;
    tapCount = 0;
    dragTools[Mask]->setPosition(kFarAway);
    releaseTool();
    scheduleOnce(&ResurrectionView1::ShowTapIndication, 1.0f);
}

bool ResurrectionView1::isTapStageLive() const {
    // Stage 3 is the mask's: its taps count only with the mask on the face, and it ends (stage 0)
    // when the mask is done.
    if (tapStage == 1 || tapStage == 2) return true;
    return tapStage == 3 && faceTarget->getOpacity() == kMaskOnFace;
}

void ResurrectionView1::TapAction() {
    // Counts one tap of the current stage and plays its answer; the stage itself changes later, in
    // ShowTapIndication(). In stage 3 a tap before the mask is on the face falls out here and
    // costs nothing.
    if (isCloseUpOpen() || !isTapStageLive()) return;
    // A tap while the patient is still busy is not counted and leaves the area armed.
    if (tapStage >= 2 && isPatientBusy()) return;
    Tap_Sound();
    // Disarmed until ShowTapIndication() runs again, 2 s later in stage 1 and 3 s later in stages
    // 2 and 3. This keeps fast tapping from counting several times.
    nurseTapImage->setTag(DisarmedTag);
    tapCount += 1;
    hintLayers[1]->HideHint();
    if (tapCount > kTapsPerStage) return;

    if (tapStage == 1) {
        // The blower sound of the last tap is stopped first, so the id always belongs to the one
        // sound that the finger lift has to stop.
        stopEffectIfPlaying(toolSoundId);
        toolSoundId = AudioEngine::getInstance()->playEffect("Blower-on-face_Tap.mp3", false, 1.0f, 0.0f, 1.0f);
        bedSkeleton->setAnimation(1, "Blower-on-face_Tap", false);
        if (tapCount < kTapsPerStage) {
            bedSkeleton->addAnimation(1, "Blower-on-face_Sad_EB", true, 0);
        } else {
            bedSkeleton->addAnimation(1, "Bed_Down_Idle2_EB", true, 0);
            hintLayers[1]->HideHint();
            hintLayers[1]->ShowTapHintHand(designPoint(kNurseHand), 2, 0);
        }
        // Also needed after the fourth tap: this call is what sees the full count and moves on to
        // stage 2.
        scheduleOnce(&ResurrectionView1::ShowTapIndication, 2.0f);
        return;
    }

    const bool compressions = tapStage == 2;
    const char* tap = compressions ? "Bed_Down_Tap" : "Mask-on-face_Tap";
    if (tapCount < kTapsPerStage) {
        playTapAnimations(bedSkeleton, tap, compressions ? "Bed_Down_Idle2_EB" : "Mask-on-face_Idle_Eb");
    } else {
        playTapAnimations(bedSkeleton, tap, "Bed_Down_Sad");
        if (!compressions) {
            panelIcons[Mask]->setOpacity(kIconUnusable);
            // The way into the close-up opens right at the fourth mask tap, 3 s before the stage
            // is formally ended. finishPendingMaskStage() covers a player who uses it in between.
            panelIcons[CloseUpButton]->setOpacity(kIconUsable);
        }
        patientTapArea->runAction(DelayTime::create(6.0f));
        // Cuts the row of tap plays 2.5 s after the last tap, whether or not all four have
        // finished, and goes to the resting loop.
        scheduleOnce(&ResurrectionView1::Set_animation, 2.5f);
    }
    scheduleOnce(&ResurrectionView1::ShowTapIndication, 3.0f);
}

void ResurrectionView1::Set_animation() { bedSkeleton->setAnimation(1, "Bed_Down_Sad", true); }

// ================================================================================================
// Tool return, tap stages and completion
// ================================================================================================

void ResurrectionView1::HideHint() {
    // Changes the guidance for a tool just taken: the hint picture for that tool comes in and the
    // arrows go. ShowHint() does the reverse when the tool is let go. `currentTool` must be set
    // before the call, as it is part of the file name.
    const char* stem = isCloseUpOpen() ? "RE_ZHint%d.png" : "RE_Hint%d.png";
    hintPicture->setTexture(getFormatedString(stem, currentTool));
    hintPicture->runAction(MoveTo::create(0, designPoint(kHintPictureShown)));
    hintLayers[1]->HideArrowHint();
    hintLayers[2]->HideArrowHint();
    // The paddles share their number with a main-view tool. The flag is set only once the close-up
    // has been open for a second, so this picture does not appear for that other tool.
    if (currentTool == Paddles && zoomIndicationShown != 0) zoomHintPicture->setVisible(true);
}

void ResurrectionView1::ShowHint() {
    // If the picture is still moving, the arrows are left out too, not just the move.
    if (hintPicture->getNumberOfRunningActions() > 0) return;
    hintPicture->runAction(MoveTo::create(0.1f, designPoint(kHintPictureAway)));
    if (!isCloseUpOpen()) {
        if (currentTool == Blower && panelIcons[Blower]->getTag() != DoneTag)
            hintLayers[1]->ShowArrowHint(designPoint(kBlowerArrow), 0, 1.0f, 0);
        else if (currentTool == Mask && panelIcons[Mask]->getTag() != DoneTag)
            hintLayers[1]->ShowArrowHint(designPoint(kMaskArrow), 0, 1.0f, 0);
        return;
    }
    if (currentTool == Paddles && zoomPanelTools[Paddles]->getTag() != DoneTag) {
        hintLayers[2]->ShowArrowHint(margined(kPaddlesArrowMargin), 0, 0, 0);
        zoomHintPicture->setVisible(false);
    } else if (currentTool == GelTube && zoomPanelTools[GelTube]->getTag() != DoneTag) {
        hintLayers[2]->ShowArrowHint(margined(kShowIndicationArrowMargin), 0, 0, 0);
    }
}

// Puts everything back after a tool that was let go. It runs at a finger lift, after a lost lift,
// and once by timer after the blower taps, so it must also work when no tool is held.
void ResurrectionView1::EndTool() {
    stopEffectIfPlaying(toolSoundId);
    ShowUI();
    hintLayers[1]->HideArrowHint();
    hintLayers[2]->HideArrowHint();
    toolInHand = 0;
    releaseTool();
    Touch_Method(1.0f);
    ShowHint();
    // Only a tool that was dragged has a sprite to send back (not the close-up button).
    if (currentTool != 1 && currentTool != 2) return;
    // The same number stands for a different sprite in each view, so the open view decides which
    // pair is sent home. The probe is moved far away so that its old place cannot meet a target.
    if (!isCloseUpOpen()) {
        toolProbe->setPosition(kFarAway);
        sendToolHome(dragTools[currentTool], panelIcons[currentTool]);
    } else {
        zoomHintPicture->setVisible(false);
        zoomProbe->setPosition(kFarAway);
        sendToolHome(zoomDragTools[currentTool], zoomPanelTools[currentTool]);
    }
}

void ResurrectionView1::toolLiftLost() {
    // A lift that did not arrive has to end the hold just as a real one does, or the tool would
    // stay out with no finger on it. Without a tool in hand the base class handles it.
    if (toolInHand == 1)
        EndTool();
    else
        SceneLayer::toolLiftLost();
}

// Moves the tap stages on and arms the next tap. After the fourth blower tap it finds count 4 in
// stage 1, goes to stage 2 with count 0, and calls itself again after 3 s. The zeroed count makes
// the tests below fail, so one call advances one stage at most.
void ResurrectionView1::ShowTapIndication() {
    if (isCloseUpOpen()) return;
    // Outside a stage (before the mask is on, after it is done) nothing is shown or armed.
    if (isTapStageLive()) {
        if (tapCount < kTapsPerStage)
            hintLayers[1]->ShowTapHintHand(designPoint(tapStage == 1 ? kStageOneHand : kNurseHand), 1, 0);
        nurseTapImage->setTag(DoneTag);
    }
    if (tapCount == kTapsPerStage && tapStage == 1) {
        tapStage = 2;
        tapCount = 0;
        // Has to be set before the queued EndTool() runs, or ShowHint() would point at the blower
        // once more.
        panelIcons[Blower]->setTag(DoneTag);
        scheduleOnce(&ResurrectionView1::EndTool, 0.5f);
        scheduleOnce(&ResurrectionView1::ShowTapIndication, 3.0f);
    }
    if (tapCount == kTapsPerStage && tapStage == 2) {
        tapStage = 3;
        tapCount = 0;
        // The blower is rewarded only after the compressions, because its completion is what makes
        // the mask usable.
        scheduleToolDone(Blower, 1.0f);
    }
    if (tapCount == kTapsPerStage && tapStage == 3) {
        // The mask stage is over: its area is not armed again.
        tapStage = 0;
        tapCount = 0;
        nurseTapImage->setTag(DisarmedTag);
        scheduleToolDone(Mask, 0.5f);
    }
}

// The tool number is part of the timer's key, so the blower and the mask have separate timers and
// neither replaces the other.
void ResurrectionView1::scheduleToolDone(int tool, float seconds) {
    // The completion keeps the tool it was asked for: the current tool may change meanwhile.
    scheduleOnce([this, tool](float) { ToolDoneAction(tool); }, seconds, "ToolDoneAction" + std::to_string(tool));
}

// Gives the reward for a main-view tool and points to the next step. It can run from its timer or
// directly from finishPendingMaskStage(), and in the second case the close-up is already open.
void ResurrectionView1::ToolDoneAction(int tool) {
    if (tool != Blower && tool != Mask) return;
    stopEffectIfPlaying(toolSoundId);
    ShowUI();
    rewardAtThumb(0, 0);
    // The close-up button may be held when the mask finishes: that hold stays as it is.
    if (tool == currentTool) {
        toolProbe->setPosition(kFarAway);
        toolInHand = 0;
    }
    stopEffectIfPlaying(vocalSoundId);
    sendToolHome(dragTools[tool], panelIcons[tool]);
    toolParticles->ResetParticle(false, designPoint(kToolBursts[tool]), 0.2f);
    checkSigns[tool == Blower ? kRowBlower : kRowMask]->setVisible(true);
    playVoiceLine(vocalSoundId, tool == Blower ? "Nice job.mp3" : "Good.mp3");
    // The next arrow points into the main view; over the open close-up it would point at nothing.
    if (!isCloseUpOpen()) hintLayers[1]->ShowArrowHint(designPoint(tool == Blower ? kMaskArrow : kCloseUpArrow), 0, 1.0f, 0);
    if (tool == Blower) {
        Touch_Method(1.0f);
        // The mask is released here and at no earlier point, which keeps it behind the blower and
        // the compressions.
        panelIcons[Mask]->setOpacity(kIconUsable);
        patientTapArea->runAction(DelayTime::create(1.5f));
    }
}

void ResurrectionView1::rewardAtThumb(float burstDelay, float wiggleDelay) {
    thumbParticles->ResetParticle(false, checklistThumb->getPosition(), burstDelay);
    std::vector<FiniteTimeAction*> wiggle;
    // A sequence gets the leading wait only when one is asked for. The turns are relative, +10 and
    // then -10 degrees, so the thumb ends at its old angle even if two wiggles overlap; the last
    // step turns nothing and just adds 0.5 s.
    if (wiggleDelay > 0) wiggle.push_back(DelayTime::create(wiggleDelay));
    wiggle.push_back(RotateBy::create(0.5f, 10));
    wiggle.push_back(RotateBy::create(0.5f, -10));
    wiggle.push_back(RotateBy::create(0.5f, 0));
    checklistThumb->runAction(Sequence::create(wiggle));
}

// ================================================================================================
// The chest close-up: gel, paddles, shocks
// ================================================================================================

void ResurrectionView1::openCloseUp() {
    rewardAtThumb(0, 0);
    // Comes before finishPendingMaskStage(), because ToolDoneAction() reads this scale to leave
    // out an arrow that belongs to the main view.
    zoomLayer->setScale(1);
    checkSigns[kRowCloseUp]->setVisible(true);
    hintLayers[1]->HideHint();
    hintLayers[2]->HideHint();
    finishPendingMaskStage();
    // The delay matters: an arrow shown now would be removed at once by the HideHint() that
    // follows in tryPickMainTool().
    scheduleOnce(&ResurrectionView1::Show_indication, 1.0f);
    checklistThumb->setPosition(margined(kChecklistThumbZoomMargin));
    homeButton->setPosition(homeButtonPlace());
}

void ResurrectionView1::finishPendingMaskStage() {
    // The close-up may open within the 3 s after the fourth mask tap, before the tap machine has
    // ended the stage: its call is cancelled, so the stage is ended here.
    unschedule(&ResurrectionView1::ShowTapIndication);
    // If the close-up opens 1 s after the fourth mask tap, this finds stage 3 with count 4 and
    // completes the mask at once. If it opens 4 s after, the stage is already 0 and only the
    // counter is reset.
    if (tapStage == 3 && tapCount >= kTapsPerStage) {
        tapStage = 0;
        nurseTapImage->setTag(DisarmedTag);
        ToolDoneAction(Mask);
    }
    // From here tapCount counts the shocks.
    tapCount = 0;
}

void ResurrectionView1::dragCloseUpTool() {
    if (currentTool == Paddles) {
        // The sprite is held off the finger by one offset and the probe by another, so the place
        // tested against the chest is set apart from the place where the paddles are drawn.
        zoomDragTools[Paddles]->setPosition(zoomTouchPoint + kPaddlesHeld);
        zoomProbe->setPosition(zoomTouchPoint + kPaddlesProbe);
        if (boxesMeet(zoomProbe, paddleTarget) && paddleTarget->getTag() != DoneTag) placePaddles();
    } else if (currentTool == GelTube) {
        zoomDragTools[GelTube]->setPosition(zoomTouchPoint);
        zoomProbe->setPosition(zoomTouchPoint + kTubeProbe);
        // Either mark spreads the gel, once.
        for (int k = 1; k <= 2; ++k)
            if (boxesMeet(zoomProbe, gelMarks[k]) && gelMarks[1]->getTag() != DoneTag) spreadGel();
    }
}

void ResurrectionView1::placePaddles() {
    playSFX("put sfx.mp3");
    // Keeps later moves from placing the paddles a second time.
    paddleTarget->setTag(DoneTag);
    hintPicture->runAction(MoveTo::create(0.1f, designPoint(kHintPictureAway)));
    ShowUI();
    hintLayers[2]->HideHint();
    hintLayers[1]->HideHint();
    zoomHintPicture->setVisible(false);
    // Uses the same offset as the drag, so the paddles land as if the finger were exactly at
    // kPaddlesOnChest. They stay there for the shocks, and with `toolInHand` cleared the lift does
    // not send them home.
    zoomDragTools[Paddles]->setPosition(designPoint(kPaddlesOnChest) + kPaddlesHeld);
    toolInHand = 0;
    releaseTool();
    toolParticles->ResetParticle(false, designPoint(kPaddlesBurst), 0.2f);
    hintLayers[1]->ShowTapHintHand(designPoint(kShockHand), 2, 0);
    // Here the tag means ready for a shock, and tryShock() waits for it.
    zoomDragTools[Paddles]->setTag(DoneTag);
}

void ResurrectionView1::spreadGel() {
    // The first mark's tag stands for both marks, so a tube that touches the two in one move
    // spreads the gel once.
    gelMarks[1]->setTag(DoneTag);
    toolInHand = 0;
    releaseTool();
    zoomPanelTools[GelTube]->setTag(DoneTag);
    zoomPanelTools[GelTube]->setOpacity(kIconUnusable);
    // Works because the tube was tagged done above: the hint picture goes away and no new arrow to
    // the tube appears.
    ShowHint();
    ShowUI();
    hintLayers[2]->HideHint();
    hintLayers[1]->HideHint();
    toolParticles->ResetParticle(false, designPoint(kGelBurst), 0.2f);
    // The 1.5 s delay lets the tube get back to its panel, which takes 1 s, before the arrow
    // points at the paddles.
    hintLayers[2]->ShowArrowHint(margined(kPaddlesArrowMargin), 0, 1.5f, 0);

    Sprite* tubeIcon = zoomPanelTools[GelTube];
    // The hidden icon returns after 1 s, the moment the dragged tube reaches its place and is
    // parked far away, so the one seems to become the other.
    tubeIcon->runAction(Sequence::create(DelayTime::create(1.0f), Show::create(), nullptr));
    zoomDragTools[GelTube]->runAction(
        Sequence::create(MoveTo::create(1.0f, tubeIcon->getPosition()), Place::create(kFarAway), nullptr));
    zoomPanelTools[Paddles]->runAction(
        Sequence::create(DelayTime::create(1.0f), ImageChange::create("RE_Zoom_ShockUp.png", 0), nullptr));
    // The paddles can be taken at once, while their new picture follows a second later.
    zoomPanelTools[Paddles]->setOpacity(kIconUsable);
    playSFX("cream apply.mp3");
    for (int l = 1; l <= 2; ++l) {
        // The spot is visible from 0.1 s and fades between 0.6 s and 1.1 s. The mark fades in over
        // that same half second, so the two blend, and it is gone at 1.2 s.
        gelSpots[l]->runAction(
            Sequence::create(FadeTo::create(0.1f, 255), DelayTime::create(0.5f), FadeTo::create(0.5f, 0), nullptr));
        gelMarks[l]->runAction(
            Sequence::create(DelayTime::create(0.6f), FadeTo::create(0.5f, 255), FadeTo::create(0.1f, 0), nullptr));
    }
    rewardAtThumb(1.0f, 1.0f);
    checkSigns[kRowGel]->setVisible(true);
    runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] { goodWorkVoiceCallback(); }), nullptr));
}

// One shock. The paddles lose their ready tag and an action gives it back after 1 s, which sets
// the shortest time between two shocks. `tapCount` starts at 0 because openCloseUp() cleared it,
// so the fourth call makes it 4 and ends the level.
void ResurrectionView1::giveShock() {
    Sprite* paddles = zoomDragTools[Paddles];
    paddles->setTag(DisarmedTag);
    paddles->runAction(Sequence::create(DelayTime::create(1.0f), TagChange::create(DoneTag), nullptr));
    tapCount += 1;
    hintLayers[1]->HideHint();
    playSFX("Shock Machine put.mp3");
    closeUpSkeleton->setAnimation(1, "Tap", false);
    if (tapCount < kTapsPerStage) {
        // The eyes stay closed after the first three shocks: the resting loop is queued behind the
        // jolt, and the hand comes back after 3 s although the next shock is accepted earlier.
        closeUpSkeleton->addAnimation(1, "Idle", true, 0);
        hintLayers[1]->ShowTapHintHand(designPoint(kShockHand), 0, 3.0f);
        return;
    }
    // The fourth shock: she opens her eyes.
    closeUpSkeleton->addAnimation(1, "Open_eye", true, 0);
    log("done");
    runAction(Sequence::create(DelayTime::create(0), CallFunc::create([this] { wellDoneVoiceCallback(); }), nullptr));
    Touch_Method(2.0f);
    rewardAtThumb(0.2f, 0);
    checkSigns[kRowShocks]->setVisible(true);
    // From this moment onTouchesBegan() accepts the Next button alone, even while the popup is
    // still sliding in.
    wellDoneLayer->setScale(1);
    wellDoneLayer->runAction(MoveTo::create(0.5f, Vec2(0, 0)));
}

// ================================================================================================
// Ways out
// ================================================================================================

bool ResurrectionView1::Redirect() {
    // The result tells tryHomeButton() whether the exit really started; only then does it play the
    // click and the press, which fit into the delay.
    return leaveScene([] { return TransitionRoundFade::create(1.0f, Level_Screen::createScene()); },
                      {.delay = kButtonExitDelay});
}

bool ResurrectionView1::RedirectToNext() {
    return leaveScene([] { return TransitionRoundFade::create(1.0f, Resurrection_Emergency_brenn::createScene()); },
                      {.delay = kButtonExitDelay});
}

void ResurrectionView1::onKeyReleased(EventKeyboard::KeyCode keyCode, Event*) {
    if (keyCode != EventKeyboard::KeyCode::KEY_BACK) return;
    // The back key closes a fully open checklist first, and a second press leaves. At any other
    // scale, even while the list is still growing, it leaves for the level select, without the
    // delay of the home button.
    if (checklistLayer->getScale() == 1.0f) {
        checklistLayer->runAction(Sequence::create(ScaleTo::create(0, 0), nullptr));
        return;
    }
    leaveScene([] { return TransitionRoundFade::create(0.25f, Level_Screen::createScene(), Color3B(255, 255, 255)); });
}
