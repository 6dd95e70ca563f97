/*
 * Runs a five-step touch scene in which taps and drags lead the patient through her treatment in a
 * fixed order. A new touch reaches tryStep, which compares the place touched with the stepDone
 * flags and starts the step that is due. Tap steps act at once; drag steps put an item in hand
 * through takeItem, the move handler carries it, and either a deliver method or putBack ends the
 * drag by clearing toolInHand and releasing the tool. The drip and the pouring set their flags
 * from action callbacks, so the timing of those sequences is part of the step order. The last
 * delivery schedules ViewComplete.
 */
#include "resuscitation/Resurrection_Emergency_brenn.h"

#include <string>

#include "actions/Animate.h"
#include "actions/Animation.h"
#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/FadeOut.h"
#include "actions/Hide.h"
#include "actions/MoveTo.h"
#include "actions/ProgressTo.h"
#include "actions/RepeatForever.h"
#include "actions/RotateTo.h"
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
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/ProgressTimer.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ImageChange.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SoundAction.h"
#include "toolkit/Sounds.h"
#include "toolkit/SpriteFactory.h"
#include "toolkit/ToolPanel.h"
#include "toolkit/TransitionRoundFade.h"
#include "toolkit/Utilities.h"

using namespace engine;
using namespace resus;

namespace {

// Asks the Director for the window size on each call and halves it, so the result is in window
// units and must not go through designPoint again.
Vec2 windowCentre() {
    const Size win = Director::getInstance()->getWinSize();
    return Vec2(win.width / 2, win.height / 2);
}

/// A bar display over `file` that fills upward from its bottom edge, at `percent`.
ProgressTimer* upwardBar(const char* file, float percent) {
    ProgressTimer* bar = ProgressTimer::create(Sprite::create(file));
    bar->setType(ProgressTimer::Type::BAR);
    bar->setMidpoint(Vec2(1, 0));
    // A change rate of (0, 1) lets the percentage alter the height alone, so the bar keeps its
    // full width and the x of the midpoint has no effect; the midpoint's y of 0 pins the bottom
    // edge.
    bar->setBarChangeRate(Vec2(0, 1));
    bar->setPercentage(percent);
    return bar;
}

/// A frame animation of the pictures `files`, `delay` seconds each.
Animation* frames(std::initializer_list<const char*> files, float delay) {
    Animation* animation = Animation::create();
    for (const char* file : files) animation->addSpriteFrameWithFile(file);
    animation->setDelayPerUnit(delay);
    return animation;
}

/// A TrueType label of the monitor.
Label* monitorLabel(Node* parent, const char* text, const Vec2& design) {
    Label* label =
        Label::createWithTTF(text, "FONTH_.ttf", 20, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP);
    label->setScale(SCALEXY());
    label->setColor(Color3B(3, 246, 56));
    label->setPosition(designPoint(design));
    parent->addChild(label, 0);
    return label;
}

}  // namespace

// ================================================================================================
// Set-up
// ================================================================================================

bool Resurrection_Emergency_brenn::init() {
    // Nothing is built when the scene set-up fails, so the node pointers then stay null and no
    // listener is added.
    if (!initScene(std::string(kScreenPrefix) + "Resurrection_Emergency_brenn")) return false;
    which_level = 11;
    buildScene();
    // The checklist is added after buildScene because both put nodes at z-order 100, where the
    // later sibling is drawn on top; the popup thus covers the home button, the arrow and the hint
    // picture.
    CheckList();
    scheduleOnce(&Resurrection_Emergency_brenn::Start_Vocal, 1.0f);
    addLateKeyBack(1.0f);
    // The touch handlers use the checklist, hint and tool nodes without null checks, so the
    // listener has to come after both building calls.
    addTouchListener();
    if (isIphone5) {
        // The whole scene is squeezed to 0.8 of its width. The background gets 1.3 to make up for
        // it, since 1.3 * 0.8 = 1.04 still covers slightly more than its width at POSX() alone.
        setScaleX(0.8f);
        background->setScaleX(1.3f * POSX());
    }
    return true;
}

