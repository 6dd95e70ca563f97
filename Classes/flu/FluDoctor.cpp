/*
 * Runs a doctor's visit as six tasks in a fixed order: thermometer, stethoscope, nose spray,
 * medicine, oxygen mask, and a towel that wipes fog off the screen. A touch going down takes a
 * tool only if the task before it is marked in taskDone; moves are then routed by currentTool to
 * that task's move method, which tests boxes against a target and calls the method that places the
 * tool or ends the task. Ending a task marks it done, lights the next panel picture and points the
 * arrow at it. A lift goes through dropHeldTool, which puts the tool back so the task can be tried
 * again. Running actions double as state in many places: a node that still has one counts as busy,
 * so adding or stopping an action can change which touches are accepted.
 */
#include "flu/FluDoctor.h"

#include <cmath>
#include <string>

#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/FadeIn.h"
#include "actions/FadeOut.h"
#include "actions/Hide.h"
#include "actions/MoveBy.h"
#include "actions/MoveTo.h"
#include "actions/Place.h"
#include "actions/ProgressTo.h"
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
#include "flu/FluTables.h"
#include "menus/CompleteScreen.h"
#include "menus/Level_Screen.h"
#include "runtime/Director.h"
#include "runtime/Touch.h"
#include "scene/Layer.h"
#include "scene/ParticleSystem.h"
#include "scene/ProgressTimer.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ImageChange.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SkeletonHelpers.h"
#include "toolkit/SoundAction.h"
#include "toolkit/Sounds.h"
#include "toolkit/SpriteFactory.h"
#include "toolkit/ToolPanel.h"
#include "toolkit/TransitionRoundFade.h"
#include "toolkit/Utilities.h"

using namespace engine;
using namespace flu;

namespace {

/// The arrow at the thermometer when the scene opens.
constexpr Arrow kOpeningArrow{{358, 249}, 0, 0.5f, 1};

// The result is already in window units, so it goes straight to ResetParticle or setPosition and
// must not pass through designPoint or burstAt, which would scale it again.
Vec2 windowCentre() {
    const Size win = Director::getInstance()->getWinSize();
    return Vec2(win.width / 2, win.height / 2);
}

/// A design rectangle in window units.
Rect designRect(const Rect& r) {
    // Origin and size are both scaled, so the result can be compared with getBoundingBox() of
    // nodes in the scene. With POSX 2 and POSY 1.5, a design rectangle at (10, 20) of 30 by 40
    // becomes one at (20, 30) of 60 by 60.
    return Rect(r.origin.x * POSX(), r.origin.y * POSY(), r.size.width * POSX(), r.size.height * POSY());
}

/// A design offset from the touch, in window units.
Vec2 offset(const Vec2& d) { return designPoint(d); }

/// A looping tool sound: stops what `id` names and keeps the new id there.
void playLoop(unsigned& id, const std::string& file) {
    // The stop has to come first: the next line overwrites `id`, and a looping sound whose id is
    // lost would play on with nothing left to stop it by.
    audio()->stopEffect(id);
    id = audio()->playEffect(file, true, 1.0f, 0.0f, 1.0f);
}

/// A vertical bar over `picture` that fills from its bottom edge.
ProgressTimer* createBar(Node* parent, const char* picture, const Vec2& position, int z, float percent) {
    ProgressTimer* bar = ProgressTimer::create(Sprite::create(picture));
    bar->setType(ProgressTimer::Type::BAR);
    // The midpoint's y of 0 fixes the bottom edge, and the change rate (0, 1) lets only the height
    // vary. The midpoint's x has no effect because the rate in x is 0.
    bar->setMidpoint(Vec2(1, 0));
    bar->setBarChangeRate(Vec2(0, 1));
    bar->setPosition(position);
    bar->setPercentage(percent);
    parent->addChild(bar, z);
    return bar;
}

/// A sprite of `file` at a design point, scaled uniformly by SCALEXY times `k`.
Sprite* createScaledSprite(Node* parent, const std::string& file, const Vec2& design, int z, float k = 1.0f) {
    Sprite* sprite = createSprite(parent, file, designPoint(design), z);
    sprite->setScale(SCALEXY() * k);
    return sprite;
}

}  // namespace

// ================================================================================================
// Set-up
// ================================================================================================

bool FluDoctor::init() {
    // The order of the calls below matters. Create_PlayArea ends by calling resetTexture, which
    // uses homeButton, and showArrow, which uses hintLayer, so both must exist before it.
    // applyWideLayout comes last because it changes nodes made by buildCharacters, StartScreen1
    // and Create_PlayArea.
    if (!initScene(std::string(kScreenPrefix) + "FluDoctor")) return false;
    which_level = 7;
    addKeyListener(KeyListenerDelay);
    addTouchListener();

    particleSetup = ParticleSetup::create();
    addChild(particleSetup, 100);
    hintLayer = HintAnimation::create();
    addChild(hintLayer, 100);
    toolParticle = AddParticle(this, "ToolCompleteParticle.plist", designPoint(67, 95), true, false, 100);
    toolParticle->setScale(POSX(), POSY());

    // Entry 0 stays unused; countWipedPoints reads the same range, from 1 to kHiddenPointCount.
    for (int k = 1; k <= kHiddenPointCount; ++k) HiddenPoints[k] = designPoint(kHiddenPoints[k]);

    homeButton = createScaledSprite(this, "Setting_menu.png", {961, 703}, 100);
    hintPicture = createScaledSprite(this, "FluDocHint1.png", {93, 678}, 100);
    hintPicture->setVisible(false);
    buildCharacters();
    // An invisible sprite whose bounding box stands for the working end of a tool. The
    // thermometer, spray and mask move it with the finger and test it against a target rectangle;
    // the stethoscope uses it only as a timer. pickUpSpray changes its scale, and the mask task
    // then works with that size.
    toolProbe = createSprite(this, "LegV_Dummy.png", kFarAway, 100);
    toolProbe->setScale(0.5f * POSX(), 0.5f * POSY());
    toolProbe->setVisible(false);
    checkListThumb = createScaledSprite(this, "Common_Th_CHECKLIST.png", {70, 82}, 100, 0.7f);

    StartScreen1();
    Create_PlayArea();
    CheckList();
    patient->setPosition(designPoint(375, 63));
    schedule(&FluDoctor::IdelAnimation, IdleSeconds);
    if (isIphone5) applyWideLayout();
    return true;
}

void FluDoctor::buildCharacters() {
    patient = createSkeletonAnimation(this, "Main_screen.json", "Main_screen.atlas", 1.0f, designPoint(540, -200), 3);
    patient->setScale(0.55f * POSX(), 0.55f * POSY());
    patient->setAnimation(1, "Sleeping_Sad_EB", true);
    nurse = createSkeletonAnimation(this, "Main_screen_nurse.json", "Main_screen_nurse.atlas", 1.0f,
                                    designPoint(866, -80), 3);
    nurse->setScale(0.7f * POSX(), 0.7f * POSY());
    nurse->setAnimation(1, "Idle", true);
    HideSlot(nurse, "Mask");
}

