/*
 * Runs the throat level: a start screen, then a play field whose seven tools come from a
 * three-page panel. A touch puts a tool in `currentTool`, the drag handlers move its icon and
 * probe with the finger, and a probe box meeting a target triggers the step. Targets keep their
 * progress in opacity and scale, the zoom tools also in a progress bar. Finished tools set
 * `toolDone`, which leads through `tool_Particle_method` to `view_done` and the complete screen.
 * Most nodes exist only after `Play_area`, so handlers check `playAreaReady` first.
 */
#include "throat/Throat_doctor_view.h"

#include <string>

#include "actions/Animate.h"
#include "actions/Animation.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/FadeTo.h"
#include "actions/Hide.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/Place.h"
#include "actions/ProgressFromTo.h"
#include "actions/RepeatForever.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Show.h"
#include "core/DesignSpace.h"
#include "core/Globals.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/Random.h"
#include "menus/CompleteScreen.h"
#include "menus/Level_Screen.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ImageChange.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/RubAway.h"
#include "toolkit/SoundAction.h"
#include "toolkit/Sounds.h"
#include "toolkit/SpriteFactory.h"
#include "toolkit/ToolPanel.h"
#include "toolkit/TransitionRoundFade.h"
#include "toolkit/Utilities.h"
#include "toolkit/ZorderLocal.h"

using namespace engine;
using namespace throat;

namespace {

// The picture an icon wears at rest in its slot; tool 3 gives "throat_doctor_panel_tool_3.png".
// Each flight home that follows a drag picture has to put this one back.
std::string panelPicture(int tool) { return getFormatedString("throat_doctor_panel_tool_%d.png", tool); }
std::string dragPicture(int tool) { return getFormatedString("tool_use_move_%d.png", tool); }

/// The icon's flight back to its slot, where it drops under the tools in use.
FiniteTimeAction* homeFlight(const Vec2& slot) {
    // Order 2 is the one the icons are created with; `tryPick` raises a picked icon to 100, so a
    // flight without this last step would leave it above the others.
    return Sequence::create(MoveTo::create(0.2f, slot), ZorderLocal::create(2), nullptr);
}

/// The home button's way out.
Scene* levelSelectFromHome() { return TransitionRoundFade::create(0.5f, Level_Screen::createScene()); }

}  // namespace

// ================================================================================================
// Set-up
// ================================================================================================

bool Throat_doctor_view::init() {
    // A failed base set-up returns before anything is scheduled or any listener is added.
    if (!initScene("solemender : Throat_doctor_view")) return false;
    which_level = 5;
    Enter_character();
    scheduleOnce(&Throat_doctor_view::Start_Vocal, 1.0f);
    scheduleOnce(&Throat_doctor_view::Entry_Sound, 4.0f);
    addKeyListener(1.0f);
    addTouchListener();
    Touch_Enable();
    return true;
}

void Throat_doctor_view::update(float) {}

// Builds the start screen, and with it the panel, the page buttons and all seven icons.
// `Play_area` reuses those rather than creating them, so this has to run first.
void Throat_doctor_view::Enter_character() {
    background = createBackground(this, "throat_doctor_bg.png");
    startPatient = createSprite(this, "Enter_character_1.png", designPoint(kStartPatient), 1);
    for (int i = 1; i <= 2; ++i)
        startDecorations[i] = createSprite(this, getFormatedString("character_stick_%d.png", i), kFarAway, 2);
    for (int i = 1; i <= 2; ++i) startDecorations[i]->setPosition(designPoint(kStartDecorations[i]));
    toolPanel = createSprite(this, "throat_doctor_panel.png", designPoint(kToolPanel), 2);
    previousButton = createSprite(this, "Throat_doctor_Previous.png", designPoint(kPreviousButton), 2);
    // Opacity doubles as the enabled flag: `tryPrevious` answers only at 255, so at 150 the first
    // page has nothing to go back to.
    previousButton->setOpacity(kButtonOff);
    nextButton = createSprite(this, "Throat_doctor_next.png", designPoint(kNextButton), 2);

    // Filled before the icons are made, because the rise here, each flight home and each page turn
    // read `slotPos`.
    for (int n = 1; n <= kToolCount; ++n) slotPos[n] = designPoint(kSlots[n]);
    for (int n = 1; n <= kToolCount; ++n) {
        // The icon starts 250 units under its slot and rises in 0.3 s; a page turn repeats the
        // same entrance.
        toolIcons[n] = createSprite(this, panelPicture(n), slotPos[n] - Vec2(0, kIconRise), 2);
        toolIcons[n]->runAction(MoveTo::create(0.3f, slotPos[n]));
        // Matches page 0 of `kPages`, which shows tools 1 and 2. Later pages are switched by
        // `applyPageState`.
        toolIcons[n]->setVisible(n == CottonBud || n == Plucker);
    }
    // The start screen shows the first two tools in their greyed pictures.
    toolIcons[CottonBud]->setTexture("blood_remover_black_tool.png");
    toolIcons[Plucker]->setTexture("plucker_panel_tool.png");

    startButton = createSprite(this, "Btn_to_start_view.png", designPoint(kStartButton), 1);
    startFlower = createSprite(this, "FLower_on_btn.png", designPoint(kStartFlower), 1);
    startArrow = createSprite(this, "Common_hint_Arrow.png", designPoint(kStartArrow), 1);
    startArrow->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.3f, Vec2(0, 10)), MoveBy::create(0.3f, Vec2(0, -10)), nullptr)));
}

// Runs once, a second after the start tap. It swaps the start screen for the play field and builds
// every node that the touch, key and scheduled handlers use from then on.
void Throat_doctor_view::Play_area() {
    // The nudge repeats until the first Next. It does not block the press, because `tryNext` looks
    // at the button's opacity and not at its running actions.
    nextButton->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.3f, Vec2(10, 0)), MoveBy::create(0.3f, Vec2(-10, 0)), nullptr)));
    // Hiding the start button also retires it: `tryStartTap` refuses an invisible button, so the
    // play field cannot be built a second time.
    for (Node* node : std::initializer_list<Node*>{startArrow, startFlower, startButton, background, startPatient})
        node->setVisible(false);
    homeButton = createSprite(this, "Setting_menu.png",
                              Vec2(kHomeButton.x * POSX() - 2 * I5_Width, kHomeButton.y * POSY()), 10000);
    homeButton->setScale(1, 1);
    for (int i = 1; i <= 2; ++i) startDecorations[i]->setVisible(false);
    playAreaReady = 1;

    toolIcons[CottonBud]->setTexture(panelPicture(CottonBud));
    toolIcons[Plucker]->setTexture(panelPicture(Plucker));
    // The machine and the gel stay dimmed until the zoom view opens and sets them to 255.
    // `returnHeldTool` reads that 255 as a sign that the view is open.
    toolIcons[Machine]->setOpacity(kZoomToolIdle);
    toolIcons[Gel]->setOpacity(kZoomToolIdle);
    ScaleInOutEffect(toolIcons[CottonBud]);

    background = createBackground(this, "throat_doctor_bg.png");
    // The running actions of this background also time the rubbing sound in `dragCottonBud`, so
    // that sound cannot start until this sequence has ended.
    background->runAction(
        Sequence::create(DelayTime::create(0.18f), SoundAction::create("ouch! .mp3", 0.78f, 0), nullptr));

    // The four builders come before the wide-screen block below, which stretches nodes they
    // create.
    buildPlayField();
    buildPopup();
    buildZoomView();
    buildBars();

    if (isIphone5) {
        // The layout is squeezed; the wide pictures are stretched back.
        setScaleX(0.8f);
        background->setScaleX(1.3f);
        lampTool->setScaleX(1.3f);
        popupBackdrop->setScaleX(2.0f);
    }
}