// Creates the nodes in their starting state: the bottle full, the removed mask and the hint
// picture hidden, and the arrow on the oxygen mask, which is the first step. Among siblings of
// equal z-order the order of creation is the drawing order, so moving a line can change what
// covers what.
void Resurrection_Emergency_brenn::buildScene() {
    homeButton = createSprite(this, "Setting_menu.png", homeButtonPlace(), 100);
    homeButton->setScale(SCALEXY());
    hintLayer = HintAnimation::create();
    addChild(hintLayer, 100);
    hintLayer->ShowArrowHint(designPoint(kAtMask.position), kAtMask.rotation, 0, kAtMask.direction);

    particleSetup = ParticleSetup::create();
    addChild(particleSetup, 100);
    background = createSprite(this, "RE_BG.png", windowCentre());
    bedSkeleton = createSkeletonAnimation(this, "Bed Up.json", "Bed Up.atlas", 1.0f, designPoint(kBed), 3);
    // Track 1 is also the track patientPlays fills, after clearing this looping animation.
    bedSkeleton->setAnimation(1, "Bed_UP_Happy_EB", true);
    bedSkeleton->setScale(POSX(), POSY());
    whiteFlash = createSprite(this, "RE_WhiteFlash.png", designPoint(kWhiteFlash));
    whiteFlash->setOpacity(0);

    heartMonitor = createSprite(this, "RE_Cardio1.png", designPoint(kMonitor2));
    frameAnimation = frames({"RE_Cardio1.png", "RE_Cardio2.png", "RE_Cardio3.png", "RE_Cardio4.png", "RE_Cardio5.png"},
                            0.5f);
    heartMonitor->runAction(RepeatForever::create(Animate::create(frameAnimation)));
    monitorLabel1 = monitorLabel(this, "100", kMonitor2Label1);
    monitorLabel2 = monitorLabel(this, "65", kMonitor2Label2);

    dripStand = createSprite(this, "RE_Glucos_Stand.png", designPoint(kDripStand));
    dripBottle = createSprite(this, "RE_Glucos_Bottle.png", designPoint(kDripBottle));
    // The bar begins at 100 and startDrip runs it down, so the liquid sinks towards the bottom
    // edge.
    dripBar = upwardBar("RE_Glucos_Blood-in-Bottle.png", 100);
    dripBar->setPosition(designPoint(kDripBar));
    addChild(dripBar, 0);
    oxygenMask = createSprite(this, "Bed-Down-Oxygen-Mask.png", designPoint(kOxygenMask), 3);
    oxygenBottle = createSprite(this, "Oxygen-Bottle.png", designPoint(kOxygenMask), 3);
    removedMask = createSprite(this, "RE_Paneltool2.png", designPoint(kRemovedMask), 3);
    removedMask->setVisible(false);
    capsuleShadow = createSprite(this, "RE_Capsule_Shadow.png", designPoint(kCapsuleShadow));
    capsuleBox = createSprite(this, "RE_Capsule_Dabbi.png", designPoint(kCapsuleBox));
    capsule = createSprite(this, "RE_Capsule.png", designPoint(kCapsule), 20);
    buildGlassAndJug();

    hintPicture = createSprite(this, "Rv_hintimage1.png", margined(kHintPicture2Margin), 100);
    hintPicture->setScale(SCALEXY());
    hintPicture->setVisible(false);
    checklistThumb = createSprite(this, "Common_Th_CHECKLIST.png", margined(kChecklistThumb2Margin));
    checklistThumb->setScale(0.7f * SCALEXY());
}

// Builds the glass in layers so that water can rise inside it, and gives the jug a shadow of its
// own. Being children, these parts move, tilt and hide together with the glass or jug.
void Resurrection_Emergency_brenn::buildGlassAndJug() {
    glass = createSprite(this, "RE Water_Glass_Front.png", designPoint(kGlass));
    pourStream = createSprite(this, "Flow-01.png", designPoint(kPourStream));
    pourStream->setScale(0.8f * POSX(), 0.8f * POSY());
    pourStream->setVisible(false);
    // The glass's inside, behind its front; these children follow the glass unscaled.
    glassTop = createSprite(glass, "RE Water_Glass_Top.png", kGlassInside, -1);
    glassTop->setVisible(false);
    glassBack = createSprite(glass, "RE Water_Glass_Back.png", kGlassInside, -1);
    // Starts empty; pour raises it to 100. At z-order 0 it is drawn over the glass's own picture,
    // while the children at -1 lie behind it.
    glassFill = upwardBar("RE Water_Glass_Fill.png", 0);
    glassFill->setPosition(kGlassInside);
    glass->addChild(glassFill, 0);

    jug = createSprite(this, "RE_Jug.png", designPoint(kJug));
    jugShadow = createSprite(jug, "RE_jug_Shadow.png", kJugShadow, -1);
}