void FluDoctor::applyWideLayout() {
    // Only the horizontal scale of the full-screen pictures is replaced, so their height stays as
    // it was built. The two skeletons below get narrower in x and keep the y scale set in
    // buildCharacters.
    for (Node* wide : {static_cast<Node*>(introBackground), static_cast<Node*>(introPicture),
                       static_cast<Node*>(playBackground)})
        wide->setScaleX(1.3f * POSX());
    introPatient->setScaleX(0.45f * POSX());
    hintPicture->setScaleX(0.8f * POSX());
    homeButton->setScaleX(0.8f * POSX());
    patient->setScale(0.45f * POSX(), 0.55f * POSY());
    nurse->setScale(0.6f * POSX(), 0.7f * POSY());
}

// The nodes of the intro run separate sequences that are kept in step only by their delays: at 3 s
// the patient changes pose and the picture and chair appear, and at 6 s the whole layer is hidden,
// moved away and the thermometer instruction is spoken. Changing one delay means changing the
// others with it.
void FluDoctor::StartScreen1() {
    introLayer = Layer::create();
    addChild(introLayer, 100);
    const Vec2 centre = windowCentre();

    introBackground = createSprite(introLayer, "FludoctorBG1.png", centre, 0);
    introBackground->runAction(Sequence::create(SoundAction::create("wind blow.mp3", 3.0f, 0), DelayTime::create(3.0f),
                                                Hide::create(), Place::create(kFarAway), nullptr));

    introPatient =
        createSkeletonAnimation(introLayer, "Main_screen.json", "Main_screen.atlas", 1.0f, designPoint(540, -200), 3);
    introPatient->setScale(0.65f * POSX(), 0.65f * POSY());
    introPatient->setAnimation(1, "Idle_2", true);
    HideSlot(introPatient, "Shadow");
    HideSlot(introPatient, "cie_pack");
    introPatient->runAction(Sequence::create(DelayTime::create(3.0f), CallFunc::create([this] {
                                                 introPatient->setPosition(designPoint(302, -100));
                                                 // The idle animation loops, so the track is cleared
                                                 // first; the sleeping pose then starts at once
                                                 // instead of being queued behind it.
                                                 introPatient->clearTracks();
                                                 introPatient->addAnimation(1, "Sleeping_Sad", true, 0);
                                             }),
                                             nullptr));

    introPicture = createSprite(introLayer, "FluDoc_Story2.png", centre, 0);
    introPicture->setVisible(false);
    introPicture->runAction(Sequence::create(DelayTime::create(3.0f), Show::create(), nullptr));

    introChair = createScaledSprite(introLayer, "FludocChair.png", {276, 276}, 0);
    introChair->setVisible(false);
    introChair->runAction(Sequence::create(DelayTime::create(3.0f), Show::create(),
                                           SoundAction::create("she is waiting for the doctor.mp3", 2.17f, 0),
                                           nullptr));

    introLayer->runAction(Sequence::create(DelayTime::create(6.0f), Hide::create(), Place::create(kFarAway),
                                           CallFunc::create([this] { VocalStartThermometer(); }), nullptr));
}

void FluDoctor::Create_PlayArea() {
    const Vec2 centre = windowCentre();
    playBackground = createSprite(this, "FludoctorBackGround.png", centre, 0);

    // These pieces share one z, and siblings with equal z are drawn in the order they were added.
    // Counting down from 7 therefore puts piece 1 in front, and the background added just before
    // stays behind them all.
    for (int i = 7; i >= 1; --i) curtainPiece[i] = createSprite(this, getFormatedString("Fludoc_Courtain1_%d.png", i), Vec2(), 0);
    for (int i = 1; i <= 7; ++i) curtainPiece[i]->setPosition(designPoint(kCurtainPieces[i]));
    for (int i = 1; i <= 5; ++i)
        propItem[i] = createSprite(this, getFormatedString("FluDocItem%d.png", i), designPoint(kPropItems[i]), 2);
    for (int i = 1; i <= 5; ++i) propItem[i]->setLocalZOrder(kPropZ[i]);
    candle = createSprite(this, "Main_Screen_candal_3.png", designPoint(78, 404), 6);
    toolPanel = createSprite(this, "FludoctorPanelTool1.png", designPoint(512, 75), 5);

    // Picture 1 of the panel series is the panel itself, so the tools on it start at 2. Opacity
    // 150 means dimmed and 255 lit, but this is only a display: onTouchesBegan decides by taskDone
    // and visibility, not by opacity.
    for (int j = 2; j <= 8; ++j) toolHome[j] = designPoint(kToolHome[j]);
    for (int j = 2; j <= 8; ++j) {
        panelTool[j] = createSprite(this, getFormatedString("FludoctorPanelTool%d.png", j), toolHome[j], 5);
        panelTool[j]->setOpacity(150);
    }
    panelTool[kTaskPanelTool[Thermometer]]->setOpacity(255);
    // The tools for the hand are created off screen and brought in by position when they are
    // picked up, which is why most release methods park them instead of hiding them.
    for (int k = 1; k <= 6; ++k) toolInUse[k] = createSprite(this, getFormatedString("FluDoc_Use%d.png", k), kFarAway, 10);

    thermoReadout1 = createSprite(this, "FluDoc_Thermometer1.png", designPoint(677, 546), 0);
    thermoReadout1->setVisible(false);
    thermoReadout2 = createSprite(this, "FluDoc_Thermometer2.png", designPoint(677, 546), 0);
    thermoReadout2->setVisible(false);
    // This bar starts full, unlike the two progress bars further down: placeThermometer runs it
    // from 100 down to 0.
    thermoReadoutBar = createBar(this, "FluDoc_Thermometer3.png", designPoint(677, 546), 0, 100);
    thermoReadoutBar->setVisible(false);

    scopeIndicator = createSprite(this, "FluDoc_Scopeindi.png", kFarAway, 10);
    scopeIndicator->setScale(SCALEXY());
    scopeIndicator->runAction(RepeatForever::create(Sequence::create(RotateBy::create(1.0f, 360), nullptr)));
    // It stays hidden for good, but its bounding box is still valid and is what moveStethoscope
    // tests against the chest. Because the sprite turns, that box grows and shrinks a little with
    // the angle.
    scopeIndicator->setVisible(false);
    scopeHeart = createSprite(this, "FluDoc_ScopeHeart.png", kFarAway, 10);
    scopeHeart->setScale(SCALEXY());
    heartMonitor = createScaledSprite(this, "FluDocAnima2.png", {733, 657}, 10);
    heartMonitor->setVisible(false);
    scopeBarFrame = createScaledSprite(this, "FluDocProBar.png", {560, 512}, 6);
    scopeBarFrame->setVisible(false);
    scopeBar = createBar(this, "FluDocProgess.png", designPoint(560, 512), 6, 0);

    sprayParticle = ParticleSystem::create("partSpray.plist");
    // The emitter is a child of the spray tool, so it follows the hand without code of its own,
    // and this position is in the tool's own coordinates. It emits without end; moveSpray turns it
    // on and off by visibility alone.
    sprayParticle->setPosition(Vec2(14, 60));
    sprayParticle->setScale(0.3f);
    sprayParticle->setDuration(ParticleSystem::DURATION_INFINITY);
    sprayParticle->setVisible(false);
    toolInUse[6]->addChild(sprayParticle, -1);
    sprayBarFrame = createScaledSprite(this, "FluDocProBar.png", {683, 512}, 0);
    sprayBarFrame->setVisible(false);
    sprayBar = createBar(this, "FluDocProgess.png", designPoint(683, 512), 0, 0);

    spoonTarget = createScaledSprite(this, "FluDocSpoonAni4.png", {328, 541}, 10);
    // With the anchor at (0, 0) the design point above is the lower left corner of the target. The
    // sprite is never shown; moveSpoon only needs its box to tell when the spoon has reached the
    // mouth.
    spoonTarget->setAnchorPoint(Vec2(0, 0));
    spoonTarget->setVisible(false);
    pouringBottle = createScaledSprite(this, "FluDocBottleMove.png", kBottleRest, 10);
    pouringBottle->setRotation(kBottleRestAngle);
    pouringBottle->setVisible(false);
    spoon = createScaledSprite(this, "FluDocSpoonAni3.png", kSpoonRest, 10);
    medicineBottle = createScaledSprite(this, "FluDocBottleBuch.png", {455, 170}, 10);
    maskSmoke = AddParticle(this, "mask_smoke_particle.plist", designPoint(kMaskSmoke), true, false, 10);
    maskSmoke->setScale(SCALEXY() * 0.5f);

    // This sprite has no parent. It is held by the scene's own pointer and exists to be drawn into
    // fogCanvas by resetTexture.
    fogSource = Sprite::create("FludoctorBackground2.png");
    fogSource->setPosition(centre);
    fogSource->setScale(SCALEXY());
    // The same picture is kept twice: this overlay can fade in but cannot be wiped, while
    // fogCanvas can be wiped. maskFogShown exchanges one for the other when the fade ends, and
    // since both show the same picture in the same place the change is not seen.
    fogOverlay = createSprite(this, "FludoctorBackground2.png", centre, 40);
    fogOverlay->setScale(SCALEXY());
    if (isIphone5) fogOverlay->setScaleX(1.3f * POSX());
    fogOverlay->setOpacity(0);
    wipeBrush = createSprite(this, "LegV_Dummy.png", kFarAway, -1);
    // With the ERASE blend, drawing the brush into fogCanvas removes the fog's pixels there, so
    // the scene behind shows through.
    wipeBrush->setBlendFunc(BlendFunc::ERASE);
    const Size win = Director::getInstance()->getWinSize();
    fogCanvas = RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    fogCanvas->setPosition(centre);
    addChild(fogCanvas, 40);
    fogCanvas->setVisible(false);

    resetTexture();
    showArrow(kOpeningArrow);
}

