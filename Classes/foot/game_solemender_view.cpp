/*
 * Runs a level in which panel tools treat injuries on the sole of a foot. A touch puts a tool
 * number in `currentTool`, moves drag that tool, and contact with its injury rubs the injury's
 * opacity down, starts a timed treatment, or parks the tool on the foot until a tap finishes it.
 * The finishing steps set a `stepDone` tick and clear `currentTool`, so the lift that follows does
 * not send the tool home a second time. A check scheduled by touches turns ticks into checklist
 * marks and latches the win once. A running action on `background` marks the shared sound gate as
 * closed.
 */
#include "foot/game_solemender_view.h"

#include <initializer_list>
#include <string>

#include "actions/Animate.h"
#include "actions/Animation.h"
#include "actions/DelayTime.h"
#include "actions/MoveTo.h"
#include "actions/RepeatForever.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Show.h"
#include "core/DesignSpace.h"
#include "core/Globals.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/Random.h"
#include "foot/FootFrame.h"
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
#include "toolkit/ZorderLocal.h"

using namespace engine;
using namespace sole;

namespace {

// A rub, a sprinkle or a frame of a fade takes this much opacity from an injury (255 is 51 steps).
constexpr int kFadeStep = 5;

// Loop is off here; the returned id is what `stopEffectIfPlaying` later needs to cut the sound
// short.
unsigned playOnce(const std::string& file) { return audio()->playEffect(file, false, 1.0f, 0.0f, 1.0f); }

/// A one-pass frame animation of `files`, `delay` seconds a frame.
Animate* frames(std::initializer_list<const char*> files, float delay) {
    // The total length is the number of files times `delay`: three pictures at 0.3 s run 0.9 s.
    // Timers that finish a treatment are set to fire after that, so a longer list needs a longer
    // timer.
    Animation* animation = Animation::create();
    for (const char* file : files) animation->addSpriteFrameWithFile(file);
    animation->setDelayPerUnit(delay);
    return Animate::create(animation);
}

/// A tool goes back to its panel place: a 0.2 s delay, then its local z 1 again.
FiniteTimeAction* backToPanelZ() { return Sequence::create(DelayTime::create(0.2f), ZorderLocal::create(1), nullptr); }

/// A delay of 0.2 s, then shown (the tool shadows, once their tool is back).
FiniteTimeAction* showAfterReturn() { return Sequence::create(DelayTime::create(0.2f), Show::create(), nullptr); }

}  // namespace

game_solemender_view::~game_solemender_view() = default;

// ================================================================================================
// Set-up
// ================================================================================================

bool game_solemender_view::init() {
    if (!initScene("solemender : game_solemender_view")) return false;
    which_level = 8;
    currentTool = 0;
    // The scene is built before the listeners are added, because the handlers use the sprites, the
    // checklist layer and the hint layer without null checks.
    Play_area();
    scheduleOnce(&game_solemender_view::Start_Vocal, 1.0f);
    addKeyListener(1.0f);
    addTouchListener();
    Touch_Enable();
    return true;
}