// Places the patient, the targets of tools 1 to 4, the probes, the particles and the arrows.
// Targets start at the default opacity, which the steps later lower to mark progress.
void Throat_doctor_view::buildPlayField() {
    patientBody = createSprite(this, "Throat_character_body_1.png", designPoint(kPatientBody), 1);
    for (int i = 1; i <= kBudInjuryCount; ++i)
        budInjuries[i] = createSprite(this, getFormatedString("first_panel_tool_injury_%d.png", i), kFarAway, 1);
    for (int i = 1; i <= kBudInjuryCount; ++i) budInjuries[i]->setPosition(designPoint(kBudInjuries[i]));
    for (int i = 1; i <= kGermCount; ++i) {
        // Germs stand at order 2, above the zoom picture's 1; this is why `openZoomView` has to
        // shrink them to nothing.
        germs[i] = createSprite(this, getFormatedString("Second_tool_injury_%d.png", i), designPoint(kGerms[i]), 2);
        wobble(germs[i]);
    }
    for (int i = 1; i <= kRedSpotCount; ++i)
        redSpots[i] = createSprite(this, getFormatedString("Third_paneltool_injury_%d.png", i), designPoint(kRedSpots[i]), 1);
    for (int i = 1; i <= kInjectionSiteCount; ++i)
        injectionSites[i] = createSprite(this, getFormatedString("Fourth_panel_tool_injury_%d.png", i),
                                         designPoint(kInjectionSites[i]), 1);
    // Probes are invisible boxes that stand for the working end of a tool. Collision tests use
    // them instead of the icon, whose picture is much larger than its tip. Parked far away, they
    // meet no target.
    for (int i = 1; i <= kProbeCount; ++i) {
        probes[i] = createSprite(this, "sole_mender_water_drop.png", kFarAway, 1);
        probes[i]->setVisible(false);
    }
    // Probes 2 and 6 belong to the injection and the machine by `kDrags`; at 0.3 of their size
    // those two tools need a closer aim.
    probes[2]->setScale(0.3f);
    probes[6]->setScale(0.3f);

    // Both emitters are ordered above the popup layer at 100000 and the complete screen at
    // 5000000, so bursts show over either.
    rewardParticles = ParticleSetup::create();
    addChild(rewardParticles, 50000000);
    checklistParticles = ParticleSetup::create();
    addChild(checklistParticles, 50000000);

    // A child of the plucker's icon, so it travels with it. `pullGerm` shows it for the 1.7 s that
    // the germ is held.
    pluckerTop = createSprite(toolIcons[Plucker], "plucker_upper_part.png", kPluckerTop, 500);
    pluckerTop->setGlobalZOrder(1000);
    pluckerTop->setVisible(false);
    for (int i = 1; i <= kRedSpotCount; ++i) {
        fallingDrops[i] = createSprite(this, "Throat_water_drop.png", designPoint(kDropStarts[i]), 1);
        fallingDrops[i]->setScale(1.2f);
        fallingDrops[i]->setVisible(false);
    }

    // The prompt over a waiting dropper; `placeDrop` positions and shows it, `dropperTap` hides
    // it.
    clickLabel = Label::createWithSystemFont("CLICK", "arial.ttf", 20);
    clickLabel->enableOutline(Color4B(166, 166, 166, 255), -1);
    clickLabel->setTextColor(Color4B(0, 255, 0, 255));
    clickLabel->setPosition(kFarAway);
    clickLabel->setVisible(false);
    addChild(clickLabel, 100);

    for (int i = 1; i <= kHintLayerCount; ++i) {
        hintLayers[i] = HintAnimation::create();
        addChild(hintLayers[i], 99);
        hintLayers[i]->setScale(0.6f);
    }
}

// Sends a germ back and forth for ever with varying timing: 3 s plus up to 2 to the left, then 4
// or 5 s to the right, so the three do not move in step.
void Throat_doctor_view::wobble(Sprite* germ) {
    // The start is read once and both ends are fixed from it, 20 units to either side, so the path
    // does not drift however often it repeats.
    const Vec2 at = germ->getPosition();
    const float there = 3.0f + static_cast<float>(random32() % 3);
    const float back = 4.0f + static_cast<float>(random32() & 1);
    germ->runAction(RepeatForever::create(Sequence::create(MoveTo::create(there, at - Vec2(20, 0)),
                                                           MoveTo::create(back, at + Vec2(20, 0)), nullptr)));
}

// Builds the checklist. Its backdrop, picture, close button and ticks are children of `popupLayer`
// and scale with it, while the checklist button and the hint picture belong to the scene and stay
// in view when it is closed.
void Throat_doctor_view::buildPopup() {
    popupLayer = Layer::create();
    addChild(popupLayer, 100000);
    // Scale 0 means closed. The touch handlers compare against exactly this, so a popup that is
    // still growing or shrinking counts as open and blocks the play field.
    popupLayer->setScale(0);
    popupBackdrop = createSprite(popupLayer, "CS_BlackTransparent.png", designPoint(kScreenCentre), 10);
    checklistButton = createSprite(this, "Common_Th_CHECKLIST.png",
                                   Vec2(kChecklistButton.x * POSX() + I5_Width, kChecklistButton.y * POSY()), 10);
    checklistPicture = createSprite(popupLayer, "Throat_doctor_checklist_popup.png", designPoint(kScreenCentre), 10);
    popupCloseButton = createSprite(popupLayer, "Common_close.png", designPoint(kPopupClose), 10);
    for (int n = 1; n <= kToolCount; ++n) {
        // Order 22 puts the ticks above the checklist picture, which has 10.
        tickMarks[n] = createSprite(popupLayer, "sole_mender_ri8_mark.png", designPoint(kTickMarks[n]), 22);
        tickMarks[n]->setVisible(false);
    }
    hintPicture = createSprite(this, "poup_hint_1.png", designPoint(kHintPictureParked), 99);
}

// Builds the zoom view hidden, for `openZoomView` to reveal. It must exist from the start, since
// `lightBacteria` and `lightGelSpots` read its nodes on each play-field move, even while the view
// is closed.
void Throat_doctor_view::buildZoomView() {
    zoomThroat = createSprite(this, "zoom_throat_image.png", designPoint(kScreenCentre), 1);
    zoomThroat->setVisible(false);
    for (int i = 1; i <= kZoomSpotCount; ++i) {
        bacteria[i] = createSprite(this, getFormatedString("six_tool_injury_%d.png", i), designPoint(kBacteria[i]), 1);
        bacteria[i]->setVisible(false);
    }
    for (int i = 1; i <= kZoomSpotCount; ++i) {
        gelSpots[i] = createSprite(this, getFormatedString("Seven_tool_injury_%d.png", i), designPoint(kGelSpots[i]), 1);
        gelSpots[i]->setVisible(false);
    }
    for (int i = 1; i <= kZoomSpotCount; ++i) {
        gelTubes[i] = createSprite(this, "Throat_doctor_tube_visible.png", Vec2::ZERO, 1);
        // With the anchor at the right edge and the x scale at 0, the gel stroke grows leftwards
        // from the spot where it is placed.
        gelTubes[i]->setAnchorPoint(Vec2(1, 0.5f));
        gelTubes[i]->setVisible(false);
        gelTubes[i]->setScaleX(0);
    }
    // A fully transparent handle: `tryLampGrab` tests it for the touch, and the tool picture is
    // its child, so moving the handle moves both.
    zoomLamp = createSprite(this, "zoom_add_black_image.png", designPoint(kZoomLamp), 1);
    zoomLamp->setOpacity(0);
    lampTool = createSprite(zoomLamp, "tool_five_move.png", designPoint(kLampTool), 1);
    lampTool->setScale(1.1f);
    zoomLamp->setVisible(false);
    // The box that decides what is lit. It starts far away, so nothing lies under the lamp until
    // the first lamp drag brings it in.
    lampProbe = createSprite(this, "zoom_add_black_image.png", kFarAway, 1);
    lampProbe->setVisible(false);
    lampProbe->setScale(0.3f);
    zoomCloseButton = createSprite(this, "Common_close.png", designPoint(kZoomClose), 1);
    zoomCloseButton->setVisible(false);
}