void FluDoctor::CheckList() {
    checkListLayer = Layer::create();
    // The tag, not the scale, tells whether the list is open. It changes at once on opening, while
    // the scale takes half a second to grow.
    addChild(checkListLayer, 100, CheckListClosedTag);
    checkListLayer->setScale(0);
    const Vec2 centre = windowCentre();
    checkListBackdrop = createSprite(checkListLayer, "Complete_PopupBg.png", centre);
    checkListBackdrop->setScale(SCALEXY() * 1.2f);
    checkListSheet = createSprite(checkListLayer, "FluDoc_CheckList.png", centre);
    checkListSheet->setScale(SCALEXY());
    checkListClose = createSprite(checkListLayer, "Common_close.png", designPoint(782, 705));
    checkListClose->setScale(SCALEXY());
    for (int i = 1; i <= kTaskCount; ++i) {
        checkTick[i] = createSprite(checkListLayer, "Common_Checksign.png",
                                    designPoint(kCheckTicks[i]));
        checkTick[i]->setScale(SCALEXY());
        checkTick[i]->setVisible(false);
    }
}

void FluDoctor::resetTexture() {
    homeButton->setVisible(true);
    // The canvas takes the picture at full height, whatever banner squeeze the running scene
    // has; a scene built before any scene runs has no squeeze to undo.
    Scene* running = Director::getInstance()->getRunningScene();
    const float squeeze = running ? running->getScaleY() : 1.0f;
    if (running) running->setScaleY(1.0f);
    fogCanvas->begin();
    fogCanvas->drawNode(fogSource.get());
    // end() draws what was collected, so the canvas holds the fog from here on.
    fogCanvas->end();
    // Puts the banner squeeze back on the running scene, which would otherwise stay at full height
    // after this scene is built.
    if (running) running->setScaleY(squeeze);
}

// Called when the intro layer goes away. Since the instruction is spoken here, pickUpThermometer
// passes no voice to pickUpFirstTime.
void FluDoctor::VocalStartThermometer() {
    vocalId = audio()->playEffect("Use the thermometer to check her body temperature.mp3", false, 1.0f, 0.0f, 1.0f);
}

// ================================================================================================
// Frame: idle nurse, completion, the uncalled hooks
// ================================================================================================

void FluDoctor::IdelAnimation() {
    // One of three moods plays once, then the plain idle is queued behind it on the same track and
    // loops until the next scheduled call clears it.
    static const char* const kIdle[3] = {"Idle_EB", "Happy", "Happy_EB"};
    nurse->clearTracks();
    nurse->addAnimation(1, kIdle[random32() % 3], false, 0);
    nurse->addAnimation(1, "Idle", true, 0);
}

// Started by endWipe one second after the last task. The overlay is added only if it could be
// created, as addChild needs a real node.
void FluDoctor::ViewComplete() {
    particleSetup->ResetParticle(true, windowCentre(), 0.1f);
    completeScreen = CompleteScreen::create();
    if (completeScreen) addChild(completeScreen, 100);
}

void FluDoctor::SadAnimation() { patientPlays("Sad"); }

void FluDoctor::RandomVocal() {
    static const char* const kPraise[kTaskCount + 1] = {
        "", "good job.mp3", "ouch!.mp3", "you are doing good.mp3", "oh! it hurts.mp3", "Your are doing great.mp3",
        "Ouch! It pains.mp3"};
    // Despite the name nothing is drawn at random: the line follows currentTool, so task 3 plays
    // "you are doing good.mp3". The table's entry 0 is a filler because tasks count from 1, and
    // this check keeps the index inside the table when no tool has been used yet.
    if (currentTool < 1 || currentTool > kTaskCount) return;
    playVoiceLine(vocalId, kPraise[currentTool]);
}

void FluDoctor::ResetCry() { spraySoundOn = 0; }
void FluDoctor::ResetSoundCotton() {}
void FluDoctor::Tap_Sound() { playSFX("otherbutton.mp3"); }
void FluDoctor::Entry_Sound() { playSFX(""); }
void FluDoctor::Start_Vocal() {}
void FluDoctor::EndingScreen() {}

// ================================================================================================
// Shared task steps
// ================================================================================================

bool FluDoctor::isChecklistOpen() const { return checkListLayer->getTag() == CheckListOpenTag; }

void FluDoctor::showArrow(const Arrow& arrow) {
    hintLayer->ShowArrowHint(designPoint(arrow.at), arrow.rotation, arrow.delay, arrow.direction);
}

// For use while another arrow may still be up. Callers that have already hidden the arrow, such as
// endThermometer after placeThermometer, call showArrow directly.
void FluDoctor::arrowTo(const Arrow& arrow) {
    hintLayer->HideArrowHint();
    showArrow(arrow);
}

void FluDoctor::showHintPicture(int n) {
    hintPicture->setVisible(true);
    hintPicture->runAction(ImageChange::create(getFormatedString("FluDocHint%d.png", n), 0.1f));
}

void FluDoctor::burstAt(const Vec2& at, float delay) { particleSetup->ResetParticle(false, designPoint(at), delay); }

