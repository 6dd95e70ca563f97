/*
 * Runs the check-up and the operation as two phases of one scene, the first active while
 * stepFlags[101] is set, the second while stepFlags[102] is. A touch-down picks a tool and puts
 * its number in whichToolSelected, moves pass it to that tool's drag method, and ToolTouchEnd
 * sends it home. A finished step sets its own flag (0 to 5, then 50 to 55) and raises the next
 * tool's opacity to 255, the only value that can be picked, which keeps the steps in order.
 * ViewComplete closes a phase and brings up the well-done layer, whose next button starts what
 * follows.
 */
#include "stomach/Stomach_Surgery_View.h"

#include <algorithm>
#include <string>

#include "actions/Animate.h"
#include "actions/Animation.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/FadeTo.h"
#include "actions/Hide.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/ProgressFromTo.h"
#include "actions/ProgressTo.h"
#include "actions/Repeat.h"
#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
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
#include "menus/Level_Screen.h"
#include "runtime/Director.h"
#include "runtime/EventDispatcher.h"
#include "runtime/EventListenerKeyboard.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/ParticleSystem.h"
#include "scene/ProgressTimer.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"
#include "stomach/StomachMoves.h"
#include "stomach/StomachTables.h"
#include "stomach/Third_part_stomach_surgery.h"
#include "toolkit/BusyMark.h"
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
#include "toolkit/ZorderLocal.h"

using namespace engine;
using namespace stomach;

namespace {


/// Action tag of the heart monitor's way down into view.
constexpr int kMonitorMoveTag = 61;

// Returns the id of the running effect. Only startToolLoop keeps it; the other callers rely on a
// later stopAllEffects to end their loop, so a loop started here must have such a stop on its
// path.
unsigned playLooped(const std::string& file) { return audio()->playEffect(file, true, 1.0f, 0.0f, 1.0f); }

/// After `delay`, jump to `to`.
FiniteTimeAction* jumpLater(float delay, const Vec2& to) {
    // A MoveTo of length 0 sets the place in one step. The action runs beside whatever else the
    // node is doing, so a slide that is still going on at that moment keeps moving the node.
    return Sequence::create(DelayTime::create(delay), MoveTo::create(0, to), nullptr);
}

/// Moved away and gone: opacity 0, scale 0, hidden.
FiniteTimeAction* moveAndVanish(float delay, float seconds, const Vec2& to) {
    return Sequence::create(DelayTime::create(delay), MoveTo::create(seconds, to), FadeTo::create(0, 0),
                            ScaleTo::create(0, 0), Hide::create(), nullptr);
}

/// A tool's usable pulse, for ever.
void breathe(Node* node, float scale, float seconds) {
    // Ends only when the node's actions are stopped, which the pick methods do before a tool is
    // dragged. Each round ends at scale 1.0, so it suits nodes whose normal scale is 1.
    node->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(seconds, scale), ScaleTo::create(seconds, 1.0f), nullptr)));
}

/// The two 50 x 50 boxes whose lower-left corners are the centres of the nodes' boxes meet.
bool centresClose(const Node* a, const Node* b) {
    // In effect the centres must lie less than about 50 apart on both axes. Centres at x 700 and
    // 740 give spans 700..750 and 740..790, which meet; 700 and 760 give 700..750 and 760..810,
    // which do not. The size of the pictures plays no part.
    const Rect boxA = a->getBoundingBox(), boxB = b->getBoundingBox();
    return Rect(boxA.getMidX(), boxA.getMidY(), 50, 50).intersectsRect(Rect(boxB.getMidX(), boxB.getMidY(), 50, 50));
}

}  // namespace

Stomach_Surgery_View::~Stomach_Surgery_View() = default;

// ================================================================================================
// Set-up
// ================================================================================================

bool Stomach_Surgery_View::init() {
    if (!initScene("Cutwise : Stomach_Surgery_View")) return false;
    which_level = 4;
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(win.width / 2, win.height / 2);

    // Two burst nodes, so that two bursts can be waiting at once: tapMask asks for one on the
    // patient after 0.6 s and another on the checklist button after 0.7 s.
    targetParticle = ParticleSetup::create();
    addChild(targetParticle, 1000);
    buttonParticle = ParticleSetup::create();
    addChild(buttonParticle, 1000);
    hint = HintAnimation::create();
    addChild(hint, 100);

    // Arrow k belongs to target k of the tool in hand. They stay parked until V2_Show_Hint sets
    // them beside germs, blood or dirt spots; the single guiding arrow of the steps is hint, not
    // one of these.
    for (Sprite*& arrow : arrows) {
        arrow = createSprite(this, "Common_hint_Arrow.png", kFarAway, 100);
        arrow->setScale(0.5f);
    }
    homeButton = createSprite(this, "Setting_menu.png", Vec2(2.0f * (30 - I5_Width), win.height - 50), 999);
    homeButton->setScale(0.8f);
    background = createSprite(this, "Stomach_Surgery_bg.png", centre, 0);
    background->runAction(DelayTime::create(1.0f));

    // The patient has a layer of her own so that the zoom can enlarge her alone. Tools and targets
    // are children of the scene and are moved and scaled one by one in View2_ScaleIn.
    patientLayer = Layer::create();
    addChild(patientLayer, 1);
    patient = createSkeletonAnimation(patientLayer, "Stomach Emergency.json", "Stomach Emergency.atlas", 1.0f,
                                      designPoint(508.01f, -900), 5);
    patient->setScale(POSX(), POSY());
    patient->setAnimation(1, "Sad", false);
    playSFX("SS_sad.mp3");
    // She rises into view from below the screen.
    patient->runAction(
        Sequence::create(DelayTime::create(1.5f), MoveTo::create(1.5f, designPoint(kPatientRest)), nullptr));
    // The timer may fire while she is still rising, which takes 1.5 s of waiting and 1.5 s of
    // moving. RandomAnimation_char returns while she has a running action, so it does not cut the
    // rise short.
    schedule(&Stomach_Surgery_View::RandomAnimation_char, GetAnimationDuration(patient, "Sad"));

    // Panel j starts at entry j and belongs at entry 3 + j: panel 1 goes from x -500 to x 106 less
    // its edge margin. The same pairing sends the panels away again in View2_ScaleIn and
    // ViewComplete.
    for (std::size_t k = 0; k < panelPositions.size(); ++k) panelPositions[k] = edge(kPanelPositions[k]);
    for (std::size_t j = 0; j < mainPanels.size(); ++j)
        mainPanels[j] =
            createSprite(this, getFormatedString("SS_main_panel%d.png", static_cast<int>(j) + 1), panelPositions[j], 2);

    // A hit box rather than a picture: at z -100 it lies behind the background at z 0. The drag
    // methods set it at an offset from the finger, and it is this box, not the tool's, that they
    // mostly test against a target.
    probe = createSprite(this, "CW_char_injury3.png", kFarAway, -100);
    probe->setScale(SCALEXY() * 0.5f);

    popupLayer = Layer::create();
    addChild(popupLayer, 100000);
    // Scale 0 is what popupClosed reads as closed. Picks and tap steps ask it first, so nothing
    // behind the checklist reacts while the list is open or still shrinking.
    popupLayer->setScale(0);
    popupBackground = createSprite(popupLayer, "PopUp_Bg.png", designPoint(512, 384), 1);
    closeButton = createSprite(popupLayer, "Common_close.png", designPoint(746, 672), 2);
    checklistButton = createSprite(this, "Common_Th_CHECKLIST.png", edge({251.43f, 649.56f, -2}), 50);

    // Needs the panel positions, the hint and the popup layer made above: it slides the panels in
    // and hangs the checklist picture and its ticks on that layer.
    view1_playarea();
    scheduleOnce(&Stomach_Surgery_View::Start_Vocal, 0.5f);
    WellDone_Screen();
    // Comes after WellDone_Screen because it widens wellDoneBackdrop, which that call creates. The
    // backdrops get 1.3 against the scene's 0.85, which makes 1.105 of their normal width.
    if (isIphone5) {
        setScaleX(0.85f);
        background->setScaleX(1.3f);
        wellDoneBackdrop->setScaleX(1.3f);
        popupBackground->setScaleX(2.0f);
    }

    addIdleKeyListener(this);
    addLateKeyBack(1.0f);
    addTouchListener();
    Touch_Enable();
    return true;
}