// Builds the two progress bars with one helper that fills the member references passed to it. Both
// stand at the same place, so `tryPick` hides one bar whenever it shows the other.
void Throat_doctor_view::buildBars() {
    auto makeBar = [this](ProgressTimer*& bar, Sprite*& frame) {
        frame = createSprite(this, "SS_Progressbar1.png", designPoint(kProgressBar), 60);
        frame->setVisible(false);
        bar = ProgressTimer::create(Sprite::create("SS_Progressbar2.png"));
        bar->setType(ProgressTimer::Type::BAR);
        // A midpoint at x 0 with a change rate on x alone makes the bar fill from left to right.
        bar->setMidpoint(Vec2(0, 1));
        bar->setBarChangeRate(Vec2(1, 0));
        bar->setScale(POSX(), POSY());
        // Each of the four zoom targets adds 25, so 4 x 25 = 100 is the exact value `targetsDone`
        // waits for. Another number of targets needs another step.
        bar->setPercentage(0);
        bar->setPosition(designPoint(kProgressBar));
        bar->setVisible(false);
        addChild(bar, 60);
    };
    makeBar(machineBar, machineBarFrame);
    makeBar(gelBar, gelBarFrame);
}

// ================================================================================================
// Sounds and voices
// ================================================================================================

void Throat_doctor_view::Tap_Sound() { playSFX("otherbutton.mp3"); }

// Asks for an unnamed sound, which plays nothing: the opening line is Entry_Sound's.
void Throat_doctor_view::Start_Vocal() { AudioEngine::getInstance()->playEffect("", false, 1.0f, 0.0f, 1.0f); }

void Throat_doctor_view::Entry_Sound() { playVoiceLine(vocalId, "Open the mouth .mp3"); }

// Speaks the instruction for the tool in hand. It stays silent with no tool, where the number is
// 0, and for a finished tool; the range test comes first because the number indexes `toolDone` and
// `kVoices`.
void Throat_doctor_view::vocal_tool() {
    if (currentTool < 1 || currentTool > kToolCount || toolDone[currentTool] == 1) return;
    playVoiceLine(vocalId, kVoices[currentTool]);
}

// The mask 3 yields 0 to 3, exactly the four entries of `kPraise`; a longer table needs a
// different way to draw the index.
void Throat_doctor_view::Appreciation() { playVoiceLine(vocalId, kPraise[random32() & 3]); }

// ================================================================================================
// Small shared steps
// ================================================================================================

bool Throat_doctor_view::pressIdleButton(Sprite* button) {
    // A button still pulsing from its last press takes no second one.
    if (!touched(button) || button->getNumberOfRunningActions() > 0) return false;
    TapSound();
    ScaleInOutEffectOnce(button);
    return true;
}

// Valid only while `currentTool` is not 0, because slot 0 of the icons is never filled. Steps must
// therefore use it before they call `dropTool`.
Sprite* Throat_doctor_view::heldIcon() const { return toolIcons[currentTool]; }

// Probe numbers differ from tool numbers for some tools: the plucker, tool 2, uses probe 3. Like
// `heldIcon`, it needs a tool in hand.
Sprite* Throat_doctor_view::heldProbe() const { return probes[kDrags[currentTool].probe]; }

// Moves icon and probe together. With the bud and a finger at (500, 300), the icon goes to (500,
// 350) and the probe to (500, 420), so the finger does not cover the working end.
void Throat_doctor_view::placeHeldTool() {
    heldIcon()->setPosition(touchPoint + kDrags[currentTool].iconOffset);
    heldProbe()->setPosition(touchPoint + kDrags[currentTool].probeOffset);
}

void Throat_doctor_view::lockTouches(float seconds) {
    // A pending release keeps its time: the first lock of a run decides when touches return.
    DisableTouch();
    // Example: `destroyBacterium` locks for 1.2 s and `reset_value` asks for 0.3 s about 0.3 s
    // later; touches still return at 1.2 s.
    scheduleOnce(&SceneLayer::EnableTouch, seconds);
}

void Throat_doctor_view::relockTouches(float seconds) { Touch_Method(seconds); }

// Slides the hint picture out to the right. For the 0.5 s this takes, `tryPick` refuses picks
// because the picture has a running action, even if it was parked already.
void Throat_doctor_view::sendHintPictureAway() {
    // Ends a slide-in that may still be running, which would otherwise pull against the move out.
    hintPicture->stopAllActions();
    hintPicture->runAction(MoveTo::create(0.5f, designPoint(kHintPictureParked)));
}

// Scheduled as a repeating call, so a tool finished by a delayed action gets its tick without a
// further touch.
void Throat_doctor_view::askForTicks() { schedule(&Throat_doctor_view::tool_update_popup); }

// The slots of tools 5 and 6 lie below the screen, so a burst at the bare position would not be
// seen. With both screen factors at 1, the machine's slot (563, -263) plus (-20, 300) gives (543,
// 37), on the panel.
Vec2 Throat_doctor_view::iconBurstPosition(int tool) const { return toolIcons[tool]->getPosition() + kBurstShifts[tool]; }

void Throat_doctor_view::showArrow(const ArrowHint& arrow, const Vec2& target) {
    hintLayers[arrow.layer]->ShowArrowHint(target + arrow.offset, 0, 0, 0);
}

// Layers 1 to 3 are enough, since no arrow table names a higher one.
void Throat_doctor_view::Hide_Arrow_hint() {
    for (int i = 1; i <= 3; ++i) hintLayers[i]->HideArrowHint();
}

// Points arrows at what the tool in hand still has to treat. Each case uses the same mark as
// `targetsDone`: opacity 0 for injuries and red spots, 200 for germs and injection sites.
void Throat_doctor_view::Hint_For_tool() {
    switch (currentTool) {
        case CottonBud: {
            for (int i = 1; i <= kBudInjuryCount; ++i)
                if (budInjuries[i]->getOpacity() > 0) showArrow(kBudArrows[i], budInjuries[i]->getPosition());
            break;
        }
        case Plucker: {
            // Once the plucker is finished, `tool_Particle_method` sets the germs to opacity 0,
            // which no longer equals the pulled mark. Visibility tells them apart then, and
            // without this test arrows would point at germs that are gone.
            bool anyShown = false;
            for (int i = 1; i <= kGermCount; ++i)
                anyShown = anyShown || (germs[i]->getOpacity() != kPulledGerm && germs[i]->isVisible());
            if (!anyShown) break;
            for (int i = 1; i <= kGermCount; ++i)
                if (germs[i]->getOpacity() != kPulledGerm) showArrow(kGermArrows[i], germs[i]->getPosition());
            break;
        }
        case Dropper: {
            for (int i = 1; i <= kRedSpotCount; ++i)
                if (redSpots[i]->getOpacity() > 0) showArrow(kSpotArrows[i], redSpots[i]->getPosition());
            break;
        }
        case Injection: {
            for (int i = 1; i <= kInjectionSiteCount; ++i)
                if (injectionSites[i]->getOpacity() != kInjected)
                    showArrow(kSiteArrows[i], injectionSites[i]->getPosition());
            break;
        }
        case ToolFive: showArrow(kMouthArrow, injectionSites[1]->getPosition()); break;
        default: break;  // the zoom tools have no arrows
    }
}

// ================================================================================================
// Touches
// ================================================================================================

bool Throat_doctor_view::onTouchesBegan(Touch* touch, Event*) {
    // Stored first: the placements below start from `touchPoint`.
    storeTouch(touch);
    tryStartTap();
    // Until the play field is built, only the start button answers.
    if (playAreaReady != 1) return true;
    // Comes before the scale test, because the close button is the one thing on the field that
    // answers while the popup is open.
    tryPopupClose();
    if (popupLayer->getScale() != 0) return true;
    // The chain lets one touch work one of these three buttons at most.
    if (!tryHome() && !tryNext()) tryPrevious();
    // Once home is taken nothing more of the scene may start (no pick, no voice).
    if (isLeaving()) return true;
    for (int n = 1; n <= kToolCount; ++n) tryPick(n);
    if (!tryDropperTap() && !tryChecklist()) tryZoomClose();
    tryLampGrab();
    // Started from the touch handlers, which reach this point only once the tick marks have been
    // built.
    askForTicks();
    return true;
}

