#pragma once
// What a way out of a scene led to: the first round fade that ran (its length, colour, how long
// after the request it began and where it led), and the sounds that started on the way out.
#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "runtime/Director.h"
#include "testing/Driver.h"
#include "toolkit/TransitionRoundFade.h"

namespace exit_watch {

struct ExitSeen {
    float seconds = -1;      ///< the fade's length; -1 when none ran
    engine::Color4B colour{};
    double after = -1;       ///< seconds from the watch's start to the fade
    std::string target;      ///< the class of the scene it brings in
    std::vector<std::string> sounds;  ///< effects started while watching
};

/// Runs frames for `seconds` and tells the first round fade and the effects started meanwhile.
inline ExitSeen watch(engine::Driver& driver, double seconds) {
    ExitSeen seen;
    const double start = driver.now();
    for (double t = 0; t <= seconds; t += engine::Driver::kFrame) {
        auto* fade = dynamic_cast<TransitionRoundFade*>(engine::Director::getInstance()->getRunningScene());
        if (fade && seen.seconds < 0) {
            seen.seconds = fade->getDuration();
            seen.colour = fade->getColor4B();
            seen.after = driver.now() - start;
            seen.target = engine::Driver::sceneName(fade->getInScene());
        }
        driver.frames(1);
    }
    for (const auto& e : engine::AudioEngine::getInstance()->events())
        if (e.kind == engine::AudioEventKind::PlayEffect && !e.file.empty() && e.time >= start)
            seen.sounds.push_back(e.file);
    return seen;
}

}  // namespace exit_watch
