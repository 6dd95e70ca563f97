/*
 * Plays a level in which five panel tools treat a patient's hand, beside stickers that do not
 * count towards the win. A touch sets a selection flag, moves run the matching drag, and reaching
 * the target or tapping a placed tool starts timed actions that record progress. That progress
 * lies partly in counters and partly in node tags; the checklist and the win check read both. The
 * lift puts the tools back and then tests for the win. A lock held on the background decides
 * whether new touches and most voices are let in, so the background must exist before anything
 * else asks for it.
 */
#include "hand/MirelHandSurgeryPhase.h"

#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/FadeOut.h"
#include "actions/FadeTo.h"
#include "actions/MoveTo.h"
#include "actions/RotateBy.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "core/DesignSpace.h"
#include "core/Globals.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "menus/CompleteScreen.h"
#include "menus/Level_Screen.h"
#include "runtime/Director.h"
#include "scene/Layer.h"
#include "scene/ParticleSystem.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"
#include "toolkit/BusyMark.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/RubAway.h"
#include "toolkit/Sounds.h"
#include "toolkit/SpriteFactory.h"
#include "toolkit/TransitionRoundFade.h"
#include "toolkit/Utilities.h"
#include "toolkit/demoClass.h"

using namespace engine;

// Points at the overlay while one is up. The scene graph owns the overlay through addChild; this
// pointer owns nothing.
CompleteScreen* compObj_3 = nullptr;

std::array<std::string, 13> Vocals = {
    "Drop antiseptic liquid on her wounded fingers.mp3", "", "",
    "Use the tissue to clean the leftover wound.mp3",    "", "",
    "Apply bandaid on the cuts.mp3",                     "", "",
    "pluck out the thorns .mp3",                         "", "",
    "Apply the ice .mp3",
};

namespace {

// Node markers (tags) the treatments leave behind.
constexpr int kVoicePlayed = 100;       // dropperWound, plucker
// A node has a single tag, so a voice mark may not equal a done mark set on the same node. The ice
// bowl later takes kDone (100), hence 101 for its voice.
constexpr int kVoicePlayedAlt = 101;    // towel, iceBowl
// The bandage also carries kDone in the end, so its voice mark needs a number of its own.
constexpr int kBandageVoicePlayed = 199;
// Equal to kVoicePlayed without a clash: the plucker carries the voice mark while the thorn
// carries the done mark, and the bandage and ice bowl use other voice marks.
constexpr int kDone = 100;              // bandage, thorn, iceBowl
constexpr int kWipedAway = 999;         // napkinWound, blisters
constexpr int kBandagePlaced = 101;     // hintHand: the bandage hint is no longer shown
constexpr int kLevelFinished = 999;     // patient

// Seconds the voice lock holds.
constexpr float kOpeningLock = 3.0f;
// Besides guarding the voice, a lock makes onTouchesBegan ignore new touches, so a longer value
// also delays the next pick-up.
constexpr float kInstructionLock = 1.0f;
constexpr float kPraiseLock = 2.0f;

// A rub takes this much opacity away; a target at or below kRubbedAway is done.
constexpr int kRubStep = 10;
// Starting from 255, 23 rubs leave 25 and the 24th leaves 15, the first value at or below 20. A
// half-second fade then takes away the rest.
constexpr int kRubbedAway = 20;

// Panel slots of the tools (design units).
constexpr float kPanelY = 120;
// Each slot serves at build time, as the home given to holdTool and as the place a tool returns
// to, so a tool is moved on the panel by changing its number here.
constexpr float kDropperSlotX = 100, kBandageSlotX = 300, kPluckerSlotX = 500, kTowelSlotX = 700;
constexpr float kIceSlotX = 900, kIceSlotY = 100;

// The dropper must be held inside this rectangle (layer units, unscaled) for the drops to fall.
const Rect kDropSpot(587, 650, 50, 62);

// Index i goes with picture i + 1, so {710, 647} at index 4 is "Blisters5.png", the one that the
// ice arrow and the cold voice line depend on.
const Vec2 kBlisterPositions[6] = {{590, 270}, {642, 384}, {690, 480}, {715, 315}, {710, 647}, {775, 565}};
// Sticker choices: x before the tall-phone margin (the right column stands at 991 for items 3 and 5), y.
const Vec2 kStickerItemPositions[6] = {{930, 465}, {990, 465}, {930, 405}, {991, 405}, {930, 350}, {991, 350}};

struct ChecklistRow {
    const char* toolPicture;
    Vec2 iconPosition;
    Vec2 boxPosition;
};
// The row order (dropper, bandage, plucker, towel, ice) must match the `done` array in
// createPopUp, which ticks the boxes by index. It differs from the panel order only in name, not
// in sequence.
const ChecklistRow kChecklistRows[5] = {
    {"Dropper.png", {400, 500}, {470, 500}},
    {"Bandage-on-panel.png", {580, 500}, {650, 500}},
    {"Plucker-on-panel.png", {400, 350}, {470, 350}},
    {"Paper-Towel.png", {580, 350}, {650, 350}},
    {"Ice-Bowl.png", {400, 200}, {470, 200}},
};


/// Where the plucker waits while it holds the thorn (the margin halved in integers).
Vec2 pluckerHoldPosition() { return Vec2(620 * POSX() - I5_Width / 2, 500 * POSY()); }

/// Where the placed bandage lies on its cut, waiting to be peeled.
Vec2 bandagePlacedPosition() { return designPoint(650, 280); }

/// The label's "tap me" flash: shown at once, faded out in 3 s, then shrunk away in 5 s.
void flashTapLabel(Sprite* label) {
    // Setting the label's scale to 0 hides it for good even while this sequence runs: the fade
    // leaves the scale alone, and the last step then shrinks from 0 to 0. During that last step
    // the label is already transparent.
    label->runAction(Sequence::create(ScaleTo::create(0, 1.0f), FadeOut::create(3.0f), ScaleTo::create(5.0f, 0),
                                      nullptr));
}

}  // namespace