void Throat_doctor_view::onTouchesMoved(Touch* touch, Event*) {
    storeTouch(touch);
    // The start screen has no popup yet: nothing to drag there.
    if (playAreaReady != 1 || popupLayer->getScale() != 0) return;
    // The home button is hidden during a drag and comes back when the finger lifts. Tool five is
    // left out here because `dragToolFive` hides the button itself, and only while the zoom view
    // is closed.
    if (currentTool != 0 && currentTool != ToolFive) homeButton->setVisible(false);
    switch (currentTool) {
        case CottonBud: dragCottonBud(); break;
        case Plucker: dragPlucker(); break;
        case Dropper: dragDropper(); break;
        case Injection: dragInjection(); break;
        case ToolFive: dragToolFive(); break;
        default: break;
    }
    // Lighting is refreshed before the machine's drag, which accepts only lit bacteria; in the
    // other order it would judge by the previous move. The gel pair below follows the same order.
    lightBacteria();
    if (currentTool == Machine && zoomOpen == 1 && toolDone[ToolFive] == 1) dragMachine();
    lightGelSpots();
    if (currentTool == Gel && zoomOpen == 1 && toolDone[ToolFive] == 1) dragGel();
    // The lamp moves only with an empty hand, so a tool being dragged never shares the finger with
    // it.
    if (lampDragged == 1 && currentTool == 0) dragLamp();
    askForTicks();
}

// Restores the buttons a drag has hidden, parks the zoom probes and sends a tool still in hand
// home. Steps that already called `dropTool` leave nothing here to send back.
void Throat_doctor_view::onTouchesEnded(Touch* touch, Event*) {
    storeTouch(touch);
    if (playAreaReady != 1 || popupLayer->getScale() != 0) return;
    homeButton->setVisible(true);
    if (lampDragged == 1) {
        checklistButton->setVisible(true);
        homeButton->setVisible(true);
        // The back key may have closed the zoom view under the lamp: its close button stays away.
        if (zoomOpen == 1) zoomCloseButton->setVisible(true);
        lampDragged = 0;
    }
    // The tool number serves as the probe number here; that holds for tools 6 and 7 in `kDrags`,
    // but not for tools 2 to 4.
    probes[Machine]->setPosition(kFarAway);
    probes[Gel]->setPosition(kFarAway);
    if (currentTool != 0) returnHeldTool();
    askForTicks();
    logTouchPoint();
}

// Sends the unused tool home and empties the hand; both the lifted finger and `toolLiftLost` use
// it. The caller must make sure `currentTool` is not 0.
void Throat_doctor_view::returnHeldTool() {
    patientBody->setTexture("Throat_character_body_1.png");
    // Stops the machine's endless flicker, which would go on changing its picture in the slot. It
    // has to precede the flight below, because it would cancel that as well.
    if (zoomOpen != 0 || currentTool != ToolFive) toolIcons[Machine]->stopAllActions();
    heldIcon()->runAction(Sequence::create(MoveTo::create(0.2f, slotPos[currentTool]),
                                           ImageChange::create(panelPicture(currentTool), 0), ZorderLocal::create(2),
                                           nullptr));
    // Opacity 255 on these two means the zoom view is open, so the buttons their drag has hidden
    // come back.
    if ((currentTool == Machine && toolIcons[Machine]->getOpacity() == 255) ||
        (currentTool == Gel && toolIcons[Gel]->getOpacity() == 255)) {
        zoomCloseButton->setVisible(true);
        checklistButton->setVisible(true);
    }
    pluckerTop->setVisible(false);
    relockTouches(1.0f);
    sendHintPictureAway();
    // Kept after the flight and the checks above, all of which still read `currentTool`.
    dropTool();
    Hide_Arrow_hint();
}

// ------------------------------------------------------------------------------------------------
// Taps

bool Throat_doctor_view::tryStartTap() {
    if (!touched(startButton) || startButton->getNumberOfRunningActions() > 0 || !startButton->isVisible()) return false;
    TapSound();
    startArrow->setVisible(false);
    ScaleInOutEffectOnce(startButton);
    DisableTouch();
    nextButton->stopAllActions();
    previousButton->stopAllActions();
    scheduleOnce(&SceneLayer::EnableTouch, 1.0f);
    startFlower->runAction(MoveTo::create(0.3f, designPoint(kStartFlowerPressed)));
    scheduleOnce(&Throat_doctor_view::Play_area, 1.0f);
    return true;
}

bool Throat_doctor_view::tryPopupClose() {
    // A closed popup has no close button to press: the touch belongs to the play field.
    if (popupLayer->getScale() == 0 || !pressIdleButton(popupCloseButton)) return false;
    close_popup_runaction();
    return true;
}

// Returns true even when `leaveScene` refuses: the touch did hit the home button, so Next and
// Previous must not be tried with it.
bool Throat_doctor_view::tryHome() {
    if (!touched(homeButton) || homeButton->getNumberOfRunningActions() > 0) return false;
    // The voice playing runs on through the wait and the fade.
    if (!leaveScene(levelSelectFromHome, {.delay = 0.5f, .click = true, .stopSounds = false})) return true;
    ScaleInOutEffectOnce(homeButton);
    DisableTouch();
    return true;
}

// At opacity 150 on the last page, and at 0 inside the zoom view, the button is off without a
// separate flag.
bool Throat_doctor_view::tryNext() {
    if (!touched(nextButton) || nextButton->getOpacity() != 255) return false;
    turnPage(+1);
    return true;
}

bool Throat_doctor_view::tryPrevious() {
    if (!touched(previousButton) || previousButton->getOpacity() != 255) return false;
    turnPage(-1);
    return true;
}

// Turns one page, with `step` +1 or -1. No range test is needed here: the opacities from `kPages`
// switch Next off on page 2 and Previous off on page 0, which keeps `panelPage` within 0 to 2.
void Throat_doctor_view::turnPage(int step) {
    sendHintPictureAway();
    if (step > 0) nextButton->stopAllActions();  // the first Next ends the nudge
    toolIcons[Dropper]->runAction(ImageChange::create(panelPicture(Dropper), 0));
    // All seven icons rise, hidden ones too, so each is in its slot when its page comes up.
    for (int n = 1; n <= kToolCount; ++n) {
        toolIcons[n]->setPosition(slotPos[n] - Vec2(0, kIconRise));
        toolIcons[n]->runAction(MoveTo::create(0.3f, slotPos[n]));
    }
    TapSound();
    panelPage += step;
    ScaleInOutEffectOnce(step > 0 ? nextButton : previousButton);
    lockTouches(1.0f);
    for (int n = 1; n <= kToolCount; ++n) ScaleInOutEffectOnce(toolIcons[n]);
    applyPageState();
    // Has to come last, since the loop above moved the dropper and `applyPageState` may have
    // hidden it.
    if (dropperWaiting == 1) dropperFix();
}

// Page 1, for example, sets both buttons to 255 and shows tools 3 and 4 alone.
void Throat_doctor_view::applyPageState() {
    const PageState& page = kPages[panelPage];
    nextButton->setOpacity(page.next);
    previousButton->setOpacity(page.previous);
    for (int n = 1; n <= kToolCount; ++n) toolIcons[n]->setVisible(n >= page.firstTool && n <= page.lastTool);
}

void Throat_doctor_view::dropperFix() {
    // While a drop waits, the dropper stands over its spot on every page.
    Sprite* dropper = toolIcons[Dropper];
    dropper->setVisible(true);
    // Cancels the rise that `turnPage` has just started, which would carry the dropper off its
    // spot.
    dropper->stopAllActions();
    for (int s = 1; s <= kRedSpotCount; ++s) {
        if (redSpots[s]->getOpacity() != kDropWaits) continue;
        dropper->setPosition(redSpots[s]->getPosition() + Vec2(0, kDropperAboveSpot));
        break;
    }
}

