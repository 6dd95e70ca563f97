#pragma once
#include "runtime/Event.h"

namespace engine {

/// A key pressed or released.
class EventKeyboard : public Event {
public:
    /// Key codes; the host's back key is 6.
    enum class KeyCode : int {
        KEY_NONE = 0,
        KEY_PAUSE = 1,
        KEY_PRINT = 2,
        KEY_HOME = 3,
        KEY_ESCAPE = 5,
        KEY_BACK = 6,
        KEY_MENU = 15,
        KEY_TAB = 16,
        KEY_BACKSPACE = 17,
        KEY_ENTER = 18,
        KEY_SPACE = 19,
        KEY_LEFT_ARROW = 20,
        KEY_RIGHT_ARROW = 21,
        KEY_UP_ARROW = 22,
        KEY_DOWN_ARROW = 23,
        KEY_0 = 48,
        KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9,
        KEY_A = 65,
        KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
        KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z,
    };

    /// A press (`pressed`) or release of `keyCode`.
    EventKeyboard(KeyCode keyCode, bool pressed);

    /// The key.
    KeyCode getKeyCode() const { return keyCode_; }
    /// True for a press, false for a release.
    bool isPressed() const { return pressed_; }

private:
    KeyCode keyCode_;
    bool pressed_;
};

}  // namespace engine
