/*
 * Runs the frame shared by the eye scenes, steered by the values a subclass returns from frame().
 * initFrame builds the room and the patient and finishFrame then adds controls, voices and timers,
 * so finishFrame depends on the nodes and offset initFrame left behind. Running actions double as
 * busy flags: one on the lock node blocks touches, one on the patient blocks a new reaction. A
 * finished step goes through stepDone to a delayed open_treatment, which puts the board over the
 * scene. Exits to other scenes pass through leaveEyeScene.
 */
#include "eye/EyeScene.h"

#include <algorithm>

#include "actions/DelayTime.h"
#include "actions/Sequence.h"
#include "core/DesignSpace.h"
#include "core/Globals.h"
#include "audio/AudioEngine.h"
#include "base/Random.h"
#include "eye/Treat_ment_board.h"
#include "menus/Level_Screen.h"
#include "runtime/Director.h"
#include "scene/Label.h"
#include "scene/ProgressTimer.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SkeletonHelpers.h"
#include "toolkit/SoundAction.h"
#include "toolkit/Sounds.h"
#include "toolkit/SpriteFactory.h"
#include "toolkit/TransitionRoundFade.h"

using namespace engine;

ParticleSetup* eye_drop_two = nullptr;
ParticleSetup* eye_drop_three = nullptr;
ParticleSetup* eye_sort_vision = nullptr;
ParticleSetup* eye_ortho = nullptr;
ParticleSetup* eye_exam = nullptr;
ParticleSetup* eye_color_blind = nullptr;
ParticleSetup* eye_color_computer = nullptr;
ParticleSetup* eye_laser = nullptr;
ParticleSetup* eye_frame = nullptr;
ParticleSetup* eye_complated = nullptr;

