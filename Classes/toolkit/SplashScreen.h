#pragma once
#include "toolkit/SceneTemplate.h"

namespace engine {
class Sprite;
}

/// A logo splash: "Splash.png" for one second, then HelloWorld.
class SplashScreen : public SceneTemplate<SplashScreen> {
public:
    /// The logo sprite.
    engine::Sprite* splashSprite{};

    /// Shows the logo and schedules the hand-over.
    bool init() override;
    /// Replaces the running scene with HelloWorld, without a transition.
    void RunMyScene(float dt);
};