MirelHandSurgeryPhase::~MirelHandSurgeryPhase() {
    // The overlay goes with this scene; the global must not outlive it.
    if (compObj_3 && compObj_3->getParent() == this) compObj_3 = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Set-up

bool MirelHandSurgeryPhase::init() {
    if (!initScene(std::string(kScreenPrefix) + "MirelHandSurgeryPhase")) return false;
    which_level = 2;

    dropperSelected = pluckerSelected = bandageSelected = towelSelected = iceSelected = stickerSelected = 0;
    selectedSticker = 0;
    popupOpen = 0;
    // DropsUsed, napkinUsed and iceUsed count up and keep their value. bandUsed and pluckerUsed
    // are raised while the tool sits on the hand and drop back to 0 when its treatment ends, so
    // for those two "finished" has to be read from a tag.
    DropsUsed = napkinUsed = bandUsed = pluckerUsed = iceUsed = 0;
    wideScaleX = 1.0f;
    if (isIphone5) {
        // The layout is squeezed; the wide pictures are stretched back to keep their width.
        setScaleX(0.8f);
        // 0.8 * 1.3 = 1.04, so a wide picture ends slightly wider than without the squeeze instead
        // of leaving a gap.
        wideScaleX = 1.3f;
    }

    // Has to run before the listeners are added: the touch code uses the sprites and the
    // background's lock without null checks.
    buildScene();
    scheduleOnce(&MirelHandSurgeryPhase::Start_Vocal, 1.0f);
    addKeyListener(2.0f);
    addTouchListener();
    // A cancelled touch (a call, the system's gesture) lets go of the tool as a lift does.
    return true;
}

void MirelHandSurgeryPhase::buildScene() {
    const float wide = POSX() * wideScaleX;
    const Size win = Director::getInstance()->getWinSize();

    homeButton = createSprite(this, "Setting_menu.png", Vec2(65 * POSX() - 2 * I5_Width, 707 * POSY()), 0);
    homeButton->setLocalZOrder(20);

    background = createSprite(this, "bg1.png", Vec2(win.width / 2, win.height / 2), 0);
    background->setScale(wide, POSY());
    // Possible only once the background is there, because the voice lock is both tested and held
    // on it.
    playOpeningVoice();

    hintLayer = HintAnimation::create();
    addChild(hintLayer, 50);

    patient = createSkeletonAnimation(this, "Character_pellan.json", "Character_pellan.atlas", 1.0f, designPoint(370, 80), 0);
    patient->setScale(POSX() * 0.9f, POSY() * 0.9f);
    patient->setAnimation(0, "Idle_EB", true);
    // Track 1 plays over the idle loop of track 0. queueAnimation relies on this split.
    patient->setAnimation(1, "Cry", false);

    handSprite = createSprite(this, "hand.png", designPoint(640, 350), 0);
    drop = createSprite(this, "Drop.png", designPoint(384, 100), 0);
    // Scale 0 is how this scene hides the drop, the tap labels, the ice cube and the hint hand.
    // Code that shows them sets a scale, not the visibility.
    drop->setScale(0);
    toolPanel = createSprite(this, "MainPanel.png", designPoint(490, 10), 0);
    toolPanel->setScale(wide, POSY());

    dropper = createSprite(this, "Dropper.png", designPoint(kDropperSlotX, kPanelY), 2);
    bandage = createSprite(this, "Bandage-on-panel.png", designPoint(kBandageSlotX, kPanelY), 2);
    plucker = createSprite(this, "Plucker-on-panel.png", designPoint(kPluckerSlotX, kPanelY), 2);
    towel = createSprite(this, "Paper-Towel.png", designPoint(kTowelSlotX, kPanelY), 2);
    iceBowl = createSprite(this, "Ice-Bowl.png", designPoint(kIceSlotX, kIceSlotY), 2);
    for (Sprite* tool : {dropper, bandage, plucker, towel, iceBowl}) tool->setScale(wide, POSY());

    dropperWound = createSprite(this, "DroperWound.png", designPoint(640, 350), 0);
    bandageWound = createSprite(this, "BandageWound.png", designPoint(660, 270), 0);
    napkinWound = createSprite(this, "NapkinWound.png", designPoint(760, 300), 0);

    for (int i = 0; i < 6; ++i) {
        // Created at the origin; the loop below gives the blisters and the sticker choices their
        // places.
        blisters[i] = createSprite(this, getFormatedString("Blisters%d.png", i + 1), Vec2::ZERO, 0);
        stickerItems[i] = createSprite(this, getFormatedString("Tatoo%d.png", i + 1), Vec2::ZERO, 3);
    }
    for (int i = 0; i < 6; ++i) {
        blisters[i]->setPosition(designPoint(kBlisterPositions[i]));
        stickerItems[i]->setPosition(
            Vec2(kStickerItemPositions[i].x * POSX() + 2.5f * I5_Width, kStickerItemPositions[i].y * POSY()));
    }

    thorn = createSprite(this, "Big-Spike.png", designPoint(720, 460), 0);
    thorn->setScale(wide, POSY());
    thornTapLabel = createSprite(this, "Click-to-Remove.png", designPoint(720, 360), 12);
    thornTapLabel->setScale(0);
    bandageTapLabel = createSprite(this, "Click-to-Remove.png", designPoint(650, 280), 12);
    bandageTapLabel->setScale(0);
    iceCube = createSprite(this, "Icecube.png", designPoint(kIceSlotX, kIceSlotY), 0);
    iceCube->setScale(0);
    hintHand = createSprite(this, "Hand_hint_01.png", Vec2(910 * POSX() + 2 * I5_Width, 640 * POSY()), 0);
    hintHand->setScale(0);

    stickerPanel = createSprite(this, "TatooPanel.png", Vec2(950 + 3 * I5_Width * POSX(), 410 * POSY()), 0);
    stickerPanel->setScale(wide, POSY());
    clearButton = createSprite(this, "Clear.png", Vec2(970 * POSX() + 3 * I5_Width, 300 * POSY()), 0);
    clearButton->setScale(wide, POSY());
    // The hand starts out wearing sticker 1, which agrees with selectedSticker = 0 from init.
    handSticker = createSprite(this, "TatooSelected1.png", designPoint(590, 203), 3);
    handSticker->setScale(wide, POSY());
    checklistButton =
        createSprite(this, "Common_Th_CHECKLIST.png", Vec2(70 * POSX() - 2 * I5_Width, 290 * POSY()), 0);
    checklistButton->setScale(wide, POSY());
}

void MirelHandSurgeryPhase::playOpeningVoice() {
    if (isVoiceLocked()) return;
    audio()->stopAllEffects();
    playSFX("Her hand is badly injured Let's give her treatment to heel it.mp3");
    // The delay waits for the scene to run, so the lock covers its first seconds.
    voiceLock(kOpeningLock);
}

// Called by the timer set in init, and empty because the opening voice is already started by
// buildScene.
void MirelHandSurgeryPhase::Start_Vocal() {}

void MirelHandSurgeryPhase::Entry_Sound() {}

void MirelHandSurgeryPhase::Tap_Sound() { TapButtonSound(); }

// ---------------------------------------------------------------------------------------------
// Shared steps

bool MirelHandSurgeryPhase::isVoiceLocked() const { return isBusy(background); }

// One lock serves the whole scene. While it holds, new touches pick nothing up, prompt stays
// silent and the follow-ups skip their praise, but drags, lifts and progress counting go on.
void MirelHandSurgeryPhase::voiceLock(float seconds) { holdBusy(background, seconds); }

// Speaks an instruction once per marker: the tag set here blocks later calls. When the lock
// refuses the voice the tag is left alone, so the next pick-up tries again.
void MirelHandSurgeryPhase::prompt(Node* marker, int markerTag, const std::string& voice) {
    if (isVoiceLocked() || marker->getTag() == markerTag) return;
    audio()->stopAllEffects();
    playSFX(voice);
    marker->setTag(markerTag);
    voiceLock(kInstructionLock);
}

// The layer has to be made visible each time because every lift hides it. Pick-ups pass 10000
// repeats so that the arrow outlasts the drag, while placeBandage passes 3 for a brief pointer to
// the plucker.
void MirelHandSurgeryPhase::showArrow(float x1, float y1, float x2, float y2, int repeat) {
    hintLayer->setVisible(true);
    hintLayer->OneWayHintAnimation_olund(0.2f, x1, y1, x2, y2, repeat, 0.5f);
}

// Called on every move of a drag, so it must stay cheap and repeatable. Undone by setting the
// scale to 0.
void MirelHandSurgeryPhase::showHintPicture(const std::string& file) {
    hintHand->setTexture(file);
    hintHand->setScale(SCALEXY());
}

void MirelHandSurgeryPhase::hideHints() {
    hintLayer->setVisible(false);
    hintLayer->HideHint();
}

// Ends the idle loop on track 0 and appends to track 1, so a new animation waits for those already
// queued instead of cutting them off. Two calls in a row play one after the other.
void MirelHandSurgeryPhase::queueAnimation(const char* name) {
    patient->clearTrack(0);
    patient->addAnimation(1, name, false, 0);
}

// Reads the node's position at the moment of the call and uses it in this layer, so the node must
// be a direct child of the scene. The burst removes itself when it finishes.
void MirelHandSurgeryPhase::burstAt(Node* node, float scale) {
    ParticleSystem* burst = ParticleSystem::create("eventPartical1.plist");
    burst->setScale(scale);
    burst->setPosition(node->getPosition());
    burst->setAutoRemoveOnFinish(true);
    addChild(burst, 50);
}

// Leaves stickerSelected alone, which selectHandSticker needs: it raises that flag and then calls
// this.
void MirelHandSurgeryPhase::clearToolFlags() {
    dropperSelected = pluckerSelected = bandageSelected = towelSelected = iceSelected = 0;
}

void MirelHandSurgeryPhase::clearSelections() {
    clearToolFlags();
    stickerSelected = 0;
}

// `flag` refers to one of the members cleared here, so the clearing must come first; the other way
// round the new selection would be wiped at once.
void MirelHandSurgeryPhase::selectOnly(int& flag) {
    clearSelections();
    flag = 1;
}

// ---------------------------------------------------------------------------------------------
// Touch routing

bool MirelHandSurgeryPhase::onTouchesBegan(Touch* touch, Event*) {
    // The hit tests and drags below work from the stored point, so this precedes them.
    storeTouch(touch);
    // Returning true still claims the touch, so its lift arrives and runs endTouchSteps even
    // though nothing was picked up.
    if (isVoiceLocked()) return true;
    // The tests below would start the sounds of a scene being left.
    if (touched(homeButton) && goHome()) return true;

    if (!popupOpen) {
        // Hidden while the finger works so that it is out of the way. endTouchSteps shows it
        // again, and so do the sequences that disable touch.
        homeButton->setVisible(false);
        queueAnimation("Sad");

        // The cleared sticker is shrunk to scale 0: its empty box still contains its own position.
        if (touched(handSticker) && handSticker->getScaleX() != 0) selectHandSticker();
        // Picking up the worn sticker does not return, so the panel is still tested beneath it. If
        // a tool is hit as well, its pick-up calls selectOnly, which drops the sticker again and
        // lets the tool win.
        for (int i = 0; i < 6; ++i) {
            if (touched(stickerItems[i])) {
                chooseSticker(i);
                return true;
            }
        }
        // The first hit ends the search, so this order decides which tool is taken where two boxes
        // overlap.
        if (touched(dropper) && !dropperSelected) {
            pickUpDropper();
            return true;
        }
        if (touched(towel)) {
            pickUpTowel();
            return true;
        }
        // Must come before the plain pick-up below, otherwise a tap on the placed bandage would
        // lift it instead of peeling it.
        if (touched(bandage) && peelReady) {
            clearSelections();
            useBandage();
            return true;
        }
        // Also reached in the half second between placeBandage and bandagePlaced, when peelReady
        // is still 0. pickUpBandage then uses the cut as the bandage's home.
        if (touched(bandage)) {
            pickUpBandage();
            return true;
        }
        // A plucker holding the thorn answers a tap with the pull, so this is tested ahead of the
        // normal pick-up.
        if (touched(plucker) && thornHeld) {
            clearSelections();
            removeThorn();
            return true;
        }
        if (touched(plucker) && plucker->getOpacity() == 255) {
            pickUpPlucker();
            return true;
        }
        if (touched(iceBowl)) {
            pickUpIce();
            return true;
        }
        if (touched(clearButton)) {
            clearSticker();
            return true;
        }
        if (touched(checklistButton)) {
            openChecklist();
            return true;
        }
        return true;
    }

    // With the checklist open, this button is the one thing tested here; the tools underneath do
    // not react.
    if (touched(popupClose)) closeChecklist(true);
    return true;
}

// placeBandage, usePlucker and moveDrop clear their tool's flag in mid-drag. From then on further
// moves of the same finger leave that tool where the treatment put it.
void MirelHandSurgeryPhase::onTouchesMoved(Touch* touch, Event*) {
    storeTouch(touch);
    if (stickerSelected) dragSticker();
    if (dropperSelected) dragDropper();
    if (bandageSelected) dragBandage();
    if (towelSelected) dragTowel();
    if (pluckerSelected) dragPlucker();
    if (iceSelected) dragIce();
}

void MirelHandSurgeryPhase::onTouchesEnded(Touch* touch, Event*) {
    storeTouch(touch);
    endTouchSteps();
    log("band tag:- %d", bandage->getTag());
    log("Vec2(%.0f * POSX, %.0f * POSY)", touchPoint.x, touchPoint.y);
}

void MirelHandSurgeryPhase::toolLiftLost() {
    // A lift lost in a lock (a second finger's peel or pull) ends as a lift does.
    endTouchSteps();
}

// The held tool is looked up before the flags are cleared, and the win is tested last. checkWin is
// called from here alone, so a treatment that finishes on its own timer, such as the peel 1.9 s
// after its tap, ends the level at the next lift.
void MirelHandSurgeryPhase::endTouchSteps() {
    // The worn sticker stays where it is let go; every tool goes back to the panel.
    if (heldTool() == handSticker)
        restTool();
    else
        releaseTool();
    homeButton->setVisible(true);
    hintLayer->setVisible(false);
    clearSelections();
    returnTools();
    checkWin();
}

// ---------------------------------------------------------------------------------------------
// Pick-ups: a tap on a panel tool. Voice and arrow only while its treatment is not done.

void MirelHandSurgeryPhase::pickUpDropper() {
    Tap_Sound();
    selectOnly(dropperSelected);
    holdTool(dropper, designPoint(kDropperSlotX, kPanelY));
    // Drops already fallen mean no more voice or arrow, though the dropper can still be carried
    // about.
    if (DropsUsed == 0) {
        prompt(dropperWound, kVoicePlayed, "Drop antiseptic liquid on her wounded fingers.mp3");
        showArrow(565, 705, 565, 685, 10000);
    }
    dropper->setTexture("DropperUsed.png");
    dropper->setScale(POSX() * 1.2f, POSY() * 1.2f);
}

// The voice mark goes on the towel rather than on its wound, because the wound's tag is needed for
// kWipedAway.
void MirelHandSurgeryPhase::pickUpTowel() {
    Tap_Sound();
    selectOnly(towelSelected);
    holdTool(towel, designPoint(kTowelSlotX, kPanelY));
    if (napkinUsed == 0) {
        prompt(towel, kVoicePlayedAlt, "Use the tissue to clean the leftover wound.mp3");
        showArrow(720, 380, 720, 360, 10000);
    }
    towel->setTexture("Napkin-Used.png");
}

void MirelHandSurgeryPhase::pickUpBandage() {
    Tap_Sound();
    selectOnly(bandageSelected);
    // A bandage already lying on the cut has the cut as its home, so letting go of it does not
    // send it back to the panel.
    holdTool(bandage, bandUsed == 0 ? designPoint(kBandageSlotX, kPanelY) : bandagePlacedPosition());
    // After the peel the bandage carries kDone and is picked up silently. Until then the arrow
    // returns at each pick-up, while the voice is limited by its own tag.
    if (bandage->getTag() != kDone) {
        prompt(bandage, kBandageVoicePlayed, "Apply bandaid on the cuts.mp3");
        showArrow(625, 360, 625, 340, 10000);
    }
    bandage->setTexture("BandageUsed1.png");
}

void MirelHandSurgeryPhase::pickUpPlucker() {
    Tap_Sound();
    selectOnly(pluckerSelected);
    holdTool(plucker, designPoint(kPluckerSlotX, kPanelY));
    if (thorn->getTag() != kDone) {
        prompt(plucker, kVoicePlayed, "pluck out the thorns .mp3");
        showArrow(680, 520, 680, 530, 10000);
    }
    plucker->setTexture("Plucker-on-use.png");
}

void MirelHandSurgeryPhase::pickUpIce() {
    Tap_Sound();
    selectOnly(iceSelected);
    // The cube is what the finger carries. The bowl stays in its slot, changes its picture and
    // holds the tags.
    holdTool(iceCube, designPoint(kIceSlotX, kIceSlotY));
    if (iceBowl->getTag() != kDone) {
        prompt(iceBowl, kVoicePlayedAlt, "Apply the ice .mp3");
        // The arrow points at the fifth blister, so it is left out once that one has faded, even
        // if others remain.
        if (blisters[4]->getOpacity() != 0) showArrow(670, 715, 670, 705, 10000);
    }
    iceBowl->setTexture("IceCubePicked.png");
    iceCube->setScale(SCALEXY());
}

// ---------------------------------------------------------------------------------------------
// Drags: the held tool follows the finger (offsets in plain layer units) and treats its target.

void MirelHandSurgeryPhase::dragDropper() {
    // 10 lifts the tool over the hand and the panel but keeps it under the tap labels (12) and the
    // hints (50). returnTools sets it back to 0.
    dropper->setLocalZOrder(10);
    // DropsUsed reaches 2 after the two drops; from then on the dropper follows the finger without
    // treating anything.
    if (DropsUsed <= 1) {
        showHintPicture("Hand_hint_01.png");
        dropper->setPosition(touchPoint + Vec2(0, -80));
        // The finger is tested, not the dropper, whose centre hangs 80 lower. A finger at (600,
        // 700) lies within x 587 to 637 and y 650 to 712 and starts the drops, with the dropper at
        // (600, 620).
        if (kDropSpot.containsPoint(touchPoint)) startDrops();
    } else {
        hintHand->setScale(0);
        dropper->setPosition(touchPoint + Vec2(0, -80));
    }
}

void MirelHandSurgeryPhase::dragBandage() {
    bandage->setLocalZOrder(10);
    if (bandUsed == 0) {
        if (hintHand->getTag() != kBandagePlaced) showHintPicture("Hand_hint_05.png");
        bandage->setPosition(touchPoint + Vec2(0, 80));
        // Here the bandage's own centre counts, 80 above the finger, so the finger itself may
        // still be below the wound.
        if (bandageWound->getBoundingBox().containsPoint(bandage->getPosition()) && bandage->getTag() != kDone)
            placeBandage();
    } else {
        hintHand->setScale(0);
        bandage->setPosition(touchPoint + Vec2(0, 80));
    }
}

void MirelHandSurgeryPhase::dragTowel() {
    towel->setLocalZOrder(10);
    if (napkinUsed == 0) {
        showHintPicture("Hand_hint_04.png");
        towel->setPosition(touchPoint + Vec2(0, 80));
        // napkinUsed rises only after the final half-second fade. The tag covers that gap; without
        // it further moves would start more fades and count the towel again.
        if (napkinWound->getBoundingBox().containsPoint(towel->getPosition()) && napkinWound->getTag() != kWipedAway)
            rubTowel();
    } else {
        hintHand->setScale(0);
        towel->setPosition(touchPoint + Vec2(0, -80));
    }
}

void MirelHandSurgeryPhase::dragPlucker() {
    plucker->setLocalZOrder(10);
    if (!thornOut) showHintPicture("Hand_hint_03.png");
    // Together with the jaw offset below, the tested point lies (180, -30) from the finger. A
    // finger at (540, 490) puts the plucker at (620, 490) and tests (720, 460).
    plucker->setPosition(touchPoint + Vec2(80, 0));
    // The jaws sit right of and below the plucker's centre.
    if (thorn->getBoundingBox().containsPoint(plucker->getPosition() + Vec2(100, -30)) && thorn->getTag() != kDone)
        grabThorn();
}

void MirelHandSurgeryPhase::dragIce() {
    iceCube->setLocalZOrder(10);
    // iceUsed counts finished blisters, so the cube goes on treating until all six are done.
    if (iceUsed <= 5) {
        showHintPicture("Hand_hint_02.png");
        iceCube->setPosition(touchPoint + Vec2(-50, 50));
        // Every blister under the cube is rubbed, so overlapping ones fade together.
        for (int i = 0; i < 6; ++i) {
            // The tag keeps a blister that is already in its last fade from being rubbed and
            // counted twice.
            if (blisters[i]->getBoundingBox().containsPoint(iceCube->getPosition()) &&
                blisters[i]->getTag() != kWipedAway)
                rubBlister(i);
        }
    } else {
        hintHand->setScale(0);
        iceCube->setPosition(touchPoint + Vec2(-50, 0));
    }
}

// ---------------------------------------------------------------------------------------------
// Antiseptic drops

void MirelHandSurgeryPhase::startDrops() {
    releaseTool();  // the dropper drops by itself now
    hintHand->setScale(0);
    queueAnimation("Weired");
    auto firstDrop = [this] {
        dropper->setPosition(dropperWound->getPosition() + Vec2(-30, 360));
        DropsUsed += 1;
        moveDrop();
    };
    auto secondDrop = [this] {
        dropper->setPosition(dropperWound->getPosition() + Vec2(210, 230));
        DropsUsed += 1;
        moveDrop();
    };
    // The first drop falls at 0 s and the second at 1 s. Each calls moveDrop, which sets its own
    // follow-up 2.5 s later, so dropFollowUp runs at about 2.5 s and again at 3.5 s.
    dropper->runAction(
        Sequence::create(CallFunc::create(firstDrop), DelayTime::create(1.0f), CallFunc::create(secondDrop), nullptr));
}

void MirelHandSurgeryPhase::moveDrop() {
    dropperSelected = 0;
    Touch_Disable();
    hintLayer->setVisible(false);
    hintHand->setScale(0);
    // The drop sound gives way to a voice still under lock, since stopAllEffects would cut that
    // voice off.
    if (!isVoiceLocked()) {
        audio()->stopAllEffects();
        playSFX("drop.mp3");
    }
    log("dropused::%d", DropsUsed);
    queueAnimation("Happy");

    const Vec2 from = dropper->getPosition();
    drop->setPosition(from);
    drop->setScale(POSX(), POSY());
    drop->runAction(MoveTo::create(0.5f, from + Vec2(0, -115)));
    // Runs on the dropper beside the sequence of startDrops; neither stops the other.
    dropper->runAction(
        Sequence::create(DelayTime::create(2.5f), CallFunc::create([this] { dropFollowUp(); }), nullptr));
}

void MirelHandSurgeryPhase::dropFollowUp() {
    drop->setScale(0);
    dropperWound->runAction(FadeOut::create(1.0f));
    dropper->setPosition(designPoint(kDropperSlotX, kPanelY));
    dropper->setTexture("Dropper.png");
    dropper->setScale(POSX(), POSY());
    // The first follow-up, at about 2.5 s, takes the lock for 2 s. The second, at about 3.5 s,
    // still finds it held, so the praise is heard once while both bursts are shown.
    if (!isVoiceLocked()) {
        audio()->stopAllEffects();
        queueAnimation("Happy");
        playSFX("Tool Complete 1.mp3");
        playSFX("good.mp3");
        voiceLock(kPraiseLock);
    }
    burstAt(dropperWound, SCALEXY());
    checklistParticle();
    homeButton->setVisible(true);
    Touch_Enable();
}

// ---------------------------------------------------------------------------------------------
// Bandage: placed on its cut once the thorn is out, then tapped and peeled in stages.

void MirelHandSurgeryPhase::placeBandage() {
    queueAnimation("Weired");
    // thornOut is set as soon as the plucker grabs the thorn, so the bandage may go on before the
    // thorn has been pulled clear.
    if (thornOut) {
        hintLayer->HideHint();
        // Stops the moves that follow from dragging the bandage off the cut again.
        bandageSelected = 0;
        releaseTool();
        audio()->stopAllEffects();
        bandage->setPosition(bandagePlacedPosition());
        playSFX("tape apply.mp3");
        // From now on returnTools keeps the bandage on the cut instead of returning it to the
        // panel.
        bandUsed += 1;
        bandage->runAction(
            Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { bandagePlaced(); }), nullptr));
    } else {
        // The thorn must come out first: show where the plucker goes.
        thorn->setTexture("PluckerCLose.png");
        // The thorn's sprite briefly poses as the closed plucker. The next lift restores its
        // picture and position in returnTools.
        thorn->setPosition(designPoint(isIphone5 ? 590 : 620, 500));
        showArrow(680, 520, 680, 530, 3);
        bandage->setPosition(designPoint(kBandageSlotX, kPanelY));
    }
}

