/*
 * Shows the level select and turns touches into scene changes or small effects. init resets the
 * progression globals, places the pictures and starts the timers. A touch counts only once the
 * entry delay on busyNode has run out; it is then tried against the home button, the leaf areas
 * and the thumbnails in that order. A thumbnail stores its level in which_level and schedules
 * navigate, which opens the story popup. Running actions on two sprites serve as timers, so
 * calling stopAllActions on either one also ends its lock.
 */
#include "menus/Level_Screen.h"

#include <cstdio>

#include "actions/Actions.h"
#include "core/DesignSpace.h"
#include "core/Globals.h"
#include "audio/AudioEngine.h"
#include "menus/Main_screen.h"
#include "menus/MenuHelpers.h"
#include "menus/Story_view.h"
#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/Sounds.h"
#include "toolkit/SpriteFactory.h"
#include "toolkit/demoClass.h"

using namespace engine;

ParticleSetup* level_parti = nullptr;

namespace {

// Thumbnail centres in design units, by level (index 0 unused).
constexpr float kThumbnailX[Level_Screen::kLevelCount + 1] = {0, 251, 615, 256, 538, 761, 267, 536, 748, 269, 534, 743};
// Both tables are read with the level number itself: level 5 sits at (761, 462). A new level needs
// an entry in each and a higher kLevelCount.
constexpr float kThumbnailY[Level_Screen::kLevelCount + 1] = {0, 659, 657, 454, 448, 462, 280, 288, 282, 136, 135, 137};

// Leaf areas (x, y, width, height) in design units.
constexpr float kLeftLeaves[4] = {5, 373, 120, 220};
constexpr float kRightLeaves[4] = {852, 429, 200, 220};

}  // namespace

bool Level_Screen::init() {
    if (!initScene(std::string(kScreenPrefix) + "Level_Screen")) return false;
    which_level = 0;
    eye_frame_value = 0;
    iphoneOffset = menuIphoneOffset();

    level_parti = ParticleSetup::create();
    addChild(level_parti, 101);

    background = addPicture("Level_Screen_Background.png", 512, 384);
    // A node of its own for the entry delay: the locks only count running actions, and onLeafArea
    // clears those of background, so sharing one sprite would mix the two.
    busyNode = addPicture("Level_Screen_Background.png", 512, 384);
    busyNode->setVisible(false);
    cloudSprite = addPicture("Level_Screen_Cloud.png", -250, 707);
    treeSprite = addPicture("Level_Screen_Tree.png", 513, 438);
    homeButton = addPicture("Setting_Home.png", -250, 709, 10);
    for (int level = 1; level <= kLevelCount; ++level) {
        char file[40];
        std::snprintf(file, sizeof file, "Level_Screen_thim_%d.png", level);
        thumbnails[level] = addPicture(file, kThumbnailX[level], kThumbnailY[level]);
    }
    homeBackSide = addPicture("Level_Screen_Home_Back_Side.png", 497, 715);
    // With the anchor near the lower edge, the position given above marks a point one tenth up the
    // picture, not its centre.
    homeBackSide->setAnchorPoint(Vec2(0.5f, 0.1f));
    homeFront = addPicture("Level_Screen_Home.png", 488, 415);

    // After its first pass the cloud waits out of sight above the screen.
    cloudSprite->runAction(RepeatForever::create(Sequence::create(
        MoveTo::create(20.0f, Vec2(165 * POSX(), 1300 * POSY())), Place::create(Vec2(-250 * POSX(), 1300 * POSY())),
        nullptr)));
    // The button starts off screen at x -250 and is in place after 0.5 + 0.5 = 1 s, before the 1.5
    // s entry delay lets touches through.
    homeButton->runAction(Sequence::create(
        DelayTime::create(0.5f),
        EaseBackInOut::create(MoveTo::create(0.5f, Vec2(69 * POSX() - iphoneOffset, 709 * POSY()))), nullptr));
    ScaleInOutEffect(homeButton, 1.0f);

    scheduleOnce(&Level_Screen::Start_Vocal, 1.0f);
    scheduleOnce(&Level_Screen::show_more, 1.0f);
    busyNode->stopAllActions();
    busyNode->runAction(DelayTime::create(1.5f));
    // The back key wakes at 1 s, half a second before taps are accepted.
    scheduleOnce(&Level_Screen::EnabledKeyBack, 1.0f);

    addTouchListener();

    // The layer is narrowed to 0.8 and the background widened to 1.3, a net 0.8 * 1.3 = 1.04 times
    // POSX(), so the background still fills the width.
    if (isIphone5) {
        setScaleX(0.8f);
        background->setScaleX(1.3f * POSX());
    }
    return true;
}

