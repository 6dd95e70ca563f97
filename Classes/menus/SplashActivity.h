#pragma once
#include "toolkit/SceneTemplate.h"

// Splash placeholder: shows an empty layer until the menus work replaces this file with the
// real splash (which then owns it).

/// The first scene the launch runs.
class SplashActivity : public SceneTemplate<SplashActivity> {
public:
    /// The first scene: a scene holding one SplashActivity layer.
    static engine::Scene* scene();
    /// An empty layer.
    bool init() override;
};
