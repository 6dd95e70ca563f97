#include "menus/SplashActivity.h"

// Splash placeholder, see the header.

engine::Scene* SplashActivity::scene() { return createScene(); }

bool SplashActivity::init() { return Layer::init(); }