Sprite* Level_Screen::addPicture(const char* file, float x, float y, int z) {
    return createSprite(this, file, Vec2(x * POSX(), y * POSY()), z);
}

void Level_Screen::Start_Vocal() {
    demoClass::ShowFullScreenAd();
    AudioEngine::getInstance()->playEffect("");
}

void Level_Screen::show_more() { demoClass::ZEMPromotion_ShowMoreButton(); }

bool Level_Screen::onTouchesBegan(Touch* touch, Event*) {
    storeTouch(touch);
    if (busyNode->getNumberOfRunningActions() > 0) return true;
    if (homeButton->getBoundingBox().containsPoint(touchPoint)) {
        onHome();
    } else if (designArea(kLeftLeaves).containsPoint(touchPoint) ||
               designArea(kRightLeaves).containsPoint(touchPoint)) {
        // A touch in a locked leaf area ends here: the branch is already taken, so the thumbnails
        // are not tried.
        if (background->getNumberOfRunningActions() == 0) onLeafArea();
    } else {
        for (int level = 1; level <= kLevelCount; ++level)
            if (thumbnails[level]->getBoundingBox().containsPoint(touchPoint)) onThumbnail(level);
    }
    return true;
}

void Level_Screen::onHome() {
    // The home button and the thumbnail path leave the effects playing.
    fadeToScene(this, Main_screen::createScene, {.click = true, .stopSounds = false});
}

void Level_Screen::onLeafArea() {
    TapSound();
    treeParticle = ParticleSystem::create("GreenTreeLeaf.plist");
    addChild(treeParticle, 10);
    treeParticle->setScale(SCALEXY() * 0.5f);
    treeParticle->setPosition(touchPoint);
    // Both areas share the lock: at most one burst each 0.5 s.
    background->stopAllActions();
    background->runAction(DelayTime::create(0.5f));
}

void Level_Screen::onThumbnail(int level) {
    TapSound();
    which_level = level;
    demoClass::ZEMPromotion_HideMoreButton();
    ScaleInOutEffectOnce(thumbnails[level]);
    level_parti->ResetParticle(false, thumbnails[level]->getPosition(), 0.15f);
    // Has to come before the schedules below, since it would drop navigate along with the older
    // timers.
    unscheduleAllCallbacks();
    Touch_Disable();
    unschedule(&Level_Screen::Touch_Enable);
    scheduleOnce(&Level_Screen::Touch_Enable, 1.5f);
    unschedule(&Level_Screen::navigate);
    scheduleOnce(&Level_Screen::navigate, 1.5f);
}

void Level_Screen::navigate() {
    demoClass::ZEMPromotion_HideMoreButton();
    fadeToScene(this, Story_view::createScene, {.stopSounds = false});
}

void Level_Screen::onKeyReleased(EventKeyboard::KeyCode keyCode, Event*) {
    if (keyCode != EventKeyboard::KeyCode::KEY_BACK) return;
    // Takes the default options, unlike the home button and navigate, which pass stopSounds =
    // false.
    fadeToScene(this, Main_screen::createScene);
}

void Level_Screen::Tap_Sound() { AudioEngine::getInstance()->playEffect("otherbutton.mp3"); }

void Level_Screen::Entry_Sound() { AudioEngine::getInstance()->playEffect(""); }