void FluDoctor::thumbSparkle() { toolParticle->resetSystem(); }

void FluDoctor::patientPlays(const char* animation) {
    patient->clearTracks();
    patient->addAnimation(1, animation, true, 0);
}

// Both animations go on track 1, so `then` waits until `once` has played to its end and loops from
// there. The clear before them makes `once` start immediately.
void FluDoctor::patientPlaysOnce(const char* once, const char* then) {
    patient->clearTracks();
    patient->addAnimation(1, once, false, 0);
    patient->addAnimation(1, then, true, 0);
}

// The mask has two pictures on the panel, so number 8 is dimmed and lit together with the one from
// the table: finishing Medicine lights both. The early return after the last task prevents a read
// one past the end of the table. Calling this twice for the same task does no harm, since it only
// sets opacities.
void FluDoctor::litPanelTools(int finishedTask) {
    panelTool[kTaskPanelTool[finishedTask]]->setOpacity(150);
    if (finishedTask == OxygenMask) panelTool[8]->setOpacity(150);
    if (finishedTask == kTaskCount) return;
    panelTool[kTaskPanelTool[finishedTask + 1]]->setOpacity(255);
    if (finishedTask + 1 == OxygenMask) panelTool[8]->setOpacity(255);
}

// The tap sounds at every pick-up, but the instruction only at the first one for each task. The
// flag is set even when `voice` is null.
void FluDoctor::pickUpFirstTime(int task, const char* voice) {
    TapSound();
    if (toolVocalPlayed[task]) return;
    toolVocalPlayed[task] = 1;
    // The voice still playing runs on under the instruction.
    if (voice) vocalId = audio()->playEffect(voice, false, 1.0f, 0.0f, 1.0f);
}

// Two records are kept in step here and in putToolDown: toolInHand, which gates the move and lift
// handlers, and the toolkit's held tool with its home position. When a task ends in the middle of
// a drag it calls putToolDown, and the remaining moves and the lift of that touch are then
// ignored.
void FluDoctor::takeTool(Node* tool, const Vec2& home) {
    toolInHand = true;
    holdTool(tool, home);
}

void FluDoctor::putToolDown() {
    toolInHand = false;
    releaseTool();
}

void FluDoctor::toolLiftLost() {
    // The scene's own release parks the tool and shows it on the panel again; the toolkit's move
    // home would fight the park. A held tool is always the one in hand (takeTool).
    dropHeldTool();
}

void FluDoctor::stopToolSounds() {
    audio()->stopEffect(heartSoundId);
    audio()->stopEffect(toolSoundId);
}

// ================================================================================================
// Touch routing
// ================================================================================================

bool FluDoctor::onTouchesBegan(Touch* touch, Event*) {
    // touchPoint is refreshed before anything else, because the pick-up methods below place their
    // tool at it. The chain that follows starts at most one action per touch, and its taskDone
    // tests enforce the order of the tasks.
    storeTouch(touch);
    if (handleChecklist()) return true;

    if (touched(panelTool[4]) && panelTool[4]->isVisible() && !taskDone[Thermometer]) {
        pickUpThermometer();
    } else if (touched(panelTool[5]) && taskDone[Thermometer] && !taskDone[Stethoscope]) {
        pickUpStethoscope();
    } else if (touched(panelTool[3]) && taskDone[Stethoscope] && !taskDone[Spray]) {
        pickUpSpray();
    } else if (taskDone[Spray] && !taskDone[Medicine] && touched(panelTool[6]) && panelTool[6]->isVisible() &&
               pouringBottle->getNumberOfRunningActions() == 0) {
        // Reached once per game: tapMedicine hides this panel picture and it comes back only in
        // endMedicine, when the task is already done.
        tapMedicine();
    } else if (taskDone[Spray] && !taskDone[Medicine] && touched(spoon) && spoon->isVisible() && spoonFilled) {
        pickUpSpoon();
    } else if (taskDone[Spray] && !taskDone[Medicine] && touched(pouringBottle) && pouringBottle->isVisible() &&
               pouringBottle->getNumberOfRunningActions() == 0 && !spoonFilled && spoon->isVisible()) {
        // A refill has to wait until the spoon has been emptied and is visible again, which
        // giveSpoonful arranges after 2 s, and until the bottle has finished its own movement.
        tapRefill();
    } else if (taskDone[Medicine] && !taskDone[OxygenMask] && (touched(panelTool[7]) || touched(panelTool[8])) &&
               panelTool[8]->isVisible() && fogOverlay->getNumberOfRunningActions() == 0) {
        // Once the mask is off the fog fades in; the mask is not to be taken again meanwhile.
        pickUpMask();
    } else if (taskDone[Medicine] && !taskDone[OxygenMask] && touched(toolInUse[5]) && maskOnFace &&
               toolInUse[5]->getNumberOfRunningActions() == 0) {
        // Possible only once the 3 s delay started by placeMask has run out, because that delay is
        // a running action on this very node.
        removeMask();
    } else if (touched(panelTool[2]) && taskDone[OxygenMask] && !taskDone[Towel]) {
        pickUpTowel();
    }

    if (touched(homeButton) && homeButton->isVisible()) goHome();
    return true;
}

void FluDoctor::onTouchesMoved(Touch* touch, Event*) {
    storeTouch(touch);
    if (isChecklistOpen() || !toolInHand) return;
    // The home button stays out of the way during a drag. Each path that ends a drag must show it
    // again: dropHeldTool does so on a lift, and a method that calls putToolDown early has to do
    // it itself, since the lift will no longer get there.
    homeButton->setVisible(false);
    switch (currentTool) {
        case Thermometer: moveThermometer(); break;
        case Stethoscope: moveStethoscope(); break;
        case Spray: moveSpray(); break;
        case Medicine: moveSpoon(); break;
        case OxygenMask: moveMask(); break;
        case Towel: moveTowel(touch); break;
        default: break;
    }
}

void FluDoctor::onTouchesEnded(Touch* touch, Event*) {
    storeTouch(touch);
    log("HiddenPoints[%d]=Vec2(POSX*%.0f,POSY*%.0f)", 0, touchPoint.x, touchPoint.y);
    if (isChecklistOpen() || !toolInHand) return;
    dropHeldTool();
}

// Shared by a normal lift and by toolLiftLost. The hint picture is left alone for Medicine because
// releaseSpoon decides about it, depending on whether the spoon is still in the hand or has
// already been given.
void FluDoctor::dropHeldTool() {
    putToolDown();
    homeButton->setVisible(true);
    if (currentTool != Medicine) hintPicture->setVisible(false);
    switch (currentTool) {
        case Thermometer: releaseThermometer(); break;
        case Stethoscope: releaseStethoscope(); break;
        case Spray: releaseSpray(); break;
        case Medicine: releaseSpoon(); break;
        case OxygenMask: releaseMask(); break;
        case Towel: releaseTowel(); break;
        default: break;
    }
}

// ================================================================================================
// Checklist
// ================================================================================================

bool FluDoctor::handleChecklist() {
    if (touched(checkListClose)) {
        closeCheckList();
        TapSound();
    }
    // While the list is open this ends the touch, so nothing beneath it reacts. The close button
    // is checked first; otherwise an open list could not be closed by touch.
    if (isChecklistOpen()) return true;
    if (touched(checkListThumb)) openCheckList();
    return false;
}