// Builds the check-up and sets the flag that lets the touch handlers serve it. The tools slide in
// locked; the first unlocks by a timed fade, and each later one when the step before it ends.
void Stomach_Surgery_View::view1_playarea() {
    stepFlags[101] = true;
    for (std::size_t j = 0; j < mainPanels.size(); ++j)
        mainPanels[j]->runAction(Sequence::create(DelayTime::create(0.5f * static_cast<float>(j)),
                                                  MoveTo::create(0.5f, panelPositions[3 + j]), nullptr));
    for (int i = 0; i < kViewOneTools; ++i) {
        viewOneToolStart[i] = edge(kViewOneToolStart[i]);
        viewOneToolHome[i] = edge(kViewOneToolHome[i]);
    }
    for (std::size_t k = 0; k < viewOneShadows.size(); ++k) {
        viewOneShadows[k] =
            createSprite(this, getFormatedString("V1_panel_Tool_Shadow%d.png", static_cast<int>(k) + 1), kFarAway, 2);
        // The shadows appear at 1.5 s, when the panels are in place: the third starts after 2 x
        // 0.5 s and slides for another 0.5 s.
        viewOneShadows[k]->runAction(jumpLater(1.5f, viewOneToolHome[k]));
    }
    for (int i = 0; i < kViewOneTools; ++i) {
        Sprite* tool = createSprite(this, getFormatedString("View1_Panel_Tool%d.png", i + 1), viewOneToolStart[i], 2);
        // Any opacity other than 255 locks a tool, since pickViewOneTool tests for exactly that
        // value. At 100 it also looks dimmed.
        tool->setOpacity(100);
        tool->runAction(Sequence::create(DelayTime::create(kViewOneToolDelay[i]),
                                         MoveTo::create(0.5f, viewOneToolHome[i]), nullptr));
        viewOneTools[i] = tool;
    }
    // The sixth tool only shows while it slides in.
    viewOneTools[5]->runAction(jumpLater(1.5f, kFarAway));
    // 254 looks solid but cannot be picked, so the first tool stays locked until the fade below
    // sets 255 at 5.06 s, after the opening has played.
    viewOneTools[0]->setOpacity(254);
    viewOneTools[0]->runAction(Sequence::create(DelayTime::create(5.06f), FadeTo::create(0, 255), nullptr));

    for (std::size_t q = 0; q < xrayParts.size(); ++q) {
        xrayPositions[q] = edge(kXrayPositions[q]);
        xrayParts[q] =
            createSprite(this, getFormatedString("ss_X-Ray_Tool%d.png", static_cast<int>(q) + 1), kFarAway, 10);
        xrayParts[q]->runAction(jumpLater(1.5f, xrayPositions[q]));
        // Dimmed for the eye only. tapXray does not look at this opacity: the on switch waits for
        // stepFlags[4], which the second syringe tap sets together with the fade to full.
        xrayParts[q]->setOpacity(150);
    }
    xrayParts[1]->setScale(0.8f);
    xrayParts[5]->setScale(0.8f);

    // Waits above the picture at y 1000. promptViewOneTool brings it down to y 664 while the
    // stethoscope is in hand, and viewOneToolEnd puts it back; the picture loop below runs on all
    // the while.
    heartMonitor = createSprite(this, "SS_beat_machine1.png", designPoint(697, 1000), 10);
    heartMonitor->runAction(RepeatForever::create(Sequence::create(
        {ImageChange::create("SS_beat_machine2.png", 0.2f), ImageChange::create("SS_beat_machine3.png", 0.2f),
         ImageChange::create("SS_beat_machine4.png", 0.2f), ImageChange::create("SS_beat_machine5.png", 0.2f),
         ImageChange::create("SS_beat_machine6.png", 0.2f), ImageChange::create("SS_beat_machine1.png", 0.2f)})));
    stethoscopeInUse = createSprite(this, "SS_USe_Tool1_1.png", designPoint(658.76f, 453.89f), 60);
    stethoscopeInUse->setVisible(false);

    for (std::size_t b = 0; b < bpParts.size(); ++b) {
        bpPartPositions[b] = designPoint(kBpPartPositions[b]);
        bpParts[b] = createSprite(this, getFormatedString("BP_Machine%d.png", static_cast<int>(b) + 1), kFarAway, 10);
    }
    Sprite* needle = bpParts[5];
    // Moves the point the needle turns about to 30% of its width and height, so that it swings
    // like a hand on a dial instead of spinning about its middle.
    needle->setAnchorPoint(Vec2(0.3f, 0.3f));
    needle->setRotation(130);
    // The two turns of 7 and -7 degrees cancel out, so the needle trembles around its base angle.
    // tapBulb later raises that base by 20 for a tap.
    needle->runAction(
        RepeatForever::create(Sequence::create(RotateBy::create(0.1f, 7), RotateBy::create(0.1f, -7), nullptr)));

    thermometer = createSprite(this, "ss_thermometer.png", designPoint(700.69f, 900), 10);
    // The bar fills from the bottom up: the change rate (0, 1) lets only the height vary, and the
    // midpoint's y of 0 fixes the lower end. It stands at the thermometer's own place, and both
    // get the same moves, so they travel as one.
    thermometerBar = ProgressTimer::create(Sprite::create("progress-bar.png"));
    thermometerBar->setType(ProgressTimer::Type::BAR);
    thermometerBar->setMidpoint(Vec2(1, 0));
    thermometerBar->setBarChangeRate(Vec2(0, 1));
    thermometerBar->setScale(POSX(), POSY());
    thermometerBar->setPercentage(0);
    thermometerBar->setPosition(designPoint(700.69f, 900));
    addChild(thermometerBar, 10);

    cottonMarker = createSprite(this, "V1_panel_Tool_Shadow4.png", designPoint(698.69f, 219.27f), 10);
    cottonMarker->setVisible(false);
    bloodDrop = createSprite(this, "img_blood.png", designPoint(701.69f, 223.26f), 60);
    bloodDrop->setScale(0);

    // These areas are hit boxes behind the background, like the probe. An area is used up by
    // parking it, so its position also tells whether its part of the step is done.
    for (int k = 0; k < kHitAreas; ++k) {
        hitAreaPositions[k] = designPoint(kHitAreaPositions[k]);
        hitAreas[k] = createSprite(this, "CW_char_injury3.png", hitAreaPositions[k], -100);
        hitAreas[k]->setScale(SCALEXY() * 0.5f);
    }
    // The X-ray zones start out of reach. tapXray brings them back one at a time, which forces the
    // scan to go from zone 5 through 6 to 7.
    for (int k = 5; k < kHitAreas; ++k) park(hitAreas[k]);

    tapLabel = Label::createWithSystemFont("Tap", "arial.ttf", 30);
    tapLabel->setPosition(designPoint(705.68f, 289.16f));
    addChild(tapLabel, 30);
    tapLabel->setVisible(false);
    tapLabel->setColor(Color3B(0, 0, 0));

    // Arrow and voice both come at 6.06 s, one second after the first tool unlocks at 5.06 s, so
    // the player is not pointed to a tool that still refuses the touch.
    hint->ShowArrowHint(edge(kViewOneToolArrows[0]), 90, 6.06f, 2);
    background->runAction(Sequence::create(DelayTime::create(6.06f),
                                           SoundAction::create("check the heart beats.mp3", 1.62f, 0), nullptr));

    for (std::size_t t = 0; t < viewOneHints.size(); ++t) {
        viewOneHints[t] = createSprite(this, getFormatedString("SS_View1_Hint%d.png", static_cast<int>(t) + 1),
                                       designPoint(890, 671.53f), 100);
        viewOneHints[t]->setVisible(false);
    }
    checklistPicture = createSprite(popupLayer, "SS_View1_CheckList.png", designPoint(512, 384), 1);
    for (std::size_t k = 0; k < viewOneTicks.size(); ++k) {
        viewOneTickPositions[k] = designPoint(kViewOneTickPositions[k]);
        viewOneTicks[k] = createSprite(popupLayer, "Common_Checksign.png", viewOneTickPositions[k], 1);
        // Hidden until Popup_Update finds the flag of the same index set.
        viewOneTicks[k]->setVisible(false);
    }
}

// Builds the operation inside the running scene, called by tapNext after the check-up. The
// patient, the panels, the popup layer and the checklist button are reused; the tools, targets,
// bars and ticks are new.
void Stomach_Surgery_View::view2_playarea() {
    stepFlags[102] = true;
    for (std::size_t j = 0; j < mainPanels.size(); ++j)
        mainPanels[j]->runAction(Sequence::create(DelayTime::create(0.5f * static_cast<float>(j)),
                                                  MoveTo::create(0.5f, panelPositions[3 + j]), nullptr));
    for (int i = 0; i < kViewTwoTools; ++i) {
        viewTwoToolStart[i] = edge(kViewTwoToolStart[i]);
        viewTwoToolHome[i] = edge(kViewTwoToolHome[i]);
    }
    // Starts at 1, so viewTwoShadows[0] has no sprite. That is why the zoom methods test a shadow
    // before they move it; keep that test in any new loop over this array.
    for (int k = 1; k < kViewTwoTools; ++k) {
        viewTwoShadows[k] = createSprite(this, getFormatedString("V2_panel_Tool_Shadow%d.png", k + 1), kFarAway, 2);
        viewTwoShadows[k]->runAction(jumpLater(1.5f, viewTwoToolHome[k]));
    }
    for (int i = 0; i < kViewTwoTools; ++i) {
        Sprite* tool = createSprite(this, getFormatedString("V2_Panel_Tool%d.png", i + 1), viewTwoToolStart[i], 2);
        tool->setOpacity(100);
        tool->runAction(Sequence::create(DelayTime::create(kViewTwoToolDelay[i]),
                                         MoveTo::create(0.5f, viewTwoToolHome[i]), nullptr));
        viewTwoTools[i] = tool;
    }
    // The mask is the first step, so it alone starts unlocked. The other tools keep 100 until the
    // step before them ends.
    viewTwoTools[0]->setOpacity(255);

    for (std::size_t k = 0; k < maskParts.size(); ++k) {
        maskPartStart[k] = edge(kMaskPartStart[k]);
        maskPartHome[k] = edge(kMaskPartHome[k]);
        maskParts[k] = createSprite(this, getFormatedString("V2_Panel_Tool1_%d.png", static_cast<int>(k) + 1),
                                    maskPartStart[k], 10);
        maskParts[k]->runAction(Sequence::create(DelayTime::create(0), MoveTo::create(0.5f, maskPartHome[k]), nullptr));
    }

    // This and the other things that show on the opened stomach are drawn at 0.34 and grow to 1.0
    // in the zoom while her layer grows threefold. As 0.34 x 3 = 1.02, they keep their size
    // relative to her.
    pluckerInUse = createSprite(this, "v2_Plucker_use.png", designPoint(329.3f, 242.23f), 40);
    pluckerInUse->setScale(0.34f);
    pluckerInUse->setVisible(false);
    stomachPart = createSprite(this, "v2_stomach_part1.png", designPoint(496.03f, 250.22f), 40);
    stomachPart->setScale(0.34f);
    stomachPart->setVisible(false);

    auto target = [this](const std::string& file, const Vec2& at, int z) {
        Sprite* sprite = createSprite(this, file, at, z);
        sprite->setScale(0.34f);
        return sprite;
    };
    for (int g = 0; g < kGerms; ++g) {
        germPositions[g] = designPoint(kGermPositions[g]);
        germZoomPositions[g] = designPoint(kGermZoomPositions[g]);
        germs[g] = target(getFormatedString("v2_Stomach_germs%d.png", g + 1), germPositions[g], 40);
        germs[g]->setVisible(false);
    }
    for (int b = 0; b < kBloodSpots; ++b) {
        bloodPositions[b] = designPoint(kBloodPositions[b]);
        bloodZoomPositions[b] = designPoint(kBloodZoomPositions[b]);
        bloodSpots[b] = target(getFormatedString("v2_Stomach_Blood%d.png", b + 1), bloodPositions[b], 40);
        bloodSpots[b]->setVisible(false);
    }
    for (int w = 0; w < kLiquidSpots; ++w) {
        liquidPositions[w] = designPoint(kLiquidPositions[w]);
        liquidZoomPositions[w] = designPoint(kLiquidZoomPositions[w]);
        liquidSpots[w] = target(getFormatedString("v2_Stomach_Water%d.png", w + 1), liquidPositions[w], 41);
        // Liquid spots start transparent instead of hidden, because dragLiquid makes them appear
        // bit by bit by raising this opacity.
        liquidSpots[w]->setOpacity(0);
    }
    // Dirt spot d lies just right of liquid spot d and one layer below it (z 40 against 41). The
    // pair share an index, which lets dragPump fade both together.
    for (int d = 0; d < kLiquidSpots; ++d) {
        dirtPositions[d] = liquidPositions[d] + Vec2(kDirtShiftX, 0);
        dirtZoomPositions[d] = liquidZoomPositions[d] + Vec2(kDirtShiftX, 0);
        dirtSpots[d] = target("v2_Stomach_Dust.png", dirtPositions[d], 40);
        dirtSpots[d]->setVisible(false);
    }

    progressFrame = createSprite(this, "SS_Progressbar1.png", designPoint(280.38f, 43.56f), 60);
    progressFrame->setVisible(false);
    // Both bars use the same place inside the one frame. Only the bar of the tool in hand is
    // shown, and viewTwoToolEnd hides bar and frame at the release. They fill from left to right.
    for (ProgressTimer** bar : {&liquidBar, &pumpBar}) {
        *bar = ProgressTimer::create(Sprite::create("SS_Progressbar2.png"));
        (*bar)->setType(ProgressTimer::Type::BAR);
        (*bar)->setMidpoint(Vec2(0, 1));
        (*bar)->setBarChangeRate(Vec2(1, 0));
        (*bar)->setScale(POSX(), POSY());
        (*bar)->setPercentage(0);
        (*bar)->setPosition(designPoint(280.38f, 43.56f));
        addChild(*bar, 60);
        (*bar)->setVisible(false);
    }
    // A child of the pump, so it follows the drag, and its later place (-20, 180) is in the pump's
    // own coordinates.
    pumpLight = createSprite(viewTwoTools[5], "blower_light1.png", kFarAway, 40);

    hint->ShowArrowHint(edge(kViewTwoToolArrows[0]), 90, 0.5f, 2);
    playSFX("Put the oxygen mask on her face.mp3");

    for (std::size_t t = 0; t < viewTwoHints.size(); ++t) {
        viewTwoHints[t] = createSprite(this, getFormatedString("SS_View2_Hint%d.png", static_cast<int>(t) + 1),
                                       edge({890, 671.53f, 2}), 100);
        viewTwoHints[t]->setVisible(false);
    }
    // The hint pictures of the mask and the scalpel are moved out of sight, so pickViewTwoTool may
    // make any hint visible without a special case for these two.
    park(viewTwoHints[0]);
    park(viewTwoHints[1]);

    // The liquid's pick area replaces the first chest spot, which stays behind, parked.
    hitAreas[0] = createSprite(this, "CW_char_injury3.png", edge(kLiquidPickArea), -100);

    // Both particle systems hang on their tools and therefore move with them. The negative x scale
    // mirrors the jet so that it points the other way.
    sprayParticle = ParticleSystem::create("spray.plist");
    sprayParticle->setPosition(Vec2(7, 180));
    viewTwoTools[2]->addChild(sprayParticle, 100);
    sprayParticle->setScale(-0.8f, 0.5f);
    sprayParticle->setVisible(false);
    liquidParticle = ParticleSystem::create("spray.plist");
    liquidParticle->setPosition(Vec2(15, 765));
    viewTwoTools[4]->addChild(liquidParticle, 100);
    liquidParticle->setScale(-1, 1);
    liquidParticle->setRotation(-40);
    liquidParticle->setVisible(false);

    // Given the same z as the check-up's picture and ticks on this layer but added later, so it is
    // drawn over them; the operation's own ticks follow and lie on top.
    checklistPicture = createSprite(popupLayer, "SS_View2_CheckList.png", designPoint(512, 384), 1);
    // ViewComplete parked the button at the end of the check-up, so it has to be put back here.
    checklistButton->setPosition(edge({251.43f, 649.56f, -2}));
    for (std::size_t k = 0; k < viewTwoTicks.size(); ++k) {
        viewTwoTickPositions[k] = designPoint(kViewTwoTickPositions[k]);
        viewTwoTicks[k] = createSprite(popupLayer, "Common_Checksign.png", viewTwoTickPositions[k], 1);
        viewTwoTicks[k]->setVisible(false);
    }
}