// The popup is closed by scale 0 and by its tag together. The touch and back-key handlers read the
// tag alone, so code that opens or closes the list must change both.
void Resurrection_Emergency_brenn::CheckList() {
    checklistLayer = Layer::create();
    addChild(checklistLayer, 100, CheckListClosedTag);
    checklistLayer->setScale(0);
    checklistBackdrop = createSprite(checklistLayer, "Complete_PopupBg.png", windowCentre());
    checklistBackdrop->setScale(1.2f * SCALEXY());
    checklistPicture = createSprite(checklistLayer, "Res_Brn_CheckPopup.png", windowCentre());
    checklistPicture->setScale(SCALEXY());
    checklistClose = createSprite(checklistLayer, "Common_close.png", designPoint(kChecklist2Close));
    checklistClose->setScale(SCALEXY());
    // Rows count from 1 to match stepDone and kChecklist2Ticks; slot 0 of checkSigns stays null
    // and must not be used.
    for (int i = 1; i <= 5; ++i) {
        checkSigns[i] = createSprite(checklistLayer, "Common_Checksign.png", designPoint(kChecklist2Ticks[i]));
        checkSigns[i]->setScale(SCALEXY());
        checkSigns[i]->setVisible(false);
    }
}

void Resurrection_Emergency_brenn::update(float) {}

void Resurrection_Emergency_brenn::Start_Vocal() { playSFX("take off the oxygen mask.mp3"); }

void Resurrection_Emergency_brenn::Tap_Sound() { playSFX("otherbutton.mp3"); }

void Resurrection_Emergency_brenn::Entry_Sound() { playSFX(""); }

// ================================================================================================
// The frame
// ================================================================================================

void Resurrection_Emergency_brenn::arrowAt(const Arrow& arrow) {
    hintLayer->HideArrowHint();
    hintLayer->ShowArrowHint(designPoint(arrow.position), arrow.rotation, 0, arrow.direction);
}

// With `thenHappy` the named animation plays once and the looping happy one is queued behind it;
// without it the named animation itself loops until the next call. Clearing the tracks first
// matters because addAnimation queues: behind a looping animation the new one would not start at
// once.
void Resurrection_Emergency_brenn::patientPlays(const char* name, bool thenHappy) {
    bedSkeleton->clearTracks();
    bedSkeleton->addAnimation(1, name, !thenHappy, 0);
    if (thenHappy) bedSkeleton->addAnimation(1, "Bed_UP_Happy", true, 0);
}

void Resurrection_Emergency_brenn::burst(float delay) { particleSetup->ResetParticle(false, windowCentre(), delay); }

bool Resurrection_Emergency_brenn::onTouchesBegan(Touch* touch, Event*) {
    storeTouch(touch);
    // The close button's place answers whether the list is open or not.
    if (touched(checklistClose)) closeChecklist();
    // An open list swallows the touch, so an item lying under the popup cannot be picked up.
    if (checklistLayer->getTag() == CheckListOpenTag) return true;
    tryStep();
    if (touched(checklistThumb)) openChecklist();
    if (touched(homeButton) && homeButton->isVisible()) goHome();
    return true;
}

void Resurrection_Emergency_brenn::onTouchesMoved(Touch* touch, Event*) {
    storeTouch(touch);
    // A delivery clears toolInHand in the middle of a drag, so the remaining moves of the same
    // finger are ignored and its lift does not put the item back.
    if (!toolInHand) return;
    // Hidden for the length of the drag; onTouchesEnded and toolLiftLost bring it back, and
    // onTouchesBegan ignores it while it is hidden.
    homeButton->setVisible(false);
    switch (currentTool) {
        case Capsule: dragCapsule(); break;
        case Jug: dragJug(); break;
        case Glass: dragGlass(); break;
        default: break;
    }
}

void Resurrection_Emergency_brenn::onTouchesEnded(Touch* touch, Event*) {
    storeTouch(touch);
    logTouchPoint();
    homeButton->setVisible(true);
    if (toolInHand) putBack();
}