namespace {

const Color3B kWhite(255, 255, 255);

constexpr float kStartLock = 2.5f;
// Longer than kBoardDelay, so dispatch is still held off when the board appears: it opens at 0.2 s
// and the hold runs to 1.75 s, about 1.55 s later.
constexpr float kStepLock = 1.75f;
constexpr float kBoardDelay = 0.2f;

// The length must match the modulo in apppri_vocal; adding a voice means changing both.
const char* const kPraise[6] = {"wow.mp3",      "Wonderful!.mp3",     "Veryy good!.mp3",
                                "that's right.mp3", "Outstanding!!.mp3", "Nice.mp3"};

Vec2 windowCentre() {
    const Size win = Director::getInstance()->getWinSize();
    return Vec2(win.width / 2, win.height / 2);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Set-up

bool EyeScene::initFrame() {
    const EyeFrameValues& values = frame();
    // Fails before any node is made, so after a false return background and patient are still null
    // and finishFrame must not be called.
    if (!initScene(std::string(kScreenPrefix) + values.className)) return false;
    if (values.setsLevel) which_level = 6;
    // Must be set before finishFrame, which shifts the home button by it.
    iphoneOffset = isIphone5 ? 130.0f : isIphone ? 60.0f : 0.0f;

    if (values.reward) addRewardLayer(values.reward, values.rewardZ);

    background = addSprite("EYE_EE_BG.png", 512, 384);
    background->setPosition(windowCentre());
    if (values.startLock) {
        lockCopy = addSprite("EYE_EE_BG.png", 512, 384);
        lockCopy->setPosition(windowCentre());
        lockCopy->setVisible(false);
    }

    // Needs the patient before the scale, animation and slot calls below. Animations run on track
    // 1 throughout this class.
    patient = createSkeletonAnimation(this, values.json, values.atlas, 1.0f, designPoint(values.patientPosition),
                                      values.patientZ);
    patient->setScale(POSX() * values.patientScale, POSY() * values.patientScale);
    patient->setAnimation(1, values.firstAnimation, values.firstLoops);
    for (const char* slot : values.hiddenSlots) HideSlotSubStr(patient, slot);
    return true;
}

// A newer scene may already have stored its own layer in the same global by the time this one is
// destroyed. The parent check clears the pointer just when it still names a layer of this scene.
EyeScene::~EyeScene() {
    // The layer goes with this scene; the global must not outlive it.
    if (rewardGlobal_ && *rewardGlobal_ && (*rewardGlobal_)->getParent() == this) *rewardGlobal_ = nullptr;
}

void EyeScene::addRewardLayer(ParticleSetup** global, int z) {
    rewardGlobal_ = global;
    *global = ParticleSetup::create();
    addChild(*global, z);
}

void EyeScene::finishFrame() {
    const EyeFrameValues& values = frame();
    if (values.hasHome)
        homeButton = createSprite(this, "Setting_menu.png",
                                  Vec2(values.homeX * POSX() + values.homeSide * iphoneOffset, values.homeY * POSY()), 10);
    // The member pointer is to a virtual method, so a subclass override of Start_Vocal is what
    // runs. The delay of the second voice counts from this call: a secondDelay of 3 is heard about
    // 4 s after set-up.
    scheduleOnce(&EyeScene::Start_Vocal, 1.0f);
    // Two locks of equal length start together: the dispatch hold, and a delay action on the copy
    // that touchBlocked can query. Scenes without the copy get neither.
    if (lockCopy) {
        HoldDispatchOff(kStartLock);
        lockCopy->stopAllActions();
        lockCopy->runAction(DelayTime::create(kStartLock));
    }
    addLateKeyBack(1.0f);
    addTouchListener();
    if (values.perFrameUpdate) scheduleUpdate();
    if (values.idleChains) {
        // A negative idleFirst lets the opening animation play to its end before the first idle
        // chain replaces it.
        const float first =
            values.idleFirst < 0 ? GetAnimationDuration(patient, values.firstAnimation) : values.idleFirst;
        restartIdle(values.idleInterval, first);
    }
    // The whole scene is squeezed to 0.8 horizontally, so the room is widened to make up for it:
    // 0.8 * 1.35 = 1.08 times POSX, slightly more than its normal width. The lock copy is
    // invisible and needs no widening.
    if (isIphone5) {
        setScaleX(0.8f);
        background->setScaleX(POSX() * 1.35f);
    }
}

HintAnimation* EyeScene::addHint(int angle, float delay, float x1, float y1, float x2, float y2, float moveTime) {
    HintAnimation* hint = HintAnimation::create();
    addChild(hint, 101);
    pointHint(hint, angle, delay, x1, y1, x2, y2, moveTime);
    return hint;
}

void EyeScene::pointHint(HintAnimation* hint, int angle, float delay, float x1, float y1, float x2, float y2,
                         float moveTime) {
    // The angle is set before the slide starts, so the call below already finds it on the hint.
    hint->hintAngle = angle;
    hint->OneWayHintAnimation_olund(delay, x1 * POSX(), y1 * POSY(), x2 * POSX(), y2 * POSY(), -1, moveTime);
}

Sprite* EyeScene::addSprite(const char* file, float x, float y, int z) {
    Sprite* sprite = createSprite(this, file, designPoint(x, y), z);
    sprite->setScale(POSX(), POSY());
    return sprite;
}

Sprite* EyeScene::addBubble(float x, float y, int z, const std::string& text, float size, Label** label) {
    Sprite* bubble = addSprite("EYE_EE_Thinking-Popup.png", x, y, z);
    bubble->setScale(POSX() * 0.7f, POSY() * 0.7f);
    Label* words = Label::createWithSystemFont(text, "Arial Rounded MT Bold", size, Size::ZERO, TextHAlignment::LEFT,
                                               TextVAlignment::TOP);
    // Position and scale are in the bubble's space, so the bubble's own scale applies again: with
    // POSX at 0.5 the words come out at 0.7 * 0.5 * 0.5 = 0.175 horizontally.
    words->setPosition(Vec2(211, 107));
    words->setScale(POSX(), POSY());
    bubble->addChild(words, 5);
    if (label) *label = words;
    return bubble;
}

ProgressTimer* EyeScene::addProgressBar(Sprite** frameSprite) {
    Sprite* back = addSprite("EYE_laser_progress_back.png", 948, 363, 10);
    if (frameSprite) *frameSprite = back;
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("EYE_laser_progress.png"));
    bar->setType(ProgressTimer::Type::BAR);
    // The midpoint at the bottom together with a change rate of (0, 1) makes the bar grow upwards
    // at full width as the percentage rises.
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(0, 1));
    bar->setPercentage(0);
    bar->setPosition(designPoint(948, 363));
    addChild(bar, 10);
    return bar;
}