void FluDoctor::openCheckList() {
    checkListLayer->runAction(ScaleTo::create(0.5f, 1.0f));
    checkListLayer->setTag(CheckListOpenTag);
    TapSound();
    // The ticks of finished tasks are hidden and shown again one after another at each opening:
    // task 1 after 0.25 s, task 3 after 0.75 s. Stopping their actions first cancels a Show still
    // waiting from an earlier opening, which would make a tick appear too soon.
    for (int i = 1; i <= kTaskCount; ++i) {
        if (!taskDone[i]) continue;
        checkTick[i]->stopAllActions();
        checkTick[i]->setVisible(false);
        checkTick[i]->runAction(Sequence::create(DelayTime::create(i * 0.25f), Show::create(), nullptr));
    }
}

void FluDoctor::closeCheckList() {
    // An opening still under way would bring the list back over a scene that takes touches again.
    checkListLayer->stopAllActions();
    checkListLayer->setTag(CheckListClosedTag);
    checkListLayer->setScale(0);
}

// ================================================================================================
// Task 1: thermometer
// ================================================================================================

void FluDoctor::pickUpThermometer() {
    toolInUse[1]->setPosition(touchPoint);
    panelTool[4]->setVisible(false);
    takeTool(toolInUse[1], toolHome[4]);
    currentTool = Thermometer;
    showHintPicture(1);
    pickUpFirstTime(Thermometer, nullptr);
    arrowTo(kTargetArrows[Thermometer]);
}

// Tool and probe get separate offsets from the finger, so the picture can sit where it is easy to
// see while the probe marks the tip. The first contact with the mouth is enough; there is no need
// to hold the tool there.
void FluDoctor::moveThermometer() {
    toolInUse[1]->setPosition(touchPoint + offset(kThermometerOffset));
    toolProbe->setPosition(touchPoint + offset(kThermometerProbeOffset));
    if (toolProbe->getBoundingBox().intersectsRect(designRect(kMouthRect))) placeThermometer();
}

void FluDoctor::placeThermometer() {
    patientPlays("Sleeping_Sad_Thermometer");
    playVoiceLine(toolSoundId, "Thermo meter.mp3");
    // From here the reading runs by itself and the finger no longer matters. The panel picture
    // stays hidden until endThermometer, and since onTouchesBegan requires it to be visible, the
    // thermometer cannot be taken again during the reading.
    putToolDown();
    hintLayer->HideArrowHint();
    toolInUse[1]->setVisible(false);
    park(toolInUse[1]);
    for (Node* shown : {static_cast<Node*>(thermoReadout1), static_cast<Node*>(thermoReadout2),
                        static_cast<Node*>(thermoReadoutBar), static_cast<Node*>(homeButton)})
        shown->setVisible(true);
    thermoReadout1->runAction(
        CallFunc::create([this] { thermoReadoutBar->runAction(ProgressTo::create(3.0f, 0)); }));
    // The bar needs 3 s to run down, so the 3.2 s leave 0.2 s in which the finished reading can be
    // seen before endThermometer removes it.
    thermoReadout2->runAction(
        Sequence::create(DelayTime::create(3.2f), CallFunc::create([this] { endThermometer(); }), nullptr));
}

void FluDoctor::endThermometer() {
    burstAt(kTaskBursts[Thermometer], 1.0f);
    thumbSparkle();
    patientPlays("Sad");
    hintPicture->setVisible(false);
    thermoReadout1->setVisible(false);
    thermoReadout2->setVisible(false);
    panelTool[4]->setVisible(true);
    litPanelTools(Thermometer);
    taskDone[Thermometer] = true;
    park(toolInUse[1]);
    toolInUse[1]->setScale(0);
    showArrow(kPanelArrows[Stethoscope]);
}

void FluDoctor::releaseThermometer() {
    park(toolInUse[1]);
    panelTool[4]->setVisible(true);
    park(toolProbe);
    arrowTo(kPanelArrows[Thermometer]);
}

// ================================================================================================
// Task 2: stethoscope
// ================================================================================================

void FluDoctor::pickUpStethoscope() {
    takeTool(toolInUse[2], toolHome[5]);
    panelTool[5]->setVisible(false);
    toolInUse[2]->setPosition(touchPoint);
    currentTool = Stethoscope;
    showHintPicture(2);
    pickUpFirstTime(Stethoscope, "check the heart beats.mp3");
    arrowTo(kTargetArrows[Stethoscope]);
}

void FluDoctor::moveStethoscope() {
    toolInUse[2]->setPosition(touchPoint + offset(kScopeOffset));
    scopeIndicator->setPosition(touchPoint + offset(kScopeIndicatorOffset));
    scopeHeart->setPosition(touchPoint + offset(kScopeHeartOffset));

    // Off the chest everything is stopped and its flags are cleared, so the next contact starts
    // pulse and sound afresh. The flags are needed because this method runs for every move:
    // without them each one would start another pulse or another loop.
    if (!scopeIndicator->getBoundingBox().intersectsRect(designRect(kChestRect))) {
        scopeOnChest = false;
        log("Check2");
        heartPulsing = false;
        scopeHeart->stopAllActions();
        heartSoundOn = 0;
        stopToolSounds();
    } else {
        hintLayer->HideArrowHint();
        if (!heartPulsing) {
            heartPulsing = true;
            log("Check1");
            scopeHeart->runAction(RepeatForever::create(Sequence::create(
                ScaleTo::create(0.5f, 1.1f * SCALEXY()), ScaleTo::create(0.5f, SCALEXY()), nullptr)));
        }
        // The probe's delay keeps the loop from restarting within 0.9 s of its last start.
        if (heartSoundOn == 0 && toolProbe->getNumberOfRunningActions() == 0) {
            heartSoundOn = 1;
            stopToolSounds();
            heartSoundId = audio()->playEffect("heart beat.mp3", true, 1.0f, 0.0f, 1.0f);
            toolProbe->runAction(DelayTime::create(0.9f));
        }
        scopeOnChest = true;
        heartMonitor->setVisible(true);
    }

    // Stopping scopeBar's actions leaves its percentage as it is, so a reading that was
    // interrupted goes on from there. The monitor's running loop marks a reading in progress and
    // keeps later moves from starting a second one.
    if (!scopeOnChest) {
        heartMonitor->stopAllActions();
        scopeBar->stopAllActions();
        panelTool[5]->stopAllActions();
    } else if (heartMonitor->getNumberOfRunningActions() == 0) {
        startHeartReading();
    }
    checkHeartReading();
}

void FluDoctor::startHeartReading() {
    scopeBar->runAction(CallFunc::create([this] {
        // ProgressTo takes its full 3 s from whatever value the bar has. From 0 it passes the 90
        // that checkHeartReading asks for after 2.7 s; from 50 it covers the missing 40 of 50
        // points in 2.4 s.
        scopeBar->runAction(ProgressTo::create(3.0f, 100));
        scopeBarFrame->setVisible(true);
        // Held, the panel picture is hidden; its action list serves as the per-frame check.
        panelTool[5]->runAction(RepeatForever::create(CallFunc::create([this] {
            if (scopeBar->getPercentage() >= 100 && !taskDone[Stethoscope]) endStethoscope();
        })));
    }));
    heartMonitor->runAction(RepeatForever::create(Sequence::create(
        ImageChange::create("FluDocAnima2.png", 0.2f), ImageChange::create("FluDocAnima3.png", 0.2f),
        ImageChange::create("FluDocAnima4.png", 0.2f), CallFunc::create([this] {
            cntHeatBeat += 1;
            log("cntHeatBeat %d", cntHeatBeat);
            // Checked here as well as on each move, so that the reading also ends when the finger
            // rests still on the chest and no move events arrive.
            checkHeartReading();
        }),
        nullptr)));
}