void Resurrection_Emergency_brenn::openChecklist() {
    checklistLayer->runAction(ScaleTo::create(0.5f, 1.0f));
    checklistLayer->setTag(CheckListOpenTag);
    TapSound();
    // The ticks of the finished steps come up one after another.
    for (int i = 1; i <= 5; ++i) {
        if (!stepDone[i]) continue;
        // Hidden again on each opening so that the ticks reappear in turn: row 1 after 0.25 s, row
        // 3 after 0.75 s, row 5 after 1.25 s. Rows of unfinished steps are skipped and leave no
        // change in the rhythm.
        checkSigns[i]->setVisible(false);
        checkSigns[i]->runAction(Sequence::create(DelayTime::create(0.25f * i), Show::create(), nullptr));
    }
}

void Resurrection_Emergency_brenn::closeChecklist() {
    shutChecklist();
    TapSound();
}

// Closes without a sound, which is why the back key calls it directly and the close button goes
// through closeChecklist. Calling it on a closed list changes nothing visible.
void Resurrection_Emergency_brenn::shutChecklist() {
    // A list still growing open would otherwise go on growing, shown but marked closed.
    checklistLayer->stopAllActions();
    checklistLayer->setTag(CheckListClosedTag);
    checklistLayer->setScale(0);
}

// ================================================================================================
// The five steps
// ================================================================================================

bool Resurrection_Emergency_brenn::tryStep() {
    if (touched(oxygenMask) && !stepDone[1]) {
        takeMaskOff();
    } else if (touched(dripBar) && stepDone[1] && !stepDone[2] && dripBar->getNumberOfRunningActions() == 0) {
        startDrip();
    } else if ((touched(capsuleBox) || touched(capsule)) && stepDone[2] && !stepDone[3]) {
        pickUpCapsule();
    } else if (touched(jug) && jugShadow->isVisible() && stepDone[3] && !stepDone[4]) {
        pickUpJug();
    } else if (touched(glass) && stepDone[4] && !stepDone[5]) {
        pickUpGlass();
    } else {
        return false;
    }
    return true;
}

void Resurrection_Emergency_brenn::takeMaskOff() {
    oxygenMask->setVisible(false);
    oxygenMask->setPosition(kFarAway);
    oxygenBottle->runAction(FadeOut::create(0.5f));
    removedMask->setVisible(true);
    removedMask->setLocalZOrder(1);
    arrowAt(kAtDrip);
    stepDone[1] = true;
    hintPicture->setVisible(true);
    patientPlays("Bed_UP_Remove_Mask_Happy", false);
    playSFX("Good.mp3");
    burst(0.5f);
}

// Lowers the bottle's level from 100 to 0.5 percent in 3 s and leaves the step open until then;
// dripFinished unlocks the capsule. The spoken request for medicine waits the same 3 s, so it is
// not made before the capsule can be taken.
void Resurrection_Emergency_brenn::startDrip() {
    dripBar->runAction(
        Sequence::create(ProgressTo::create(3.0f, 0.5f), CallFunc::create([this] { dripFinished(); }), nullptr));
    playSFX("needle put.mp3");
    burst(3.5f);
    hintPicture->setVisible(false);
    // The picture is changed while hidden and comes into view when takeItem shows it for the
    // capsule, so pickUpCapsule needs no change of its own.
    hintPicture->runAction(ImageChange::create("Rv_hintimage2.png", 0.1f));
    patientPlays("Bed_UP_Bottle2", false);
    runAction(Sequence::create(DelayTime::create(3.0f), SoundAction::create("now give her medicine.mp3", 2.0f, 0),
                               nullptr));
    hintLayer->HideArrowHint();
}

void Resurrection_Emergency_brenn::dripFinished() {
    stepDone[2] = true;
    // startDrip has already hidden the old arrow, so this one is shown directly and not through
    // arrowAt.
    hintLayer->ShowArrowHint(designPoint(kAtCapsules.position), kAtCapsules.rotation, 0, kAtCapsules.direction);
}

