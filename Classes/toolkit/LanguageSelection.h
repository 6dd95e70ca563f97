#pragma once
#include <array>

#include "base/Geometry.h"
#include "toolkit/SceneTemplate.h"

namespace engine {
class Menu;
class MenuItemImage;
class Ref;
}  // namespace engine

/// Set by a tap on a language; nothing reads it.
extern bool isLanguageByDevice;
/// Whether the title menu shows under the chooser; nothing sets it.
extern bool isMainScreen;

/// The language chooser popup: eleven language buttons and a close button. A language tap
/// stores the choice for later launches, tells the host and leaves for HelloWorld.
class LanguageSelection : public SceneTemplate<LanguageSelection> {
public:
    /// Tag of the close button.
    static constexpr int kCloseTag = 1001;
    /// Tag of the dimming background item.
    static constexpr int kBackgroundTag = 1000;
    /// One language button: its place in design units and the language index it stores.
    struct LanguageButton {
        float x, y;
        int languageID;
    };
    /// The eleven buttons by tag.
    static const std::array<LanguageButton, 11>& buttons();

    /// The window size read in init().
    engine::Size winSize{};
    /// The full-screen dimming picture; it keeps taps from the screen below.
    engine::MenuItemImage* backgroundItem{};
    /// Holds the close button and the language buttons.
    engine::Menu* languageMenu{};
    /// "PopUp_Close.png", tag 1001.
    engine::MenuItemImage* closeButton{};
    /// "Language_%d.png", tags 0 to 10.
    std::array<engine::MenuItemImage*, 11> languageButtons{};

    /// Builds the popup (in landscape only).
    bool init() override;
    /// The callback of every button, told apart by tag.
    void Button_TouchMethod(engine::Ref* sender);
    /// Closes the popup (timer callback).
    void removeFromParentTHIS();
    /// Leaves for HelloWorld (timer callback).
    void navigate();

    /// No listener is bound to the handlers: the menus take the taps.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;
    /// Stores and logs the touch.
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;
    /// Stores the touch.
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    /// The back key does nothing here.
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;
    /// The accelerometer does nothing here.
    virtual void OnAcceleration(engine::Event* event);
};