// Local z decides what covers what: the foot, injuries and resting tools share 1, a held tool goes
// to 100 or more, the checklist sits at 500, bursts at 1000 and the hint at 50000. A new node has
// to fit into that order.
void game_solemender_view::Play_area() {
    // The home button takes this offset with a minus sign; the tools, shadows, checklist thumb and
    // bubble take it with a plus sign, so the two sides shift in opposite directions.
    const float edge = 2.0f * I5_Width;
    background = createBackground(this, "sole_mender_bg.png");
    homeButton = createSprite(this, "Setting_menu.png", Vec2(kHomeButton.x * POSX() - edge, kHomeButton.y * POSY()), 1);

    patient = createSkeletonAnimation(this, "Character_corra.json", "Character_corra.atlas", 1.0f,
                                      designPoint(kPatient), 1);
    patient->setScale(0.7f * POSX(), 0.7f * POSY());
    // This opening animation is on track 1, while the idle loop works on track 0. The loop clears
    // all tracks when it starts after 1 s, so the two do not stay mixed.
    patient->setAnimation(1, "Sad", false);

    pillow = createSprite(this, "sole_mender__pilow.png", designPoint(kPillow), 1);
    bottomPanel = createSprite(this, "sole_mender_bottom_panel.png",
                               Vec2(kBottomPanel.x * POSX() + 3.0f * I5_Width, kBottomPanel.y * POSY()), 1);
    legPicture = createSprite(this, "sole_mender_leg.png", designPoint(kLeg), 1);

    // The ice cube and the band-aid are sprites of their own, parked far away and hidden. They are
    // dragged in place of the panel picture, which stays on the panel.
    iceCube = createSprite(this, "ice_cube_use.png", kFarAway, 105);
    iceCube->setScale(0.5f);
    iceCube->setVisible(false);
    bandAid = createSprite(this, "sole_mender_bandage1.png", kFarAway, 105);
    bandAid->setVisible(false);
    for (int p = 1; p <= 2; ++p) {
        tapToRemove[p] = createSprite(this, "sole_mender_tap_to_remove.png", designPoint(kTapPrompts[p]), 200);
        tapToRemove[p]->setVisible(false);
    }
    for (int s = 1; s <= 2; ++s)
        toolShadow[s] = createSprite(this, "sole_mender_tool_shadow.png",
                                     Vec2(kToolShadows[s].x * POSX() + edge, kToolShadows[s].y * POSY()), 1);
    toolShadow[2]->setScale(1.4f);

    for (int i = 1; i <= kToolCount; ++i) {
        // Home positions are worked out once and kept, since the return moves aim at `toolHome`
        // and a tool's current position is lost as soon as it is dragged.
        toolHome[i] = Vec2(kTools[i].home.x * POSX() + edge, kTools[i].home.y * POSY());
        panelTool[i] = createSprite(this, getFormatedString("sole_mender_panel_tool_%d.png", i), toolHome[i], 1);
    }
    ScaleInOutEffect(panelTool[GermKiller]);
    for (int j = 1; j <= kInjuryCount; ++j) {
        injuryPos[j] = designPoint(kInjuries[j]);
        injury[j] = createSprite(this, getFormatedString("sole_mender_injury_%d.png", j), injuryPos[j], 1);
    }

    // The sprinkle is a child of the powder tool, so it follows the drag by itself. Its picture
    // loop runs from the start and contact merely makes it visible.
    powderSprinkle =
        createSprite(panelTool[Powder], "sole_mender_powder_animation_1.png", designPoint(kPowderSprinkle), 5);
    powderSprinkle->setVisible(false);
    powderSprinkle->runAction(RepeatForever::create(
        frames({"sole_mender_powder_animation_2.png", "sole_mender_powder_animation_3.png",
                "sole_mender_powder_animation_2.png", "sole_mender_powder_animation_3.png"},
               0.5f)));
    powderHeap = createSprite(this, "sole_mender_powder_animation_1.png", injuryPos[7], 5);
    powderHeap->setScale(0);
    powderHeap->setVisible(false);
    germDrop = createSprite(this, "sole_mender_water_drop.png", designPoint(kGermDropTop), 5);
    germDrop->setScale(0.7f);
    // The drop falls for 0.8 s, then jumps back to the top in a practically zero-length move and
    // falls again. The loop keeps running while hidden; showing the sprite is enough to start the
    // drip.
    germDrop->runAction(RepeatForever::create(Sequence::create(MoveTo::create(0.8f, designPoint(kGermDropBottom)),
                                                               MoveTo::create(1e-7f, designPoint(kGermDropTop)),
                                                               nullptr)));
    germDrop->setVisible(false);

    toolParticles = ParticleSetup::create();
    addChild(toolParticles, 1000);
    thumbParticles = ParticleSetup::create();
    addChild(thumbParticles, 1000);

    checklistLayer = Layer::create();
    addChild(checklistLayer, 500);
    // Scale 0 is the closed state of the checklist. `onTouchesBegan` reads this scale to decide
    // whether the popup takes the touch, so hiding the layer another way would leave the tools
    // blocked.
    checklistLayer->setScale(0);
    checklistBackdrop = createSprite(checklistLayer, "CS_BlackTransparent.png", designPoint(kChecklistCentre), 1);
    checklistThumb = createSprite(this, "Common_Th_CHECKLIST.png",
                                  Vec2(kChecklistThumb.x * POSX() + edge, kChecklistThumb.y * POSY()), 1);
    checklistPicture =
        createSprite(checklistLayer, "Sole_mender_checklist_popup.png", designPoint(kChecklistCentre), 1);
    checklistClose = createSprite(checklistLayer, "Common_close.png", designPoint(kChecklistClose), 1);
    for (int k = 1; k <= kToolCount; ++k) {
        // Marks are numbered by tick, like `stepDone`, and not by tool number. `kTools[i].tick`
        // links the two.
        checkSigns[k] = createSprite(checklistLayer, "sole_mender_ri8_mark.png", Vec2(), 1);
        checkSigns[k]->setVisible(false);
        checkSigns[k]->setPosition(designPoint(kTicks[k]));
    }

    thinkingBubble = createSprite(this, "sole_mender_Thinking-Popup_1.png",
                                  Vec2(kThinkingBubble.x * POSX() + edge, kThinkingBubble.y * POSY()), 1);
    thinkingBubble->setScale(0.5f);
    thinkingBubble->setVisible(false);
    for (int p = 1; p <= 2; ++p) {
        // These two sprites are never shown. They serve as contact boxes for the ice bag (1) and
        // the powder (2), whose own pictures are not used for the hit test.
        probeDrop[p] = createSprite(this, "sole_mender_water_drop.png", kFarAway, 1);
        probeDrop[p]->setVisible(false);
    }
    hintLayer = HintAnimation::create();
    addChild(hintLayer, 50000);

    scheduleOnce(&game_solemender_view::ideal_animation, 1.0f);
    if (isIphone5) {
        // The whole scene is narrowed to 0.8, so the background is widened to make up for it: 0.8
        // * 1.3 gives 1.04 of its own width. The checklist backdrop is stretched for the same
        // reason.
        setScaleX(0.8f);
        background->setScaleX(1.3f);
        checklistBackdrop->setScaleX(5.0f);
    }
}

void game_solemender_view::Start_Vocal() {}

void game_solemender_view::Tap_Sound() { TapButtonSound(); }

void game_solemender_view::Entry_Sound() {}

// ================================================================================================
// The patient's idle loop
// ================================================================================================

void game_solemender_view::ideal_animation() {
    stopEffectIfPlaying(crySoundId);
    // The idle loop is two methods that schedule each other: this one plays the fixed "Sad_EB",
    // and after its duration `other_animation` plays a random pick and comes back here. Just one
    // of the two should be pending at a time.
    patient->clearTracks();
    patient->addAnimation(0, "Sad_EB", false, 0);
    scheduleOnce(&game_solemender_view::other_animation, GetAnimationDuration(patient, "Sad_EB"));
}

void game_solemender_view::other_animation() {
    static const char* const kSadAnimations[8] = {"Sad_EB", "Sad_Left", "Sad_Right", "Weired",
                                                  "Sad_EB", "Sad_Left", "Sad_Right", "Weired"};
    stopEffectIfPlaying(crySoundId);
    patient->clearTracks();
    // Masking with 7 gives 0 to 7, which matches the eight entries; the mask works only while the
    // table length is a power of two. Each name stands twice, so each has a chance of 2 in 8.
    const unsigned r = random32() & 7;
    const char* name = kSadAnimations[r];
    patient->addAnimation(0, name, false, 0);
    // Only the third pick speaks: its twin (6) stays silent.
    if (r == 2) playOnce("Hand_surgery_sad.mp3");
    scheduleOnce(&game_solemender_view::ideal_animation, GetAnimationDuration(patient, name));
}

