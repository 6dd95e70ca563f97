#pragma once
#include <string>

/// The natives the host's bridge class calls. The host may call them from any thread, so each
/// only posts its work to the main-thread queue; the work runs at the start of the next frame.
class HostBridge {
public:
    /// The host reports the banner room as decimal text n: the scene keeps (n + 1) / 100 of its height.
    static void ScaleMyView(const std::string& n);
    /// A video advertisement became available: a message box, then the stored flag set.
    static void isAdColonyAdAvailable();
    /// A video advertisement was shown: a message box, then the stored flag cleared.
    static void AdColonyVideoShown();
    /// The share sheet finished.
    static void saveShareCallback();

private:
    /// The work of isAdColonyAdAvailable, on the main thread.
    static void adColonyAvailableNow();
    /// The work of AdColonyVideoShown, on the main thread.
    static void adColonyShownNow();
    /// The work of saveShareCallback, on the main thread.
    static void shareDoneNow();
};