// ================================================================================================
// Patient, well-done layer, zoom, hints and checklist
// ================================================================================================

void Stomach_Surgery_View::RandomAnimation_char() {
    // A running action on the patient means that she is busy, be it the rise or a pair of clips.
    // The timer may therefore fire at any time without breaking off what she is doing.
    if (patient->getNumberOfRunningActions() > 0) return;
    patient->stopAllActions();
    patient->clearTracks();
    // True for one remainder in three, so she cries in about a third of the rounds and looks sad
    // in the others.
    const bool crying = random32() % 3 == 0;
    const char* first = crying ? "Cry" : "Sad";
    playSFX(crying ? "SS_cry.mp3" : "SS_sad.mp3");
    patient->addAnimation(1, first, false, 0);
    patient->addAnimation(1, "Sad_EB", false, 0);
    const float firstSeconds = GetAnimationDuration(patient, first);
    // The two delays do nothing but last as long as the two queued clips. They are the busy mark
    // that the test at the top of this method looks for.
    patient->runAction(Sequence::create(DelayTime::create(firstSeconds),
                                        DelayTime::create(GetAnimationDuration(patient, "Sad_EB")), nullptr));
    // The cry, and any voice still playing, ends with "Cry".
    if (crying)
        background->runAction(Sequence::create(DelayTime::create(firstSeconds),
                                               CallFunc::create([] { audio()->stopAllEffects(); }), nullptr));
}

// Works like RandomAnimation_char but without chance or sound. tapMask schedules it without an
// interval, so it can be called every frame, and only the running-action test keeps the clips from
// starting afresh each time.
void Stomach_Surgery_View::IdealAnimation_char() {
    if (patient->getNumberOfRunningActions() > 0) return;
    patient->stopAllActions();
    patient->clearTracks();
    patient->addAnimation(1, "Idle", false, 0);
    patient->addAnimation(1, "Idle_EB", false, 0);
    patient->runAction(Sequence::create(DelayTime::create(GetAnimationDuration(patient, "Idle")),
                                        DelayTime::create(GetAnimationDuration(patient, "Idle_EB")), nullptr));
}

void Stomach_Surgery_View::WellDone_Screen() {
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(win.width / 2, win.height / 2);
    wellDoneLayer = Layer::create();
    addChild(wellDoneLayer, 1000);
    // Scale 0 hides the layer and also disables its next button: onTouchesBegan calls tapNext only
    // while this scale is not 0. ViewComplete sets it to 1.
    wellDoneLayer->setScale(0);
    wellDoneBackdrop = createSprite(wellDoneLayer, "transperent_bg.png", centre, 1);
    wellDoneCharacter =
        createSkeletonAnimation(wellDoneLayer, "Character1.json", "Character1.atlas", 1.0f, designPoint(560, 215), 1);
    wellDoneCharacter->setAnimation(1, "popup_Happy_EB2", true);
    wellDoneCharacter->setScale(POSX() * 0.38f, POSY() * 0.38f);
    PrintAllAnimation(wellDoneCharacter);
    for (const char* slot : {"1", "2", "3", "4", "5", "6"}) HideSlot(wellDoneCharacter, slot);
    wellDoneSprite = createSprite(wellDoneLayer, "img_WellDone.png", centre, 1);
    nextButton = createSprite(wellDoneLayer, "SS_Next_Btn.png", designPoint(493.03f, 249.22f), 1);
}

// Zooms in on the opened stomach in 0.5 s and clears the view: panels, mask, tools and shadows are
// put at their off-screen starts at once. That includes the tool in hand, so a caller must place
// its tool after this call, not before.
void Stomach_Surgery_View::View2_ScaleIn() {
    patientLayer->runAction(ScaleTo::create(0.5f, 3.0f));
    // To fixed places, not by offsets: a second finger's pick must not lift her for good.
    patient->runAction(MoveTo::create(0.5f, designPoint(kPatientRest + kPatientZoomLift)));
    park(checklistButton);
    for (std::size_t j = 0; j < mainPanels.size(); ++j) mainPanels[j]->setPosition(panelPositions[j]);
    for (std::size_t k = 0; k < maskParts.size(); ++k) maskParts[k]->setPosition(maskPartStart[k]);
    for (int i = 0; i < kViewTwoTools; ++i) {
        viewTwoTools[i]->setPosition(viewTwoToolStart[i]);
        // Entry 0 was never filled, hence the test.
        if (viewTwoShadows[i]) viewTwoShadows[i]->setPosition(viewTwoToolStart[i]);
    }
    pluckerInUse->runAction(scaleAndMove(0.5f, 1.0f, designPoint(-20, 275.18f)));
    stomachPart->runAction(scaleAndMove(0.5f, 1.0f, designPoint(472.07f, 300.14f)));
    for (int g = 0; g < kGerms; ++g) {
        germs[g]->runAction(scaleAndMove(0.5f, 1.0f, germZoomPositions[g]));
        // The growing and shrinking germs keep running until View2_ScaleOut or a kill stops them.
        breathe(germs[g], 1.1f, 0.3f);
    }
    for (int b = 0; b < kBloodSpots; ++b) bloodSpots[b]->runAction(scaleAndMove(0.5f, 1.0f, bloodZoomPositions[b]));
    for (int w = 0; w < kLiquidSpots; ++w) {
        liquidSpots[w]->runAction(scaleAndMove(0.5f, 1.0f, liquidZoomPositions[w]));
        dirtSpots[w]->runAction(scaleAndMove(0.5f, 1.0f, dirtZoomPositions[w]));
    }
}

// Undoes View2_ScaleIn, to fixed places and scales. viewTwoToolEnd schedules it 0.5 s after the
// release, by which time the tool has finished its slide home.
void Stomach_Surgery_View::View2_ScaleOut() {
    patientLayer->runAction(ScaleTo::create(0.5f, 1.0f));
    patient->runAction(MoveTo::create(0.5f, designPoint(kPatientRest)));
    checklistButton->setPosition(designPoint(251.43f, 649.56f));
    for (std::size_t j = 0; j < mainPanels.size(); ++j)
        mainPanels[j]->runAction(jumpLater(0.3f, panelPositions[3 + j]));
    for (std::size_t k = 0; k < maskParts.size(); ++k) maskParts[k]->runAction(jumpLater(0.3f, maskPartHome[k]));
    for (int i = 0; i < kViewTwoTools; ++i) {
        // A finished zoom tool does not come back to the panel.
        const bool finished = i >= 2 && stepFlags[50 + i];
        // For i = 2 the test reads stepFlags[52], the spray's step. Once that is set the spray
        // jumps to kFarAway, while a tool still to be used returns to its place on the panel.
        viewTwoTools[i]->runAction(jumpLater(0.3f, finished ? kFarAway : viewTwoToolHome[i]));
        if (viewTwoShadows[i]) viewTwoShadows[i]->runAction(jumpLater(0.3f, viewTwoToolHome[i]));
    }
    pluckerInUse->runAction(scaleAndMove(0.5f, 0.34f, designPoint(329.3f, 242.23f)));
    stomachPart->runAction(scaleAndMove(0.5f, 0.34f, designPoint(496.03f, 250.22f)));
    for (int g = 0; g < kGerms; ++g) {
        // Ends the breathing first. Left running, it would keep pulling the germ back towards
        // scale 1.0 while the action below takes it to 0.34.
        germs[g]->stopAllActions();
        germs[g]->runAction(scaleAndMove(0.5f, 0.34f, germPositions[g]));
    }
    for (int b = 0; b < kBloodSpots; ++b) bloodSpots[b]->runAction(scaleAndMove(0.5f, 0.34f, bloodPositions[b]));
    for (int w = 0; w < kLiquidSpots; ++w) {
        liquidSpots[w]->runAction(scaleAndMove(0.5f, 0.34f, liquidPositions[w]));
        dirtSpots[w]->runAction(scaleAndMove(0.5f, 0.34f, dirtPositions[w]));
    }
}

// Sets a bobbing arrow 30 units above each target still to be treated. It is scheduled for 0.5 s
// after the touch, when the zoom has brought the targets to their places. It reads
// whichToolSelected only then, so after a quick release it finds 0 and shows nothing.
void Stomach_Surgery_View::V2_Show_Hint() {
    auto bob = [this](std::size_t k, const Node* target) {
        // Full opacity stands for untreated; a spot that has begun to fade gets no arrow.
        if (target->getOpacity() != 255) return;
        Sprite* arrow = arrows[k];
        arrow->stopAllActions();
        arrow->setPosition(target->getPosition() + Vec2(0, 30));
        arrow->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(0.3f, Vec2(0, 10)), MoveBy::create(0.3f, Vec2(0, -10)), nullptr)));
    };
    if (whichToolSelected == 3) {
        for (int g = 0; g < kGerms; ++g)
            if (!germSprayed[g]) bob(g, germs[g]);
    } else if (whichToolSelected == 4) {
        for (int b = 0; b < kBloodSpots; ++b) bob(b, bloodSpots[b]);
    } else if (whichToolSelected == 6) {
        for (int d = 0; d < kLiquidSpots; ++d) bob(d, dirtSpots[d]);
    }
}

void Stomach_Surgery_View::V2_Hide_Hint() {
    // Seven arrows cover every case: there are 6 germs, 4 blood spots and 7 dirt spots.
    for (int k = 0; k < 7; ++k) {
        arrows[k]->stopAllActions();
        park(arrows[k]);
    }
}