// Both halves are unscheduled because either may be the pending one. It stops the timers only; an
// animation already running plays on.
void game_solemender_view::cancelIdleLoop() {
    unschedule(&game_solemender_view::other_animation);
    unschedule(&game_solemender_view::ideal_animation);
}

// Interrupts the idle loop with a cry. The sound id is kept so that the next idle step can stop
// the cry if it is still sounding.
void game_solemender_view::cryReaction() {
    patient->clearTracks();
    crySoundId = playOnce("Leg_surgery_cry.mp3");
    patient->addAnimation(0, "Cry_2", false, 0);
    const float cry = GetAnimationDuration(patient, "Cry_2");
    // The pending idle step has to go before the new one is scheduled. Left in place, it would
    // clear the tracks and cut "Cry_2" off partway.
    cancelIdleLoop();
    scheduleOnce(&game_solemender_view::other_animation, cry);
}

// ================================================================================================
// Shared steps
// ================================================================================================

bool game_solemender_view::isGateOpen() const { return !isBusy(background); }

// The gate is a timed action on `background`, shared by the instruction lines and the tool sounds.
// A caller that tests `isGateOpen` first will not overlap itself: a rub sound with a 1.56 s gate
// restarts at most once in 1.56 s, however many moves arrive.
unsigned game_solemender_view::playThroughGate(const char* file, float gate) {
    const unsigned id = playOnce(file);
    holdBusy(background, gate);
    return id;
}

void game_solemender_view::lockInput(float seconds) {
    // No cancel first: an earlier pending switch-on keeps its time.
    DisableTouch();
    scheduleOnce(&SceneLayer::EnableTouch, seconds);
}

// Two bursts with the same delay: one where the treatment happened and one on the checklist thumb,
// where the new tick can be looked up.
void game_solemender_view::rewardBursts(const Vec2& at, float delay) {
    toolParticles->ResetParticle(false, at, delay);
    thumbParticles->ResetParticle(false, checklistThumb->getPosition(), delay);
}

void game_solemender_view::Appriciation() {
    static const char* const kPraise[4] = {"excellent job!.mp3", "nice.mp3", "wow! Doing good.mp3",
                                           "You did a good job.mp3"};
    // Everything is silenced first so the praise is not spoken over an instruction line or a tool
    // sound. Sounds that must outlast a treatment therefore cannot be started before this call.
    audio()->stopAllEffects();
    playOnce(kPraise[random32() & 3]);
}

// ================================================================================================
// Touches
// ================================================================================================

bool game_solemender_view::onTouchesBegan(Touch* touch, Event*) {
    storeTouch(touch);
    if (winLatched) return true;
    // The result is not needed: closing only starts a 0.5 s shrink, so the scale read next is
    // still above 0 and this touch ends there instead of reaching a tool under the popup.
    tryChecklistClose();
    if (checklistLayer->getScale() != 0) return true;

    // The picks come before the chain because its tests read `currentTool`. A placed syringe or
    // plucker is still its panel sprite, so tapping it sets `currentTool` too, and the placed flag
    // then sends the touch to the tap step and not to a new pick-up.
    pickFromPanel();
    if (currentTool == IceBowl)
        pickUp(IceBowl);
    else if (currentTool == IceBag)
        pickUp(IceBag);
    else if (currentTool == GermKiller)
        pickUp(GermKiller);
    else if (currentTool == BandAid && bandAidPlaced == 0)
        pickUp(BandAid);
    else if (bandAidPlaced == 1 && touched(bandAid))
        tapBandAid();
    else if (currentTool == Syringe && syringePlaced == 0)
        pickUp(Syringe);
    else if (syringePlaced == 1 && touched(panelTool[Syringe]))
        tapSyringe();
    else if (currentTool == Powder)
        pickUp(Powder);
    else if (currentTool == Plucker && pluckerPlaced == 0)
        pickUp(Plucker);
    else if (pluckerPlaced == 1 && touched(panelTool[Plucker]))
        tapPlucker();
    else if (!tryChecklistOpen())
        tryHomeButton();

    // The tick check runs every frame from the first touch that gets this far. Timed treatments
    // finish with no touch event, so checking inside the handlers alone would miss them.
    schedule(&game_solemender_view::tool_update_popup);
    return true;
}

void game_solemender_view::pickFromPanel() {
    int picked = 0;
    for (int i = 1; i <= kToolCount; ++i)
        if (touched(panelTool[i])) picked = i;
    // A second finger takes another tool while the first still holds one: the first goes home, as
    // at its lift, so that it is not left lying where that finger had dragged it.
    // A tool whose treatment was finished by another finger's tap is still held with `currentTool` 0.
    const int holding = currentTool != 0 ? currentTool : heldToolNumber();
    // Example: one finger holds the ice bag and another lands on the powder. `picked` is the
    // powder, `holding` the ice bag, so the ice bag is sent home. Landing on the tool already held
    // gives 0 and nothing is sent back.
    const int held = (picked != 0 && holding != 0 && holding != picked) ? holding : 0;
    // Every tool is tested: where boxes overlap the last one hit is picked.
    for (int i = 1; i <= kToolCount; ++i) {
        if (!touched(panelTool[i])) continue;
        currentTool = i;
        // Stopping the background's actions opens the sound gate, so a freshly picked tool can
        // speak even if the last tool's line was still holding it.
        background->stopAllActions();
        panelTool[i]->stopAllActions();
        panelTool[i]->setLocalZOrder(200);
    }
    // Sent home after the stops: the new finger may land on the held tool too, and stopping it
    // would leave it where it was held.
    if (held != 0) {
        putBack(held);
        // `putBack` parks the cube but leaves it visible. With `iceBowlInHand` still 1, a visible
        // cube would catch the next move in place of the new tool.
        iceCube->setVisible(false);
    }
}