void MirelHandSurgeryPhase::bandagePlaced() {
    queueAnimation("Happy");
    playSFX("Nice, it's healing.mp3");
    flashTapLabel(bandageTapLabel);
    hintHand->setTag(kBandagePlaced);
    // Set at the end of the half-second wait, together with the label that invites the tap. Before
    // this a tap lifts the bandage.
    peelReady = 1;
}

// After the tap the wound starts to fade at 1.0 s, the bandage tears at 1.3 s, comes off at 1.6 s
// and is back on the panel at 1.9 s. Touch stays disabled until that last step, which must enable
// it again.
void MirelHandSurgeryPhase::useBandage() {
    Touch_Disable();
    bandageTapLabel->setScale(0);
    bandage->setPosition(bandagePlacedPosition());
    queueAnimation("Happy");

    auto lift = [this] {
        bandage->setTexture("BandageUsed2.png");
        bandageWound->runAction(FadeOut::create(0.5f));
    };
    auto tear = [this] {
        audio()->stopAllEffects();
        playSFX("tape release.mp3");
        bandage->setTexture("BandageUsed3.png");
    };
    auto off = [this] { bandage->setTexture("BandageUsed.png"); };
    auto done = [this] {
        bandage->setPosition(designPoint(kBandageSlotX, kPanelY));
        bandage->setTexture("Bandage-on-panel.png");
        // Replaces the voice mark and is the lasting record of this treatment for the pick-up, the
        // checklist and the win check.
        bandage->setTag(kDone);
        playSFX("Tool Complete 1.mp3");
        burstAt(bandageWound, SCALEXY());
        checklistParticle();
        peelReady = 0;
        // Lowered only at the end: with bandUsed at 0, a lift handled during the peel would make
        // returnTools move the bandage to the panel too early.
        bandUsed = 0;
        bandageSelected = 0;
        homeButton->setVisible(true);
        Touch_Enable();
    };
    bandage->runAction(Sequence::create(DelayTime::create(1.0f), CallFunc::create(lift), DelayTime::create(0.3f),
                                        CallFunc::create(tear), DelayTime::create(0.3f), CallFunc::create(off),
                                        DelayTime::create(0.3f), CallFunc::create(done), nullptr));
}

