#pragma once
// Shared set-up of the foot clinic suites: the app launched on the built asset pack (so the hit
// boxes are the pack's picture sizes), then one of the two foot scenes run in place of the splash,
// with helpers that touch layer points where the squeezed layer shows them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/exit_checks.h"
#include "../play/play_fixture.h"
#include "audio/AudioEngine.h"
#include "base/Color.h"
#include "foot/FootTables.h"
#include "menus/CompleteScreen.h"
#include "runtime/Director.h"
#include "runtime/EventListenerTouchOneByOne.h"
#include "scene/MenuItemImage.h"
#include "toolkit/SceneLayer.h"
#include "toolkit/TransitionRoundFade.h"

namespace foot_test {

/// The ways out of a foot scene: its home button and the back key, and the completion overlay's
/// menu and replay buttons.
enum class Way { Home, Back, Menu, Replay };

inline const char* nameOf(Way way) {
    switch (way) {
        case Way::Home: return "home";
        case Way::Back: return "back";
        case Way::Menu: return "menu";
        default: return "replay";
    }
}
inline bool onOverlay(Way way) { return way == Way::Menu || way == Way::Replay; }
/// The scene a way out leads to.
inline std::string targetOf(Way way) { return way == Way::Replay ? "Story_view" : "Level_Screen"; }
/// The pairs of a foot scene's ways out that can both act in one frame (the home button does
/// nothing once the overlay is up), two fingers on home included.
inline const std::vector<std::pair<Way, Way>> kSameFramePairs = {
    {Way::Home, Way::Back}, {Way::Back, Way::Home},   {Way::Home, Way::Home},   {Way::Back, Way::Menu},
    {Way::Menu, Way::Back}, {Way::Back, Way::Replay}, {Way::Replay, Way::Back}, {Way::Menu, Way::Replay}};

template <class Scene>
class FootTest : public play_test::PlayTest {
protected:
    /// Launches the app and runs the scene in place of the splash; 1.1 s later its back key is live.
    void openScene() {
        launch();
        engine::Director::getInstance()->replaceScene(Scene::createScene());
        driver().frames(1);
        scene = layer<Scene>();
        ASSERT_NE(scene, nullptr);
        driver().advance(1.1);
    }

    /// The screen point where a point of the (squeezed) scene layer shows.
    engine::Vec2 onScreen(const engine::Vec2& layerPoint) const { return scene->convertToWorldSpace(layerPoint); }
    void down(const engine::Vec2& layerPoint) { driver().down(onScreen(layerPoint)); }
    void move(const engine::Vec2& layerPoint) { driver().move(onScreen(layerPoint)); }
    void up(const engine::Vec2& layerPoint) { driver().up(onScreen(layerPoint)); }
    void tap(const engine::Vec2& layerPoint) { driver().tap(onScreen(layerPoint)); }

    /// Whether the scene's touch listener takes touches now.
    bool touchesOn() const { return scene->touchListener->isEnabled(); }

    /// How often the effect `file` was started so far.
    static int timesPlayed(const std::string& file) {
        int count = 0;
        for (const auto& event : engine::AudioEngine::getInstance()->events())
            if (event.kind == engine::AudioEventKind::PlayEffect && event.file == file) ++count;
        return count;
    }
    /// How many scene switches to the level select were asked for so far: the transitions made
    /// towards it (each switch through a round fade makes one).
    int fadesToLevelSelect() {
        int count = 0;
        for (const auto& line : driver().traceOf("host"))
            if (line == "AnalyticsBridge.sendScreen \"Moonclinic : Level_Screen\"") ++count;
        return count;
    }

    /// The running scene is a round fade of `seconds` to the level select, and once there, only
    /// one level select was ever made.
    void expectOneFadeToLevelSelect(float seconds) {
        auto* fade = dynamic_cast<TransitionRoundFade*>(driver().runningScene());
        ASSERT_NE(fade, nullptr);
        EXPECT_FLOAT_EQ(fade->getDuration(), seconds);
        ASSERT_TRUE(waitForScene("Level_Screen", 2));
        driver().advance(1.0);
        EXPECT_EQ(fadesToLevelSelect(), 1);
    }