void FluDoctor::checkHeartReading() {
    if (scopeBar->getPercentage() >= 90 && !taskDone[Stethoscope]) endStethoscope();
}

void FluDoctor::endStethoscope() {
    // Set before anything else: the move handler, the monitor loop and the panel picture's check
    // can all lead here, and each of them tests this flag, so the ending runs only once.
    taskDone[Stethoscope] = true;
    putToolDown();
    stopToolSounds();
    // Called from the monitor's and the panel picture's own callbacks: the engine lets a node
    // stop the very action that is running it.
    heartMonitor->setVisible(false);
    heartMonitor->stopAllActions();
    for (Node* held : {static_cast<Node*>(toolInUse[2]), static_cast<Node*>(scopeIndicator),
                       static_cast<Node*>(scopeHeart)}) {
        held->stopAllActions();
        park(held);
    }
    homeButton->setVisible(true);
    panelTool[5]->setVisible(true);
    litPanelTools(Stethoscope);
    panelTool[5]->stopAllActions();
    // The 3 s fill must be stopped before the short one starts, or both would drive the bar. As
    // the task may end at 90, the bar is filled up in 0.1 s, held for 0.3 s and then moved away;
    // the frame's 0.4 s delay makes it leave at the same moment.
    scopeBar->stopAllActions();
    scopeBar->runAction(Sequence::create(ProgressTo::create(0.1f, 100), DelayTime::create(0.3f),
                                         Place::create(kFarAway), nullptr));
    scopeBarFrame->runAction(Sequence::create(DelayTime::create(0.4f), Place::create(kFarAway), nullptr));
    hintPicture->setVisible(false);
    patientPlays("Sad");
    arrowTo(kPanelArrows[Spray]);
    thumbSparkle();
    burstAt(kTaskBursts[Stethoscope], 0.5f);
}

// Undoes the pick-up but does not reset scopeBar, so the progress made so far counts at the next
// try. The actions on the panel picture are stopped too, since they include the per-frame check
// from startHeartReading.
void FluDoctor::releaseStethoscope() {
    heartMonitor->stopAllActions();
    scopeBar->stopAllActions();
    panelTool[5]->stopAllActions();
    heartMonitor->setVisible(false);
    panelTool[5]->setVisible(true);
    for (Node* held : {static_cast<Node*>(toolInUse[2]), static_cast<Node*>(scopeIndicator),
                       static_cast<Node*>(scopeHeart)}) {
        held->stopAllActions();
        park(held);
    }
    heartSoundOn = 0;
    stopToolSounds();
    arrowTo(kPanelArrows[Stethoscope]);
}

// ================================================================================================
// Task 3: nasal spray
// ================================================================================================

void FluDoctor::pickUpSpray() {
    takeTool(toolInUse[6], toolHome[3]);
    panelTool[3]->setVisible(false);
    toolInUse[6]->setPosition(touchPoint);
    toolProbe->setScale(0.3f * SCALEXY());
    currentTool = Spray;
    pickUpFirstTime(Spray, "Her nose is blocked, use the spray.mp3");
    showHintPicture(3);
    arrowTo(kTargetArrows[Spray]);
}

void FluDoctor::moveSpray() {
    toolInUse[6]->setPosition(touchPoint + offset(kSprayOffset));
    toolProbe->setPosition(touchPoint + offset(kSprayProbeOffset));
    // The flag spraySoundOn lets the loop start once per contact, although this runs for every
    // move. Leaving the nose clears it, so the next contact starts the sound again.
    if (toolProbe->getBoundingBox().intersectsRect(designRect(kNoseRect))) {
        sprayOnNose = true;
        if (spraySoundOn == 0) {
            spraySoundOn = 1;
            playLoop(toolSoundId, "spray.mp3");
        }
    } else {
        sprayOnNose = false;
        spraySoundOn = 0;
        audio()->stopEffect(toolSoundId);
    }

    // Works like the stethoscope's reading, with sprayBar's own action as the sign that filling is
    // under way. Leaving the nose stops the fill but keeps the percentage.
    if (!sprayOnNose) {
        log("Check1");
        sprayBar->stopAllActions();
        sprayParticle->setVisible(false);
        panelTool[3]->stopAllActions();
    } else if (sprayBar->getNumberOfRunningActions() == 0) {
        log("Check2");
        sprayBarFrame->setVisible(true);
        sprayBar->runAction(CallFunc::create([this] {
            sprayBar->runAction(ProgressTo::create(3.0f, 100));
            sprayParticle->setVisible(true);
            panelTool[3]->runAction(RepeatForever::create(CallFunc::create([this] { checkSprayReading(); })));
        }));
    }
    checkSprayReading();
}

// Asks for a full 100, unlike the stethoscope's 90. It is called on each move and also every frame
// through the action on the hidden panel picture, so a finger held still completes the task too.
// The taskDone test keeps endSpray from running twice.
void FluDoctor::checkSprayReading() {
    if (sprayBar->getPercentage() >= 100 && !taskDone[Spray]) endSpray();
}

void FluDoctor::endSpray() {
    taskDone[Spray] = true;
    audio()->stopEffect(toolSoundId);
    sprayBar->setPercentage(100);
    sprayBar->stopAllActions();
    putToolDown();
    panelTool[3]->stopAllActions();
    park(toolProbe);
    sprayOnNose = false;
    // The spray cloud is a child of this tool and leaves the screen with it, so it needs no line
    // of its own.
    park(toolInUse[6]);
    panelTool[3]->setVisible(true);
    litPanelTools(Spray);
    hintPicture->setVisible(false);
    patientPlays("Sad");
    homeButton->setVisible(true);
    burstAt(kTaskBursts[Spray], 0.5f);
    thumbSparkle();
    park(sprayBar);
    park(sprayBarFrame);
    arrowTo(kPanelArrows[Medicine]);
}

void FluDoctor::releaseSpray() {
    audio()->stopEffect(toolSoundId);
    spraySoundOn = 0;
    park(toolInUse[6]);
    park(toolProbe);
    panelTool[3]->setVisible(true);
    sprayOnNose = false;
    panelTool[3]->stopAllActions();
    sprayBar->stopAllActions();
    arrowTo(kPanelArrows[Spray]);
}

// ================================================================================================
// Task 4: medicine, three spoonfuls
// ================================================================================================

void FluDoctor::tapMedicine() {
    log("Sppon1");
    medicineBottle->setVisible(true);
    pouringBottle->setVisible(true);
    spoon->setVisible(true);
    panelTool[6]->setVisible(false);
    pickUpFirstTime(Medicine, "now give her medicine.mp3");
    arrowTo(kPouringSpoonArrow);
    showHintPicture(4);
    moveSpoonToBottle();
    medicineBottle->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(0, 100)), FadeOut::create(0.5f), nullptr));
}

