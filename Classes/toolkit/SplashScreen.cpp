/*
 * Shows the splash picture at the window centre and lets a one-shot timer hand over to HelloWorld
 * a second later.
 */
#include "toolkit/SplashScreen.h"

#include "core/DesignSpace.h"
#include "runtime/Director.h"
#include "scene/Sprite.h"
#include "toolkit/HelloWorld.h"
#include "toolkit/demoClass.h"

using namespace engine;

bool SplashScreen::init() {
    if (!Layer::init()) return false;
    demoClass::ZEMPromotion_HideMoreButton();
    Size win = Director::getInstance()->getWinSize();
    splashSprite = Sprite::create("Splash.png");
    splashSprite->setPosition(win.width / 2, win.height / 2);
    // The axes are scaled separately, so the picture's proportions change wherever POSX and POSY
    // differ.
    splashSprite->setScaleX(POSX());
    splashSprite->setScaleY(POSY());
    addChild(splashSprite);
    scheduleOnce(&SplashScreen::RunMyScene, 1.0f);
    return true;
}

void SplashScreen::RunMyScene(float) {
    // HelloWorld is passed as a function that builds it, so none of it is created while the splash
    // is set up.
    leaveScene([] { return HelloWorld::createScene(); }, {.stopSounds = false});
}