// Takes tool n into the hand if the touch is on its icon: voice and arrows, hint picture, then
// drag picture and place. Outside the zoom view the machine and the gel are picked too, but keep
// their picture and slot, and `onTouchesMoved` skips their drags.
void Throat_doctor_view::tryPick(int n) {
    Sprite* icon = toolIcons[n];
    // Visibility matters because pages share places: the slots of tools 1 and 3 are (377, 154) and
    // (378, 157). A sliding hint picture also refuses the pick.
    if (!touched(icon) || !icon->isVisible() || hintPicture->getNumberOfRunningActions() > 0) return;
    toolIcons[CottonBud]->stopAllActions();  // the opening pulse ends at the first pick
    currentTool = n;
    holdTool(icon, slotPos[n]);

    // A waiting dropper gets no voice or arrows here, since a touch on it is a tap for
    // `dropperTap`.
    if (n == Dropper && dropperWaiting == 0) {
        vocal_tool();
        TapSound();
        ScaleInOutEffectOnce(icon);
        Hint_For_tool();
    } else if (n == CottonBud || n == Plucker || n == Injection || (n == ToolFive && zoomOpen == 0)) {
        vocal_tool();
        TapSound();
        Hint_For_tool();
        ScaleInOutEffectOnce(icon);
    } else if (n == Machine && zoomOpen == 1 && toolDone[Machine] == 0) {
        vocal_tool();
        TapSound();
        Hint_For_tool();
        // The two bars overlap, so the gel's is hidden before the machine's appears.
        gelBar->setVisible(false);
        gelBarFrame->setVisible(false);
        machineBar->setVisible(true);
        machineBarFrame->setVisible(true);
        ScaleInOutEffectOnce(icon);
    } else if (n == Gel && zoomOpen == 1 && toolDone[Gel] == 0) {
        machineBar->setVisible(false);
        machineBarFrame->setVisible(false);
        gelBar->setVisible(true);
        gelBarFrame->setVisible(true);
        vocal_tool();
        TapSound();
        Hint_For_tool();
        ScaleInOutEffectOnce(icon);
    }

    // Tool five, once done, brings no hint picture any more. The others do, and the 0.6 s slide
    // holds off further picks.
    if (!(n == ToolFive && toolDone[ToolFive] == 1)) {
        hintPicture->stopAllActions();
        hintPicture->runAction(Sequence::create(ImageChange::create(getFormatedString("poup_hint_%d.png", n), 0),
                                                MoveTo::create(0.6f, designPoint(kHintPictureShown)), nullptr));
    }
    icon->setLocalZOrder(100);

    // The machine and the gel follow the finger only inside the open zoom view, the same condition
    // that `onTouchesMoved` sets for their drags.
    const bool zoomToolsWork = toolDone[ToolFive] == 1 && zoomOpen == 1;
    if (n <= Injection || (n == ToolFive && zoomOpen == 0) ||
        ((n == Machine || n == Gel) && zoomToolsWork && lampDragged == 0))
        icon->setTexture(dragPicture(n));
    if (n <= Injection || (n == ToolFive && zoomOpen == 0)) {
        icon->setPosition(touchPoint + kPickOffsets[n]);
    } else if ((n == Machine || n == Gel) && zoomToolsWork) {
        checklistButton->setVisible(false);
        icon->setPosition(touchPoint + kPickOffsets[n]);
    }
}

bool Throat_doctor_view::tryDropperTap() {
    Sprite* dropper = toolIcons[Dropper];
    if (dropperWaiting != 1 || !touched(dropper) || !dropper->isVisible()) return false;
    dropperTap();
    return true;
}

// Second half of the dropper's step: the first spot marked as waiting loses its colour while the
// drop falls, and the dropper goes home. `reset_value` then checks whether both spots are clean.
void Throat_doctor_view::dropperTap() {
    Sprite* dropper = toolIcons[Dropper];
    patientBody->setTexture("Throat_character_body_1.png");
    playSFX("drop.mp3");
    Hide_Arrow_hint();
    // The slow fall of `placeDrop` left the drop at its lower end; it has to go back up before it
    // can fall again.
    for (int s = 1; s <= kRedSpotCount; ++s) fallingDrops[s]->setPosition(designPoint(kDropStarts[s]));
    sendHintPictureAway();
    clickLabel->setVisible(false);

    for (int s = 1; s <= kRedSpotCount; ++s) {
        Sprite* spot = redSpots[s];
        if (spot->getOpacity() != kDropWaits) continue;
        rewardParticles->ResetParticle(false, spot->getPosition(), 0);
        // The fade ends after 1.0 s. Both ways out below call `reset_value` at 1.4 s, because
        // `targetsDone` counts the spot only at opacity 0.
        spot->runAction(FadeTo::create(1.0f, 0));
        dropper->setPosition(spot->getPosition() + Vec2(0, kDropperAboveSpot));
        for (int d = 1; d <= kRedSpotCount; ++d) fallingDrops[d]->setVisible(d == s);
        fallingDrops[s]->runAction(Sequence::create(MoveTo::create(0.5f, designPoint(kDropEnds[s])), Hide::create(), nullptr));
        break;
    }

    dropperWaiting = 0;
    // 1.5 s outlasts the dropper's way home and the check at 1.4 s.
    relockTouches(1.5f);
    releaseTool();  // the tapped dropper goes home on its own
    if (panelPage == 1) {
        dropper->stopAllActions();
        // 1.2 s of waiting plus 0.2 s of flight puts the check at 1.4 s, after the spot has faded.
        dropper->runAction(Sequence::create(DelayTime::create(1.2f), ImageChange::create(panelPicture(Dropper), 0),
                                            MoveTo::create(0.2f, slotPos[Dropper]), ZorderLocal::create(2),
                                            CallFunc::create([this] { reset_value(); }), nullptr));
    } else {
        // Off its page the dropper goes at once; the next page change brings it back to its slot.
        dropper->setPosition(kFarAway);
        scheduleOnce(&Throat_doctor_view::reset_value, 1.4f);
    }
}

bool Throat_doctor_view::tryChecklist() {
    if (!pressIdleButton(checklistButton)) return false;
    open_popup_runaction();
    return true;
}

bool Throat_doctor_view::tryZoomClose() {
    if (!touched(zoomCloseButton) || zoomCloseButton->getNumberOfRunningActions() > 0 || !zoomCloseButton->isVisible())
        return false;
    TapSound();
    closeZoomView();
    return true;
}

// Undoes `openZoomView`, for the close button and for the back key. `toolDone` of tool five stays
// 1, so reopening the view later earns no second reward.
void Throat_doctor_view::closeZoomView() {
    // `dragToolFive` works only at 255, so this lets tool five open the view again.
    toolIcons[ToolFive]->setOpacity(255);
    ScaleInOutEffectOnce(zoomCloseButton);
    for (int p = 1; p <= kToolCount; ++p) probes[p]->setPosition(kFarAway);
    // The zoom view opens from the last page.
    nextButton->setOpacity(kButtonOff);
    previousButton->setOpacity(255);
    zoomThroat->setVisible(false);
    zoomCloseButton->setVisible(false);
    zoomLamp->setVisible(false);
    // Brings back the germs that were shrunk for the view. Finished ones get their size back too
    // but remain unseen, being hidden and at opacity 0.
    for (int i = 1; i <= kGermCount; ++i) germs[i]->setScale(1.0f);
    lockTouches(0.5f);
    for (int i = 1; i <= kZoomSpotCount; ++i) {
        bacteria[i]->setVisible(false);
        gelSpots[i]->setVisible(false);
    }
    toolIcons[Machine]->setOpacity(kZoomToolIdle);
    toolIcons[Gel]->setOpacity(kZoomToolIdle);
    for (Node* bar : std::initializer_list<Node*>{gelBar, gelBarFrame, machineBar, machineBarFrame})
        bar->setVisible(false);
    // Brings back a dropper left waiting over its spot, and its label; both were hidden when the
    // view opened.
    if (panelPage == 1 || dropperWaiting == 1) {
        toolIcons[Dropper]->setVisible(true);
        clickLabel->setVisible(true);
    }
    zoomOpen = 0;
}

void Throat_doctor_view::tryLampGrab() {
    if (touched(zoomLamp) && zoomLamp->isVisible()) lampDragged = 1;
}

// ------------------------------------------------------------------------------------------------
// Drags