// Shared by the first tap and by each refill. Bottle and spoon both take 1 s, so they arrive
// together, and only then does the spoon's callback start the pouring.
void FluDoctor::moveSpoonToBottle() {
    pouringBottle->runAction(
        Spawn::create(MoveTo::create(1.0f, designPoint(kBottlePour)), RotateTo::create(1.0f, 0), nullptr));
    spoon->runAction(Sequence::create(MoveTo::create(1.0f, designPoint(kSpoonPour)),
                                      CallFunc::create([this] { SpoonAnimation(); }), nullptr));
}

void FluDoctor::SpoonAnimation() {
    spoon->runAction(
        Sequence::create(DelayTime::create(0.5f), SoundAction::create("medicine pour.mp3", 0.5f, 0), nullptr));
    // spoonFilled is set only after the three picture changes of 0.5 each, and pickUpSpoon is out
    // of reach until then. The bottle's 1.5 s delay below matches them, so it turns away when the
    // pouring is over.
    spoon->runAction(Sequence::create(ImageChange::create("FluDocSpoonAni1.png", 0.5f),
                                      ImageChange::create("FluDocSpoonAni1.png", 0.5f),
                                      ImageChange::create("FluDocSpoonAni2.png", 0.5f),
                                      CallFunc::create([this] { spoonFilled = true; }), nullptr));
    pouringBottle->runAction(Sequence::create(
        DelayTime::create(1.5f),
        Spawn::create(RotateBy::create(0.5f, kBottleRestAngle), MoveTo::create(0.5f, designPoint(kBottleRest)), nullptr),
        nullptr));
}

void FluDoctor::pickUpSpoon() {
    log("Sppon2");
    // Kept apart from toolInHand because a spoonful ends before the finger lifts: giveSpoonful
    // clears only this flag, moveSpoon then ignores the rest of the drag, and one drag can never
    // count as two spoonfuls.
    spoonInHand = true;
    takeTool(spoon, designPoint(kSpoonPour));
    currentTool = Medicine;
    TapSound();
    showHintPicture(4);
    arrowTo(kTargetArrows[Medicine]);
}

void FluDoctor::moveSpoon() {
    if (!spoonInHand) return;
    spoon->setPosition(touchPoint + offset(kSpoonOffset));
    if (boxesMeet(spoon, spoonTarget)) giveSpoonful();
}

void FluDoctor::giveSpoonful() {
    spoonInHand = false;
    releaseTool();  // the spoon is taken from the hand; the lift still ends the drag
    // An empty spoon blocks pickUpSpoon and allows tapRefill. This is also why a spoon dropped on
    // the way stays full: releaseSpoon does not touch the flag.
    spoonFilled = false;
    sipCount += 1;
    hintLayer->HideArrowHint();
    playVoiceLine(toolSoundId, "medicine sip.mp3");
    spoon->setVisible(false);
    spoon->setPosition(designPoint(kSpoonRest));
    // The third spoonful ends the task and returns early, so the spoon stays hidden. After the
    // first two it gets its empty picture while hidden, reappears after 2 s, and the arrow then
    // points to the bottle for a refill.
    if (sipCount >= 3) {
        endMedicine();
        return;
    }
    patientPlaysOnce("Sleeping_Spoon", "Sleeping_Weired_EB");
    spoon->runAction(Sequence::create(ImageChange::create("FluDocSpoonAni3.png", 0), DelayTime::create(2.0f),
                                      Show::create(), CallFunc::create([this] { arrowTo(kBottleArrow); }), nullptr));
}

void FluDoctor::endMedicine() {
    taskDone[Medicine] = true;
    panelTool[6]->setVisible(true);
    for (Node* prop : {static_cast<Node*>(pouringBottle), static_cast<Node*>(spoon),
                       static_cast<Node*>(medicineBottle), static_cast<Node*>(hintPicture)})
        prop->setVisible(false);
    patientPlaysOnce("Sleeping_Spoon", "Sad");
    burstAt(kTaskBursts[Medicine], 0.5f);
    thumbSparkle();
    homeButton->setVisible(true);
    litPanelTools(Medicine);
    arrowTo(kPanelArrows[OxygenMask]);
    panelTool[6]->runAction(Sequence::create(DelayTime::create(3.0f), Show::create(), nullptr));
    for (Node* prop : {static_cast<Node*>(pouringBottle), static_cast<Node*>(spoon),
                       static_cast<Node*>(medicineBottle)})
        prop->runAction(Sequence::create(DelayTime::create(3.0f), Hide::create(), nullptr));
}

void FluDoctor::tapRefill() {
    log("Sppon3");
    TapSound();
    arrowTo(kPouringSpoonArrow);
    moveSpoonToBottle();
}

// Three cases meet here. A spoon still in the hand goes back under the bottle, full, and can be
// taken again. After the first or second spoonful only the hint and arrow change. After the third,
// taskDone is already set and nothing is left to do, so the arrow set by endMedicine stays.
void FluDoctor::releaseSpoon() {
    if (spoonInHand) {
        spoonInHand = false;
        spoon->setPosition(designPoint(kSpoonPour));
        hintPicture->setVisible(false);
        arrowTo(kFilledSpoonArrow);
    } else if (!taskDone[Medicine]) {
        hintPicture->setVisible(false);
        arrowTo(kPanelArrows[Medicine]);
    }
}

// ================================================================================================
// Task 5: oxygen mask
// ================================================================================================

void FluDoctor::pickUpMask() {
    panelTool[8]->setVisible(false);
    // releaseMask and removeMask hide this tool instead of parking it, so it has to be made
    // visible again at each pick-up.
    toolInUse[5]->setVisible(true);
    pickUpFirstTime(OxygenMask, "Put the oxygen mask on her face.mp3");
    showHintPicture(5);
    toolInUse[5]->setPosition(touchPoint + offset(kMaskOffset));
    currentTool = OxygenMask;
    takeTool(toolInUse[5], toolHome[8]);
    arrowTo(kTargetArrows[OxygenMask]);
}

void FluDoctor::moveMask() {
    // Beyond kMaskMaxX the mask and its probe keep their last horizontal position and follow the
    // finger only up and down. Both are held back together, so the probe stays at the same
    // distance from the picture.
    if (touchPoint.x < kMaskMaxX * POSX()) {
        toolProbe->setPositionX(touchPoint.x + kMaskProbeDx * POSX());
        toolInUse[5]->setPositionX(touchPoint.x + kMaskOffset.x * POSX());
    }
    toolInUse[5]->setPositionY(touchPoint.y + kMaskOffset.y * POSY());
    toolProbe->setPositionY(touchPoint.y + kMaskProbeDy * POSY());
    if (toolProbe->getBoundingBox().intersectsRect(designRect(kFaceRect))) placeMask();
}

void FluDoctor::placeMask() {
    hintLayer->HideArrowHint();
    homeButton->setVisible(true);
    maskOnFace = true;
    // Ends the drag without releaseMask, so the mask stays where it is put below and its panel
    // picture stays hidden. The looping sound and the smoke run until removeMask stops them.
    putToolDown();
    showArrow(kPlacedMaskArrow);
    playLoop(toolSoundId, "oxygen mask.mp3");
    patientPlays("Sleeping_Sad_EB");
    toolInUse[5]->setPosition(designPoint(kMaskOnFace));
    // While the delay runs the mask stays on.
    toolInUse[5]->runAction(DelayTime::create(3.0f));
    maskSmoke->setPosition(designPoint(kMaskSmoke));
    maskSmoke->resetSystem();
}

