#pragma once
// What the exit tables of the level suites read: the screen views sent, the transition the way
// out built, and the sounds started after the way out's stop of every effect.
#include <functional>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "base/Color.h"
#include "runtime/Director.h"
#include "testing/Driver.h"
#include "toolkit/TransitionRoundFade.h"

namespace exit_checks {

/// The analytics screen names sent since the trace was cleared, in order.
inline std::vector<std::string> screenViews(const engine::Driver& driver) {
    const std::string prefix = "AnalyticsBridge.sendScreen \"";
    std::vector<std::string> out;
    for (const auto& line : driver.traceOf("host"))
        if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size(), line.size() - prefix.size() - 1));
    return out;
}

/// The home button and the back key, paired inside one frame: which of them goes first and
/// which second (a home button twice is two fingers on it).
struct HomeOrBack {
    const char* name;
    bool homeFirst;
    bool homeSecond;
};

inline const HomeOrBack kHomeOrBackPairs[] = {
    {"HomeTwice", true, true},
    {"BackTwice", false, false},
    {"HomeThenBack", true, false},
    {"BackThenHome", false, true},
};

/// Queues the home button (finger `id` down at `home`) or the back key for the next frame.
inline void queueHomeOrBack(engine::Driver& driver, bool isHome, const engine::Vec2& home, int id) {
    if (isHome)
        driver.queueTouch(0, home, id);
    else
        driver.queueBack();
}

/// Clears the trace, then queues `first` and `second` and runs them inside one frame; the clock
/// before that frame.
inline double inOneFrame(engine::Driver& driver, const std::function<void()>& first, const std::function<void()>& second) {
    driver.clearTrace();
    const double t = driver.now();
    first();
    second();
    driver.frames(1);
    return t;
}

/// The round fade running now, as a way out built it.
struct Fade {
    bool running = false;
    float seconds = 0;
    int red = -1, green = -1, blue = -1;

    bool operator==(const Fade&) const = default;
};

/// The round fade seen at the running scene (running false when something else runs).
inline Fade fadeNow() {
    auto* fade = dynamic_cast<TransitionRoundFade*>(engine::Director::getInstance()->getRunningScene());
    if (!fade) return {};
    const engine::Color4B& c = fade->getColor4B();
    return {true, fade->getDuration(), c.r, c.g, c.b};
}

inline Fade white(float seconds) { return {true, seconds, 255, 255, 255}; }
inline Fade black(float seconds) { return {true, seconds, 0, 0, 0}; }

/// The effects started after the first stop of every effect at or after `since` and before
/// `until`, in order: what a way out let start once it had silenced the scene. The empty name
/// some menus play on entry is no sound and is left out.
inline std::vector<std::string> playedAfterTheStop(double since, double until = 1e300) {
    std::vector<std::string> out;
    bool stopped = false;
    for (const auto& e : engine::AudioEngine::getInstance()->events()) {
        if (e.time < since || e.time >= until || (e.kind == engine::AudioEventKind::PlayEffect && e.file.empty()))
            continue;
        if (e.kind == engine::AudioEventKind::StopAllEffects) stopped = true;
        else if (stopped && e.kind == engine::AudioEventKind::PlayEffect) out.push_back(e.file);
    }
    return out;
}

}  // namespace exit_checks
