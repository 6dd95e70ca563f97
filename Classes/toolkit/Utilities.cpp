/*
 * Independent helpers without shared state: two put particle effects into a scene, one shuffles
 * numbers and one fills a text with a number. Input they cannot use leads to an early return
 * instead of an error, and the format helper checks its text with takesOneInt before printf sees
 * it.
 */
#include "toolkit/Utilities.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "base/Random.h"
#include "scene/ParticleSystem.h"
#include "toolkit/ParticleSetup.h"

using namespace engine;

void setParticle(Node* parent, const Vec2& position, float delay, bool isPhaseComplete) {
    if (!parent) return;
    ParticleSetup* layer = ParticleSetup::create();
    if (!layer) return;
    parent->addChild(layer, 1000);
    layer->ResetParticle(isPhaseComplete, position, delay);
}

ParticleSystem* AddParticle(Node* parent, const std::string& file, const Vec2& position, bool stopAtOnce,
                            bool removeWhenFinished, int z) {
    ParticleSystem* system = ParticleSystem::create(file);
    if (!system) return nullptr;
    system->setPosition(position);
    // Without a parent the system is still set up and returned, and attaching it is left to the
    // caller.
    if (parent) parent->addChild(system, z);
    system->setAutoRemoveOnFinish(removeWhenFinished);
    if (stopAtOnce) system->stopSystem();
    return system;
}

void GenerateRandomUniqueNSValue(int n, int* out) {
    if (n <= 0 || !out) return;
    std::vector<int> values(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) values[i] = i;
    // Works from the last slot down: slot k swaps with a random slot from 0 to k and is not
    // touched again. For n = 3, drawing j = 0 at k = 2 turns 0,1,2 into 2,1,0; drawing j = 1 at k
    // = 1 changes nothing, and k = 0 can only swap with itself.
    for (int k = n - 1; k >= 0; --k) {
        int j = static_cast<int>(random32() % static_cast<std::uint32_t>(k + 1));
        std::swap(values[k], values[j]);
    }
    for (int i = 0; i < n; ++i) {
        out[i] = values[i];
        log("NewAry[%d]=%d", i, out[i]);
    }
}

namespace {

// Whether `format` holds exactly one conversion and that conversion takes an int, so it is
// safe to hand to printf with one int argument.
bool takesOneInt(const std::string& format) {
    int conversions = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        // A lone "%" at the end of the text is an unfinished conversion and is refused.
        if (++i >= format.size()) return false;
        if (format[i] == '%') continue;
        while (i < format.size() && std::strchr("-+ #0", format[i])) ++i;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
        if (i < format.size() && format[i] == '.') {
            ++i;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
        }
        // In "%03d" the flag loop takes the 0, the width loop the 3, and d is accepted. "%ld" and
        // "%s" are refused because they expect another argument type, and "%*d" because the star
        // would take a second int.
        if (i >= format.size() || !std::strchr("diouxXc", format[i])) return false;
        ++conversions;
    }
    // Plain text counts 0 and "%d/%d" counts 2, so both are refused.
    return conversions == 1;
}

}  // namespace

std::string getFormatedString(const std::string& format, int value) {
    if (!takesOneInt(format)) {
        log("getFormatedString: \"%s\" is not a format for one int", format.c_str());
        return format;
    }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The first call writes nothing and only measures. "Level %d" with 12 measures 8, so the
    // buffer gets 9 characters for the closing zero, and the resize below cuts it back to 8.
    int length = std::snprintf(nullptr, 0, format.c_str(), value);
    if (length < 0) return format;
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format.c_str(), value);
#pragma GCC diagnostic pop
    text.resize(static_cast<std::size_t>(length));
    return text;
}
