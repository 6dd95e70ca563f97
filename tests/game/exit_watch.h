#pragma once
// What a way out of a scene led to: the first round fade that ran (its length, colour, how long
// after the request it began and where it led), and the sounds that started on the way out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "host/InProcessHost.h"
#include "runtime/Director.h"
#include "testing/Driver.h"
#include "../support/exit_checks.h"
#include "../support/game_support.h"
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

/// The ways out a level has; SecondFingerOnHome is a second finger on the home button.
enum class Way { None, Home, Back, Menu, Replay, SecondFingerOnHome };

/// Whether `way` is a button of the completion overlay.
inline bool onOverlay(Way way) { return way == Way::Menu || way == Way::Replay; }

/// What one way out must have done, watched from the frame of its request: one replacement
/// (the trace cleared before it) leaving `own`, to `target` by its fade, one screen view, and
/// the click only where the way has one.
struct Expected {
    const char* target;
    float seconds;
    bool white;
    double delay;
    bool click;
};

/// A way out alone, or two inside one frame, and what the first of them must lead to.
struct ExitCase {
    const char* name;
    Way first;
    Way second;
    Expected want;
};

inline void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

/// Where the level's ways out are pressed on the screen (the overlay's buttons once it is shown).
struct Buttons {
    engine::Vec2 home;
    engine::Vec2 menu;
    engine::Vec2 replay;
};

/// Presses the case's ways out inside one frame, after clearing the trace and the host's calls.
/// An overlay button's finger goes down a frame before, as the button answers the lift.
inline void pressInOneFrame(engine::Driver& driver, const ExitCase& c, const Buttons& at) {
    auto button = [&](Way way) { return way == Way::Menu ? at.menu : at.replay; };
    for (Way way : {c.first, c.second})
        if (onOverlay(way)) {
            driver.queueTouch(0, button(way), 2);
            driver.frames(1);
        }
    driver.clearTrace();
    engine::Host::inProcess()->clearCalls();
    for (Way way : {c.first, c.second}) {
        switch (way) {
            case Way::None: break;
            case Way::Home: driver.queueTouch(0, at.home, 0); break;
            case Way::SecondFingerOnHome: driver.queueTouch(0, at.home, 1); break;
            case Way::Back: driver.queueBack(); break;
            case Way::Menu:
            case Way::Replay: driver.queueTouch(2, button(way), 2); break;
        }
    }
}

inline void expectOneExit(engine::Driver& driver, const std::string& own, const Expected& want) {
    const ExitSeen seen = watch(driver, want.delay + 1.0);
    EXPECT_EQ(seen.target, want.target);
    EXPECT_FLOAT_EQ(seen.seconds, want.seconds);
    EXPECT_EQ(seen.colour.r, want.white ? 255 : 0);
    EXPECT_EQ(seen.colour.b, want.white ? 255 : 0);
    EXPECT_NEAR(seen.after, want.delay, 0.05);
    int entries = 0;
    for (const auto& entry : driver.sceneEntries()) entries += entry != own;
    EXPECT_EQ(entries, 1) << "the scene was replaced more than once";
    EXPECT_EQ(game_support::hostArgsOf("sendScreen"), std::vector<std::string>{std::string("Moonclinic : ") + want.target});
    int clicks = 0;
    for (const auto& file : seen.sounds) clicks += file == "Tap Button.mp3";
    EXPECT_EQ(clicks, want.click ? 1 : 0);
}

/// The back key, watched for `seconds`: it leads to the level select and no effect starts after
/// it (`pending` names what the scene had due).
inline void expectSilentBackKey(engine::Driver& driver, double seconds, const std::string& pending) {
    driver.queueBack();
    const ExitSeen seen = watch(driver, seconds);
    EXPECT_EQ(seen.target, "Level_Screen");
    EXPECT_EQ(seen.sounds, std::vector<std::string>{}) << pending << " after the way out";
}

}  // namespace exit_watch