void Stomach_Surgery_View::Open_Popup() {
    popupLayer->runAction(ScaleTo::create(0.5f, 1.0f));
    // Touches are held off for as long as the layer takes to grow, so a second tap cannot catch it
    // half open. Close_Popup does the same for the way back.
    HoldTouchOff(0.5f);
}

void Stomach_Surgery_View::Close_Popup() {
    popupLayer->runAction(ScaleTo::create(0.5f, 0));
    HoldTouchOff(0.5f);
}

// Runs from the first touch on and copies finished steps into ticks. The phase flag comes first in
// each test: the operation's ticks exist only once view2_playarea has run, and it is that method
// which sets stepFlags[102].
void Stomach_Surgery_View::Popup_Update() {
    for (int k = 0; k < 6; ++k) {
        if (stepFlags[101] && stepFlags[k]) viewOneTicks[k]->setVisible(true);
        if (stepFlags[102] && stepFlags[50 + k]) viewTwoTicks[k]->setVisible(true);
    }
}

// ================================================================================================
// Taps
// ================================================================================================

bool Stomach_Surgery_View::popupClosed() const { return popupLayer->getScale() == 0; }

bool Stomach_Surgery_View::onTouchesBegan(Touch* touch, Event*) {
    // The touch is stored first because the tests below work from the stored point. A home tap
    // ends the handling; otherwise one touch is offered in turn to the next button, the checklist
    // and the steps of the active phase.
    storeTouch(touch);
    if (touched(homeButton) && homeButton->getOpacity() == 255 && wellDoneLayer->getScale() == 0 && popupClosed()) {
        tapHome();
        return true;
    }
    if (touched(nextButton) && wellDoneLayer->getScale() != 0) tapNext();
    tapChecklist();
    schedule(&Stomach_Surgery_View::Popup_Update);

    if (stepFlags[101]) {
        // The pick has to come before the prompt, which chooses the arrow from the
        // whichToolSelected that the pick has just set.
        pickViewOneTool();
        promptViewOneTool();
        tapSyringe();
        tapXray();
        tapBulb();
    }
    if (!stepFlags[102]) return true;
    // Also a pick first and the use second: the chain below acts on the tool chosen by this very
    // touch. The mask has its own call because pickViewTwoTool sets the selection back to 0 for
    // it.
    pickViewTwoTool();
    tapMask();
    if (whichToolSelected == 2)
        useScalpel();
    else if (whichToolSelected == 3)
        startSpray();
    else if (whichToolSelected == 4)
        startSuction();
    else if (touched(hitAreas[0]) && viewTwoTools[4]->getOpacity() == 255 && popupClosed())
        pickLiquid();
    else if (whichToolSelected == 6)
        startPump();
    return true;
}

void Stomach_Surgery_View::tapHome() {
    // Answers false when the scene is already leaving, so a second tap neither replays the
    // button's effect nor starts another change.
    if (!LevelScreenReplace()) return;
    homeButton->runAction(Sequence::create(ScaleTo::create(0.3f, 1.1f), ScaleTo::create(0.3f, 1.0f), nullptr));
}

// Tells the phases apart by their last flag: 5 ends the check-up, 55 the operation. If neither is
// set, a touch here does nothing.
void Stomach_Surgery_View::tapNext() {
    if (stepFlags[5]) {
        TapSound();
        wellDoneLayer->setScale(0);
        view2_playarea();
        // Must be cleared. Left set, the next button would build the operation a second time
        // instead of going on to the third phase, and ViewComplete would run its check-up part
        // again.
        stepFlags[5] = false;
    } else if (stepFlags[55]) {
        // No transition, and a voice still playing runs on into the third phase.
        if (!leaveScene([] { return Third_part_stomach_surgery::createScene(); }, {.click = true, .stopSounds = false}))
            return;
        // Reached only when the change of scene was accepted; after a refusal the layer stays up
        // and the button can be tapped again.
        wellDoneLayer->setScale(0);
        patient->runAction(
            Sequence::create(MoveTo::create(0, kFarAway), ScaleTo::create(0, 0), FadeTo::create(0, 0), nullptr));
    }
}

// Opens or closes the checklist, at most one of the two for a touch. isChecklistOpen changes at
// once, ahead of the 0.5 s scaling, so it tells the intent where the layer's scale tells the
// state. The close button lives inside the scaled layer, so the touch is converted to world and
// then to layer coordinates before it is compared with the button's box.
void Stomach_Surgery_View::tapChecklist() {
    if (wellDoneLayer->getScale() != 0) return;
    if (touched(checklistButton) && checklistButton->getNumberOfRunningActions() == 0 && !isChecklistOpen) {
        isChecklistOpen = true;
        TapSound();
        ScaleInOutEffectOnce(checklistButton);
        Open_Popup();
    } else if (isChecklistOpen && popupLayer->getScale() != 0 && closeButton->isVisible() &&
               closeButton->getBoundingBox().containsPoint(
                   popupLayer->convertToNodeSpace(convertToWorldSpace(touchPoint)))) {
        isChecklistOpen = false;
        TapSound();
        Close_Popup();
    }
}

// Takes a tool in hand if it is touched, unlocked and not covered by the checklist. Only the first
// five can be picked; the sixth has been jumped out of sight.
void Stomach_Surgery_View::pickViewOneTool() {
    for (int i = 0; i < 5; ++i) {
        Sprite* tool = viewOneTools[i];
        if (!touched(tool) || tool->getOpacity() != 255 || !popupClosed()) continue;
        // Numbered from 1 so that 0 can mean no tool in hand. Arrays are therefore read at
        // whichToolSelected - 1.
        whichToolSelected = i + 1;
        holdTool(tool, viewOneToolHome[i]);
        TapButtonSound();
        // Stops the pulse that marked the tool as usable, which would otherwise go on changing its
        // scale during the drag.
        tool->stopAllActions();
        viewOneHints[i]->setVisible(true);
    }
}

// Points to where the tool in hand belongs. It runs at every touch-down of the check-up, not only
// at a pick, so its cases must bear repeating; with no tool in hand it does nothing.
void Stomach_Surgery_View::promptViewOneTool() {
    switch (whichToolSelected) {
        case 1:
            hint->HideArrowHint();
            // The tag lets viewOneToolEnd stop this move alone. Stopping all the monitor's actions
            // would also end its picture loop.
            heartMonitor->runAction(MoveTo::create(0.3f, designPoint(697, 664)))->setTag(kMonitorMoveTag);
            break;
        case 2: arrowAt(designPoint(586.88f, 378.01f)); break;
        case 3: arrowAt(designPoint(491.04f, 565.74f)); break;
        case 4:
            if (!stepFlags[3]) {
                cottonMarker->setVisible(true);
                arrowAt(designPoint(711.67f, 275.18f));
            }
            break;
        case 5:
            // A syringe with tag 3 is already set on the arm, and its arrows then come from
            // tapSyringe.
            if (viewOneTools[4]->getTag() != 3) arrowAt(designPoint(594.86f, 317.11f));
            break;
        default: break;
    }
}

// Handles the two taps on the syringe after dragSyringe has set it on the arm. Tag 3 and opacity
// 253 together identify that state. injection_count tells which tap is due, and a running action
// means that the last tap is still being shown.
void Stomach_Surgery_View::tapSyringe() {
    Sprite* syringe = viewOneTools[4];
    // Like every tap step, it waits for the checklist to be closed.
    if (syringe->getTag() != 3 || !touched(syringe) || injection_count > 1 || syringe->getOpacity() != 253 ||
        !popupClosed() || syringe->getNumberOfRunningActions() > 0)
        return;
    if (injection_count == 0) {
        playSFX("injection blood.mp3");
        voices(background, "good!.mp3", 0.83f, "Take blood sample.mp3", 1.49f);
        injection_count = 1;
        hint->HideArrowHint();
        // The two frames last 0.3 s each and the move another 0.3 s, so the arrow for the second
        // tap appears after 0.9 s. Touches return at 0.8 s, but the running-action test above
        // still refuses the syringe until the sequence ends.
        syringe->runAction(
            Sequence::create({frames({"ss_injection_use2.png", "ss_injection_use3.png"}, 0.3f),
                              RotateTo::create(0, -90), MoveTo::create(0.3f, designPoint(685.72f, 362.04f)),
                              CallFunc::create([this] { arrowAt(designPoint(685.72f, 555.72f), 0.1f); })}));
        HoldTouchOff(0.8f);
        log("injection_count=%d", injection_count);
        return;
    }
    playSFX("blood Suction.mp3");
    log("injection_count..=%d", injection_count);
    // From 2 on the guard at the top refuses the syringe, so the blood is taken only once.
    injection_count = 2;
    hint->HideArrowHint();
    syringe->runAction(Sequence::create(frames({"ss_injection_use2.png", "ss_injection_use1.png"}, 0.5f),
                                        ScaleTo::create(0, 0), MoveTo::create(0, kFarAway), nullptr));
    bloodDrop->runAction(
        Sequence::create(ScaleTo::create(0.5f, 1.0f), DelayTime::create(0.5f), MoveTo::create(0, kFarAway), nullptr));
    cottonMarker->runAction(jumpLater(1.0f, kFarAway));
    // The cotton leaves the patient after 0.5 s, but its sequence goes on to speak both voice
    // lines. Stopping this sprite's actions would silence them.
    viewOneTools[3]->runAction(
        Sequence::create({DelayTime::create(0.5f), MoveTo::create(0, kFarAway),
                          SoundAction::create("Now, switch on the scanner.mp3", 2.06f, 0),
                          SoundAction::create("Let's check with it what is inside the stomach.mp3", 2.79f, 0)}));
    HoldTouchOff(0.7f);
    // Unlocks the on switch in tapXray.
    stepFlags[4] = true;
    ToolCompletePar(designPoint(711.67f, 290.15f), 0.5f);
    arrowAt(edge({887.38f, 190.34f, 2}), 0.5f);
    for (Sprite* part : xrayParts)
        part->runAction(Sequence::create(DelayTime::create(0.5f), FadeTo::create(0, 255), nullptr));
}

