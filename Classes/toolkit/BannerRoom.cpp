/*
 * Turns the host's text into a height squeeze and carries stored squeezes across scene switches. A
 * report is parsed, kept in ScalePixels and followed by demoClass::ScaleMyView_Global. A switch
 * instead reads a ratio from UserDefault, under one key for a replace and another for a push or
 * pop, and isUsableRatio must accept it before it reaches a scene.
 */
#include "toolkit/BannerRoom.h"

#include <climits>
#include <cstdint>

#include "core/Globals.h"
#include "base/Log.h"
#include "io/UserDefault.h"
#include "scene/Scene.h"
#include "toolkit/demoClass.h"

using namespace engine;

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The stored "AdView" / "isAdLoaded" / "AdScaleRatio" step of the push and pop switches.
void applyAdScale(Scene* running, Scene* incoming) {
    UserDefault* store = UserDefault::getInstance();
    if (!store->getBoolForKey("AdView")) return;
    // The running scene returns to full height first, even when the incoming one then gets no
    // ratio.
    if (running) {
        running->stopAllActions();
        running->setScaleY(1.0f);
    }
    if (!incoming || !store->getBoolForKey("isAdLoaded")) return;
    float ratio = store->getFloatForKey("AdScaleRatio");
    if (!BannerRoom::isUsableRatio(ratio)) {
        log("AdScaleRatio %f lies outside (0, 1]: not applied", ratio);
        return;
    }
    incoming->setScaleY(ratio);
}

}  // namespace

BannerRoom::Reading BannerRoom::readHostNumber(const std::string& text, int& number) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    bool digits = false, overflow = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        digits = true;
        // Later digits are consumed but no longer added, so the 64-bit value itself cannot
        // overflow however long the text is.
        if (overflow) continue;
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX) overflow = true;
    }
    // Cleared before the checks, so a refused reading leaves 0 in the caller's variable.
    number = 0;
    if (!digits) return Reading::NoDigits;
    // "-0" passes as 0, while "-5" is Negative, and so is a negative number too large for an int.
    if (negative && (overflow || value != 0)) return Reading::Negative;
    if (overflow) return Reading::Overflow;
    // The limit applies to the number plus one: 99 gives 100 and passes, 100 gives 101 and is
    // refused.
    if (value + 1 > 100) return Reading::AboveOne;
    number = static_cast<int>(value);
    return Reading::Ok;
}

const char* BannerRoom::describe(Reading reading) {
    switch (reading) {
        case Reading::Ok: return "ok";
        case Reading::NoDigits: return "no digits";
        case Reading::Negative: return "a negative number";
        case Reading::Overflow: return "a number too large for an int";
        case Reading::AboveOne: return "a ratio above 1";
    }
    return "?";
}

void BannerRoom::applyHostReport(const std::string& text) {
    int number = 0;
    Reading reading = readHostNumber(text, number);
    if (reading != Reading::Ok) {
        log("ScaleMyView: ignored \"%s\": %s", text.c_str(), describe(reading));
        return;
    }
    // A report of "84" stores 85.
    ScalePixels = static_cast<float>(number + 1);
    demoClass::ScaleMyView_Global();
    log("%d View Scale", number);
}

void BannerRoom::install() { Director::getInstance()->setSceneSwitchHook(&BannerRoom::onSceneSwitch); }

// NaN fails both comparisons, so it is refused like 0 and negative ratios.
bool BannerRoom::isUsableRatio(float ratio) { return ratio > 0.0f && ratio <= 1.0f; }

void BannerRoom::onSceneSwitch(SceneSwitch kind, Scene* running, Scene* incoming, bool queued) {
    if (!queued || !incoming) return;
    if (kind != SceneSwitch::Replace) {
        applyAdScale(running, incoming);
        return;
    }
    if (running) {
        running->stopAllActions();
        running->setScaleY(1.0f);
    }
    float ratio = UserDefault::getInstance()->getFloatForKey("Scale_Ratio");
    if (!isUsableRatio(ratio)) {
        log("Scale_Ratio %f lies outside (0, 1]: not applied", ratio);
        return;
    }
    if (incoming->getScaleY() != ratio) {
        incoming->setScaleY(1.0f);
        incoming->setScaleY(ratio);
    }
}
