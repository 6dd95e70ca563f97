/*
 * Reaches host methods by class path, name and JNI-style signature, mostly through callStatic,
 * which looks a method up before calling it. The banner calls take a longer way through
 * callBannerMethod, since they need an object from the host first. ShowFullScreenAd goes to
 * AppServices instead, while ScaleMyView_Global works on the running scene and the settings store.
 * The remaining entries read a stored setting, do nothing or return false.
 */
#include "toolkit/demoClass.h"

#include "actions/ScaleTo.h"
#include "toolkit/AppServices.h"
#include "core/Globals.h"
#include "base/Log.h"
#include "host/Host.h"
#include "toolkit/HostClasses.h"
#include "io/UserDefault.h"
#include "runtime/Director.h"
#include "scene/Scene.h"

using namespace engine;

bool demoClass::callStatic(const std::string& classPath, const std::string& method, const std::string& signature,
                           const std::vector<HostArg>& args) {
    HostPlatform& host = Host::get();
    if (!host.findStaticMethod(classPath, method, signature)) return false;
    // The result is released at once because no caller gets it; a JNI local reference would
    // otherwise stay held until control returns to the host. Methods with a void signature pass
    // through this line too.
    host.deleteLocalRef(host.callStatic(classPath, method, signature, args));
    return true;
}

// "()" stands for no arguments and "L...;" for an object type, so a class path a/b/C gives
// "()La/b/C;". The path must therefore use slashes.
std::string demoClass::hostActivitySignature() { return "()L" + HostClasses::HostActivity + ";"; }

void demoClass::ZEMPromotion_HideMoreButton() {
    callStatic(HostClasses::HostActivity, "hideMore", hostActivitySignature());
}

void demoClass::ZEMPromotion_ShowMoreButton() {
    callStatic(HostClasses::HostActivity, "showMore", hostActivitySignature());
}

void demoClass::ZEMPromotion_ShowHomeScreenPopup(bool show) {
    // The host has one method for each state, so the flag picks a name and is not sent as an
    // argument.
    callStatic(HostClasses::HostActivity, show ? "mainScreenTrue" : "mainScreenFalse", hostActivitySignature());
}

void demoClass::getInstance() { callStatic(HostClasses::HostActivity, "getInstance", hostActivitySignature()); }

void demoClass::My_LanguageCodeIs(int code) {
    // The signature asks for a String, so the number travels as text: 3 becomes "3".
    callStatic(HostClasses::HostActivity, "call_multilang", "(Ljava/lang/String;)V", {std::to_string(code)});
}

void demoClass::Open_Share_Sheet() {
    callStatic(HostClasses::HostBridge, "SaveImageAndroidJNI", "(Ljava/lang/String;)V", {std::string("Image_Save.png")});
}

void demoClass::ShowFullScreenAd() {
    // Without an application object the request is dropped.
    if (AppServices* app = AppServices::get()) app->ShowFullScreenAd();
}

void demoClass::ScaleMyView_Global() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        log("Scale : no running scene");
        return;
    }
    UserDefault* store = UserDefault::getInstance();
    // A banner at the bottom keeps the scene's top edge in place; one at the top (only if the
    // host writes the setting) keeps the bottom edge, with the same ratio.
    bool bannerAtBottom = store->getBoolForKey("Ad_Gravity_Bottom");
    // Set before the ratio is compared, so a changed banner side takes effect even when the scale
    // stays as it is.
    scene->setAnchorPoint(bannerAtBottom ? Vec2(0.5f, 1.0f) : Vec2(0.5f, 0.0f));
    // A ScalePixels of 90 gives 0.9; the float divisor keeps the fraction.
    float ratio = ScalePixels / 100.0f;
    log("Scale : %f", ratio);
    // A scene already at this exact ratio is left alone, and nothing is stored.
    if (scene->getScaleY() == ratio) return;
    // Back to full height first, so the squeeze plays from 1 even if another ratio was in force.
    scene->setScaleY(1.0f);
    scene->runAction(ScaleTo::create(0.5f, 1.0f, ratio));
    // Stored right away, not when the 0.5 s action ends, and flushed so that the ratio outlasts
    // this run.
    store->setFloatForKey("Scale_Ratio", ratio);
    store->flush();
}

void demoClass::Initialize_AdmobBanner() {}

void demoClass::LoadZEMPromotion() {}

void demoClass::saveToGallry(const std::string& file) {
    callStatic(HostClasses::HostBridge, "SaveImageToGallery", "(Ljava/lang/String;)V", {file});
}

void demoClass::callBannerMethod(const char* method) {
    HostPlatform& host = Host::get();
    const std::string signature = hostActivitySignature();
    if (!host.findStaticMethod(HostClasses::HostActivity, "getAd", signature)) return;
    // The returned object is needed for the second call, so callStatic, which drops its result,
    // cannot be used here. Its reference is released last, whether or not the object has `method`.
    HostValue activity = host.callStatic(HostClasses::HostActivity, "getAd", signature, {});
    if (host.findInstanceMethod(activity, method, "()V"))
        host.deleteLocalRef(host.callInstance(activity, method, "()V", {}));
    host.deleteLocalRef(activity);
}

void demoClass::Show_Banner() { callBannerMethod("adshow"); }

void demoClass::Hide_Banner() { callBannerMethod("adhide"); }

void demoClass::setMultiTouchOn(bool on) {
    // The chosen name carries the state, so the call needs no argument.
    callStatic(HostClasses::EngineGLSurfaceView, on ? "multitouchon" : "multitouchoff", "()V");
}

void demoClass::ShowAdColonyAd() {
    callStatic(HostClasses::QuelbrixActivityWithoutMoreRate, "showAdColonyVideoAd", "()V");
}

// Reads the setting without asking the host, so the answer is as recent as the last write to it.
bool demoClass::isAdcolonyAdAvailable() { return UserDefault::getInstance()->getBoolForKey("isAdColonyAdAvailable"); }

void demoClass::StartAnimation() {}
void demoClass::StopAnimation() {}
void demoClass::ConfigureAdColony() {}
void demoClass::isGameAvailable(const char*) {}
// This and the next two give fixed answers: neither the host nor the network is consulted.
bool demoClass::isAdVisible() { return false; }
bool demoClass::isValidForAdColonyAd() { return false; }
bool demoClass::CheckInternetConnection() { return false; }