// Walks the scan through a fixed chain, at most one link for each touch: on switch, zones 5, 6 and
// 7, off switch. A zone is parked when touched and only then is the next one put in place, so no
// other order is possible.
void Stomach_Surgery_View::tapXray() {
    if (!popupClosed()) return;
    Sprite* head = xrayParts[0];
    Sprite* screen = xrayParts[5];
    if (touched(xrayParts[2]) && stepFlags[4] && hitAreas[5]->getTag() != 10) {
        playLooped("scan machine.mp3");
        viewOneHints[5]->setVisible(true);
        head->setRotation(-30);
        head->runAction(MoveTo::create(0.3f, designPoint(860.43f, 235.25f)));
        hitAreas[5]->setPosition(hitAreaPositions[5]);
        // Tag 10 on the first zone means that the scanner has been switched on. It stays after the
        // zone is parked, so the switch cannot start the chain again.
        hitAreas[5]->setTag(10);
        screen->runAction(Sequence::create(DelayTime::create(0.3f), MoveTo::create(0, edge({934.31f, 233.25f, 2})),
                                           ImageChange::create("ss_X-Ray_Tool6_1.png", 0), nullptr));
        arrowAt(designPoint(449.1f, 260.2f), 0.3f);
    } else if (touched(hitAreas[5])) {
        park(hitAreas[5]);
        head->setPosition(designPoint(790.54f, 197.31f));
        hitAreas[6]->setPosition(hitAreaPositions[6]);
        screen->setTexture("ss_X-Ray_Tool6_2.png");
        arrowAt(designPoint(458.09f, 335.08f), 0.1f);
    } else if (touched(hitAreas[6])) {
        park(hitAreas[6]);
        head->setPosition(designPoint(804.52f, 257.21f));
        hitAreas[7]->setPosition(hitAreaPositions[7]);
        screen->setTexture("ss_X-Ray_Tool6_3.png");
        arrowAt(designPoint(526.98f, 322.1f), 0.1f);
    } else if (touched(hitAreas[7])) {
        park(hitAreas[7]);
        head->setPosition(designPoint(869.41f, 256.21f));
        screen->setTexture("ss_X-Ray_Tool6_4.png");
        // Tag 10 on the head means that all three zones have been seen, and the off switch answers
        // only then. It becomes 20 when the switch is used, so the end of the phase cannot run
        // twice.
        head->setTag(10);
        arrowAt(edge({925.32f, 187.32f, 2}), 0.1f);
        // Ends the scanner's looped sound; it has to come before the next voice, which it would
        // cut off as well.
        audio()->stopAllEffects();
        playSFX("switch it off once you have checked.mp3");
    } else if (touched(xrayParts[3]) && head->getTag() == 10) {
        audio()->stopAllEffects();
        playSFX("Great.mp3");
        viewOneHints[5]->setVisible(false);
        head->setTag(20);
        hint->HideArrowHint();
        head->runAction(Sequence::create(MoveTo::create(0.3f, xrayPositions[0]), RotateTo::create(0, 0), nullptr));
        // Set before ViewComplete is called, which reads this flag to know which phase to close.
        stepFlags[5] = true;
        // The step's burst goes to the button layer, so the phase burst of the other layer
        // cannot replace it.
        buttonParticle->ResetParticle(false, designPoint(488.04f, 266.19f), 0);
        ViewComplete(1.0f);
    }
}

// One squeeze of the bulb. The parts stay parked until dragCuff lays them out, so the bulb cannot
// be touched earlier.
void Stomach_Surgery_View::tapBulb() {
    if (!touched(bpParts[3]) || !popupClosed()) return;
    hint->HideArrowHint();
    bpParts[2]->runAction(Sequence::create(ImageChange::create("BP_Machine3_1.png", 0.1f),
                                           ImageChange::create("BP_Machine3.png", 0.1f), nullptr));
    bpParts[3]->runAction(Sequence::create(ImageChange::create("BP_Machine4_1.png", 0.1f),
                                           ImageChange::create("BP_Machine4.png", 0.1f), nullptr));
    Sprite* needle = bpParts[5];
    needle->stopAllActions();
    playSFX("blood pressure.mp3");
    // The tap that finds the count at 4 is the last one. The count is not raised again, and that
    // tap goes on past the return below to finish the step.
    const bool last = bpTapCount == 4;
    if (!last) bpTapCount += 1;
    if (last) voices(background, "Nice.mp3", 0.94f, "Use the thermometer to check her body temperature.mp3", 3.0f);
    // The trembling was stopped above so that the new base angle can be set, and it starts again
    // around it: from 130 the first tap leads to about 150.
    needle->setRotation(needle->getRotation() + 20);
    needle->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), RotateBy::create(0.1f, 7), RotateBy::create(0.1f, -7), nullptr)));
    HoldTouchOff(0.3f);
    if (!last) return;
    park(tapLabel);
    // Parking the parts takes the bulb out of reach, so no further tap is counted.
    for (Sprite* part : bpParts) park(part);
    stepFlags[1] = true;
    ToolCompletePar(designPoint(588.87f, 332.09f), 0);
    arrowAt(edge(kViewOneToolArrows[2]), 0.1f);
    viewOneTools[2]->setOpacity(255);
    pulse(viewOneTools[2]);
}

void Stomach_Surgery_View::pickViewTwoTool() {
    // Index 4 is left out: the liquid is picked through hitAreas[0] in onTouchesBegan, not by
    // touching its own picture.
    for (int i : {0, 1, 2, 3, 5}) {
        Sprite* tool = viewTwoTools[i];
        if (!touched(tool) || tool->getOpacity() != 255 || !popupClosed()) continue;
        TapButtonSound();
        whichToolSelected = i + 1;
        // The mask and the scalpel work by taps; the others are dragged.
        if (i >= 2) holdTool(tool, viewTwoToolHome[i]);
        log("whichToolSelected=%d", whichToolSelected);
        // Ends the pulse that marked the tool as the next one to use.
        tool->stopAllActions();
        viewTwoHints[i]->setVisible(true);
    }
    // The mask works by taps.
    if (whichToolSelected == 1) whichToolSelected = 0;
}

// Puts the mask on with one tap and takes it off with a later one. Either the mask part or the
// panel tool may be touched, but the part's opacity alone decides whether the tap counts.
void Stomach_Surgery_View::tapMask() {
    Sprite* mask = maskParts[0];
    if (!(touched(mask) || touched(viewTwoTools[0])) || mask->getOpacity() != 255 || !popupClosed()) return;
    TapButtonSound();
    // The eyes-closed clip must not be replaced by a timer's clip while the mask is on.
    stopPatientTimers();
    patient->addAnimation(1, "Eyeclose", true, 0);
    // The first tap finds the tag not yet 3 and returns at the test below. This action sets it
    // after 3 s, as long as touches are held off, so the next tap passes that test and completes
    // the step.
    mask->runAction(Sequence::create(DelayTime::create(3), TagChange::create(3), nullptr));
    log("tag=%d", mask->getTag());
    hint->HideArrowHint();
    maskParts[1]->runAction(MoveTo::create(0.5f, designPoint(36.63f, 558.91f)));
    hint->ShowArrowHint(edge(kViewTwoToolArrows[0]), 90, 2.5f, 2);
    HoldTouchOff(3.0f);
    playLooped("oxygen mask.mp3");
    if (mask->getTag() != 3) return;

    // Taken off again, at least 3 s after it went on.
    audio()->stopAllEffects();
    voices(background, "well done.mp3", 1.07f, "Open her stomach to perform a surgery.mp3", 2.71f);
    mask->setTag(10);
    hint->HideArrowHint();
    maskParts[1]->runAction(MoveTo::create(0.5f, maskPartHome[1]));
    // 254 makes the test at the top refuse the mask from now on, even when the delayed tag change
    // started above sets the tag to 3 again.
    mask->setOpacity(254);
    arrowAt(edge(kViewTwoToolArrows[1]), 0.1f);
    viewTwoTools[1]->setOpacity(255);
    pulse(viewTwoTools[1], 0.9f, 0.6f);
    stepFlags[50] = true;
    ToolCompletePar(designPoint(500.02f, 514.79f), 0.6f);
    buttonParticle->ResetParticle(false, checklistButton->getPosition(), 0.7f);
    schedule(&Stomach_Surgery_View::IdealAnimation_char);
}

// Acts at once on the touch that picks the scalpel: it moves by itself to the cut, and after 1 s
// the opened stomach with its germs, blood and dirt is shown.
void Stomach_Surgery_View::useScalpel() {
    Sprite* scalpel = viewTwoTools[1];
    playSFX("let's check what's wrong inside.mp3");
    patient->stopAllActions();
    patient->clearTracks();
    // The timers are not started again in this scene, so the looping eyes-closed clip lasts for
    // the whole operation.
    stopPatientTimers();
    patient->addAnimation(1, "Eyeclose", true, 0);
    // Drops the selection so that a moving finger cannot drag the scalpel off its path.
    whichToolSelected = 0;
    hint->HideArrowHint();
    scalpel->setLocalZOrder(50);
    pluckerInUse->runAction(Sequence::create(DelayTime::create(1), ZorderLocal::create(1), Show::create(), nullptr));
    scalpel->runAction(Sequence::create(MoveTo::create(1.0f, edge({160.58f, 239.24f, 2})), Hide::create(), nullptr));
    arrowAt(edge(kViewTwoToolArrows[2]), 1.1f);
    // Locks the scalpel against a second cut, and the next line unlocks the spray.
    scalpel->setOpacity(254);
    viewTwoTools[2]->setOpacity(255);
    pulse(viewTwoTools[2]);
    HoldTouchOff(1.0f);
    auto showLater = [](Node* node) {
        // The wait equals the scalpel's 1 s move, so all of this appears as the blade arrives and
        // is hidden.
        node->runAction(Sequence::create(DelayTime::create(1), Show::create(), nullptr));
    };
    showLater(stomachPart);
    buttonParticle->ResetParticle(false, checklistButton->getPosition(), 1.1f);
    for (Sprite* germ : germs) showLater(germ);
    for (Sprite* blood : bloodSpots) showLater(blood);
    for (Sprite* dirt : dirtSpots) showLater(dirt);
    stepFlags[51] = true;
}

void Stomach_Surgery_View::startSpray() {
    audio()->stopAllEffects();
    playSFX("kill those germs.mp3");
    hint->HideArrowHint();
    viewTwoTools[2]->setLocalZOrder(50);
    // Has to come before the tool is placed: the zoom puts every tool at its off-screen start, the
    // spray included.
    View2_ScaleIn();
    viewTwoTools[2]->setPosition(touchPoint);
    scheduleOnce(&Stomach_Surgery_View::V2_Show_Hint, 0.5f);
}

void Stomach_Surgery_View::startSuction() {
    Sprite* suction = viewTwoTools[3];
    audio()->stopAllEffects();
    playSFX("Clean the blood.mp3");
    hint->HideArrowHint();
    View2_ScaleIn();
    // The tilt lasts for the drag only; viewTwoToolEnd turns the tool back to 0.
    suction->setRotation(-45);
    suction->setPosition(touchPoint);
    suction->setLocalZOrder(50);
    scheduleOnce(&Stomach_Surgery_View::V2_Show_Hint, 0.5f);
}

// Does for the liquid what pickViewTwoTool does for the other dragged tools (selection, hold, hint
// picture) and starts its zoom in the same touch.
void Stomach_Surgery_View::pickLiquid() {
    Sprite* liquid = viewTwoTools[4];
    TapButtonSound();
    whichToolSelected = 5;
    holdTool(liquid, viewTwoToolHome[4]);
    viewTwoHints[4]->setVisible(true);
    audio()->stopAllEffects();
    toolLoopSound = 0;  // stopped with the rest
    playSFX("Cure the infected part by applying the liquid.mp3");
    hint->HideArrowHint();
    View2_ScaleIn();
    // Stops the tool's unlock effect, and the next line restores full size in case it was caught
    // partway through.
    liquid->stopAllActions();
    liquid->setScale(1.0f);
    // The tool is placed far right of and below the finger. dragLiquid uses the same offset, so
    // the tool does not jump at the first move; change both together.
    liquid->setPosition(touchPoint + Vec2(650, -280));
    liquid->setLocalZOrder(50);
    progressFrame->setVisible(true);
    liquidBar->setVisible(true);
    liquidParticle->setVisible(true);
}

void Stomach_Surgery_View::startPump() {
    Sprite* pump = viewTwoTools[5];
    audio()->stopAllEffects();
    toolLoopSound = 0;  // stopped with the rest
    playSFX("Remove the liquid to cure the infected part.mp3");
    hint->HideArrowHint();
    scheduleOnce(&Stomach_Surgery_View::V2_Show_Hint, 0.5f);
    View2_ScaleIn();
    pump->stopAllActions();
    pump->setScale(1.0f);
    // The same offset as in dragPump, for the same smooth start.
    pump->setPosition(touchPoint + Vec2(650, 30));
    pump->setLocalZOrder(50);
    pumpLight->setPosition(Vec2(-20, 180));
    progressFrame->setVisible(true);
    pumpBar->setVisible(true);
}