// Begins the hold of tool `i`. A tool whose tick is set can still be lifted and dragged, but
// without its instruction line and without the arrow.
void game_solemender_view::pickUp(int i) {
    const ToolData& tool = kTools[i];
    if (isGateOpen() && !stepDone[tool.tick]) {
        audio()->stopAllEffects();
        playThroughGate(tool.voice, tool.gate);
    }
    // The hint layer was hidden at the last release, so it is shown again after 0.2 s. The arrow
    // points at the tool's injury, shifted by the offset from its table row.
    if (!stepDone[tool.tick]) {
        hintLayer->runAction(Sequence::create(DelayTime::create(0.2f), Show::create(), nullptr));
        hintLayer->ShowArrowHint(injury[tool.injury]->getPosition() + tool.arrowOffset, 0, 0, 0);
    }
    TapSound();
    ScaleInOutEffectOnce(panelTool[i]);
    if (i == Syringe) panelTool[Syringe]->stopAllActions();
    panelTool[i]->setLocalZOrder(100);
    thinkingBubble->setTexture(tool.bubble);
    thinkingBubble->setVisible(true);
    holdPicture(i);
    // Registers the node that really follows the finger, which for the band-aid and the ice bowl
    // is not the panel sprite. `heldToolNumber` depends on this being the same node `heldNodeOf`
    // returns.
    holdTool(heldNodeOf(i), toolHome[i]);
}

Node* game_solemender_view::heldNodeOf(int i) const {
    return i == BandAid ? static_cast<Node*>(bandAid) : i == IceBowl ? iceCube : panelTool[i];
}

// Works backwards from the held node to its tool number, and gives 0 when nothing is held or the
// node belongs to no tool. It answers correctly even when another finger's finishing step has
// already reset `currentTool`.
int game_solemender_view::heldToolNumber() const {
    const Node* held = heldTool();
    if (!held) return 0;
    for (int i = 1; i <= kToolCount; ++i)
        if (held == heldNodeOf(i)) return i;
    return 0;
}

void game_solemender_view::holdPicture(int i) {
    // The pick-up offset comes from the tool's own row. Once the finger moves, the tools use the
    // common `kDragOffset`, except the ice cube, which keeps its pick-up offset.
    const Vec2 at = touchPoint + kTools[i].pickOffset;
    switch (i) {
        case GermKiller:
            panelTool[i]->setTexture("sole_mender_germs_tool_use.png");
            panelTool[i]->setPosition(at);
            break;
        case Powder:
            toolShadow[1]->setVisible(false);
            panelTool[i]->setPosition(at);
            break;
        case Syringe:
            panelTool[i]->setTexture("sole_mender_injection_animation_1.png");
            panelTool[i]->setPosition(at);
            break;
        case Plucker:
            panelTool[i]->setTexture("sole_mender_plucker_use.png");
            panelTool[i]->setPosition(at);
            break;
        case IceBag:
            toolShadow[2]->setVisible(false);
            panelTool[i]->setPosition(at);
            break;
        case BandAid:
            panelTool[i]->setTexture("sole_mender_panel_bandage_use.png");
            bandAidInHand = 1;
            bandAid->setVisible(true);
            bandAid->setLocalZOrder(105);
            bandAid->setPosition(at);
            break;
        case IceBowl:
            panelTool[i]->setTexture("Ice_bowl_after_use.png");
            iceBowlInHand = 1;
            iceCube->setVisible(true);
            iceCube->setLocalZOrder(200);
            iceCube->setPosition(at);
            break;
        default:
            break;
    }
}

void game_solemender_view::onTouchesMoved(Touch* touch, Event*) {
    storeTouch(touch);
    if (winLatched) return;
    if (currentTool != 0) {
        // The home button is away while a tool is being dragged, and the finishing and release
        // steps bring it back. A new way of ending a drag has to show it again too.
        homeButton->setVisible(false);
        panelTool[currentTool]->setLocalZOrder(100);
    }
    // The visibility test matters: an ice bowl let go before its injury is gone leaves
    // `iceBowlInHand` at 1, and only the hidden cube keeps this branch from taking the moves of
    // the next tool.
    if (iceBowlInHand == 1 && iceCube->isVisible())
        dragIceBowl();
    else if (currentTool == IceBag)
        dragIceBag();
    else if (currentTool == GermKiller)
        dragGermKiller();
    else if (bandAidInHand == 1 && bandAid->isVisible() && bandAidPlaced == 0)
        dragBandAid();
    else if (currentTool == Syringe && syringePlaced == 0)
        dragSyringe();
    else if (currentTool == Powder)
        dragPowder();
    else if (currentTool == Plucker && pluckerPlaced == 0)
        dragPlucker();
    schedule(&game_solemender_view::tool_update_popup);
}

void game_solemender_view::onTouchesEnded(Touch* touch, Event*) {
    storeTouch(touch);
    schedule(&game_solemender_view::tool_update_popup);
    if (winLatched) return;
    // A tool just placed on the foot keeps `currentTool` until this lift. `letGo` then runs for it
    // as well, and the placed checks in `putBack` leave it where it is.
    if (currentTool != 0) {
        letGo(currentTool);
        Touch_Method(1.2f);
    }
    logTouchPoint();
}

// Ends a hold that did not finish its treatment, and clears what the pick-up showed: cube, bubble,
// hint and hidden home button. Opacity already rubbed off an injury stays off, so the next try
// goes on from there.
void game_solemender_view::letGo(int i) {
    putBack(i);
    iceCube->setVisible(false);
    thinkingBubble->setVisible(false);
    bandAid->setLocalZOrder(20);
    hintLayer->setVisible(false);
    hintLayer->stopAllActions();
    homeButton->setVisible(true);
    currentTool = 0;
}

void game_solemender_view::toolLiftLost() {
    // The finishing steps of a tapped tool reset `currentTool`, so the held node names the tool.
    const int held = heldToolNumber();
    if (held == 0) return SceneLayer::toolLiftLost();
    letGo(held);
}