    // --- ways out -------------------------------------------------------------------------
    /// Where the screen shows the button of `way` (home or one of the overlay's).
    engine::Vec2 buttonOf(Way way) {
        if (way == Way::Home) return onScreen(scene->homeButton->getPosition());
        CompleteScreen* overlay = scene->completeScreen;
        return screenPointOf(way == Way::Menu ? static_cast<engine::Node*>(overlay->menuButton)
                                              : static_cast<engine::Node*>(overlay->replayButton));
    }
    /// The overlay's buttons act on the lift: finger `id` goes down on one first (a frame runs).
    void arm(Way way, int id) {
        if (onOverlay(way)) driver().down(buttonOf(way), id);
    }
    /// Queues `way`'s press for the next frame with finger `id`; no frame runs.
    void queue(Way way, int id) {
        if (way == Way::Back) {
            driver().queueBack();
        } else {
            driver().queueTouch(way == Way::Home ? 0 : 2, buttonOf(way), id);
        }
    }
    /// The analytics screen views sent since the trace was last cleared.
    std::vector<std::string> screensSent() {
        std::vector<std::string> views;
        const std::string prefix = "AnalyticsBridge.sendScreen \"";
        for (const auto& line : driver().traceOf("host"))
            if (line.rfind(prefix, 0) == 0) views.push_back(line.substr(prefix.size(), line.size() - prefix.size() - 1));
        return views;
    }
    /// The sound effects started since the trace was last cleared and before the first scene
    /// entered after it, in order.
    std::vector<std::string> playedBeforeTheNextScene() {
        std::vector<std::string> files;
        const std::string play = "play \"";
        for (const auto& line : driver().trace()) {
            if (line.kind == "scene") break;
            if (line.kind == "sound" && line.details.rfind(play, 0) == 0)
                files.push_back(line.details.substr(play.size(), line.details.find('"', play.size()) - play.size()));
        }
        return files;
    }

    /// A way out and the transition it builds.
    struct Exit {
        Way way;
        float seconds;
        engine::Color3B colour;
        float delay;
    };
    /// A foot scene's fades: the home button's (`homeSeconds` long, black, 0.5 s after the tap),
    /// the back key's (0.25 s, white) and the overlay's two (0.25 s, black).
    static std::vector<Exit> footExits(float homeSeconds) {
        const engine::Color3B black(0, 0, 0), white(255, 255, 255);
        return {{Way::Home, homeSeconds, black, 0.5f},
                {Way::Back, 0.25f, white, 0},
                {Way::Menu, 0.25f, black, 0},
                {Way::Replay, 0.25f, black, 0}};
    }

    /// The back key now: the level select comes, and nothing of this scene sounds before it.
    void backKeyLeavesSilently() {
        driver().clearTrace();
        driver().back();
        driver().advance(3.0);
        ASSERT_EQ(driver().runningSceneClass(), "Level_Screen");
        EXPECT_EQ(playedBeforeTheNextScene(), std::vector<std::string>{});
    }

    static const Exit& exitOf(const std::vector<Exit>& exits, Way way) {
        for (const Exit& exit : exits)
            if (exit.way == way) return exit;
        return exits.front();
    }
    /// A way out was just taken: after its delay (and not before) the scene runs its round fade,
    /// of its length and colour, to its target.
    void expectFade(const Exit& exit) {
        if (exit.delay > 0) {
            driver().advance(exit.delay - 0.05);
            EXPECT_EQ(dynamic_cast<engine::TransitionScene*>(driver().runningScene()), nullptr)
                << "no change before the delay";
            driver().advance(0.1);
        }
        auto* fade = dynamic_cast<TransitionRoundFade*>(driver().runningScene());
        ASSERT_NE(fade, nullptr);
        EXPECT_FLOAT_EQ(fade->getDuration(), exit.seconds);
        const engine::Color4B colour = fade->getColor4B();
        EXPECT_EQ(colour.r, exit.colour.r);
        EXPECT_EQ(colour.g, exit.colour.g);
        EXPECT_EQ(colour.b, exit.colour.b);
        EXPECT_EQ(engine::Driver::sceneName(fade->getInScene()), targetOf(exit.way));
    }
    /// Each way out, taken alone, builds its own fade.
    void expectTransitions(const std::vector<Exit>& exits, const std::function<void()>& overlay) {
        for (const Exit& exit : exits) {
            SCOPED_TRACE(nameOf(exit.way));
            openScene();
            if (onOverlay(exit.way)) overlay();
            arm(exit.way, 1);
            queue(exit.way, 1);
            driver().frames(1);
            expectFade(exit);
        }
    }

    /// Each pair of ways out pressed inside one frame (the overlay brought up by `overlay` first
    /// where a pair needs it): one replacement, through the first one's fade (of `exits`) to its
    /// target, with one screen view, and no sound but the first one's `click` (none when null)
    /// before it.
    void expectFirstOfTwoWins(const std::vector<std::pair<Way, Way>>& pairs, const std::vector<Exit>& exits,
                              const std::function<void()>& overlay, const std::function<const char*(Way)>& click) {
        for (const auto& [first, second] : pairs) {
            SCOPED_TRACE(std::string(nameOf(first)) + " then " + nameOf(second));
            openScene();
            if (onOverlay(first) || onOverlay(second)) overlay();
            arm(first, 1);
            arm(second, 2);
            driver().clearTrace();
            queue(first, 1);
            queue(second, 2);
            driver().frames(1);
            expectFade(exitOf(exits, first));
            driver().advance(2.5);
            const std::string target = targetOf(first);
            EXPECT_EQ(driver().sceneEntries(), std::vector<std::string>{target});
            EXPECT_EQ(screensSent(), std::vector<std::string>{"Moonclinic : " + target});
            std::vector<std::string> sounds;
            if (const char* file = click(first)) sounds.push_back(file);
            EXPECT_EQ(playedBeforeTheNextScene(), sounds);
        }
    }

    Scene* scene = nullptr;
};

}  // namespace foot_test