// ---------------------------------------------------------------------------------------------
// Voices and sounds

unsigned EyeScene::playOnce(const std::string& file) {
    return AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void EyeScene::stopAllSounds() { AudioEngine::getInstance()->stopAllEffects(); }

void EyeScene::playVoice(const std::string& file) {
    // Cuts the voice whose id was kept last. The second voice of Start_Vocal runs as an action and
    // its id is not stored in vocalId, so it is not the one stopped here.
    AudioEngine::getInstance()->stopEffect(vocalId);
    vocalId = playOnce(file);
}

void EyeScene::Start_Vocal() {
    const EyeFrameValues& values = frame();
    vocalId = playOnce(values.openingVoice);
    if (values.secondVoice)
        runAction(Sequence::create(DelayTime::create(values.secondDelay),
                                   SoundAction::create(values.secondVoice, values.secondLength, 0), nullptr));
}

void EyeScene::Tap_Sound() { playOnce("otherbutton.mp3"); }

void EyeScene::Entry_Sound() { playOnce(""); }

void EyeScene::apppri_vocal() { playVoice(kPraise[random32() % 6]); }

void EyeScene::praiseSoon(float delay) {
    // Repeated calls leave a single pending voice, timed by the latest delay.
    unschedule(&EyeScene::apppri_vocal);
    scheduleOnce(&EyeScene::apppri_vocal, delay);
}

// ---------------------------------------------------------------------------------------------
// Input and leaving

void EyeScene::update(float) {
    if (!frame().perFrameUpdate) return;
    if (Scene* running = Director::getInstance()->getRunningScene()) running->setScaleY(1.0f);
}

// Without a lock copy, an action run on the background blocks touches in its place.
Node* EyeScene::lockNode() const { return lockCopy ? lockCopy : background; }

bool EyeScene::boardUp() const { return hasOverlay(BoardTag); }

bool EyeScene::touchBlocked() const { return boardUp() || lockNode()->getNumberOfRunningActions() > 0; }

bool EyeScene::tappedHome() {
    if (!touched(homeButton)) return false;
    goHome();
    return true;
}

void EyeScene::goHome() { leaveForLevelSelect({.click = true}); }

bool EyeScene::leaveForLevelSelect(const SceneExit& how) {
    return leaveEyeScene(this, &Level_Screen::createScene, true, how);
}

// Overrides the default exit so that voices carry over into the next scene.
bool EyeScene::changeScene(Scene* (*make)(), bool fade) { return leaveEyeScene(this, make, fade, {.stopSounds = false}); }

// The target scene is built inside the callback, so make runs when leaveScene invokes it and not
// before. The lambda captures by value and holds no reference to this call's locals.
bool leaveEyeScene(SceneLayer* from, Scene* (*make)(), bool fade, const SceneExit& how) {
    return from->leaveScene(
        [make, fade]() -> Scene* { return fade ? TransitionRoundFade::create(0.25f, make(), kWhite) : make(); }, how);
}

void EyeScene::onKeyReleased(EventKeyboard::KeyCode keyCode, Event*) {
    if (keyCode != EventKeyboard::KeyCode::KEY_BACK) return;
    leaveForLevelSelect();
}

void EyeScene::onTouchesMoved(Touch* touch, Event*) { storeTouch(touch); }

void EyeScene::onTouchesEnded(Touch* touch, Event*) {
    storeTouch(touch);
    if (!boardUp()) logTouchPoint();
}

void EyeScene::toolLiftLost() {
    if (homeButton) homeButton->setVisible(true);
    SceneLayer::toolLiftLost();
}

// ---------------------------------------------------------------------------------------------
// Step done and the board

void EyeScene::stepDone() {
    HoldDispatchOff(kStepLock);
    openBoardSoon();
}

void EyeScene::openBoardSoon() {
    // Calling this twice within the delay still adds one board, 0.2 s after the second call.
    unschedule(&EyeScene::open_treatment);
    scheduleOnce(&EyeScene::open_treatment, kBoardDelay);
}

void EyeScene::addBoard() {
    board = Treat_ment_board::create();
    // From here the tag makes boardUp true, which blocks touches through touchBlocked.
    addChild(board, 1001, BoardTag);
}

void EyeScene::openBoard() {
    // Needs addBoard first, since board is null until then. The step is stored before open_layer
    // so that it is in place when the board opens.
    board->treatmentStep = frame().boardStep;
    board->open_layer();
}

void EyeScene::open_treatment() {
    addBoard();
    openBoard();
}

// ---------------------------------------------------------------------------------------------
// The patient

void EyeScene::restartIdle(float interval, float first) {
    unschedule(&EyeScene::idel_aniamtion);
    schedule(&EyeScene::idel_aniamtion, interval, Node::REPEAT_FOREVER, first);
}

void EyeScene::idel_aniamtion() {
    const IdleChain* chains = frame().idleChains;
    // react starts this timer in scenes without chains too, so the callback has to tolerate null.
    if (!chains) return;
    // The draw is 0 to 2, so idleChains must point to at least three chains.
    const IdleChain& chain = chains[random32() % 3];
    // Also removes the busy mark react leaves on the patient. The first step replaces whatever
    // plays on track 1 and the others queue behind it; a looping last step holds until the next
    // change.
    patient->stopAllActions();
    patient->clearTrack(0);
    bool first = true;
    for (const IdleStep& step : chain.steps) {
        if (first)
            patient->setAnimation(1, step.name, step.loop);
        else
            patient->addAnimation(1, step.name, step.loop, 0);
        first = false;
    }
    if (chain.sound) playOnce(chain.sound);
}

void EyeScene::react(bool happy) {
    // The delay started at the end of this method marks the patient busy, so further reactions are
    // dropped until the current one has played out.
    if (patient->getNumberOfRunningActions() > 0) return;
    const char* animation = happy ? "Happy" : "Sad_EB";
    patient->stopAllActions();
    patient->clearTrack(0);
    patient->setAnimation(1, animation, false);
    playOnce(happy ? "Eye_surgery_happy.mp3" : "Eye_surgery_sad.mp3");
    const float length = GetAnimationDuration(patient, animation);
    // The first idle run waits for the length of the reaction, otherwise a timer already under way
    // could cut it short.
    restartIdle(5.0f, length);
    // Has to come after stopAllActions above, which would remove the mark.
    patient->runAction(DelayTime::create(length));
}

// ---------------------------------------------------------------------------------------------
// Answer lists

void EyeScene::shuffle(int* a, unsigned n) {
    // Elements 1 to n are used, so the array needs n + 1 entries; a[0] stays untouched.
    if (!a || n < 2) return;
    for (unsigned i = 1; i < n; ++i) {
        const unsigned r = static_cast<unsigned>(randomStd());
        // Maps r to an index from i to n. With n = 5 and i = 1 the divisor is 2147483647 / 5 + 1 =
        // 429496730, so an r of up to 2147483647 gives a quotient of 0 to 4 and j of 1 to 5. The
        // added 1 keeps the largest r from reaching n + 1.
        const unsigned j = i + r / (2147483647u / (n - i + 1) + 1);
        std::swap(a[i], a[j]);
    }
}

void EyeScene::fillShuffled(int* a, unsigned n, unsigned bound) {
    // Writes before shuffle's null check, so a must be valid when n is above 0.
    for (unsigned i = 1; i <= n; ++i) a[i] = static_cast<int>(i);
    for (unsigned c = 1;; ++c) {
        // bound must not be 0, as it is the divisor.
        const unsigned m = random32() % bound;
        // The limit is redrawn on each turn. With bound = 5, turns 1 to 15 cannot stop, turn 16
        // stops if m is 0, and turn 20 must stop because m + 15 is at most 19; that gives 15 to 19
        // passes.
        if (c > m + 15) break;
        shuffle(a, n);
    }
}