void Throat_doctor_view::dragCottonBud() {
    placeHeldTool();
    for (targetIndex = 1; targetIndex <= kBudInjuryCount; ++targetIndex) {
        Sprite* injury = budInjuries[targetIndex];
        if (!boxesMeet(heldProbe(), injury) || injury->getOpacity() == 0) continue;
        // The rubbing sound starts at most once in 0.5 s.
        if (background->getNumberOfRunningActions() == 0) {
            playSFX("cotton bud.mp3");
            background->stopAllActions();
            background->runAction(DelayTime::create(0.5f));
        }
        patientBody->setTexture("Throat_character_body_3.png");
        Hide_Arrow_hint();
        // At 5 a rub, an injury at full opacity 255 takes 51 moves. Only the rub that finishes it
        // goes on to the burst and the check of all three.
        if (rubAway(injury, kRubStep) > 0) continue;
        rewardParticles->ResetParticle(false, injury->getPosition(), 0);
        if (!targetsDone(CottonBud)) continue;
        homeButton->setVisible(true);
        toolDone[CottonBud] = 1;
        sendHintPictureAway();
        log("tool_complete_1");
        scheduleOnce(&Throat_doctor_view::tool_Particle_method, 0.5f);
        // The flight starts before `dropTool`, because `heldIcon` needs the tool number.
        heldIcon()->runAction(homeFlight(slotPos[CottonBud]));
        dropTool();
        // The hand is empty now, so another turn of the loop would ask `heldProbe` for slot 0.
        return;
    }
}

void Throat_doctor_view::dragPlucker() {
    placeHeldTool();
    for (int i = 1; i <= kGermCount; ++i)
        if (boxesMeet(heldProbe(), germs[i]) && germs[i]->isVisible()) pullGerm(germs[i]);
}

// Plays one pull on a fixed timeline: the germ reaches the bin at 0.4 s and disappears at 1.7 s,
// the plucker shows its panel picture at 1.7 s, `reset_value` runs at 2.3 s and touches return at
// 3 s. Until it disappears the germ is visible and could be hit again; the lock prevents that.
void Throat_doctor_view::pullGerm(Sprite* germ) {
    playSFX("Germ kill.mp3");
    patientBody->runAction(Sequence::create(ImageChange::create("Throat_character_body_4.png", 0),
                                            ImageChange::create("Throat_character_body_3.png", 0.5f),
                                            ImageChange::create("Throat_character_body_1.png", 0.5f), nullptr));
    Hide_Arrow_hint();
    // One above the 100 of a picked icon, so the germ shows in front of the plucker.
    germ->setLocalZOrder(101);
    rewardParticles->ResetParticle(false, slotPos[Plucker], 1.7f);
    pluckerTop->runAction(Sequence::create(Show::create(), DelayTime::create(1.7f), Hide::create(), nullptr));
    toolIcons[Plucker]->setTexture("plucker_close_tool.png");

    Sprite* probe = heldProbe();
    // Ends the endless wobble, which would drag the germ away from the probe and the bin.
    germ->stopAllActions();
    germ->setPosition(probe->getPosition() + Vec2(-3, 0));
    DisableTouch();
    // 200 marks the germ as pulled for `targetsDone`, well before it is hidden.
    germ->setOpacity(kPulledGerm);
    scheduleOnce(&SceneLayer::EnableTouch, 3.0f);

    Sprite* icon = heldIcon();
    probe->runAction(Sequence::create(DelayTime::create(0.2f),
                                      MoveTo::create(0.2f, icon->getPosition() + Vec2(30, 15)),
                                      DelayTime::create(1.3f), MoveTo::create(0, kFarAway), nullptr));
    germ->runAction(Sequence::create(DelayTime::create(0.2f), MoveTo::create(0.2f, designPoint(kGermBin)),
                                     DelayTime::create(1.3f), Hide::create(), nullptr));
    releaseTool();  // the plucker flies home on its own; its lift falls in the lock
    icon->runAction(Sequence::create(DelayTime::create(0.2f), MoveTo::create(0.2f, slotPos[Plucker]),
                                     DelayTime::create(1.3f), ImageChange::create(panelPicture(Plucker), 0),
                                     ZorderLocal::create(2), DelayTime::create(0.6f),
                                     CallFunc::create([this] { reset_value(); }), nullptr));
}

void Throat_doctor_view::dragDropper() {
    placeHeldTool();
    Sprite* probe = heldProbe();  // a placed drop takes the dropper out of the hand
    // Opacity 0 means the spot is already clean and takes no further drop.
    for (int s = 1; s <= kRedSpotCount; ++s)
        if (boxesMeet(probe, redSpots[s]) && redSpots[s]->getOpacity() > 0) placeDrop(s);
}

// First half of the dropper's step: marks the spot as waiting, lets a drop fall slowly and leaves
// the dropper hanging there until `dropperTap`.
void Throat_doctor_view::placeDrop(int s) {
    Sprite* dropper = toolIcons[Dropper];
    Sprite* spot = redSpots[s];
    dropper->stopAllActions();
    playSFX("drop.mp3");
    patientBody->setTexture("Throat_character_body_2.png");
    Hide_Arrow_hint();
    dropper->setLocalZOrder(99);
    dropper->setPosition(spot->getPosition() + Vec2(0, kDropperAboveSpot));
    spot->setOpacity(kDropWaits);

    // Read after the spot was marked: if spot 1 is not the waiting one, it is spot 2.
    const int falling = redSpots[1]->getOpacity() == kDropWaits ? 1 : 2;
    for (int d = 1; d <= kRedSpotCount; ++d) fallingDrops[d]->setVisible(d == falling);
    fallingDrops[falling]->runAction(
        Sequence::create(MoveTo::create(0.7f, designPoint(kDropEnds[falling])), Hide::create(), nullptr));

    dropperWaiting = 1;
    dropTool();  // the dropper stays over the spot when the finger lifts
    homeButton->setVisible(true);
    // The position is taken now, after the dropper was placed above. The label appears after 1 s,
    // just as touches return, so it does not invite a tap too early.
    clickLabel->runAction(
        Sequence::create(DelayTime::create(1.0f), Place::create(dropper->getPosition()), Show::create(), nullptr));
    lockTouches(1.0f);
}

void Throat_doctor_view::dragInjection() {
    placeHeldTool();
    for (targetIndex = 1; targetIndex <= kInjectionSiteCount; ++targetIndex) {
        Sprite* site = injectionSites[targetIndex];
        // Scale 0 marks a treated site. It shrinks in 0.9 s and the lock lasts 1 s, so the next
        // move heard finds it at 0.
        if (boxesMeet(heldProbe(), site) && site->getScaleX() != 0) inject(site);
    }
}

void Throat_doctor_view::inject(Sprite* site) {
    Hide_Arrow_hint();
    playSFX("Injection.mp3");
    rewardParticles->ResetParticle(false, site->getPosition(), 0.3f);
    playSFX("ouch! .mp3");
    patientBody->setTexture("Throat_character_body_3.png");

    Animation* plunger = Animation::create();
    for (int f = 1; f <= 3; ++f) plunger->addSpriteFrameWithFile(getFormatedString("injection_tool_%d.png", f));
    // Three frames at 0.3 s make 0.9 s, the time the site takes to shrink.
    plunger->setDelayPerUnit(0.3f);
    Sprite* icon = toolIcons[Injection];
    icon->setPosition(site->getPosition() + kInjectionHold);
    probes[2]->setPosition(site->getPosition());
    icon->runAction(Animate::create(plunger));

    site->runAction(ScaleTo::create(0.9f, 0));
    // The mark `targetsDone` counts; the scale reaches 0 only at the end of the shrink.
    site->setOpacity(kInjected);
    lockTouches(1.0f);
    // `releaseTool` alone leaves `currentTool` set, so `heldIcon` on the next line still finds the
    // syringe; `dropTool` would not.
    releaseTool();  // the syringe goes home on its own after the plunger
    heldIcon()->runAction(Sequence::create(DelayTime::create(1.2f), ImageChange::create(panelPicture(Injection), 0),
                                           MoveTo::create(0.2f, slotPos[Injection]), ZorderLocal::create(2),
                                           CallFunc::create([this] { reset_value(); }), nullptr));
}

// Drags tool five until its probe reaches the mouth. It does nothing inside the zoom view, or
// while the icon is dimmed to 100.
void Throat_doctor_view::dragToolFive() {
    if (zoomOpen != 0 || toolIcons[ToolFive]->getOpacity() != 255) return;
    homeButton->setVisible(false);
    placeHeldTool();
    // With screen factors of 1 the rectangle runs from (478, 392) to (528, 442).
    const Rect mouth(kMouthOrigin.x * POSX(), kMouthOrigin.y * POSY(), kMouthSize.x * POSX(), kMouthSize.y * POSY());
    if (heldProbe()->getBoundingBox().intersectsRect(mouth)) openZoomView();
}