// ---------------------------------------------------------------------------------------------
// Thorn: the plucker grabs it, then a tap pulls it out.

void MirelHandSurgeryPhase::grabThorn() {
    hideHints();
    queueAnimation("Weired");
    log("throne remove");
    // Hides the thorn but keeps the sprite, whose position and tag are still needed for the burst
    // and the win check.
    thorn->setScale(0);
    thornHeld = 1;
    // Unlocks the bandage and stays set, whereas thornHeld lasts until the thorn is pulled out.
    thornOut = 1;
    // Makes returnTools leave the plucker where it holds the thorn when the finger lifts.
    pluckerUsed += 1;
    plucker->runAction(Sequence::create(DelayTime::create(0.5f),
                                        CallFunc::create([this] { flashTapLabel(thornTapLabel); }), nullptr));
    usePlucker();
}

void MirelHandSurgeryPhase::usePlucker() {
    // 254 marks the plucker as holding the thorn: a normal pick-up needs 255.
    plucker->setOpacity(254);
    plucker->setPosition(pluckerHoldPosition());
    thornHeld = 1;
    queueAnimation("Weired_EB");
    plucker->setTexture("PluckerCLose.png");
    // The plucker now waits for a tap, so it must stop following the finger that brought it.
    pluckerSelected = 0;
    releaseTool();
}

