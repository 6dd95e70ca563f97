/*
 * Moves calls made by the host onto the main thread: each public entry posts a function to the
 * queue and returns without waiting for it. The two advertisement handlers write the same stored
 * flag, so its value comes from whichever ran last.
 */
#include "toolkit/HostBridge.h"

#include "base/Log.h"
#include "host/Host.h"
#include "host/MainThreadQueue.h"
#include "io/UserDefault.h"
#include "toolkit/BannerRoom.h"

using namespace engine;

void HostBridge::ScaleMyView(const std::string& n) {
    // The text is copied into the lambda, because the caller's string may be gone by the time the
    // queue runs it.
    MainThreadQueue::getInstance().post([text = n] { BannerRoom::applyHostReport(text); });
}

void HostBridge::isAdColonyAdAvailable() { MainThreadQueue::getInstance().post(&HostBridge::adColonyAvailableNow); }

void HostBridge::AdColonyVideoShown() { MainThreadQueue::getInstance().post(&HostBridge::adColonyShownNow); }

void HostBridge::saveShareCallback() { MainThreadQueue::getInstance().post(&HostBridge::shareDoneNow); }

void HostBridge::adColonyAvailableNow() {
    Host::get().messageBox("AdColony ad Available", "AdColony ad Available");
    UserDefault* store = UserDefault::getInstance();
    store->setBoolForKey("isAdColonyAdAvailable", true);
    store->flush();
}

void HostBridge::adColonyShownNow() {
    Host::get().messageBox("AdColony Video Compelte", "AdColony Video Compelte");
    UserDefault* store = UserDefault::getInstance();
    store->setBoolForKey("isAdColonyAdAvailable", false);
    store->flush();
}

void HostBridge::shareDoneNow() { log("Sharing Done"); }
