#include "app/AppDelegate.h"

#include "core/Globals.h"
#include "audio/AudioEngine.h"
#include "host/Host.h"
#include "io/UserDefault.h"
#include "menus/SplashActivity.h"
#include "runtime/Director.h"
#include "runtime/GLView.h"
#include "scene/Scene.h"
#include "toolkit/BannerRoom.h"
#include "toolkit/GoogleAnalytics.h"
#include "toolkit/MultiLanguage.h"
#include "toolkit/SkeletonDataCache.h"
#include "toolkit/demoClass.h"

#ifndef MOONCLINIC_TRACKING_ID
#define MOONCLINIC_TRACKING_ID ""
#endif

using namespace engine;

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() = default;

const char* AppDelegate::trackingId() { return MOONCLINIC_TRACKING_ID; }

bool AppDelegate::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    UserDefault* store = UserDefault::getInstance();

    // 1. The view.
    if (!director->getOpenGLView()) {
        const char* name = "AndroidSampleProject";
        Host::get().createGLView(name);
        director->setOpenGLView(GLView::create(name));
    }

    // 2. Language: the host is told 13 whatever was chosen; it relies on that.
    LanguageID = MultiLanguage::chooseLanguageID();
    demoClass::My_LanguageCodeIs(13);

    // 3. The skeleton cache starts empty and serves every skeleton node from here on.
    SkeletonDataCache::getInstance().startupReset();
    SkeletonDataCache::install();

    // 4. The text table.
    MultiLanguage::loadTextTable();

    // 5. Banner defaults.
    store->setFloatForKey("AdScaleRatio", 1.0f);
    store->flush();
    store->setFloatForKey("Scale_Ratio", 1.0f);
    store->flush();
    store->setBoolForKey("Ad_Gravity_Bottom", true);
    store->flush();

    // 6. Analytics.
    GoogleAnalytics::setTrackerWithTrackingId(trackingId());

    // 7. Every device is in the tall-phone class.
    isIphone5 = true;
    I5_Width = 44;

    // 8. Display.
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    director->getOpenGLView()->setDesignResolutionSize(1024, 768, ResolutionPolicy::EXACT_FIT);

    // 9. The first scene, run directly; the banner room watches every switch from here on.
    BannerRoom::install();
    director->runWithScene(SplashActivity::scene());

    // 10. Bridge start-up hooks.
    demoClass::Initialize_AdmobBanner();
    demoClass::LoadZEMPromotion();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    Director::getInstance()->pause();
    AudioEngine* audio = AudioEngine::getInstance();
    audio->pauseAllEffects();
    audio->setEffectsVolume(0.0f);
    audio->setBackgroundMusicVolume(0.0f);
}

void AppDelegate::applicationWillEnterForeground() {
    Director::getInstance()->resume();
    AudioEngine* audio = AudioEngine::getInstance();
    audio->resumeAllEffects();
    if (music == 1) audio->setBackgroundMusicVolume(0.5f);
    if (effects == 1) audio->setEffectsVolume(1.0f);
}

void AppDelegate::initGLContextAttrs() {
    GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    GLView::setGLContextAttrs(attrs);
}