// Returns one tool to its resting look and place without touching its tick. `currentTool` is left
// alone, because `pickFromPanel` calls this for the old tool after the new number has been set.
void game_solemender_view::putBack(int i) {
    // Sent back by the scene itself (a placed tool stays and is no longer held either).
    releaseTool();
    Sprite* tool = panelTool[i];
    switch (i) {
        case IceBowl:
            stopEffectIfPlaying(toolSoundId);
            tool->runAction(backToPanelZ());
            tool->setTexture("sole_mender_panel_tool_7.png");
            iceCube->setPosition(kFarAway);
            break;
        case IceBag:
            stopEffectIfPlaying(toolSoundId);
            // The z change and the move run side by side, both 0.2 s long, so the bag stays above
            // the other pictures until it has landed. The shadow comes back at the same moment.
            tool->runAction(backToPanelZ());
            toolShadow[2]->runAction(showAfterReturn());
            tool->runAction(MoveTo::create(0.2f, toolHome[IceBag]));
            break;
        case GermKiller:
            tool->runAction(backToPanelZ());
            germDrop->setVisible(false);
            tool->runAction(MoveTo::create(0.2f, toolHome[GermKiller]));
            tool->setTexture("sole_mender_panel_tool_1.png");
            break;
        case BandAid:
            // A band-aid on the wound waits there for its tap; sending it home now would make the
            // treatment impossible to finish.
            if (bandAidPlaced != 0) break;
            tool->runAction(backToPanelZ());
            bandAid->setPosition(kFarAway);
            bandAid->setVisible(false);
            tool->setTexture("sole_mender_panel_tool_6.png");
            bandAid->setTexture("sole_mender_bandage1.png");
            bandAidPlaced = 0;
            bandAidInHand = 0;
            // The finishing step must not fire for a band-aid that has gone back to the panel, as
            // it would set the tick.
            unschedule(&game_solemender_view::bandage_function);
            break;
        case Syringe:
            if (syringePlaced != 0) break;
            tool->runAction(backToPanelZ());
            tool->setScale(1.0f);
            tool->runAction(MoveTo::create(0.2f, toolHome[Syringe]));
            tool->setTexture("sole_mender_panel_tool_3.png");
            break;
        case Powder:
            tool->runAction(backToPanelZ());
            powderSprinkle->setVisible(false);
            // Stops the heap's growth, so a powder lifted early leaves it at the size it had
            // reached.
            powderHeap->stopAllActions();
            toolShadow[1]->runAction(showAfterReturn());
            tool->runAction(MoveTo::create(0.2f, toolHome[Powder]));
            tool->setTexture("sole_mender_panel_tool_2.png");
            break;
        case Plucker:
            if (pluckerPlaced != 0) break;
            tool->runAction(backToPanelZ());
            // The grip on the injury moves the anchor to the bottom middle. Home positions are
            // meant for a centred anchor, and without this the plucker would come to rest half its
            // height too high.
            tool->setAnchorPoint(Vec2(0.5f, 0.5f));
            injury[6]->setLocalZOrder(1);
            // The picture changes after the move, so the plucker flies back in its use picture and
            // turns into the panel picture on arrival.
            tool->runAction(Sequence::create(MoveTo::create(0.2f, toolHome[Plucker]),
                                             ImageChange::create("sole_mender_panel_tool_4.png", 0), nullptr));
            break;
        default:
            break;
    }
}

// ================================================================================================
// The rubbing tools
// ================================================================================================

void game_solemender_view::dragIceBowl() {
    Sprite* target = injury[kTools[IceBowl].injury];
    iceCube->setPosition(touchPoint + kTools[IceBowl].pickOffset);
    panelTool[IceBowl]->setTexture("Ice_bowl_after_use.png");
    // The injury's opacity is the progress counter. Each move in contact takes 5 from it, so a
    // full 255 needs 51 such moves; holding the cube still does nothing.
    if (boxesMeet(target, iceCube) && target->getOpacity() != 0) {
        hintLayer->setVisible(false);
        rubAway(target, kFadeStep);
        if (isGateOpen()) toolSoundId = playThroughGate("ice rub.mp3", 1.56f);
    }
    // The move that takes the last opacity also gets past this test and finishes the treatment at
    // once. The tick in the condition keeps a later drag over the healed spot from rewarding
    // again.
    if (target->getOpacity() != 0 || stepDone[kTools[IceBowl].tick]) return;
    stopEffectIfPlaying(toolSoundId);
    stepDone[kTools[IceBowl].tick] = true;
    homeButton->setVisible(true);
    hintLayer->setVisible(false);
    thinkingBubble->setVisible(false);
    rewardBursts(target->getPosition(), 0.1f);
    panelTool[IceBowl]->setTexture("sole_mender_panel_tool_7.png");
    iceCube->setPosition(kFarAway);
    // Ending the hold here, with `currentTool` cleared below, means the finger still on the screen
    // no longer drags anything and its lift sends nothing back.
    releaseTool();
    lockInput(0.3f);
    currentTool = 0;
    Appriciation();
    iceBowlInHand = 0;
}

void game_solemender_view::dragIceBag() {
    Sprite* target = injury[kTools[IceBag].injury];
    toolShadow[2]->setVisible(false);
    panelTool[IceBag]->setPosition(touchPoint + kDragOffset);
    // The probe goes exactly where the bag goes, but it is the probe's own box that decides
    // whether the injury is met.
    probeDrop[1]->setPosition(touchPoint + kDragOffset);
    if (boxesMeet(target, probeDrop[1]) && target->getOpacity() != 0) {
        hintLayer->setVisible(false);
        rubAway(target, kFadeStep);
        if (isGateOpen()) toolSoundId = playThroughGate("ice rub.mp3", 1.56f);
    }
    if (target->getOpacity() != 0 || stepDone[kTools[IceBag].tick]) return;
    stepDone[kTools[IceBag].tick] = true;
    hintLayer->setVisible(false);
    target->setScale(0);
    homeButton->setVisible(true);
    stopEffectIfPlaying(toolSoundId);
    thinkingBubble->setVisible(false);
    toolShadow[2]->runAction(showAfterReturn());
    rewardBursts(panelTool[IceBag]->getPosition(), 0.1f);
    panelTool[IceBag]->runAction(MoveTo::create(0.2f, toolHome[IceBag]));
    releaseTool();
    DisableTouch();
    Appriciation();
    scheduleOnce(&SceneLayer::EnableTouch, 0.3f);
    currentTool = 0;
}