// Switches to the zoom view and counts tool five as done at once, since opening the view is its
// whole task. The machine and the gel become usable with it.
void Throat_doctor_view::openZoomView() {
    Hide_Arrow_hint();
    // Opacity 0 hides the page buttons and also disables them, as they answer only at 255. The
    // panel stays on its last page while the view is open.
    nextButton->setOpacity(0);
    previousButton->setOpacity(0);
    zoomThroat->setVisible(true);
    zoomCloseButton->setVisible(true);
    zoomLamp->setVisible(true);
    for (int i = 1; i <= kGermCount; ++i) germs[i]->setScale(0);
    lockTouches(0.5f);
    Sprite* icon = heldIcon();
    icon->setOpacity(kToolFiveInZoom);
    icon->runAction(Sequence::create(DelayTime::create(0), ImageChange::create(panelPicture(ToolFive), 0),
                                     MoveTo::create(0.2f, slotPos[ToolFive]), ZorderLocal::create(2), nullptr));
    for (int i = 1; i <= kZoomSpotCount; ++i) {
        bacteria[i]->setVisible(true);
        gelSpots[i]->setVisible(true);
    }
    reset_value();
    toolIcons[Machine]->setOpacity(255);
    toolIcons[Gel]->setOpacity(255);
    toolIcons[Dropper]->setVisible(false);
    clickLabel->setVisible(false);
    homeButton->setVisible(true);
    toolDone[ToolFive] = 1;
    zoomOpen = 1;
    // The view can be opened again and again, but only the first opening is celebrated.
    if (zoomToolReported == 0) {
        zoomToolReported = 1;
        log("tool_complete_5");
        scheduleOnce(&Throat_doctor_view::tool_Particle_method, 0.2f);
    }
    dropTool();
}

void Throat_doctor_view::lightBacteria() {
    // Only the first bacterium under the lamp is lit, a destroyed one included.
    for (int m = 1; m <= kZoomSpotCount; ++m) {
        // If bacterium 2 is the first one met, 1 goes to 255, 2 to 230, and 3 and 4 keep what they
        // had. This overwrites the 200 of a destroyed one, so `dragMachine` recognises those by
        // scale 0.
        if (boxesMeet(lampProbe, bacteria[m])) {
            log("intersect");
            bacteria[m]->setOpacity(kLit);
            return;
        }
        log("not intersect");
        bacteria[m]->setOpacity(kUnlit);
    }
}

// Moves the machine and destroys the first bacterium that its probe meets, provided the lamp
// lights it and it has not shrunk away.
void Throat_doctor_view::dragMachine() {
    checklistButton->setVisible(false);
    homeButton->setVisible(false);
    zoomCloseButton->setVisible(false);
    placeHeldTool();
    Sprite* icon = heldIcon();
    // One flicker at a time, however many moves the drag makes.
    if (!icon->getActionByTag(kFlickerTag)) {
        auto* flicker = RepeatForever::create(
            Sequence::create(ImageChange::create("throat_doctor_panel_tool_move_6.png", 0.2f),
                             ImageChange::create(dragPicture(Machine), 0.2f), nullptr));
        flicker->setTag(kFlickerTag);
        icon->runAction(flicker);
    }
    for (int m = 1; m <= kZoomSpotCount; ++m) {
        Sprite* bacterium = bacteria[m];
        if (!boxesMeet(heldProbe(), bacterium) || bacterium->getOpacity() != kLit || bacterium->getScaleX() == 0)
            continue;
        destroyBacterium(bacterium);
        // `destroyBacterium` has emptied the hand, so the loop must not ask for the held probe
        // again.
        return;
    }
}

// Spends one lit bacterium, adds a quarter to the bar and sends the machine home.
void Throat_doctor_view::destroyBacterium(Sprite* bacterium) {
    const float p = machineBar->getPercentage();
    // From 50 this fills to 75 in 0.2 s. The sequence below calls `reset_value` after 0.3 s, when
    // the bar has arrived; an earlier check would miss the exact 100.
    machineBar->runAction(ProgressFromTo::create(0.2f, p, p + 25));
    playSFX("Laser Gun.mp3");
    bacterium->runAction(ScaleTo::create(0.5f, 0));
    rewardParticles->ResetParticle(false, bacterium->getPosition(), 0.8f);
    bacterium->setOpacity(kSpent);
    lockTouches(1.2f);
    // Stops the flicker before the flight is started, since it would stop the flight as well.
    toolIcons[Machine]->stopAllActions();
    zoomCloseButton->setVisible(true);
    heldIcon()->runAction(Sequence::create(DelayTime::create(0.3f), ImageChange::create(panelPicture(Machine), 0),
                                           CallFunc::create([this] { reset_value(); }),
                                           MoveTo::create(0.2f, slotPos[Machine]), ZorderLocal::create(2), nullptr));
    dropTool();
}

// Unlike the bacteria, each gel spot is judged on its own, so two under the lamp are both lit.
void Throat_doctor_view::lightGelSpots() {
    for (int m = 1; m <= kZoomSpotCount; ++m) {
        const bool lit = boxesMeet(lampProbe, gelSpots[m]);
        log(lit ? "intersect" : "notintersect");
        gelSpots[m]->setOpacity(lit ? kLit : kUnlit);
    }
}

// Same pattern as `dragMachine`: one lit, unshrunk spot per drag, and the loop ends there because
// the treatment empties the hand.
void Throat_doctor_view::dragGel() {
    checklistButton->setVisible(false);
    homeButton->setVisible(false);
    zoomCloseButton->setVisible(false);
    placeHeldTool();
    for (int m = 1; m <= kZoomSpotCount; ++m) {
        Sprite* spot = gelSpots[m];
        if (!boxesMeet(heldProbe(), spot) || spot->getOpacity() != kLit || spot->getScaleX() == 0) continue;
        treatGelSpot(m);
        return;
    }
}

// Treats one lit spot with a stroke of gel, a quarter more on the bar and the tube's return. The
// bar is full after 0.2 s and `reset_value` runs at 0.8 s, so the last quarter is counted.
void Throat_doctor_view::treatGelSpot(int m) {
    Sprite* spot = gelSpots[m];
    Sprite* tube = gelTubes[m];
    tube->setPosition(spot->getPosition());
    const float p = gelBar->getPercentage();
    gelBar->runAction(ProgressFromTo::create(0.2f, p, p + 25));
    playSFX("cream apply.mp3");
    heldIcon()->setPosition(spot->getPosition() + kGelHold);
    // Runs alongside the scaling on the next line: the stroke stays visible for 0.8 s while it
    // grows.
    tube->runAction(Sequence::create(Show::create(), DelayTime::create(0.8f), Hide::create(), nullptr));
    tube->runAction(ScaleTo::create(POSX() * 0.4f, 1));  // the stroke grows from nothing
    zoomCloseButton->setVisible(true);
    spot->runAction(ScaleTo::create(0.7f, 0));
    rewardParticles->ResetParticle(false, spot->getPosition(), 1.2f);
    spot->setOpacity(kSpent);
    lockTouches(1.2f);
    heldIcon()->runAction(Sequence::create(DelayTime::create(0.6f), ImageChange::create(panelPicture(Gel), 0),
                                           MoveTo::create(0.2f, slotPos[Gel]), ZorderLocal::create(2),
                                           CallFunc::create([this] { reset_value(); }), nullptr));
    dropTool();
}

// Moves the lamp and its light box by the same rule, so that what looks lit is what counts as lit.
// With factors of 1, a finger at (600, 300) is below the limit of 400 and changes only x.
void Throat_doctor_view::dragLamp() {
    checklistButton->setVisible(false);
    homeButton->setVisible(false);
    zoomCloseButton->setVisible(false);
    if (touchPoint.y > kLampLowestTouchY * POSY()) {
        zoomLamp->setPosition(touchPoint);
        lampProbe->setPosition(touchPoint);
    } else {
        zoomLamp->setPositionX(touchPoint.x);
        lampProbe->setPositionX(touchPoint.x);
    }
}

