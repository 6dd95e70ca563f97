/*
 * Builds the language popup and carries a tap through to the stored setting. All buttons share one
 * callback, which tells them apart by tag, disables the menu and leaves the closing or the scene
 * change to a short timer. The choice goes both to the global LanguageID and to the user defaults,
 * where MultiLanguage::chooseLanguageID finds it later. The host's promotion views are hidden in
 * init and brought back only on the close path.
 */
#include "toolkit/LanguageSelection.h"

#include <string>

#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "core/DesignSpace.h"
#include "core/Globals.h"
#include "base/Log.h"
#include "io/UserDefault.h"
#include "runtime/Director.h"
#include "scene/Menu.h"
#include "scene/MenuItemImage.h"
#include "scene/Sprite.h"
#include "toolkit/HelloWorld.h"
#include "toolkit/Sounds.h"
#include "toolkit/demoClass.h"

using namespace engine;

bool isLanguageByDevice = false;
bool isMainScreen = false;

// The row order matters: a row's number is also its button's tag and the number in its picture's
// name. The last value is an index into MultiLanguage::codes(). Row 0, for example, shows
// "Language_0.png" and stores 54, the index of "zh".
const std::array<LanguageSelection::LanguageButton, 11>& LanguageSelection::buttons() {
    static const std::array<LanguageButton, 11> table = {{
        {269, 594, 54},  // zh
        {440, 594, 19},  // fr
        {605, 594, 10},  // de
        {765, 594, 15},  // es
        {269, 393, 41},  // ru
        {440, 393, 29},  // ko
        {605, 393, 26},  // ja
        {765, 393, 34},  // nl
        {269, 201, 2},   // ar
        {440, 201, 21},  // hi
        {605, 201, 13},  // en
    }};
    return table;
}

bool LanguageSelection::init() {
    if (!Layer::init()) return false;
    demoClass::ZEMPromotion_ShowHomeScreenPopup(false);
    demoClass::ZEMPromotion_HideMoreButton();
    winSize = Director::getInstance()->getWinSize();
    // In a portrait or square window the layer is still valid but stays empty, with the menu and
    // button pointers null.
    if (!(winSize.width > winSize.height)) return true;

    const Vec2 centre(winSize.width / 2, winSize.height / 2);
    auto callback = [this](Ref* sender) { Button_TouchMethod(sender); };

    auto* backgroundMenu = Menu::create();
    backgroundMenu->setPosition(Vec2::ZERO);
    addChild(backgroundMenu);
    backgroundItem = MenuItemImage::create("Complete_PopupBg.png", "Complete_PopupBg.png", "Complete_PopupBg.png");
    backgroundItem->setScaleX(POSX() * (isIphone5 ? 1.3f : 1.2f));
    backgroundItem->setScaleY(POSY());
    backgroundItem->setTag(kBackgroundTag);
    // The item is enabled but has no callback, so it can take a tap and do nothing with it.
    backgroundItem->setEnabled(true);
    backgroundItem->setPosition(centre);
    backgroundMenu->addChild(backgroundItem);

    auto* box = Sprite::create("PopUp_Box.png");
    box->setPosition(centre);
    box->setRotation(90);
    addChild(box);

    languageMenu = Menu::create();
    languageMenu->setPosition(Vec2::ZERO);
    addChild(languageMenu);

    closeButton = MenuItemImage::create("PopUp_Close.png", "PopUp_Close.png", callback);
    closeButton->setScale(SCALEXY());
    closeButton->setTag(kCloseTag);
    closeButton->setPosition(880 * POSX(), 691 * POSY());
    languageMenu->addChild(closeButton);

    for (int i = 0; i < 11; ++i) {
        std::string file = "Language_" + std::to_string(i) + ".png";
        MenuItemImage* button = MenuItemImage::create(file, file, callback);
        button->setScale(SCALEXY() * 0.6f);
        // The callback uses this tag as the index into buttons().
        button->setTag(i);
        button->setPosition(buttons()[i].x * POSX(), buttons()[i].y * POSY());
        languageMenu->addChild(button);
        languageButtons[i] = button;
    }
    return true;
}

void LanguageSelection::Button_TouchMethod(Ref* sender) {
    auto* button = dynamic_cast<Node*>(sender);
    if (!button) return;
    const int tag = button->getTag();
    // The tag indexes an eleven-row table below, so anything outside 0 to 10, apart from the close
    // tag, must stop here.
    if (tag != kCloseTag && (tag < 0 || tag > 10)) return;

    playSFX("otherbutton.mp3");
    // Both squeezes are measured from the scale the button has at the tap.
    const float scale = button->getScale();
    button->runAction(Sequence::create(ScaleTo::create(0.2f, scale - 0.1f), ScaleTo::create(0.2f, scale + 0.1f), nullptr));

    if (tag == kCloseTag) {
        // Disabling the menu keeps a second tap from starting another action during the wait.
        languageMenu->setEnabled(false);
        // The wait lets 0.3 of the squeeze's 0.4 seconds show before the popup goes.
        scheduleOnce(&LanguageSelection::removeFromParentTHIS, 0.3f);
        return;
    }
    isLanguageByDevice = true;
    LanguageID = buttons()[tag].languageID;
    UserDefault* store = UserDefault::getInstance();
    // The flag and the number belong together: chooseLanguageID looks at the number only when this
    // flag is set.
    store->setBoolForKey("IsLocalAppLanguage", true);
    store->flush();
    store->setIntegerForKey("MyMultiLanguageID", LanguageID);
    store->flush();
    languageMenu->setEnabled(false);
    demoClass::My_LanguageCodeIs(LanguageID);
    scheduleOnce(&LanguageSelection::navigate, 0.3f);
}

void LanguageSelection::removeFromParentTHIS() {
    demoClass::ZEMPromotion_ShowMoreButton();
    if (isMainScreen) demoClass::ZEMPromotion_ShowHomeScreenPopup(true);
    // This comes last, since leaving the parent may destroy the layer, and no member may be used
    // after that.
    removeFromParent();
}

void LanguageSelection::navigate() {
    leaveScene([] { return HelloWorld::createScene(); }, {.stopSounds = false});
}

bool LanguageSelection::onTouchesBegan(Touch* touch, Event*) {
    storeTouch(touch);
    return true;
}

void LanguageSelection::onTouchesEnded(Touch* touch, Event*) {
    storeTouch(touch);
    log("POSX*%0.2f,POSY*%0.2f", touchPoint.x, touchPoint.y);
}

void LanguageSelection::onTouchesMoved(Touch* touch, Event*) { storeTouch(touch); }

void LanguageSelection::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

void LanguageSelection::OnAcceleration(Event*) {}
