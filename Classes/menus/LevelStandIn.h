#pragma once
#include <string>

#include "core/Globals.h"
#include "toolkit/SceneTemplate.h"

/// Leaves a level for the level select: effects stopped, a 0.25 s round fade.
void leaveLevelStandIn();

/// What a level's first scene offers before the level itself is built: its analytics screen
/// view, `which_level`, a touch listener that claims every touch, and the back key to the level
/// select. Each level's own scene replaces its stand-in.
template <class T>
class LevelStandIn : public SceneTemplate<T> {
public:
    /// The back key leaves for the level select.
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event*) override {
        if (keyCode == engine::EventKeyboard::KeyCode::KEY_BACK) leaveLevelStandIn();
    }

protected:
    /// How the scene's back key comes to life.
    enum class BackKey {
        Own,   ///< a kept listener, switched on after the delay
        Late,  ///< a listener created after the delay
    };

    /// The opening of a level scene: the screen view `screenName`, `which_level` = `level`,
    /// the back key in `form` after `keyDelay` seconds, and the touch listener.
    bool initStandIn(const std::string& screenName, int level, BackKey form, float keyDelay = 1.0f) {
        if (!this->initScene(screenName)) return false;
        which_level = level;
        if (form == BackKey::Own)
            this->addKeyListener(keyDelay);
        else
            this->addLateKeyBack(keyDelay);
        this->addTouchListener();
        return true;
    }
};