// ================================================================================================
// Drags
// ================================================================================================

void Stomach_Surgery_View::onTouchesMoved(Touch* touch, Event*) {
    // Puts the tool under the finger and then lets its drag method correct the place and test for
    // a hit. A drag method that completes its step may clear whichToolSelected, after which later
    // moves of the same finger do nothing.
    storeTouch(touch);
    if (stepFlags[101] && whichToolSelected != 0) {
        Sprite* tool = viewOneTools[whichToolSelected - 1];
        // A tool with tag 3 has been set on the patient and must not follow the finger.
        if (tool->getTag() != 3) {
            tool->setPosition(touchPoint);
            tool->setLocalZOrder(150);
        }
        HideOnShare();
        switch (whichToolSelected) {
            case 1: dragStethoscope(tool); break;
            case 2: dragCuff(); break;
            case 3: dragThermometer(tool); break;
            case 4: dragCotton(tool); break;
            case 5: dragSyringe(tool); break;
            default: break;
        }
    }
    if (stepFlags[102] && whichToolSelected != 0) {
        Sprite* tool = viewTwoTools[whichToolSelected - 1];
        // A first guess only: each of the four drag methods puts its own offset in place of this
        // position.
        tool->setPosition(touchPoint);
        tool->setLocalZOrder(150);
        switch (whichToolSelected) {
            case 3: dragSpray(tool); break;
            case 4: dragSuction(tool); break;
            case 5: dragLiquid(tool); break;
            case 6: dragPump(tool); break;
            default: break;
        }
    }
}

// Takes the stethoscope to two chest spots in order. The first spot is parked once heard, and the
// second is tested only when that is so; the arrow follows the same rule.
void Stomach_Surgery_View::dragStethoscope(Sprite* tool) {
    if (tool->getTag() != 3) {
        tool->setPosition(touchPoint + Vec2(-20, 30));
        probe->setPosition(touchPoint + Vec2(-80, -20));
    }
    arrowAt(isParked(hitAreas[0]) ? designPoint(453.1f, 384) : designPoint(544.95f, 384));
    if (boxesMeet(probe, hitAreas[0]))
        listenAt(0);
    else if (isParked(hitAreas[0]) && boxesMeet(probe, hitAreas[1]))
        listenAt(1);
}

// Sets the stethoscope on a spot and plays the heartbeat for 2 s. Both spots share the display;
// only the second completes the step.
void Stomach_Surgery_View::listenAt(int spot) {
    Sprite* tool = viewOneTools[0];
    ShowOnShare();
    playLooped("heart beat.mp3");
    hint->HideArrowHint();
    viewOneHints[0]->setVisible(false);
    park(hitAreas[spot]);
    tool->setTexture("SS_USe_Tool1.png");
    tool->setPosition(spot == 0 ? designPoint(615.8f, 400.95f) : designPoint(534.96f, 400.95f));
    // Tag 3 fixes the tool in place: onTouchesMoved no longer moves it, and a release leaves it
    // where it is.
    tool->setTag(3);
    releaseTool();
    stethoscopeInUse->setVisible(true);
    if (spot == 1) stethoscopeInUse->setPosition(designPoint(576.89f, 453.89f));
    auto done = spot == 0 ? CallFunc::create([this] { firstListeningDone(); })
                          : CallFunc::create([this] { secondListeningDone(); });
    // Five beats of 0.2 s out and 0.2 s back make 2 s. The touch hold, the burst and the next
    // tool's unlocking below all use the same 2 s, so a change to the beats has to be carried to
    // them.
    stethoscopeInUse->runAction(Sequence::create(
        Repeat::create(Sequence::create(ScaleTo::create(0.2f, 1.2f), ScaleTo::create(0.2f, 1.0f), nullptr), 5), done,
        nullptr));
    HoldTouchOff(2.0f);
    if (spot == 0) return;
    stepFlags[0] = true;
    ToolCompletePar(designPoint(495.03f, 352.05f), 2.0f);
    viewOneTools[1]->runAction(Sequence::create(DelayTime::create(2), FadeTo::create(0, 255), nullptr));
    arrowAt(edge(kViewOneToolArrows[1]), 2.0f);
}

void Stomach_Surgery_View::firstListeningDone() {
    viewOneTools[0]->setTexture("View1_Panel_Tool1.png");
    // Must replace tag 3 before ToolTouchEnd runs, because viewOneToolEnd does not send a tool
    // with tag 3 home. With 20 it slides back and can be picked again for the second spot.
    viewOneTools[0]->setTag(20);
    stethoscopeInUse->setVisible(false);
    ToolTouchEnd();
    audio()->stopAllEffects();
}

void Stomach_Surgery_View::secondListeningDone() {
    park(viewOneTools[0]);
    stethoscopeInUse->setVisible(false);
    pulse(viewOneTools[1]);
    // With no selection, the ToolTouchEnd below only shows the home button and does not bring the
    // parked stethoscope back to the panel.
    whichToolSelected = 0;
    park(heartMonitor);
    ToolTouchEnd();
    audio()->stopAllEffects();
    voices(background, "it's normal.mp3", 1.12f, "Now Check the blood pressure.mp3", 1.67f);
}

// Once the probe reaches the arm, the dragged cuff is swapped for the pressure gauge's parts, and
// the step goes on by taps in tapBulb. The step's flag is not set here but at the last tap.
void Stomach_Surgery_View::dragCuff() {
    probe->setScale(0.8f);
    probe->setPosition(touchPoint + Vec2(-40, 30));
    if (!boxesMeet(probe, hitAreas[2])) return;
    ShowOnShare();
    viewOneHints[1]->setVisible(false);
    hint->HideArrowHint();
    arrowAt(designPoint(704.68f, 358.04f), 0.1f);
    park(hitAreas[2]);
    // Ends the drag: the finger is still down, but further moves find no tool in hand.
    whichToolSelected = 0;
    for (std::size_t k = 0; k < bpParts.size(); ++k) bpParts[k]->setPosition(bpPartPositions[k]);
    viewOneTools[1]->setScale(0);
    viewOneTools[1]->setTag(3);
    releaseTool();
    tapLabel->setVisible(true);
}

// On reaching the mouth the dragged tool is parked, and a separate thermometer with its bar plays
// the measurement.
void Stomach_Surgery_View::dragThermometer(Sprite* tool) {
    probe->setScale(0.2f);
    probe->setPosition(touchPoint + Vec2(-80, 50));
    tool->setPosition(touchPoint + Vec2(0, 50));
    if (!boxesMeet(probe, hitAreas[3])) return;
    ShowOnShare();
    playLooped("Thermo meter.mp3");
    viewOneHints[2]->setVisible(false);
    // No random clip may break into the measurement. The looping "Sad" queued below then lasts
    // until dragSyringe gives her new clips.
    stopPatientTimers();
    patient->stopAllActions();
    patient->clearTracks();
    patient->addAnimation(1, "Thermametor_apply", false, 0);
    playSFX("thermometer_apply.mp3");
    patient->addAnimation(1, "Sad", true, 0);
    whichToolSelected = 0;
    hint->HideArrowHint();
    park(hitAreas[3]);
    tool->setTexture("SS_USe_Tool2.png");
    park(tool);
    tool->setTag(3);
    releaseTool();
    const Vec2 mouth = designPoint(700.69f, 640.58f);
    // The bar moves in for 0.3 s and rises to 70 percent in 1.5 s, 1.8 s in all. The thermometer,
    // the end callback and the touch hold keep the same total.
    thermometerBar->runAction(Sequence::create(MoveTo::create(0.3f, mouth), ProgressTo::create(1.5f, 70),
                                               MoveTo::create(0, kFarAway), nullptr));
    thermometer->runAction(
        Sequence::create(MoveTo::create(0.3f, mouth), DelayTime::create(1.5f), MoveTo::create(0, kFarAway), nullptr));
    tool->runAction(Sequence::create(DelayTime::create(1.8f), MoveTo::create(0, kFarAway),
                                     CallFunc::create([this] { temperatureRead(); }), nullptr));
    HoldTouchOff(1.8f);
}

void Stomach_Surgery_View::temperatureRead() {
    // Set only when the reading is over, so the checklist is not ticked while the bar is still
    // rising.
    stepFlags[2] = true;
    ToolCompletePar(designPoint(493.03f, 508.8f), 0);
    arrowAt(edge(kViewOneToolArrows[3]));
    viewOneTools[3]->setOpacity(255);
    audio()->stopAllEffects();
    playSFX("Drag the cotton.mp3");
    pulse(viewOneTools[3]);
}

void Stomach_Surgery_View::dragCotton(Sprite* tool) {
    tool->setPosition(touchPoint + Vec2(0, 50));
    // Compares centres instead of using the probe, so the cotton has to be brought close to the
    // marker. The flag stops the step from completing twice.
    if (!centresClose(tool, cottonMarker) || stepFlags[3]) return;
    ShowOnShare();
    playSFX("Time to inject her. Be careful while doing this.mp3");
    viewOneHints[3]->setVisible(false);
    whichToolSelected = 0;
    hint->HideArrowHint();
    tool->setPosition(cottonMarker->getPosition());
    tool->setTag(3);
    releaseTool();
    // The cotton stays on the arm but cannot be picked again. tapSyringe removes it at the second
    // tap.
    tool->setOpacity(254);
    stepFlags[3] = true;
    ToolCompletePar(designPoint(688.71f, 222.27f), 0.1f);
    arrowAt(edge(kViewOneToolArrows[4]), 0.2f);
    viewOneTools[4]->setOpacity(255);
    pulse(viewOneTools[4]);
}

void Stomach_Surgery_View::dragSyringe(Sprite* tool) {
    probe->setScale(0.2f);
    probe->setPosition(touchPoint + Vec2(-80, 50));
    tool->setPosition(touchPoint + Vec2(0, 50));
    if (!boxesMeet(probe, hitAreas[4])) return;
    ShowOnShare();
    unschedule(&Stomach_Surgery_View::RandomAnimation_char);
    patient->stopAllActions();
    patient->clearTracks();
    patient->addAnimation(1, "Weired", false, 0);
    playSFX("SS_weired.mp3");
    patient->addAnimation(1, "Sad", false, 0);
    // The interval is the length of both queued clips, so the first idle round comes when they
    // have played.
    schedule(&Stomach_Surgery_View::IdealAnimation_char,
             GetAnimationDuration(patient, "Weired") + GetAnimationDuration(patient, "Sad"));
    viewOneHints[4]->setVisible(false);
    whichToolSelected = 0;
    hint->HideArrowHint();
    park(hitAreas[4]);
    tool->setTexture("ss_injection_use1.png");
    tool->setPosition(designPoint(732.64f, 302.14f));
    tool->setTag(3);
    releaseTool();
    arrowAt(designPoint(718.66f, 358.04f), 0.1f);
    // 253 is neither 255, so pickViewOneTool cannot take the syringe off the arm, nor the usual
    // 254, so tapSyringe can recognise this state.
    tool->setOpacity(253);
}

