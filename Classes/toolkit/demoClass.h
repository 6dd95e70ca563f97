#pragma once
#include <string>
#include <vector>

#include "host/HostPlatform.h"

/// The static bridge to the host: promotion popup and more-games button, language code, share
/// sheet, interstitial advertisement and the banner squeeze. A host method the host lacks makes
/// its call do nothing, silently.
class demoClass {
public:
    /// Hides the host's more-games button (HostActivity.hideMore).
    static void ZEMPromotion_HideMoreButton();
    /// Shows the host's more-games button (HostActivity.showMore).
    static void ZEMPromotion_ShowMoreButton();
    /// Tells the host whether the title menu shows (mainScreenTrue / mainScreenFalse).
    static void ZEMPromotion_ShowHomeScreenPopup(bool show);
    /// Asks the host activity for its instance (the result is dropped).
    static void getInstance();
    /// Hands the host a language code as decimal text (HostActivity.call_multilang).
    static void My_LanguageCodeIs(int code);
    /// Opens the share sheet for "Image_Save.png" in the writable folder.
    static void Open_Share_Sheet();
    /// Asks for a full-screen advertisement through the application object.
    static void ShowFullScreenAd();
    /// Squeezes the running scene vertically to ScalePixels / 100 in 0.5 s and stores the ratio.
    static void ScaleMyView_Global();
    /// Start-up hook for the banner; nothing to do here.
    static void Initialize_AdmobBanner();
    /// Start-up hook for the promotion; nothing to do here.
    static void LoadZEMPromotion();

    /// Hands a picture to the host's gallery (HostBridge.SaveImageToGallery).
    static void saveToGallry(const std::string& file);
    /// Shows the host's banner (getAd, then adshow on the result).
    static void Show_Banner();
    /// Hides the host's banner (getAd, then adhide on the result).
    static void Hide_Banner();
    /// Switches multi-touch of the host's surface view.
    static void setMultiTouchOn(bool on);
    /// Asks the host for a video advertisement.
    static void ShowAdColonyAd();
    /// Whether the host last reported a video advertisement as available (stored setting).
    static bool isAdcolonyAdAvailable();
    /// Kept for the host's interface; does nothing.
    static void StartAnimation();
    /// Kept for the host's interface; does nothing.
    static void StopAnimation();
    /// Kept for the host's interface; does nothing.
    static void ConfigureAdColony();
    /// Kept for the host's interface; does nothing.
    static void isGameAvailable(const char* name);
    /// No host counterpart: always false.
    static bool isAdVisible();
    /// No host counterpart: always false.
    static bool isValidForAdColonyAd();
    /// No host counterpart: always false.
    static bool CheckInternetConnection();

    /// One host call: looks the static method up and, when found, calls it with `args`,
    /// drops the result and releases its reference. Returns whether the method was found.
    static bool callStatic(const std::string& classPath, const std::string& method, const std::string& signature,
                           const std::vector<engine::HostArg>& args = {});

private:
    /// The signature of a method without arguments that returns a HostActivity object.
    static std::string hostActivitySignature();
    /// Show_Banner and Hide_Banner: getAd, then `method` on the activity it returns.
    static void callBannerMethod(const char* method);
};