// One contact is enough: the tool snaps to the injury and the rest runs on timers. `update` fades
// the injury, the bursts come at 1.5 s and `Germs_function` finishes at 1.6 s.
void game_solemender_view::dragGermKiller() {
    Sprite* germs = injury[kTools[GermKiller].injury];
    Sprite* tool = panelTool[GermKiller];
    tool->setPosition(touchPoint + kDragOffset);
    if (!boxesMeet(germs, tool) || germs->getOpacity() == 0 || stepDone[kTools[GermKiller].tick]) return;
    hintLayer->setVisible(false);
    if (isGateOpen()) toolSoundId = playThroughGate("Germ kill.mp3", 1.56f);
    // Looped; the stop of every effect when the treatment is finished ends it.
    audio()->playEffect("drop.mp3", true, 1.0f, 0.0f, 1.0f);
    thinkingBubble->setVisible(false);
    germDrop->setVisible(true);
    tool->setPosition(germs->getPosition() + kGermKillerAt);
    tool->runAction(frames({"Germs_tool_1.png", "Germs_tool_2.png", "Germs_tool_3.png", "Germs_tool_4.png"}, 0.5f));
    // Turns on `update`, which serves only this fade. `Germs_function` turns it off again.
    scheduleUpdate();
    rewardBursts(tool->getPosition(), 1.5f);
    scheduleOnce(&game_solemender_view::Germs_function, 1.6f);
    releaseTool();
    // The hold has to end at contact. Otherwise the lift would send the tool home and hide the
    // drop while the treatment is still running.
    currentTool = 0;
    lockInput(2.0f);
}

void game_solemender_view::update(float) {
    Sprite* germs = injury[kTools[GermKiller].injury];
    // Takes 5 a frame regardless of the frame time, so the full fade needs 51 frames, about 0.85 s
    // at 60 frames a second.
    if (germs->getOpacity() != 0) rubAway(germs, kFadeStep);
}

void game_solemender_view::Germs_function() {
    audio()->stopAllEffects();
    stepDone[kTools[GermKiller].tick] = true;
    hintLayer->setVisible(false);
    homeButton->setVisible(true);
    thinkingBubble->setVisible(false);
    germDrop->setVisible(false);
    panelTool[GermKiller]->runAction(MoveTo::create(0.2f, toolHome[GermKiller]));
    panelTool[GermKiller]->setTexture("sole_mender_panel_tool_1.png");
    // Sets the end state whatever the frame rate was. Below about 32 frames a second, 51 steps do
    // not fit into the 1.6 s, and a faint rest of the injury would remain.
    injury[kTools[GermKiller].injury]->setOpacity(0);
    unscheduleUpdate();
    DisableTouch();
    Appriciation();
    scheduleOnce(&SceneLayer::EnableTouch, 0.3f);
    currentTool = 0;
}

void game_solemender_view::dragPowder() {
    Sprite* wound = injury[kTools[Powder].injury];
    toolShadow[1]->setVisible(false);
    panelTool[Powder]->setPosition(touchPoint + kDragOffset);
    // The probe has an offset of its own, separate from the tool's, so contact is judged at that
    // point and not where the powder picture is.
    probeDrop[2]->setPosition(touchPoint + kPowderProbeOffset);
    if (boxesMeet(wound, probeDrop[2]) && wound->getOpacity() != 0) {
        hintLayer->setVisible(false);
        if (isGateOpen()) toolSoundId = playThroughGate("powder apply.mp3", 0.6f);
        powderSprinkle->setVisible(true);
        powderHeap->setVisible(true);
        powderHeap->runAction(Sequence::create(DelayTime::create(0.4f), ScaleTo::create(1.0f, 1.3f), nullptr));
        panelTool[Powder]->setTexture("sole_mender_power_use_image.png");
        rubAway(wound, kFadeStep);
        // Unlike the ice tools, the powder returns after a rub. The move that brings the opacity
        // to 0 does not finish the treatment; the next move does, whether it touches the wound or
        // not.
        return;
    }
    if (wound->getOpacity() != 0 || stepDone[kTools[Powder].tick]) return;
    stepDone[kTools[Powder].tick] = true;
    hintLayer->setVisible(false);
    homeButton->setVisible(true);
    toolShadow[1]->runAction(showAfterReturn());
    rewardBursts(panelTool[Powder]->getPosition(), 0);
    powderHeap->setVisible(false);
    powderSprinkle->setVisible(false);
    thinkingBubble->setVisible(false);
    panelTool[Powder]->setTexture("sole_mender_panel_tool_2.png");
    panelTool[Powder]->runAction(MoveTo::create(0.2f, toolHome[Powder]));
    releaseTool();
    lockInput(0.3f);
    currentTool = 0;
    Appriciation();
}

// ================================================================================================
// The place-and-tap tools
// ================================================================================================

void game_solemender_view::dragBandAid() {
    Sprite* wound = injury[kTools[BandAid].injury];
    bandAid->setPosition(touchPoint + kDragOffset);
    // Once the wound is healed its opacity is 0, so a band-aid picked again follows the finger but
    // does not stick.
    if (!boxesMeet(wound, bandAid) || wound->getOpacity() == 0 || bandAidPlaced != 0) return;
    hintLayer->setVisible(false);
    thinkingBubble->setVisible(false);
    homeButton->setVisible(true);
    bandAid->setLocalZOrder(20);
    tapToRemove[1]->setPosition(designPoint(kTapPrompts[1]));
    tapToRemove[1]->setVisible(true);
    bandAidPlaced = 1;
    releaseTool();
    // The wound is only hidden under the band-aid. Its opacity stays above 0 until
    // `bandage_function`, so the treatment does not count as finished before the tap.
    wound->setVisible(false);
    toolSoundId = playOnce("tape apply.mp3");
    cryReaction();
    DisableTouch();
    // Snaps from the finger's position to the stored place of the wound, so the band-aid sits
    // right however loosely it was dropped.
    bandAid->setPosition(injuryPos[kTools[BandAid].injury]);
    scheduleOnce(&SceneLayer::EnableTouch, 1.3f);
}