// Common part of the three pick-ups. `item` must be one of the Item values, since the move handler
// and putBack switch on currentTool.
void Resurrection_Emergency_brenn::takeItem(int item, Sprite* sprite, const Arrow& arrow) {
    toolInHand = true;
    currentTool = item;
    hintPicture->setVisible(true);
    // The sprite's resting position is handed over before the next line moves it to the finger; in
    // the other order the finger's position would be passed instead.
    holdTool(sprite, sprite->getPosition());
    sprite->setPosition(touchPoint);
    arrowAt(arrow);
}

void Resurrection_Emergency_brenn::pickUpCapsule() {
    capsuleBox->setVisible(false);
    capsuleShadow->setVisible(false);
    takeItem(Capsule, capsule, kAtMouth);  // no click for the capsule
}

void Resurrection_Emergency_brenn::pickUpJug() {
    TapSound();
    hintPicture->runAction(ImageChange::create("Rv_hintimage3.png", 0.1f));
    // The shadow is a child of the jug and would travel through the air with it. Hiding it also
    // marks the jug as away from home for tryStep.
    jugShadow->setVisible(false);
    takeItem(Jug, jug, kAtGlass);
}

void Resurrection_Emergency_brenn::pickUpGlass() {
    TapSound();
    hintPicture->runAction(ImageChange::create("Rv_hintimage4.png", 0.1f));
    takeItem(Glass, glass, kAtDrinkTarget);
}

void Resurrection_Emergency_brenn::dragCapsule() {
    // The capsule rides above the finger so that it stays in sight: with POSY() at 1, a finger at
    // y 400 holds it at y 430. The bounding box is tested, so touching the edge of the target is
    // enough and the centre need not reach it.
    capsule->setPosition(touchPoint + Vec2(0, kHeldAboveFinger * POSY()));
    capsule->setLocalZOrder(10);
    if (capsule->getBoundingBox().intersectsRect(kMouthTarget)) deliverCapsule();
}

void Resurrection_Emergency_brenn::dragJug() {
    jug->setPosition(touchPoint + Vec2(0, kHeldAboveFinger * POSY()));
    jug->setLocalZOrder(10);
    if (boxesMeet(jug, glass)) deliverJug();
}

void Resurrection_Emergency_brenn::dragGlass() {
    glass->setPosition(touchPoint);
    glass->setLocalZOrder(10);
    if (glass->getBoundingBox().intersectsRect(kDrinkTarget)) deliverGlass();
}

// Shows and replaces all three capsule parts. Both a failed drag and a successful delivery use it,
// so it must not touch stepDone.
void Resurrection_Emergency_brenn::capsulesHome() {
    for (Sprite* sprite : {capsuleShadow, capsuleBox, capsule}) sprite->setVisible(true);
    capsuleShadow->setPosition(designPoint(kCapsuleShadow));
    capsuleBox->setPosition(designPoint(kCapsuleBox));
    capsule->setPosition(designPoint(kCapsule));
}

void Resurrection_Emergency_brenn::deliverCapsule() {
    toolInHand = false;
    releaseTool();
    stepDone[3] = true;
    hintPicture->setVisible(false);
    arrowAt(kAtJug);
    // Swallowed: the box looks full again, but the step is done.
    capsule->setLocalZOrder(1);
    capsulesHome();
    playSFX("Great.mp3");
    patientPlays("Bed_UP_Capsual", true);
    runAction(Sequence::create(DelayTime::create(2.0f),
                               SoundAction::create("give her some water please.mp3", 2.0f, 0), nullptr));
    burst(0.5f);
}

void Resurrection_Emergency_brenn::deliverJug() {
    toolInHand = false;
    releaseTool();
    hintLayer->HideArrowHint();
    hintPicture->setVisible(false);
    // The jug takes 0.5 s to reach its tilted place, pour starts, it stays there for 1 s while the
    // water runs, and it returns in another 0.5 s: 2 s in all. pour's own delays are matched to
    // this sequence, so change them together.
    jug->runAction(Sequence::create(
        Spawn::create(MoveTo::create(0.5f, designPoint(kJugPouring)), RotateTo::create(0.5f, kJugTilt), nullptr),
        CallFunc::create([this] { pour(); }), DelayTime::create(1.0f),
        Spawn::create(MoveTo::create(0.5f, designPoint(kJug)), RotateTo::create(0.5f, 0), nullptr), nullptr));
}

