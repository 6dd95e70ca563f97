/*
 * Fills a layer with a close button, a title and a picture, and ends the director's loop when the
 * button is pressed. Everything is placed from the visible origin and size, so it stays in view
 * when the visible area is offset.
 */
#include "toolkit/HelloWorld.h"

#include "runtime/Director.h"
#include "scene/Label.h"
#include "scene/Menu.h"
#include "scene/MenuItemImage.h"
#include "scene/Sprite.h"

using namespace engine;

bool HelloWorld::init() {
    if (!Layer::init()) return false;
    Director* director = Director::getInstance();
    Size visible = director->getVisibleSize();
    Vec2 origin = director->getVisibleOrigin();

    auto* closeItem = MenuItemImage::create("CloseNormal.png", "CloseSelected.png",
                                            [this](Ref* sender) { menuCloseCallback(sender); });
    Size closeSize = closeItem->getContentSize();
    // The position is the button's centre: 40 wide in a visible width of 480 with origin 0, it
    // sits at x = 460, flush with the right edge.
    closeItem->setPosition(origin.x + visible.width - closeSize.width / 2, origin.y + closeSize.height / 2);
    auto* menu = Menu::create(closeItem, nullptr);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 1);

    auto* label = Label::createWithTTF("Hello World", "fonts/Marker Felt.ttf", 24);
    label->setPosition(origin.x + visible.width / 2, origin.y + visible.height - label->getContentSize().height);
    addChild(label, 1);

    auto* sprite = Sprite::create("HelloWorld.png");
    sprite->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    addChild(sprite, 0);
    return true;
}

void HelloWorld::menuCloseCallback(Ref*) { Director::getInstance()->end(); }