// ================================================================================================
// Completion
// ================================================================================================

bool Throat_doctor_view::targetsDone(int tool) const {
    auto all = [](Sprite* const* targets, int count, auto done) {
        for (int i = 1; i <= count; ++i)
            if (!done(targets[i])) return false;
        return true;
    };
    switch (tool) {
        case CottonBud: return all(budInjuries, kBudInjuryCount, [](Sprite* s) { return s->getOpacity() == 0; });
        case Plucker: return all(germs, kGermCount, [](Sprite* s) { return s->getOpacity() == kPulledGerm; });
        case Dropper: return all(redSpots, kRedSpotCount, [](Sprite* s) { return s->getOpacity() == 0; });
        case Injection:
            return all(injectionSites, kInjectionSiteCount, [](Sprite* s) { return s->getOpacity() == kInjected; });
        // An exact comparison: it holds only once the fill has ended, after four steps of 25.
        case Machine: return machineBar->getPercentage() == 100;
        case Gel: return gelBar->getPercentage() == 100;
        default: return toolDone[tool] == 1;
    }
}

// The common end of a sub-step: restores buttons and face, then finishes each tool whose targets
// are all done. Calling it once too often changes no result, since a tool with `toolDone` set is
// skipped.
void Throat_doctor_view::reset_value() {
    checklistButton->setVisible(true);
    homeButton->setVisible(true);
    patientBody->setTexture("Throat_character_body_1.png");
    sendHintPictureAway();
    lockTouches(0.3f);
    // Each test reads its targets and its done flag, not the tool in hand: a finger lifted or
    // another tool picked before this runs must not leave a finished tool unfinished.
    for (int tool : {Injection, Plucker, Dropper, Machine, Gel})
        if (toolDone[tool] == 0 && targetsDone(tool)) finishTool(tool);
}

// Sets the flag, tidies up what belongs to the tool and leads on to the reward 0.2 s later. Called
// once per tool, because `reset_value` tests the flag first.
void Throat_doctor_view::finishTool(int tool) {
    toolDone[tool] = 1;
    switch (tool) {
        case Injection:
            toolIcons[Injection]->runAction(homeFlight(slotPos[Injection]));
            break;
        case Plucker: rewardParticles->ResetParticle(false, toolIcons[Plucker]->getPosition(), 0); break;
        case Dropper:
            dropperWaiting = 0;
            rewardParticles->ResetParticle(false, toolIcons[Dropper]->getPosition(), 0);
            break;
        case Machine:
        case Gel:
            checklistButton->setVisible(true);
            homeButton->setVisible(true);
            // The back key may have closed the zoom view meanwhile: its close button stays away.
            if (zoomOpen == 1) zoomCloseButton->setVisible(true);
            if (tool == Gel) {
                gelBar->setVisible(false);
                gelBarFrame->setVisible(false);
            }
            probes[tool]->setPosition(kFarAway);
            machineBar->setVisible(false);
            machineBarFrame->setVisible(false);
            rewardParticles->ResetParticle(false, toolIcons[tool]->getPosition(), 0);
            break;
        default: break;
    }
    log("tool_complete_%d", tool);
    scheduleOnce(&Throat_doctor_view::tool_Particle_method, 0.2f);
    // Only the finished tool leaves the hand; another one picked up meanwhile stays there.
    if (currentTool == tool) dropTool();
}

// The reward after each finished tool: a praise voice, and bursts for all tools done so far, not
// just the newest. It then has `view_done` check for the end of the level.
void Throat_doctor_view::tool_Particle_method() {
    lockTouches(1.3f);
    Appreciation();
    for (int n = 1; n <= kToolCount; ++n) {
        if (toolDone[n] != 1) continue;
        checklistParticles->ResetParticle(false, checklistButton->getPosition(), 0);
        rewardParticles->ResetParticle(false, iconBurstPosition(n), 0);
        if (n == Plucker) {
            for (int i = 1; i <= kGermCount; ++i) {
                // This wipes the germs' pulled mark of 200, which is possible only because
                // `toolDone` of the plucker is already 1 and `reset_value` no longer asks for it.
                germs[i]->setOpacity(0);
                germs[i]->setScale(0);
            }
        }
    }
    scheduleOnce(&Throat_doctor_view::view_done, 0.5f);
}

// Ends the level once all seven flags are set. It runs after each reward, so it usually returns at
// the first unfinished tool.
void Throat_doctor_view::view_done() {
    for (int n = 1; n <= kToolCount; ++n)
        if (toolDone[n] != 1) return;
    // More than one reward can be pending when the last flag is set; this keeps the ending and its
    // overlay to one.
    if (sceneDone != 0) return;
    patientBody->setTexture("Enter_character_1.png");
    playSFX("Eye_surgery_happy.mp3");
    sceneDone = 1;
    rewardParticles->ResetParticle(true, background->getPosition(), 0.3f);
    scheduleOnce(&Throat_doctor_view::complition_popup_view, 0.5f);
}

void Throat_doctor_view::complition_popup_view() {
    completeScreen = CompleteScreen::create();
    // Order 5000000 covers the play field and the checklist popup at 100000.
    if (completeScreen) addChild(completeScreen, 5000000, CompleteScreenTag);
}

// ================================================================================================
// The checklist popup
// ================================================================================================

void Throat_doctor_view::tool_update_popup() {
    // Marks are only ever turned on. They can be set while the popup is closed, as they scale with
    // its layer.
    for (int n = 1; n <= kToolCount; ++n)
        if (toolDone[n] == 1) tickMarks[n]->setVisible(true);
}

void Throat_doctor_view::open_popup_runaction() {
    popupLayer->runAction(Sequence::create(ScaleTo::create(0.5f, SCALEXY()), nullptr));
    lockTouches(0.5f);
}

// While it shrinks the scale is not yet 0, so the play field goes on ignoring touches until the
// popup has gone.
void Throat_doctor_view::close_popup_runaction() {
    popupLayer->runAction(Sequence::create(ScaleTo::create(0.5f, 0), nullptr));
    lockTouches(0.5f);
}

// ================================================================================================
// The ways out
// ================================================================================================

void Throat_doctor_view::Navigate_scene() { leaveScene(levelSelectFromHome, {.stopSounds = false}); }

// The back key undoes the topmost thing: an open checklist closes, then an open zoom view, and
// with neither the scene is left.
void Throat_doctor_view::onKeyReleased(EventKeyboard::KeyCode keyCode, Event*) {
    if (keyCode != EventKeyboard::KeyCode::KEY_BACK) return;
    // The start screen has neither the popup nor the zoom view yet.
    if (playAreaReady != 1) {
        leaveByBackKey();
        return;
    }
    if (popupLayer->getScale() == 1.0f) {
        // A duration of 0 closes the popup at once, without the 0.5 s of its close button.
        popupLayer->runAction(Sequence::create(ScaleTo::create(0, 0), nullptr));
        return;
    }
    // The zoom view's close button stands in for the view itself: hidden means there is nothing to
    // close, so the key leaves the scene.
    if (!zoomCloseButton->isVisible()) {
        leaveByBackKey();
        return;
    }
    closeZoomView();
}

// Leaves through a white fade of 0.25 s. If `leaveScene` refuses, nothing is changed; otherwise
// touch and the back key are switched off for the way out.
void Throat_doctor_view::leaveByBackKey() {
    if (!leaveScene([] { return TransitionRoundFade::create(0.25f, Level_Screen::createScene(), Color3B(255, 255, 255)); }))
        return;
    DisableTouch();
    DisableKeyBack();
}

// Empties the hand. Steps that still need `heldIcon` or `heldProbe` either call this last or use
// `releaseTool`, which keeps `currentTool`.
void Throat_doctor_view::dropTool() {
    currentTool = 0;
    releaseTool();
}

void Throat_doctor_view::toolLiftLost() {
    // The lift the scene never heard ends as its own lift would: the tool flies home.
    if (currentTool != 0) {
        homeButton->setVisible(true);
        returnHeldTool();
    }
    // The base class's part comes after the tool has been sent home, and runs with an empty hand
    // too.
    SceneLayer::toolLiftLost();
}