// Starts the water effects side by side: the stream shows for 1 s, the glass fills in the same
// second and its top appears once it is full. The step counts as done from the start of the pour,
// not from the delivery.
void Resurrection_Emergency_brenn::pour() {
    pourStream->runAction(Sequence::create(Show::create(), DelayTime::create(1.0f), Hide::create(), nullptr));
    glassTop->runAction(Sequence::create(DelayTime::create(1.0f), Show::create(), nullptr));
    // The six pictures would last 3 s, but the stream is hidden after 1 s, so the first two are
    // what is seen. Reusing the field does not disturb the heart monitor, whose Animate was made
    // from the earlier animation.
    frameAnimation =
        frames({"Flow-01.png", "Flow-02.png", "Flow-03.png", "Flow-04.png", "Flow-01.png", "Flow-02.png"}, 0.5f);
    pourStream->runAction(Animate::create(frameAnimation));
    glassFill->runAction(
        Spawn::create(ProgressTo::create(1.0f, 100), SoundAction::create("water pour.wav", 1.0f, 0), nullptr));
    stepDone[4] = true;
    jug->setLocalZOrder(1);
    hintLayer->HideArrowHint();
    // Shown directly because arrowAt passes 0 as the third argument and this arrow needs 1.0.
    hintLayer->ShowArrowHint(designPoint(kAtGlass.position), kAtGlass.rotation, 1.0f, kAtGlass.direction);
    // pour begins 0.5 s into the jug's sequence, so 1.5 s later is the 2 s mark at which the jug
    // is home and upright.
    jugShadow->runAction(Sequence::create(DelayTime::create(1.5f), Show::create(), nullptr));
}

void Resurrection_Emergency_brenn::deliverGlass() {
    toolInHand = false;
    releaseTool();
    // Hides the glass with its water, as the fill and the other inner parts are its children.
    glass->setVisible(false);
    stepDone[5] = true;
    hintPicture->setVisible(false);
    burst(1.5f);
    hintLayer->HideArrowHint();
    patientPlays("Bed_UP_Drink", true);
    // Leaves one second of the drinking animation before the overlay is added on top.
    scheduleOnce(&Resurrection_Emergency_brenn::ViewComplete, 1.0f);
}

// Ends a drag that met no target: the item returns to its table position, the arrow points at it
// again and no step is marked done, so the same step can be retried. currentTool keeps its value
// after the release, which the switch relies on.
void Resurrection_Emergency_brenn::putBack() {
    toolInHand = false;
    releaseTool();
    hintPicture->setVisible(false);
    switch (currentTool) {
        case Capsule:
            arrowAt(kAtCapsules);
            capsulesHome();
            break;
        case Jug:
            arrowAt(kAtJugBack);
            jug->setPosition(designPoint(kJug));
            // Without this tryStep would refuse the jug from now on, because it asks for a visible
            // shadow.
            jugShadow->setVisible(true);
            break;
        case Glass:
            arrowAt(kAtGlass);
            glass->setPosition(designPoint(kGlass));
            break;
        default: break;
    }
}

// putBack releases the tool itself, so the base class's handling is used just when nothing is in
// hand.
void Resurrection_Emergency_brenn::toolLiftLost() {
    homeButton->setVisible(true);
    if (toolInHand)
        putBack();
    else
        SceneLayer::toolLiftLost();
}

void Resurrection_Emergency_brenn::ViewComplete() {
    const Size win = Director::getInstance()->getWinSize();
    particleSetup->ResetParticle(true, Vec2(win.width / 2, win.height), 1.0f);
    completeScreen = CompleteScreen::create();
    if (completeScreen) addChild(completeScreen, 100);
}

// ================================================================================================
// Ways out
// ================================================================================================

void Resurrection_Emergency_brenn::goHome() {
    // No transition: the level select comes at once.
    leaveScene([] { return Level_Screen::createScene(); }, {.click = true});
}

// With the list open the first press closes it and a second one leaves. The next scene is passed
// as a function, so it is built when leaveScene calls it and not here.
void Resurrection_Emergency_brenn::onKeyReleased(EventKeyboard::KeyCode keyCode, Event*) {
    if (keyCode != EventKeyboard::KeyCode::KEY_BACK) return;
    if (checklistLayer->getTag() == CheckListOpenTag) {
        shutChecklist();
        return;
    }
    leaveScene([] { return TransitionRoundFade::create(0.25f, Level_Screen::createScene()); });
}
