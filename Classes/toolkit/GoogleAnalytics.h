#pragma once
#include <string>

/// The analytics facade: forwards the tracker id and screen views to the host's analytics class.
/// A method the host lacks is logged ("Failed to find static method of NAME") and skipped.
class GoogleAnalytics {
public:
    /// Hands the host the tracking id (once, at launch).
    static void setTrackerWithTrackingId(const std::string& trackingId);
    /// Sends one screen view (every scene's set-up).
    static void sendScreen(const std::string& screenName);
    /// Sends an event.
    static void sendEvent(const std::string& category, const std::string& action, const std::string& label,
                          long value);
    /// Sets a custom dimension.
    static void setCustomDimension(int index, const std::string& value);
    /// Sets the dispatch interval in seconds.
    static void setDispatchInterval(int seconds);
    /// Switches the tracking of uncaught exceptions.
    static void setTrackUncaughtExceptions(bool on);

    /// The Android log tag of every analytics line.
    static constexpr const char* kLogTag = "GoogleAnalyticsJni";
};