void MirelHandSurgeryPhase::removeThorn() {
    thornTapLabel->setScale(0);
    Touch_Disable();
    plucker->setPosition(pluckerHoldPosition());
    queueAnimation("Weired");

    auto pull = [] {
        audio()->stopAllEffects();
        playSFX("thorn pick.mp3");
        playSFX("ouch! .mp3");
    };
    auto out = [this] {
        playSFX("good.mp3");
        plucker->setTexture("Plucker-on-panel.png");
        plucker->setPosition(designPoint(kPluckerSlotX, kPanelY));
        // Full opacity allows normal pick-ups again, since onTouchesBegan asks for exactly 255.
        plucker->setOpacity(255);
        thorn->setTag(kDone);
        playSFX("Tool Complete 1.mp3");
        burstAt(thorn, SCALEXY());
        checklistParticle();
        thornHeld = 0;
        pluckerUsed = 0;
    };
    // `out` is captured by value because the action runs long after this function's locals are
    // gone.
    auto lifted = [this, out] {
        plucker->setTexture("Plucker-on-use.png");
        plucker->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create(out), nullptr));
        homeButton->setVisible(true);
        Touch_Enable();
    };
    // A wiggle that ends 2 degrees from where it started.
    plucker->runAction(Sequence::create(
        {RotateBy::create(0.1f, 2), DelayTime::create(0.1f), RotateBy::create(0.1f, -4), DelayTime::create(0.1f),
         RotateBy::create(0.1f, 4), DelayTime::create(0.1f), RotateBy::create(0.1f, -4), DelayTime::create(0.1f),
         RotateBy::create(0.1f, 4), DelayTime::create(0.5f), CallFunc::create(pull), DelayTime::create(0.5f),
         CallFunc::create(lifted)}));
}

