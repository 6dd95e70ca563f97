/*
 * Plays a short intro that runs by itself: init builds the picture, the patient and her thought
 * bubble, then starts two one-shot timers, one for her voice and one for the change to the surgery
 * scene. Touches are stored and logged but steer nothing. The back key and the timer both leave
 * through leaveScene, so the scene has one way out with two destinations.
 */
#include "stomach/StomachView_Story.h"

#include "actions/DelayTime.h"
#include "core/DesignSpace.h"
#include "core/Globals.h"
#include "audio/AudioEngine.h"
#include "runtime/Director.h"
#include "scene/Label.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"
#include "stomach/StomachMoves.h"
#include "stomach/Stomach_Surgery_View.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SkeletonHelpers.h"
#include "toolkit/Sounds.h"
#include "toolkit/SpriteFactory.h"
#include "toolkit/TransitionRoundFade.h"

using namespace engine;
using namespace stomach;

namespace {
// Far outside the screen: the intro shows no home button.
constexpr float kHomeButtonX = 6000000;
}  // namespace

bool StomachView_Story::init() {
    if (!initScene("Cutwise : StomachView_Story")) return false;
    which_level = 4;

    // The scene's reward layer; nothing here fires it, and no pointer to it outlives the scene.
    addChild(ParticleSetup::create(), 1000);

    const Size win = Director::getInstance()->getWinSize();
    homeButton = createSprite(this, "Setting_menu.png", kHomeButtonX, win.height - 60, 10000);
    background = createSprite(this, "SS_Story_bg.png", Vec2(win.width / 2, win.height / 2), 0);
    // This action changes nothing on the screen; it is a one-second clock. onTouchesEnded counts
    // the background's running actions and shows the home button only once this one has ended.
    background->runAction(DelayTime::create(1.0f));

    patient = SkeletonNode::createWithJsonFile("Stomach Emergency.json", "Stomach Emergency.atlas", 1.0f);
    patient->setScale(POSX(), POSY());
    patient->setPosition(designPoint(429.14f, -150));
    addChild(patient, 5);
    patient->setAnimation(1, "Stomach_ache", true);
    for (const char* slot : {"Blanket", "Pillow", "Strecher"}) HideSlot(patient, slot);

    storyBubble = createSprite(this, "ss_thinking.png", designPoint(614.83f, 635.59f), 1);
    storyLabel = Label::createWithSystemFont("My stomach is paining, can you help me?", "FONTH_.ttf", 33,
                                             Size(350, 300), TextHAlignment::LEFT, TextVAlignment::TOP);
    // The label is a child of the bubble, so its position below is in the bubble's own
    // coordinates, not in design points.
    storyBubble->addChild(storyLabel, 10);
    storyLabel->setPosition(Vec2(230, 10));

    scheduleOnce(&StomachView_Story::Start_Vocal, 1.0f);
    scheduleOnce(&StomachView_Story::ChangeScene, 3.1f);
    addIdleKeyListener(this);
    addLateKeyBack(1.0f);
    addTouchListener();
    Touch_Enable();

    if (isIphone5) {
        // The whole scene is squeezed to 0.85 of its width, so the background is widened to make
        // up for it: 0.85 x 1.3 = 1.105, still a little over its normal width.
        setScaleX(0.85f);
        background->setScaleX(1.3f);
    }
    return true;
}

void StomachView_Story::Start_Vocal() { playSFX("my stomach is paining can you help me.mp3"); }

void StomachView_Story::ChangeScene() {
    // Her voice runs on into the check-up.
    leaveScene([] { return TransitionRoundFade::create(1.5f, Stomach_Surgery_View::createScene(), Color3B::BLACK); },
               {.stopSounds = false});
}

void StomachView_Story::onKeyReleased(EventKeyboard::KeyCode keyCode, Event*) {
    if (keyCode != EventKeyboard::KeyCode::KEY_BACK) return;
    leaveScene([] { return levelSelectFade(0.25f, Color3B::WHITE); });
}

bool StomachView_Story::onTouchesBegan(Touch* touch, Event*) {
    storeTouch(touch);
    return true;
}

void StomachView_Story::onTouchesMoved(Touch* touch, Event*) { storeTouch(touch); }

void StomachView_Story::onTouchesEnded(Touch* touch, Event*) {
    storeTouch(touch);
    logTouchPoint(2);
    if (background->getNumberOfRunningActions() == 0) homeButton->setVisible(true);
}