void FluDoctor::removeMask() {
    // Cleared at once so that a second tap cannot remove the mask again. The task itself is not
    // yet done: that waits 3 s, 2 s of delay and 1 s of fade, for maskFogShown. Until then neither
    // mask nor towel can be taken, the first because fogOverlay is busy, the second because
    // taskDone is not set.
    maskOnFace = false;
    toolInUse[5]->setVisible(false);
    panelTool[8]->setVisible(true);
    audio()->stopEffect(toolSoundId);
    maskSmoke->stopSystem();
    hintLayer->HideArrowHint();
    hintPicture->setVisible(false);
    // The towel's hint is loaded while the picture is hidden, so pickUpTowel only has to make it
    // visible.
    hintPicture->runAction(ImageChange::create("FluDocHint6.png", 0.1f));
    burstAt(kTaskBursts[OxygenMask], 0.5f);
    thumbSparkle();
    litPanelTools(OxygenMask);
    fogOverlay->runAction(Sequence::create(DelayTime::create(2.0f), FadeIn::create(1.0f),
                                           CallFunc::create([this] { maskFogShown(); }), nullptr));
}

void FluDoctor::maskFogShown() {
    // The canvas was filled with the fog during set-up and only becomes visible now. Marking the
    // task done here is what allows the towel to be picked up, so wiping cannot start before there
    // is a canvas to wipe.
    fogCanvas->setVisible(true);
    taskDone[OxygenMask] = true;
    fogOverlay->setVisible(false);
    park(fogOverlay);
    litPanelTools(OxygenMask);
    showArrow(kPanelArrows[Towel]);
}

void FluDoctor::releaseMask() {
    panelTool[8]->setVisible(true);
    toolInUse[5]->setVisible(false);
    park(toolProbe);
    arrowTo(kPanelArrows[OxygenMask]);
}

// ================================================================================================
// Task 6: wiping the fog
// ================================================================================================

void FluDoctor::pickUpTowel() {
    takeTool(toolInUse[4], toolHome[2]);
    toolInUse[4]->setPosition(touchPoint);
    // Fog overlay and canvas are at z 40 and the towel was created at 10, so without this it would
    // be covered by the fog.
    toolInUse[4]->setLocalZOrder(41);
    currentTool = Towel;
    wipeBrush->setPosition(touchPoint);
    hintLayer->HideArrowHint();
    pickUpFirstTime(Towel, "Wipe the screen.mp3");
    hintPicture->setVisible(true);
}

void FluDoctor::moveTowel(Touch* touch) {
    toolInUse[4]->setPosition(touchPoint);
    if (towelSoundPlayed == 0) {
        towelSoundPlayed = 1;
        playVoiceLine(toolSoundId, "Glass Clean Towel.mp3");
    }
    Director* director = Director::getInstance();
    // Both ends of the movement are converted in the same way, so that the distance between them
    // and the stamps along it share one coordinate system.
    const Vec2 current = convertToNodeSpace(director->convertToGL(touch->getLocationInView()));
    const Vec2 previous = convertToNodeSpace(director->convertToGL(touch->getPreviousLocationInView()));

    // Stamps go from the finger back towards where it was; the last one stays on the brush.
    fogCanvas->begin();
    const float d = current.distance(previous);
    // Stamps lie one unit apart, which leaves no gaps when the finger is fast. For d = 10.6, n is
    // 10 and t runs from 0 to 9 / 10.6, about 0.85. The previous point itself is left out. A
    // movement of 1 or less draws nothing.
    if (d > 1) {
        const int n = static_cast<int>(d);
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / d;
            wipeBrush->setPosition(current + (previous - current) * t);
            wipeBrush->setRotation(static_cast<float>(randomStd() % 360));
            // end() draws what was collected since begin(), so each stamp is a sprite of its own
            // and not the one brush moved along. It takes over the brush's blend, without which it
            // would paint on the fog instead of removing it.
            Sprite* stamp = Sprite::createWithTexture(wipeBrush->getTexture());
            if (!stamp) break;
            stamp->setBlendFunc(wipeBrush->getBlendFunc());
            stamp->setScale(wipeBrush->getScaleX(), wipeBrush->getScaleY());
            stamp->setPosition(wipeBrush->getPosition());
            fogCanvas->drawNode(stamp);
        }
    }
    // Reached on every path, also when no stamp was drawn or the loop broke off, because each
    // begin() needs its end().
    fogCanvas->end();

    countWipedPoints();
    // The same as asking for all hidden points: wipedCount rises by one per point and cannot pass
    // kHiddenPointCount.
    if (wipedCount > kHiddenPointCount - 1) endWipe();
}

void FluDoctor::countWipedPoints() {
    const Rect brush = wipeBrush->getBoundingBox();
    for (int k = 1; k <= kHiddenPointCount; ++k) {
        // The hidden point is the lower left corner of this square, not its centre. pointWiped
        // makes each point count once, however often the brush returns to it.
        const Rect area(HiddenPoints[k], Size(kHiddenPointArea, kHiddenPointArea));
        if (!pointWiped[k] && brush.intersectsRect(area)) {
            pointWiped[k] = true;
            wipedCount += 1;
        }
    }
}

void FluDoctor::endWipe() {
    putToolDown();
    homeButton->setVisible(true);
    // The hidden points can all be reached while patches of fog remain between them; clearing to
    // full transparency removes what is left.
    fogCanvas->clear(0, 0, 0, 0);
    park(toolInUse[4]);
    taskDone[Towel] = true;
    litPanelTools(Towel);
    hintPicture->setVisible(false);
    thumbSparkle();
    patientPlaysOnce("Happy_EB", "Happy");
    nurse->clearTracks();
    nurse->addAnimation(1, "Happy_EB", false, 0);
    nurse->addAnimation(1, "Happy", true, 0);
    playVoiceLine(vocalId, "Now she feels good, thanks for your help.mp3");
    particleSetup->ResetParticle(false, windowCentre(), 0.5f);
    scheduleOnce(&FluDoctor::ViewComplete, 1.0f);
}

// The wiped places stay wiped and the counted points stay counted, so the next pick-up carries on
// where this one stopped.
void FluDoctor::releaseTowel() {
    hintPicture->setVisible(false);
    park(toolInUse[4]);
    arrowTo(kPanelArrows[Towel]);
}

// ================================================================================================
// Exits
// ================================================================================================

void FluDoctor::goHome() {
    // The transition is passed as a function, so the level screen is built when leaveScene calls
    // it and not before.
    leaveScene([] { return TransitionRoundFade::create(0.25f, Level_Screen::createScene(), Color3B(255, 255, 255)); },
               {.click = true});
}

void FluDoctor::onKeyReleased(EventKeyboard::KeyCode keyCode, Event*) {
    if (keyCode != EventKeyboard::KeyCode::KEY_BACK) return;
    // An open checklist takes the back key for itself, so a second press is needed to leave the
    // scene.
    if (isChecklistOpen()) {
        closeCheckList();
        return;
    }
    leaveByBackKey();
}

void FluDoctor::leaveByBackKey() {
    // Input is switched off only when leaveScene reports that the change has begun; if it refuses,
    // touches and the back key must go on working.
    if (!leaveScene([] { return TransitionRoundFade::create(0.25f, Level_Screen::createScene()); })) return;
    DisableTouch();
    DisableKeyBack();
}
