#pragma once
// Records the game and play suites read after a way out: each scene replacement asked for, with
// the transition it was given, and the effects started since a moment.
#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "base/Color.h"
#include "runtime/Director.h"
#include "runtime/TransitionScene.h"
#include "testing/Driver.h"
#include "toolkit/TransitionRoundFade.h"

namespace game_support {

/// One replacement a scene asked for.
struct Replacement {
    std::string target;  ///< the incoming scene's class (through a transition: its scene's)
    std::string kind;    ///< "TransitionRoundFade", or "" for a plain replacement
    float seconds = 0;   ///< the transition's length, 0 without one
    engine::Color4B colour{};
    double at = 0;  ///< the game time of the request
};

/// Appends every replacement asked for from now on to `into` (a transition's own hand-over at
/// its end is no request of a scene's).
inline void recordReplacements(std::vector<Replacement>& into) {
    engine::Director::getInstance()->setSceneSwitchHook(
        [&into](engine::SceneSwitch kind, engine::Scene* running, engine::Scene* in, bool) {
            if (kind != engine::SceneSwitch::Replace || !in || dynamic_cast<engine::TransitionScene*>(running)) return;
            Replacement r;
            r.at = engine::Director::getInstance()->getTotalTime();
            if (auto* fade = dynamic_cast<TransitionRoundFade*>(in)) {
                r.kind = "TransitionRoundFade";
                r.target = engine::Driver::sceneName(fade->getInScene());
                r.seconds = fade->getDuration();
                r.colour = fade->getColor4B();
            } else {
                r.target = engine::Driver::sceneName(in);
            }
            into.push_back(r);
        });
}

/// The effects started at or after game time `t`, in order.
inline std::vector<std::string> playedSince(double t) {
    std::vector<std::string> files;
    for (const auto& e : engine::AudioEngine::getInstance()->events())
        if (e.kind == engine::AudioEventKind::PlayEffect && e.time >= t) files.push_back(e.file);
    return files;
}

}  // namespace game_support
