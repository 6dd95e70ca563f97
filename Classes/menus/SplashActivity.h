#pragma once
#include "base/Geometry.h"
#include "toolkit/SceneTemplate.h"

namespace engine {
class Sprite;
}

/// The first scene of the game: one full-screen picture, then the title menu after 0.5 s.
/// It takes no input.
class SplashActivity : public SceneTemplate<SplashActivity> {
public:
    /// The first scene: a new scene holding one SplashActivity layer.
    static engine::Scene* scene();

    /// Shows the splash picture and schedules the hand-over.
    bool init() override;
    /// Replaces the running scene with the title menu, without a transition.
    void Navigate();

    /// The window size read in init().
    engine::Size winSize{};
    /// The sprite of "Splash.png".
    engine::Sprite* splashSprite{};
};