void game_solemender_view::tapBandAid() {
    toolSoundId = playOnce("tape release.mp3");
    tapToRemove[1]->setVisible(false);
    // The peel takes 3 * 0.3 = 0.9 s. The bursts wait for exactly that, the finishing step follows
    // at 1.0 s, and the input lock asks for 1.3 s, so no touch should land in between.
    bandAid->runAction(
        frames({"sole_mender_bandage1.png", "sole_mender_bandage2.png", "sole_mender_bandage3.png"}, 0.3f));
    bandAidPlaced = 0;
    rewardBursts(bandAid->getPosition(), 0.9f);
    lockInput(1.3f);
    scheduleOnce(&game_solemender_view::bandage_function, 1.0f);
}

void game_solemender_view::bandage_function() {
    stepDone[kTools[BandAid].tick] = true;
    hintLayer->setVisible(false);
    homeButton->setVisible(true);
    thinkingBubble->setVisible(false);
    panelTool[BandAid]->setTexture("sole_mender_panel_tool_6.png");
    // Parked but left visible: the next release hides it.
    bandAid->setTexture("sole_mender_bandage1.png");
    bandAid->setPosition(kFarAway);
    injury[kTools[BandAid].injury]->setOpacity(0);
    DisableTouch();
    scheduleOnce(&SceneLayer::EnableTouch, 0.3f);
    currentTool = 0;
    Appriciation();
    // The parked band-aid is still visible, so this flag is what stops `onTouchesMoved` from
    // dragging it along with the next finger.
    bandAidInHand = 0;
}

void game_solemender_view::dragSyringe() {
    Sprite* bruise = injury[kTools[Syringe].injury];
    Sprite* syringe = panelTool[Syringe];
    syringe->setPosition(touchPoint + kDragOffset);
    // A healed bruise has opacity 0 and does not catch the syringe again; it then simply follows
    // the finger and goes home at the lift.
    if (!boxesMeet(bruise, syringe) || bruise->getOpacity() == 0) return;
    // The syringe is enlarged while it sits on the foot. `Injection_function` puts it back to 1.0,
    // as does `putBack` for a syringe that was not placed.
    syringe->setScale(1.8f);
    hintLayer->setVisible(false);
    thinkingBubble->setVisible(false);
    syringe->setPosition(bruise->getPosition() + kSyringeAtBruise);
    homeButton->setVisible(true);
    syringePlaced = 1;
    releaseTool();
    cryReaction();
    lockInput(1.3f);
}

void game_solemender_view::tapSyringe() {
    Sprite* syringe = panelTool[Syringe];
    Sprite* bruise = injury[kTools[Syringe].injury];
    syringe->setScale(1.8f);
    // The panel pick has just opened the gate, so the injection sounds at every tap.
    if (isGateOpen()) {
        background->stopAllActions();
        toolSoundId = playThroughGate("injection.mp3", 1.56f);
    }
    syringe->setPosition(bruise->getPosition() + kSyringeAtBruise);
    syringe->runAction(frames({"sole_mender_injection_animation_1.png", "sole_mender_injection_animation_2.png",
                               "sole_mender_injection_animation_3.png"},
                              0.3f));
    DisableTouch();
    // The bruise fades by one step a frame alongside the pictures, and `Injection_function`
    // unschedules the fade.
    if (!stepDone[kTools[Syringe].tick]) schedule(&game_solemender_view::Injection_injury_opacity);
    scheduleOnce(&SceneLayer::EnableTouch, 1.3f);
    scheduleOnce(&game_solemender_view::Injection_function, 1.0f);
}

void game_solemender_view::Injection_injury_opacity() {
    Sprite* bruise = injury[kTools[Syringe].injury];
    if (bruise->getOpacity() != 0) rubAway(bruise, kFadeStep);
}

void game_solemender_view::Injection_function() {
    Sprite* syringe = panelTool[Syringe];
    // The fade has only 1 s. At 30 frames a second it takes off 30 * 5 = 150 and leaves 105, so
    // the rest is removed here.
    injury[kTools[Syringe].injury]->setOpacity(0);
    stepDone[kTools[Syringe].tick] = true;
    homeButton->setVisible(true);
    hintLayer->setVisible(false);
    syringe->setScale(1.0f);
    syringe->setTexture("sole_mender_panel_tool_3.png");
    thinkingBubble->setVisible(false);
    rewardBursts(syringe->getPosition(), 0);
    syringe->runAction(MoveTo::create(0.2f, toolHome[Syringe]));
    syringe->runAction(backToPanelZ());
    DisableTouch();
    // Cleared only now, so the syringe counts as placed for the whole injection and can be picked
    // from the panel again afterwards.
    syringePlaced = 0;
    unschedule(&game_solemender_view::Injection_injury_opacity);
    scheduleOnce(&SceneLayer::EnableTouch, 0.3f);
    Appriciation();
    currentTool = 0;
}

void game_solemender_view::dragPlucker() {
    Sprite* germs = injury[kTools[Plucker].injury];
    Sprite* plucker = panelTool[Plucker];
    plucker->setPosition(touchPoint + kDragOffset);
    // This injury is finished by hiding it and not by fading, so its opacity stays above 0. The
    // visibility test is what keeps the plucker from gripping it a second time.
    if (!boxesMeet(germs, plucker) || germs->getOpacity() == 0 || !germs->isVisible()) return;
    hintLayer->setVisible(false);
    pluckerPlaced = 1;
    releaseTool();
    // With the anchor at the bottom middle, the position set next places the plucker's lower edge
    // at the grip point. The anchor has to change before the position is read that way.
    plucker->setAnchorPoint(Vec2(0.5f, 0));
    plucker->setPosition(germs->getPosition() + kPluckerGrip);
    homeButton->setVisible(true);
    toolSoundId = playOnce("thorn pick.mp3");
    plucker->setTexture("sole_mender_plucker_after_attech.png");
    // Sent below the foot, which is at z 1, while the plucker shows its attached picture.
    // `putBack` restores z 1 for a plucker that was not placed.
    germs->setLocalZOrder(-1);
    tapToRemove[2]->setPosition(injuryPos[kTools[Plucker].injury]);
    tapToRemove[2]->setVisible(true);
    lockInput(0.3f);
}

