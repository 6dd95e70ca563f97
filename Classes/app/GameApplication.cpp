#include "app/GameApplication.h"

#include "host/Host.h"
#include "toolkit/HostClasses.h"
#include "toolkit/MultiLanguage.h"
#include "toolkit/demoClass.h"

using namespace engine;

GameApplication::GameApplication() = default;

GameApplication::~GameApplication() = default;

// The application registers itself as the toolkit's services; it is the only kind there is.
GameApplication* GameApplication::getInstance() { return dynamic_cast<GameApplication*>(AppServices::get()); }

int GameApplication::getCurrentLanguageID() {
    return MultiLanguage::languageIndexForCode(Host::get().deviceLanguageCode());
}

void GameApplication::ShowFullScreenAd() {
    demoClass::callStatic(HostClasses::EngineActivity, "showInterstitialAd", "()V");
}

bool GameApplication::run() {
    initGLContextAttrs();
    return applicationDidFinishLaunching();
}