// ---------------------------------------------------------------------------------------------
// Rubbing: towel on its wound, ice on the blisters.

void MirelHandSurgeryPhase::rubTowel() {
    hideHints();
    playSFX("towel.mp3");
    queueAnimation("Happy");
    if (rubAway(napkinWound, kRubStep) <= kRubbedAway) {
        // Tagged before the fade starts, so the next move already sees the wound as finished.
        napkinWound->setTag(kWipedAway);
        napkinWound->runAction(
            Sequence::create(FadeTo::create(0.5f, 0), CallFunc::create([this] { towelFollowUp(); }), nullptr));
    }
}

// The lock silences only the spoken praise. Counting, burst and checklist nudge must happen
// regardless, or a wound wiped during another voice would not count towards the win.
void MirelHandSurgeryPhase::towelFollowUp() {
    if (!isVoiceLocked()) {
        audio()->stopAllEffects();
        playSFX("wow.. it's getting cured.mp3");
        voiceLock(kPraiseLock);
    }
    napkinUsed += 1;
    burstAt(napkinWound, 1.5f * SCALEXY());
    playSFX("Tool Complete 1.mp3");
    checklistParticle();
}

// Overlapping blisters each come through here on the same move, and each has its own tag, fade and
// follow-up.
void MirelHandSurgeryPhase::rubBlister(int i) {
    hideHints();
    queueAnimation("Weired");
    playSFX("ice rub.mp3");
    Sprite* blister = blisters[i];
    if (rubAway(blister, kRubStep) <= kRubbedAway) {
        blister->setTag(kWipedAway);
        blister->runAction(
            Sequence::create(FadeTo::create(0.5f, 0), CallFunc::create([this, i] { blisterFollowUp(i); }), nullptr));
    }
}

