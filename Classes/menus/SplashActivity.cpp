/*
 * Shows one picture and moves on to the title menu from a one-shot timer started in init().
 */
#include "menus/SplashActivity.h"

#include "core/DesignSpace.h"
#include "menus/Main_screen.h"
#include "runtime/Director.h"
#include "scene/Sprite.h"
#include "toolkit/SpriteFactory.h"
#include "toolkit/demoClass.h"

using namespace engine;

Scene* SplashActivity::scene() { return createScene(); }

bool SplashActivity::init() {
    if (!Layer::init()) return false;
    winSize = Director::getInstance()->getWinSize();
    demoClass::ZEMPromotion_HideMoreButton();
    splashSprite = createSprite(this, "Splash.png", Vec2(512 * POSX(), 384 * POSY()), 0);
    // init() runs before the scene is on screen, so the hand-over is left to a timer and not made
    // here.
    scheduleOnce(&SplashActivity::Navigate, 0.5f);
    return true;
}

void SplashActivity::Navigate() {
    leaveScene([] { return Main_screen::createScene(); }, {.stopSounds = false});
}
