/*
 * Puts an overlay on top of a finished level and leads out of it through two menu items. init
 * wires the listeners, the tap-catching backdrop and the contents, then lets the layer slide in
 * from above. Both items share one callback into touch_main, which turns the sender's tag into
 * redirectMode; Redirect then reads that field, so it has to be set first. The target scene is
 * handed to leaveScene as a factory.
 */
#include "menus/CompleteScreen.h"

#include "actions/Actions.h"
#include "core/DesignSpace.h"
#include "audio/AudioEngine.h"
#include "menus/Level_Screen.h"
#include "menus/Story_view.h"
#include "runtime/Director.h"
#include "scene/Menu.h"
#include "scene/MenuItemImage.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SkeletonHelpers.h"
#include "toolkit/Sounds.h"
#include "toolkit/SpriteFactory.h"
#include "toolkit/TransitionRoundFade.h"

using namespace engine;

bool CompleteScreen::init() {
    if (!initScene(std::string(kScreenPrefix) + "CompleteScreen")) return false;
    addKeyListener(1.0f);
    addTouchListener();

    particleLayer = ParticleSetup::create();
    addChild(particleLayer, 100);

    // An enabled item without a callback: it claims every tap that lands on it, so nothing of
    // the level below hears one.
    const Size win = Director::getInstance()->getWinSize();
    MenuItemImage* backdrop =
        MenuItemImage::create("CS_BlackTransparent.png", "CS_BlackTransparent.png", "CS_BlackTransparent.png");
    backdrop->setScaleX(2.0f);
    backdrop->setScaleY(1.0f);
    backdrop->setPosition(Vec2(win.width / 2, win.height / 2));
    Menu* backdropMenu = Menu::create(backdrop, nullptr);
    backdropMenu->setPosition(Vec2::ZERO);
    addChild(backdropMenu, 0);

    scheduleOnce(&CompleteScreen::Start_Vocal, 1.0f);
    Create_PlayArea();

    // The layer starts 1024 up and moves by a relative amount, so it rests at 1024 + (POSY() -
    // 1024) = POSY(), which is 1 when the factor is 1.
    setPositionY(1024);
    runAction(MoveBy::create(0.5f, Vec2(0, POSY() - 1024)));
    return true;
}

void CompleteScreen::Create_PlayArea() {
    wellDoneSprite = createSprite(this, "CS_WellDone.png", Vec2(543 * POSX(), 544 * POSY() + 15), 2);

    buttonMenu = Menu::create();
    buttonMenu->setPosition(Vec2::ZERO);
    addChild(buttonMenu, 5);
    // One handler serves both items, so each item needs its own tag; touch_main ignores a sender
    // whose tag it does not know.
    auto onPress = [this](Ref* sender) { touch_main(sender); };
    menuButton = MenuItemImage::create("Setting_menu.png", "Setting_menu.png", onPress);
    menuButton->setPosition(Vec2(670 * POSX(), 347 * POSY()));
    menuButton->setTag(MenuButtonTag);
    buttonMenu->addChild(menuButton);
    ScaleInOutEffect(menuButton);
    replayButton = MenuItemImage::create("Setting_Replay.png", "Setting_Replay.png", onPress);
    replayButton->setPosition(Vec2(537 * POSX(), 347 * POSY()));
    replayButton->setTag(ReplayButtonTag);
    buttonMenu->addChild(replayButton);

    characterSkeleton = createSkeletonAnimation(this, "Character1.json", "Character1.atlas", 1.0f,
                                                Vec2(423 * POSX(), -2 * POSY()), 1);
    characterSkeleton->setAnimation(1, "popup_Happy_EB", true);
    characterSkeleton->setScaleX(0.4f * POSX());
    characterSkeleton->setScaleY(0.4f * POSY());
    for (const char* slot : {"1", "2", "3", "4", "5", "6", "Shadow"}) HideSlot(characterSkeleton, slot);
}

bool CompleteScreen::onTouchesBegan(Touch* touch, Event*) {
    storeTouch(touch);
    return true;
}

void CompleteScreen::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

void CompleteScreen::touch_main(Ref* sender) {
    auto* button = dynamic_cast<Node*>(sender);
    // The cast gives null for a null sender or one that is not a Node. A press during leaving is
    // dropped as well, which keeps redirectMode at the first choice.
    if (!button || isLeaving()) return;
    if (button->getTag() == MenuButtonTag)
        redirectMode = 2;
    else if (button->getTag() == ReplayButtonTag)
        redirectMode = 1;
    else
        return;
    DisableTouch();
    Redirect();
    // The press shows through the fade: it starts once the scene's work is stopped.
    const float sx = button->getScaleX();
    const float sy = button->getScaleY();
    // The pulse ends at the scale it started from: a button at 1.0 grows to 1.1 in 0.5 s and is
    // back at 1.0 after 1 s.
    button->runAction(Sequence::create(ScaleTo::create(0.5f, sx + 0.1f, sy + 0.1f), ScaleTo::create(0.5f, sx, sy), nullptr));
}

void CompleteScreen::Redirect() {
    // which_level is left alone, so a replay tells the same story again.
    const bool replay = redirectMode == 1;
    // The lambda copies the bool instead of capturing this, so it does not depend on the overlay
    // when it runs. The next scene is created only when the factory is called.
    leaveScene(
        [replay] {
            return TransitionRoundFade::create(0.25f, replay ? Story_view::createScene() : Level_Screen::createScene());
        },
        {.click = true});
}

void CompleteScreen::Start_Vocal() { AudioEngine::getInstance()->playEffect(""); }

void CompleteScreen::Tap_Sound() { AudioEngine::getInstance()->playEffect("otherbutton.mp3"); }

void CompleteScreen::Entry_Sound() { AudioEngine::getInstance()->playEffect(""); }

void CompleteScreen::update(float) {}