// Kills at most one germ for each move of the finger. When the last one has faded, the next move
// ends the drag without waiting for the finger to lift.
void Stomach_Surgery_View::dragSpray(Sprite* tool) {
    HideOnShare();
    tool->setPosition(touchPoint + Vec2(0, 20));
    probe->setPosition(touchPoint + Vec2(-20, 110));
    probe->setScale(0.2f);
    for (int g = 0; g < kGerms; ++g) {
        // A germ is skipped once it has been sprayed, which germSprayed records at the first hit,
        // before the fade has changed its opacity.
        if (germSprayed[g] || germs[g]->getOpacity() != 255 || !boxesMeet(probe, germs[g])) continue;
        sprayGerm(g);
        break;
    }
    if (allGermsSprayed() && allGermsGone()) ToolTouchEnd();
}

void Stomach_Surgery_View::sprayGerm(int g) {
    Sprite* germ = germs[g];
    // Marked at its first hit: a dying germ is no target, whatever its fade shows.
    germSprayed[g] = true;
    arrows[g]->stopAllActions();
    park(arrows[g]);
    sprayParticle->setLocalZOrder(40);
    sprayParticle->runAction(
        Sequence::create(DelayTime::create(0.2f), Show::create(), DelayTime::create(0.2f), Hide::create(), nullptr));
    if (!isBusy(background))
        background->runAction(Sequence::create(DelayTime::create(0.2f),
                                               SoundAction::create("spray single short.mp3", 0.42f, 0), nullptr));
    // Ends the breathing, whose scaling would work against the shrinking below.
    germ->stopAllActions();
    // The germ waits 0.3 s for the spray to show, shrinks and fades for 0.3 s and is then parked.
    // Until that ends, allGermsGone is false and the spray stays in hand.
    germ->runAction(Sequence::create(DelayTime::create(0.3f),
                                     Spawn::create(ScaleTo::create(0.3f, 0), FadeTo::create(0.3f, 0), nullptr),
                                     MoveTo::create(0, kFarAway), nullptr));
    viewTwoTools[2]->runAction(Sequence::create(ImageChange::create("V2_Panel_Tool3_1.png", 0.2f),
                                                DelayTime::create(0.2f),
                                                ImageChange::create("V2_Panel_Tool3.png", 0.2f), nullptr));
    ToolCompletePar(germ->getPosition(), 0.5f);
}

void Stomach_Surgery_View::dragSuction(Sprite* tool) {
    HideOnShare();
    tool->setPosition(touchPoint + Vec2(0, 70));
    probe->setPosition(touchPoint + Vec2(-55, 120));
    probe->setScale(0.2f);
    for (int b = 0; b < kBloodSpots; ++b) {
        Sprite* blood = bloodSpots[b];
        if (blood->getOpacity() != 255 || !boxesMeet(probe, blood)) continue;
        // The delay started here only occupies the background for 0.36 s. As isBusy is asked
        // first, hits in quick succession do not pile the suction sound on top of itself.
        if (!isBusy(background)) {
            playSFX("blood Suction.mp3");
            background->runAction(DelayTime::create(0.36f));
        }
        bloodSpotCleaned[b] = true;
        arrows[b]->stopAllActions();
        park(arrows[b]);
        blood->runAction(
            Sequence::create(DelayTime::create(0), FadeTo::create(0.5f, 0), MoveTo::create(0, kFarAway), nullptr));
        tool->runAction(
            Sequence::create(ScaleTo::create(0.1f, 1.0f, 0.9f), ScaleTo::create(0.1f, 1.0f, 1.0f), nullptr));
        ToolCompletePar(blood->getPosition(), 0.5f);
        break;
    }
    // Goes by the marks, not by the fading: the drag ends with the move that reaches the last
    // spot, while its fade is still running.
    if (std::all_of(bloodSpotCleaned.begin(), bloodSpotCleaned.end(), [](bool b) { return b; })) ToolTouchEnd();
}

// Paints the infected area. Each move adds at most one hit, whichever spot it falls on, and the
// total of hits completes the step, so no single spot has to be fully painted.
void Stomach_Surgery_View::dragLiquid(Sprite* tool) {
    HideOnShare();
    startToolLoop("spray long.mp3");
    tool->setPosition(touchPoint + Vec2(650, -280));
    probe->setPosition(touchPoint + Vec2(-200, 80));
    probe->setScale(0.3f);
    for (Sprite* spot : liquidSpots) {
        if (spot->getOpacity() == 255 || !boxesMeet(probe, spot)) continue;
        // From 0 a spot reaches 255 after 17 hits, as 17 x 15 = 255, and is skipped from then on.
        // The cap keeps the sum within a byte should the step size change.
        spot->setOpacity(static_cast<std::uint8_t>(std::min(255, spot->getOpacity() + kLiquidSpotStep)));
        // The bar follows the count of hits, so fills cut short by the next hit lose nothing.
        liquidHits += 1;
        liquidBar->stopAllActions();
        liquidBar->runAction(
            ProgressTo::create(0.2f, static_cast<float>(std::min(100, liquidHits * kLiquidBarPerHit))));
        break;
    }
    // 12 hits give 96 and are not enough; the 13th gives 104 and ends the step. The bar is capped
    // at 100 above, but the count is not.
    if (liquidHits * kLiquidBarPerHit >= 100) finishLiquid();
}

void Stomach_Surgery_View::finishLiquid() {
    Sprite* liquid = viewTwoTools[4];
    ToolCompletePar(designPoint(465.08f, 296.14f), 0);
    liquidBar->stopAllActions();
    liquidBar->setPercentage(0);
    park(liquidBar);
    // Runs while the liquid is still the tool in hand, so viewTwoToolEnd closes its bar, its jet
    // and its sound and schedules the zoom-out.
    ToolTouchEnd();
    liquid->setOpacity(254);
    nextOperationTool(5, edge(kViewTwoToolArrows[5]));
    // Has to be set before View2_ScaleOut fires 0.5 s later. That method reads it to send the
    // liquid away instead of back to the panel.
    stepFlags[54] = true;
    park(liquid);
    // Without its pick area the liquid cannot be taken again.
    park(hitAreas[0]);
}

// Sucks up dirt. Unlike the other drags it has no break, so one move can take several spots that
// lie under the probe together.
void Stomach_Surgery_View::dragPump(Sprite* tool) {
    startToolLoop("liquid suck with pump.mp3");
    HideOnShare();
    tool->setPosition(touchPoint + Vec2(650, 30));
    probe->setPosition(touchPoint + Vec2(-120, 100));
    probe->setScale(0.3f);
    pumpLight->setPosition(Vec2(-20, 180));
    // The blinking runs for ever, so it is started only when it is not running already;
    // viewTwoToolEnd stops it at the release.
    if (pumpLight->getNumberOfRunningActions() == 0)
        pumpLight->runAction(RepeatForever::create(Sequence::create(
            ImageChange::create("blower_light2.png", 0.1f), ImageChange::create("blower_light1.png", 0.1f), nullptr)));
    for (int d = 0; d < kLiquidSpots; ++d) {
        Sprite* dirt = dirtSpots[d];
        if (dirt->getOpacity() != 255 || !boxesMeet(probe, dirt)) continue;
        arrows[d]->stopAllActions();
        park(arrows[d]);
        // Each spot adds 30 to what the bar shows at that moment, which may be partway through the
        // last fill. The bar is therefore only a rough guide: the spots' opacities decide the end,
        // and finishPump writes 100.
        const float p = pumpBar->getPercentage();
        pumpBar->runAction(ProgressFromTo::create(0.5f, p, p + kPumpBarPerSpot));
        dirt->runAction(Sequence::create(FadeTo::create(0.5f, 0), MoveTo::create(0, kFarAway), nullptr));
        liquidSpots[d]->runAction(FadeTo::create(0.5f, 0));
        ToolCompletePar(dirt->getPosition(), 0.5f);
    }
    // Waits until every fade has reached 0, so the step ends with a move made at least 0.5 s after
    // the last spot was hit.
    if (std::all_of(dirtSpots.begin(), dirtSpots.end(), [](const Sprite* s) { return s->getOpacity() == 0; }))
        finishPump();
}

void Stomach_Surgery_View::finishPump() {
    Sprite* pump = viewTwoTools[5];
    // Has to run before ViewComplete: ToolTouchEnd passes the pump on to viewTwoToolEnd only while
    // stepFlags[102] is set, and ViewComplete clears that flag.
    ToolTouchEnd();
    pump->setOpacity(254);
    pumpBar->setPercentage(100);
    stepFlags[55] = true;
    ViewComplete(1.0f);
    HoldTouchOff(1.0f);
    park(pump);
}

// ================================================================================================
// Ends of touches, completion and leaving
// ================================================================================================

void Stomach_Surgery_View::onTouchesEnded(Touch* touch, Event*) {
    // The point is stored and logged before the tool is let go.
    storeTouch(touch);
    logTouchPoint(2);
    ToolTouchEnd();
}

// The common end of a drag, called by a real lift and by the drag methods that finish their step
// with the finger still down. With no tool in hand it only shows the home button, so the lift that
// follows such a finish does no harm.
void Stomach_Surgery_View::ToolTouchEnd() {
    ShowOnShare();
    if (stepFlags[101] && whichToolSelected != 0) viewOneToolEnd(whichToolSelected);
    if (stepFlags[102] && whichToolSelected != 0) viewTwoToolEnd(whichToolSelected);
}

void Stomach_Surgery_View::toolLiftLost() {
    // As a lift: the loop stops, the zoom closes, the home button shows.
    ToolTouchEnd();
    SceneLayer::toolLiftLost();
}

// Takes the tool's number counted from 1. An unfinished step gets its arrow back, pointing to the
// panel; a finished one gets none from here.
void Stomach_Surgery_View::viewOneToolEnd(int w) {
    Sprite* tool = viewOneTools[w - 1];
    hint->HideArrowHint();
    for (Sprite* picture : viewOneHints) picture->setVisible(false);
    const bool done = stepFlags[w - 1];
    switch (w) {
        case 1:
            // A release during the monitor's descent stops it, or it would come down after all.
            heartMonitor->stopActionByTag(kMonitorMoveTag);
            // Back above the picture at once, for the next pick to bring it down again.
            heartMonitor->setPosition(designPoint(697, 1000));
            if (!done) hint->ShowArrowHint(edge(kViewOneToolArrows[0]), 90, 0.3f, 2);
            break;
        case 4:
            cottonMarker->setVisible(false);
            if (!done) arrowAt(edge(kViewOneToolArrows[3]), 0.3f);
            break;
        case 5:
            if (!done && tool->getTag() != 3) arrowAt(edge(kViewOneToolArrows[4]), 0.3f);
            break;
        default:
            if (!done) arrowAt(edge(kViewOneToolArrows[w - 1]), 0.3f);
            break;
    }
    // A tool set on the patient stays there, and stays the tool in hand.
    if (tool->getTag() == 3) return;
    // The lower z is restored only after the slide, so the tool stays in front of the panel on its
    // way home.
    tool->runAction(Sequence::create(MoveTo::create(0.3f, viewOneToolHome[w - 1]), ZorderLocal::create(2), nullptr));
    releaseTool();
    HoldTouchOff(0.3f);
    whichToolSelected = 0;
}