void MirelHandSurgeryPhase::blisterFollowUp(int i) {
    if (!isVoiceLocked()) {
        queueAnimation("Happy");
        audio()->stopAllEffects();
        // Heard once: the blister of picture 5 is shrunk away when its voice plays.
        Sprite* fifth = blisters[4];
        // Looks at the fifth blister whichever one has just finished. If its own follow-up fell
        // into a lock, the next unlocked one still plays the line; the scale of 0 then prevents a
        // repeat.
        if (fifth->getOpacity() <= kRubbedAway && fifth->getScaleX() > 0) {
            playSFX("it's cold and relaxing too.mp3");
            fifth->setScale(0);
        }
        voiceLock(kPraiseLock);
    }
    iceUsed += 1;
    burstAt(blisters[i], 1.5f * SCALEXY());
    playSFX("Tool Complete 1.mp3");
    // The sixth blister completes the treatment. The tag replaces the bowl's voice mark and ends
    // its prompts, while checkWin and the checklist read iceUsed itself.
    if (iceUsed >= 6) {
        playSFX("good.mp3");
        checklistParticle();
        iceBowl->setTag(kDone);
    }
}

void MirelHandSurgeryPhase::checklistParticle() {
    queueAnimation("Happy");
    // The turns add up to 0 (2 - 4 + 4 - 2), so repeated nudges do not leave the button tilted.
    checklistButton->runAction(Sequence::create(RotateBy::create(0.1f, 2), RotateBy::create(0.1f, -4),
                                                RotateBy::create(0.1f, 4), RotateBy::create(0.1f, -2), nullptr));
    burstAt(checklistButton, SCALEXY());
}

// ---------------------------------------------------------------------------------------------
// Touch end: the tools go back to the panel, then the win check.

void MirelHandSurgeryPhase::returnTools() {
    // Runs at every lift for all the tools, not just the held one, so any tool that must stay on
    // the hand needs a counter that exempts it, as the bandage and plucker have.
    dropper->setPosition(designPoint(kDropperSlotX, kPanelY));
    dropper->setTexture("Dropper.png");
    if (bandUsed == 0) {
        bandage->setPosition(designPoint(kBandageSlotX, kPanelY));
        bandage->setTexture("Bandage-on-panel.png");
    } else {
        // A placed bandage dragged off again goes back onto its cut: dropped anywhere else it
        // could land off the screen or under a tool tested before it, and never be peeled.
        bandage->setPosition(bandagePlacedPosition());
    }
    towel->setPosition(designPoint(kTowelSlotX, kPanelY));
    towel->setTexture("Paper-Towel.png");
    // A plucker holding the thorn keeps its place and closed picture until removeThorn is through
    // with it.
    if (pluckerUsed == 0) {
        plucker->setPosition(designPoint(kPluckerSlotX, kPanelY));
        plucker->setTexture("Plucker-on-panel.png");
    }
    // Undoes the plucker pose that placeBandage gives the thorn. A thorn already grabbed stays
    // hidden, because its scale is still 0.
    thorn->setTexture("Big-Spike.png");
    thorn->setPosition(designPoint(720, 460));
    iceCube->setScale(0);
    iceCube->setPosition(designPoint(kIceSlotX, kIceSlotY));
    iceBowl->setTexture("Ice-Bowl.png");
    for (Node* tool : {static_cast<Node*>(dropper), static_cast<Node*>(towel), static_cast<Node*>(bandage),
                       static_cast<Node*>(plucker), static_cast<Node*>(iceCube)})
        tool->setLocalZOrder(0);
    hintHand->setScale(0);
}

void MirelHandSurgeryPhase::checkWin() {
    // Lifts go on after the level is won; the tag keeps them from finishing it a second time.
    if (patient->getTag() == kLevelFinished) return;
    // The bandage and thorn are judged by tag because their counters are back at 0 by now. These
    // tests must agree with the ticks in createPopUp.
    if (DropsUsed >= 2 && napkinUsed >= 1 && bandage->getTag() == kDone && thorn->getTag() == kDone && iceUsed >= 6)
        finishLevel();
}

void MirelHandSurgeryPhase::finishLevel() {
    patient->setTag(kLevelFinished);
    patient->clearTracks();
    patient->addAnimation(2, "Happy", false, 0);
    patient->addAnimation(1, "Happy", true, 0);
    patient->clearTrack(0);
    patient->addAnimation(1, "Happy", false, 0);

    audio()->stopAllEffects();
    playSFX("Very good.. The job is done.mp3");
    playSFX("FUll Partical.mp3");
    // Ends after 2 s, a second before the overlay appears, which is why the 3 s wait below also
    // runs on the background.
    voiceLock(kPraiseLock);

    ParticleSystem* burst = ParticleSystem::create("PhaseCompleteParticle.plist");
    burst->setPosition(designPoint(512, 384));
    burst->setScale(SCALEXY());
    addChild(burst, 50);

    // Beside the voice lock: the background stays busy until the overlay comes up.
    background->runAction(
        Sequence::create(DelayTime::create(3.0f), CallFunc::create([this] { showCompleteScreen(); }), nullptr));
}

// Should the overlay fail to be created, the pointer is null and nothing is added. At 100 it lies
// over the hints and bursts at 50.
void MirelHandSurgeryPhase::showCompleteScreen() {
    compObj_3 = CompleteScreen::create();
    if (compObj_3) addChild(compObj_3, 100);
}

// ---------------------------------------------------------------------------------------------
// Stickers

