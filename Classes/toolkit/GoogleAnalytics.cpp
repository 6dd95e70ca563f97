/*
 * Forwards analytics calls to static methods of the Java class named by
 * HostClasses::AnalyticsBridge. Each public method goes through a helper that pairs the Java
 * method's name with its JNI signature, and the helpers all end in callAnalytics. Callers get no
 * result, so a dropped call shows only in the log.
 */
#include "toolkit/GoogleAnalytics.h"

#include <climits>
#include <vector>

#include "base/Log.h"
#include "host/Host.h"
#include "toolkit/HostClasses.h"

using namespace engine;

namespace {

// One analytics host call; a missing method is the only thing the facade reports.
void callAnalytics(const char* method, const char* signature, const std::vector<HostArg>& args) {
    HostPlatform& host = Host::get();
    const std::string& cls = HostClasses::AnalyticsBridge;
    // Name and signature are looked up together, so a signature that differs from the Java
    // declaration ends here too, not just a misspelt name.
    if (!host.findStaticMethod(cls, method, signature)) {
        androidLog(LogPriority::Debug, GoogleAnalytics::kLogTag, "Failed to find static method of %s", method);
        return;
    }
    // The result is not used; releasing it at once keeps local references from piling up over many
    // calls.
    host.deleteLocalRef(host.callStatic(cls, method, signature, args));
}

void setTrackerWithTrackingIdJni(const std::string& id) {
    callAnalytics("setTrackerWithTrackingId", "(Ljava/lang/String;)V", {id});
}

void sendScreenJni(const std::string& name) {
    androidLog(LogPriority::Debug, GoogleAnalytics::kLogTag, "called");
    callAnalytics("sendScreen", "(Ljava/lang/String;)V", {name});
}

void sendEventJni(const std::string& category, const std::string& action, const std::string& label, long value) {
    // The host takes a Java int.
    int clamped = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
    // The list must follow the signature's order: three strings, then the int. Where long has 64
    // bits, a value of 3000000000 arrives as 2147483647 instead of wrapping to a negative number.
    callAnalytics("sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
                  {category, action, label, clamped});
}

void setCustomDimensionJni(int index, const std::string& value) {
    callAnalytics("setCustomDimension", "(ILjava/lang/String;)V", {index, value});
}

void setDispatchIntervalJni(int seconds) { callAnalytics("setDispatchInterval", "(I)V", {seconds}); }

// Z is the JNI code for a boolean, matching the bool in the list.
void setTrackUncaughtExceptionsJni(bool on) { callAnalytics("setTrackUncaughtExceptions", "(Z)V", {on}); }

}  // namespace

void GoogleAnalytics::setTrackerWithTrackingId(const std::string& trackingId) { setTrackerWithTrackingIdJni(trackingId); }

void GoogleAnalytics::sendScreen(const std::string& screenName) { sendScreenJni(screenName); }

void GoogleAnalytics::sendEvent(const std::string& category, const std::string& action, const std::string& label,
                                long value) {
    sendEventJni(category, action, label, value);
}

void GoogleAnalytics::setCustomDimension(int index, const std::string& value) { setCustomDimensionJni(index, value); }

void GoogleAnalytics::setDispatchInterval(int seconds) { setDispatchIntervalJni(seconds); }

void GoogleAnalytics::setTrackUncaughtExceptions(bool on) { setTrackUncaughtExceptionsJni(on); }