// Ends a zoom tool's drag whether or not its step is complete. The tool slides home for 0.5 s,
// then the zoom closes for another 0.5 s; together these make the 1 s for which touches are held
// off.
void Stomach_Surgery_View::viewTwoToolEnd(int w) {
    Sprite* tool = viewTwoTools[w - 1];
    V2_Hide_Hint();
    for (Sprite* picture : viewTwoHints) picture->setVisible(false);
    HoldTouchOff(1.0f);
    tool->stopAllActions();
    tool->runAction(Sequence::create(MoveTo::create(0.5f, viewTwoToolHome[w - 1]), ZorderLocal::create(2), nullptr));
    releaseTool();
    scheduleOnce(&Stomach_Surgery_View::View2_ScaleOut, 0.5f);
    // Holds the flag as it stood at the release. Cases 3 and 4 set their flags further down, so at
    // the release that completes the step this is still false.
    const bool done = stepFlags[50 + w - 1];
    switch (w) {
        case 3:
            if (!done) arrowAt(edge(kViewTwoToolArrows[2]), 1.0f);
            finishSprayedGerms();
            if (allGermsSprayed()) {
                // Set here, ahead of the scheduled zoom-out, which would otherwise put the
                // finished spray back on the panel.
                stepFlags[52] = true;
                playSFX("Nice its done.mp3");
                tool->setOpacity(254);
                nextOperationTool(3, edge(kViewTwoToolArrows[3]));
                park(tool);
            }
            break;
        case 4:
            tool->setRotation(0);
            if (!done) arrowAt(edge(kViewTwoToolArrows[3]), 1.0f);
            if (std::all_of(bloodSpotCleaned.begin(), bloodSpotCleaned.end(), [](bool b) { return b; })) {
                // Locks the used suction tool; the next line opens the step after it.
                tool->setOpacity(254);
                nextOperationTool(4, edge(kViewTwoToolArrows[4]));
                stepFlags[53] = true;
                park(tool);
            }
            break;
        case 5:
            tool->runAction(jumpLater(0.5f, viewTwoToolHome[4]));
            liquidParticle->setVisible(false);
            liquidBar->setVisible(false);
            progressFrame->setVisible(false);
            // Also silences anything else still playing, not just the spray loop.
            stopToolLoop();
            if (!done) arrowAt(edge(kViewTwoToolArrows[4]), 1.0f);
            break;
        case 6:
            pumpLight->stopAllActions();
            park(pumpLight);
            pumpBar->setVisible(false);
            progressFrame->setVisible(false);
            stopToolLoop();
            if (!done)
                arrowAt(edge(kViewTwoToolArrows[5]), 1.0f);
            else
                hint->HideArrowHint();
            break;
        default: break;
    }
    // Cleared last. Any ToolTouchEnd that follows for the same finger then finds no tool, and the
    // slide and the zoom-out are not started twice.
    whichToolSelected = 0;
}

void Stomach_Surgery_View::finishSprayedGerms() {
    // A kill cut short by the release ends at once: the zoom-out would freeze it half faded.
    for (int g = 0; g < kGerms; ++g) {
        if (!germSprayed[g]) continue;
        Sprite* germ = germs[g];
        germ->stopAllActions();
        germ->setScale(0);
        // It is this 0 that keeps a killed germ out of sight: View2_ScaleOut later scales and
        // moves every germ back to its place, killed ones too.
        germ->setOpacity(0);
        park(germ);
    }
}

// Here tool is an array index, one less than the number whichToolSelected will hold: 3 is the
// suction tool, picked as number 4.
void Stomach_Surgery_View::nextOperationTool(int tool, const Vec2& arrowPosition) {
    arrowAt(arrowPosition, 0.6f);
    viewTwoTools[tool]->setOpacity(255);
    ScaleInOutEffect(viewTwoTools[tool]);
}

void Stomach_Surgery_View::startToolLoop(const char* file) {
    // One loop a drag, stopped at the release.
    if (toolLoopSound == 0) toolLoopSound = playLooped(file);
}

void Stomach_Surgery_View::stopToolLoop() {
    // An id of 0 stands for no loop, so it is never passed to stopEffect. Code that stops all
    // effects by itself has to reset the id too, or the next drag would stay silent.
    if (toolLoopSound != 0) audio()->stopEffect(toolLoopSound);
    toolLoopSound = 0;
    audio()->stopAllEffects();
}

bool Stomach_Surgery_View::allGermsSprayed() const {
    // True from the first hit on the last germ. allGermsGone turns true only when the fades are
    // over; a release needs just the first, the end without a release needs both.
    return std::all_of(germSprayed.begin(), germSprayed.end(), [](bool b) { return b; });
}

bool Stomach_Surgery_View::allGermsGone() const {
    return std::all_of(germs.begin(), germs.end(), [](const Sprite* g) { return g->getOpacity() == 0; });
}

// The bursts for single steps go through the one targetParticle, apart from those sent to
// buttonParticle because two are due close together.
void Stomach_Surgery_View::ToolCompletePar(const Vec2& position, float delay) {
    targetParticle->ResetParticle(false, position, delay);
}

// Closes the phase whose last flag is set. It clears the phase's own flag, so touches no longer
// reach its tools, sends the furniture off the screen and brings up the well-done layer.
void Stomach_Surgery_View::ViewComplete(float delay) {
    const Size win = Director::getInstance()->getWinSize();
    targetParticle->ResetParticle(true, Vec2(win.width / 2, win.height / 2), delay);
    if (stepFlags[5]) {
        stepFlags[101] = false;
        park(checklistButton);
        // The same delays with which the first five tools came in, so the shadows leave in the
        // order of arrival.
        const float shadowDelay[5] = {0, 1.0f, 0.5f, 0.5f, 0.5f};
        for (std::size_t k = 0; k < viewOneShadows.size(); ++k)
            viewOneShadows[k]->runAction(Sequence::create(DelayTime::create(shadowDelay[k]),
                                                          MoveTo::create(0.5f, viewOneToolStart[k]), nullptr));
        for (std::size_t k = 0; k < xrayParts.size(); ++k)
            xrayParts[k]->runAction(
                Sequence::create(DelayTime::create(1), MoveTo::create(0.5f, xrayPositions[k] + Vec2(500, 0)), nullptr));
        for (std::size_t k = 0; k < mainPanels.size(); ++k)
            mainPanels[k]->runAction(Sequence::create(DelayTime::create(0.5f * static_cast<float>(k)),
                                                      MoveTo::create(0.5f, panelPositions[k]), nullptr));
    }
    if (stepFlags[55]) {
        hint->HideArrowHint();
        stepFlags[102] = false;
        park(checklistButton);
        // Parked, shrunk and hidden, as the button is not needed again in this scene; after the
        // check-up it was only parked, because the operation brings it back.
        checklistButton->setScale(0);
        checklistButton->setVisible(false);
        for (std::size_t k = 0; k < mainPanels.size(); ++k)
            mainPanels[k]->runAction(moveAndVanish(0.5f * static_cast<float>(k), 0.5f, panelPositions[k]));
        viewTwoTools[0]->runAction(moveAndVanish(0.1f, 0.5f, viewTwoToolStart[0]));
        viewTwoTools[1]->runAction(
            Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.5f, viewTwoToolStart[1]), nullptr));
        // Starts at 2 because the mask and the scalpel are handled above. It also keeps clear of
        // viewTwoShadows[0], which has no sprite.
        for (int k = 2; k < kViewTwoTools; ++k) {
            viewTwoTools[k]->runAction(
                Sequence::create(DelayTime::create(1), MoveTo::create(0.5f, viewTwoToolStart[k]), nullptr));
            viewTwoShadows[k]->runAction(moveAndVanish(1.0f, 0, viewTwoToolStart[k]));
        }
        for (std::size_t k = 0; k < maskParts.size(); ++k)
            maskParts[k]->runAction(moveAndVanish(0, 0.5f, maskPartStart[k]));
        for (Sprite* part : {pluckerInUse, stomachPart})
            part->runAction(
                Sequence::create(MoveTo::create(0, kFarAway), ScaleTo::create(0, 0), FadeTo::create(0, 0), nullptr));
    }
    // The layer comes at 2.5 s, after everything has gone: the third panel and the parts that wait
    // 1 s are away at 1.5 s. Until then its scale is 0 and the next button is dead.
    if (stepFlags[5] || stepFlags[55])
        wellDoneLayer->runAction(Sequence::create(DelayTime::create(2.5f), ScaleTo::create(0, 1), nullptr));
}

bool Stomach_Surgery_View::LevelScreenReplace() {
    // The click and what plays with it sound on until the change, 0.6 s after the tap.
    if (isLeaving()) return false;
    // Played only after the check above, so repeated taps during the wait make no sound.
    TapSound();
    return leaveScene(
        [] {
            // Runs when the scene is really changed, not at the tap. Stopping the sounds here is
            // what lets the click be heard through the wait.
            audio()->stopAllEffects();
            return levelSelectFade(1.5f, Color3B::BLACK);
        },
        {.delay = 0.6f, .stopSounds = false});
}

void Stomach_Surgery_View::onKeyReleased(EventKeyboard::KeyCode keyCode, Event*) {
    if (keyCode != EventKeyboard::KeyCode::KEY_BACK) return;
    // The back key first closes a fully open checklist, at once and without scaling; only with the
    // list closed does it leave the scene. The test is for exactly 1.0, so a list still growing or
    // shrinking does not hold the key back.
    if (popupLayer->getScale() == 1.0f) {
        popupLayer->runAction(ScaleTo::create(0, 0));
        isChecklistOpen = false;
        return;
    }
    leaveScene([] { return levelSelectFade(0.25f, Color3B::WHITE); });
}

// Hides the home button during a drag, so that it is out of the tool's way. ShowOnShare brings it
// back, called by ToolTouchEnd and by the steps that set their tool down themselves.
void Stomach_Surgery_View::HideOnShare() { homeButton->setVisible(false); }

void Stomach_Surgery_View::ShowOnShare() { homeButton->setVisible(true); }

void Stomach_Surgery_View::Appreciation() {
    audio()->stopAllEffects();
    unschedule(&Stomach_Surgery_View::Appreciation);
}

void Stomach_Surgery_View::Start_Vocal() {
    playSFX("Oh!! Her stomach seems to be infected and she needs the medical attention.mp3");
}

void Stomach_Surgery_View::update(float) {}

// ================================================================================================
// Shared moves
// ================================================================================================

void Stomach_Surgery_View::arrowAt(const Vec2& position, float delay, float rotation, int direction) {
    // Delay and rotation change places here: callers give the delay second because they set it
    // often, while ShowArrowHint expects the rotation there. Mind the order when turning one call
    // into the other.
    hint->ShowArrowHint(position, rotation, delay, direction);
}

void Stomach_Surgery_View::pulse(Node* node, float scale, float seconds) { breathe(node, scale, seconds); }

// Speaks two lines one after the other; each length given is the time its line is allowed, so in
// tapSyringe the second starts 0.83 s after the first. The sequence runs on runner and dies with
// its actions. Callers pass the background, whose actions are not stopped in this code, unlike
// those of the tools.
void Stomach_Surgery_View::voices(Node* runner, const char* first, float firstSeconds, const char* second,
                                  float secondSeconds) {
    runner->runAction(Sequence::create(SoundAction::create(first, firstSeconds, 0),
                                       SoundAction::create(second, secondSeconds, 0), nullptr));
}

// Stops both timers because either may be the one running: the random clips at first, the idle
// ones after the syringe and the mask. Call it before giving her a clip that has to last.
void Stomach_Surgery_View::stopPatientTimers() {
    unschedule(&Stomach_Surgery_View::RandomAnimation_char);
    unschedule(&Stomach_Surgery_View::IdealAnimation_char);
}