void MirelHandSurgeryPhase::selectHandSticker() {
    stickerSelected = 1;
    // The sticker has no slot on the panel, so its home is wherever it lies now.
    holdTool(handSticker, handSticker->getPosition());
    clearToolFlags();
}

void MirelHandSurgeryPhase::chooseSticker(int i) {
    Tap_Sound();
    clearToolFlags();
    // Brings the sticker back if clearSticker had shrunk it away.
    handSticker->setScale(1.0f);
    // The old choice gets its plain picture back before selectedSticker changes. Choosing the same
    // sticker again also works: it is reset and then marked once more.
    stickerItems[selectedSticker]->setTexture(getFormatedString("Tatoo%d.png", selectedSticker + 1));
    selectedSticker = i;
    stickerItems[i]->setLocalZOrder(1);
    stickerItems[i]->setTexture(getFormatedString("TatooSelected%d.png", i + 1));
    handSticker->setTexture(getFormatedString("Tatoo%d.png", i + 1));
}

void MirelHandSurgeryPhase::dragSticker() {
    Vec2 at = touchPoint;
    // A finger at (400, 90) leaves the sticker at (400, 150), so it cannot be dropped onto the
    // tools.
    if (at.y <= 150) at.y = 150;  // kept above the tool panel (a plain layer value)
    handSticker->setPosition(at);
    handSticker->setLocalZOrder(3);
}

void MirelHandSurgeryPhase::clearSticker() {
    Tap_Sound();
    stickerItems[selectedSticker]->setTexture(getFormatedString("Tatoo%d.png", selectedSticker + 1));
    clearToolFlags();
    // The hand is left bare while selectedSticker keeps its number, so a later choice still knows
    // which item to reset. The zero scale is also what onTouchesBegan checks before letting the
    // sticker be grabbed.
    handSticker->setScale(0);
}

// ---------------------------------------------------------------------------------------------
// Checklist popup: built anew at each opening, showing the state of that moment.

void MirelHandSurgeryPhase::openChecklist() {
    Tap_Sound();
    createPopUp();
    popupOpen = 1;
    checklistPopup->setScale(1.0f);
}

// Overwrites the pointers to the previous popup, so that one must have been removed first. This
// holds because the checklist button is tested only while popupOpen is 0, and closeChecklist is
// what clears it.
void MirelHandSurgeryPhase::createPopUp() {
    checklistPopup = Layer::create();
    checklistPopup->setPosition(Vec2::ZERO);
    checklistPopup->setScale(0);
    addChild(checklistPopup, 100);

    popupShade = createSprite(checklistPopup, "photo_view_black.png", designPoint(512, 384), 0);
    popupShade->setScale(POSX() * wideScaleX, POSY());
    popupBoard = createSprite(checklistPopup, "CHECKLIST_Main.png", designPoint(512, 384), 0);
    popupBoard->setScale(POSX() * 0.8f, POSY() * 0.8f);
    for (int k = 0; k < 5; ++k) {
        popupTools[k] = createSprite(checklistPopup, kChecklistRows[k].toolPicture,
                                     designPoint(kChecklistRows[k].iconPosition), 0);
        popupTools[k]->setScale(POSX() * 0.8f, POSY() * 0.8f);
    }
    popupClose = createSprite(checklistPopup, "popupclose.png", designPoint(700, 630), 0);
    popupClose->setScale(POSX(), POSY());

    for (int k = 0; k < 5; ++k) tickPositions[k] = designPoint(kChecklistRows[k].boxPosition);
    for (int k = 0; k < 5; ++k) {
        // Ticks start hidden at scale 0; those of finished treatments are scaled up at the end.
        checkSigns[k] = createSprite(checklistPopup, "Check-sign.png", tickPositions[k], 0);
        checkSigns[k]->setScale(0);
        // The box is added after its tick and drawn over it.
        checkBoxes[k] = createSprite(checklistPopup, "Check-Box.png", tickPositions[k], 0);
        checkBoxes[k]->setScale(POSX(), POSY());
    }
    log("DropsUsed:%d, napkinUsed:%d, bandUsed:%d, pluckerUsed:%d, iceUsed:%d ", DropsUsed, napkinUsed, bandUsed,
        pluckerUsed, iceUsed);

    // In the order of kChecklistRows, so the thorn comes third and the towel fourth. Two drops and
    // six blisters are needed before their rows are ticked.
    const bool done[5] = {DropsUsed >= 2, bandage->getTag() == kDone, thorn->getTag() == kDone, napkinUsed >= 1,
                          iceUsed >= 6};
    for (int k = 0; k < 5; ++k)
        if (done[k]) checkSigns[k]->setScale(1.0f);
}

// The close button passes true to get the tap sound; the back key passes false.
void MirelHandSurgeryPhase::closeChecklist(bool withClick) {
    if (withClick) Tap_Sound();
    popupOpen = 0;
    if (checklistPopup) checklistPopup->removeFromParent();
    // The popup's sprites went with it.
    checklistPopup = nullptr;
    // Removing the layer releases its children as well, so these pointers would dangle if kept.
    popupShade = popupBoard = popupClose = nullptr;
    checkBoxes.fill(nullptr);
    checkSigns.fill(nullptr);
    popupTools.fill(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Exits

bool MirelHandSurgeryPhase::goHome() {
    // The tap sound plays only when leaving has begun. On false the caller goes on and tests the
    // same touch against the tools.
    if (!leaveScene([] { return Level_Screen::createScene(); })) return false;
    Tap_Sound();
    return true;
}

void MirelHandSurgeryPhase::onKeyReleased(EventKeyboard::KeyCode keyCode, Event*) {
    if (keyCode != EventKeyboard::KeyCode::KEY_BACK) return;
    // An open checklist takes the back key for itself, so leaving from there needs a second press.
    if (popupOpen) {
        closeChecklist(false);
        return;
    }
    leaveByBackKey();
}

// Leads to the same level select as the home button, but through a white round fade of 0.25 s and
// without a tap sound.
void MirelHandSurgeryPhase::leaveByBackKey() {
    // The background music is left playing: the title menu starts it only once per run, so
    // stopping it here would silence it for good while the music switch still shows it on.
    if (leaveScene(
            [] { return TransitionRoundFade::create(0.25f, Level_Screen::createScene(), Color3B(255, 255, 255)); }))
        demoClass::getInstance();
}