void game_solemender_view::tapPlucker() {
    Sprite* plucker = panelTool[Plucker];
    const Vec2 germsAt = injury[kTools[Plucker].injury]->getPosition();
    tapToRemove[2]->setVisible(false);
    plucker->stopAllActions();
    plucker->setAnchorPoint(Vec2(0.5f, 0));
    // The tug swings between two points and repeats without end; it has no stop of its own and
    // relies on `plucker_function` 1.2 s later.
    plucker->runAction(RepeatForever::create(Sequence::create(MoveTo::create(0.2f, germsAt + kPluckerTug),
                                                              SoundAction::create("thorn pick.mp3", 0.26f, 0),
                                                              MoveTo::create(0.2f, germsAt + kPluckerGrip), nullptr)));
    lockInput(2.0f);
    scheduleOnce(&game_solemender_view::plucker_function, 1.2f);
}

void game_solemender_view::plucker_function() {
    Sprite* plucker = panelTool[Plucker];
    pluckerPlaced = 0;
    stepDone[kTools[Plucker].tick] = true;
    homeButton->setVisible(true);
    thinkingBubble->setVisible(false);
    plucker->setTexture("sole_mender_panel_tool_4.png");
    rewardBursts(plucker->getPosition(), 0);
    // The endless tug must be stopped before the flight home is started, or both moves would pull
    // at the position. Stopping after the new move would cancel that one as well.
    plucker->stopAllActions();
    injury[kTools[Plucker].injury]->setVisible(false);
    plucker->setAnchorPoint(Vec2(0.5f, 0.5f));
    plucker->runAction(Sequence::create(MoveTo::create(0.2f, toolHome[Plucker]),
                                        ImageChange::create("sole_mender_panel_tool_4.png", 0), nullptr));
    DisableTouch();
    hintLayer->setVisible(false);
    scheduleOnce(&SceneLayer::EnableTouch, 0.3f);
    currentTool = 0;
    Appriciation();
}

// ================================================================================================
// Ticks and the end of the level
// ================================================================================================

void game_solemender_view::tool_update_popup() {
    bool allDone = true;
    // Ticks are never cleared, so marks are only ever switched on, and a single missing tick is
    // enough to hold back the win.
    for (int k = 1; k <= kToolCount; ++k) {
        if (stepDone[k]) checkSigns[k]->setVisible(true);
        allDone = allDone && stepDone[k];
    }
    // The latch matters after the win too: a later lift schedules this check again, and without
    // the test the overlay would be added a second time.
    if (!allDone || winLatched) return;
    winLatched = true;
    patient->clearTracks();
    patient->setAnimation(1, "Happy", true);
    playOnce("Leg_surgery_happy.mp3");
    toolParticles->ResetParticle(true, background->getPosition(), 0);
    scheduleOnce(&game_solemender_view::complition_popup_view, 0.5f);
    unschedule(&game_solemender_view::tool_update_popup);
    // A pending idle step would clear the tracks and end the looped "Happy", so the loop is
    // cancelled for good here.
    cancelIdleLoop();
}

void game_solemender_view::complition_popup_view() {
    completeScreen = CompleteScreen::create();
    if (completeScreen) addChild(completeScreen, 5000000);
}

// ================================================================================================
// Checklist, home button and back key
// ================================================================================================

bool game_solemender_view::tryChecklistClose() {
    // The busy test drops a second tap while the button is still playing its effect, so the
    // closing is not started twice.
    if (!touched(checklistClose) || isBusy(checklistClose)) return false;
    TapSound();
    ScaleInOutEffectOnce(checklistClose);
    close_popup_runaction();
    lockInput(0.5f);
    return true;
}

bool game_solemender_view::tryChecklistOpen() {
    if (!touched(checklistThumb) || isBusy(checklistThumb)) return false;
    TapSound();
    ScaleInOutEffectOnce(checklistThumb);
    open_popup_runaction();
    // The lock lasts as long as the growth, 0.5 s, so taps do not reach the popup while it is
    // still changing size. Once open, its non-zero scale holds touches back from the tools.
    lockInput(0.5f);
    return true;
}

void game_solemender_view::open_popup_runaction() { checklistLayer->runAction(ScaleTo::create(0.5f, SCALEXY())); }

void game_solemender_view::close_popup_runaction() { checklistLayer->runAction(ScaleTo::create(0.5f, 0)); }

bool game_solemender_view::tryHomeButton() {
    // The leave call stands last because it acts as well as tests: it runs only for a tap on an
    // idle button, and when it reports false the touches stay on.
    if (!touched(homeButton) || isBusy(homeButton) || !Navigate_scene()) return false;
    ScaleInOutEffectOnce(homeButton);
    DisableTouch();
    return true;
}

bool game_solemender_view::Navigate_scene() {
    // The next scene is passed as a function, so it is built when the change is carried out and
    // not at the moment of the tap.
    return leaveScene([] { return TransitionRoundFade::create(0.5f, Level_Screen::createScene()); },
                      {.delay = 0.5f, .click = true, .stopSounds = false});
}

void game_solemender_view::DisableKeyBack() { SceneLayer::DisableKeyBack(); }

void game_solemender_view::onKeyReleased(EventKeyboard::KeyCode keyCode, Event*) {
    if (keyCode != EventKeyboard::KeyCode::KEY_BACK) return;
    // When `backKey` gives false the level goes on, so touches and the key must stay enabled; they
    // are shut off only past this line.
    if (!footframe::backKey(*this, checklistLayer)) return;
    DisableTouch();
    DisableKeyBack();
}
