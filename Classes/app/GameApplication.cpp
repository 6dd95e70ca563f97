#include "app/GameApplication.h"

#include "host/Host.h"
#include "toolkit/HostClasses.h"
#include "toolkit/MultiLanguage.h"
#include "toolkit/demoClass.h"

using namespace engine;

namespace {
GameApplication* gInstance = nullptr;
}  // namespace

GameApplication::GameApplication() { gInstance = this; }

GameApplication::~GameApplication() {
    if (gInstance == this) gInstance = nullptr;
}

GameApplication* GameApplication::getInstance() { return gInstance; }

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
