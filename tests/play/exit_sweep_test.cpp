// Every example script with a way out inserted after a spread of its steps: the back key, or a tap
// on the home button where the screen shows one. Each inserted way out replaces the scene once, to
// where that scene's way out leads, and once it has stopped every effect no sound starts but its
// own click.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "moonclinic/Runner.h"
#include "moonclinic/Script.h"
#include "play_fixture.h"
#include "runtime/Director.h"
#include "runtime/TransitionScene.h"
#include "scene/Sprite.h"
#include "testing/Driver.h"
#include "toolkit/SceneLayer.h"

namespace {

using engine::AudioEngine;
using engine::AudioEventKind;
using engine::Director;
using engine::Driver;
using engine::Node;
using engine::SceneSwitch;
using moonclinic::Runner;
using moonclinic::Script;

enum class Way { Back, Home };

/// Steps tried in each script, spread evenly over it.
constexpr int kSteps = 30;
/// How long a way out is tried again (a list open, a lock on) before it counts as never taken.
constexpr double kTrySeconds = 12;

/// The pictures of home buttons.
const std::set<std::string> kHomePictures = {"Setting_menu.png", "Setting_Home.png"};
/// The clicks a way out may play once it has stopped every effect.
const std::set<std::string> kClicks = {"Tap Button.mp3", "Other button.mp3", "otherbutton.mp3"};
/// Scenes a way out does not lead from (the splash, the title menu's back key only talks to the host).
const std::set<std::string> kNoWayOut = {"", "SplashActivity", "Main_screen"};

/// Where the way out of a scene leads: the level select, except from the level select itself.
std::string targetOf(const std::string& from) { return from == "Level_Screen" ? "Main_screen" : "Level_Screen"; }

bool shown(const Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible() || node->getScaleX() == 0 || node->getScaleY() == 0) return false;
    return true;
}

bool insideOverlay(const Node* node) {
    for (; node; node = node->getParent())
        if (node->getTag() == SceneLayer::CompleteScreenTag || node->getDescription() == "CompleteScreen") return true;
    return false;
}

/// The home buttons the running scene shows on the screen, in tree order.
void homeButtons(Node* node, std::vector<const Node*>& found) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node);
        sprite && kHomePictures.count(sprite->getFileName()) && shown(sprite) && sprite->getParent()) {
        const engine::Rect box = sprite->getBoundingBox();
        const engine::Vec2 centre = sprite->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
        if (centre.x >= 0 && centre.x <= 1024 && centre.y >= 0 && centre.y <= 768) found.push_back(sprite);
    }
    for (const auto& child : node->getChildren()) homeButtons(child.get(), found);
}

/// The last shown sprite drawn over `point` (window units) in `node`'s tree, in drawing order.
void topSpriteAt(const Node* node, const engine::Vec2& point, const Node*& top) {
    if (!node->isVisible() || node->getScaleX() == 0 || node->getScaleY() == 0) return;
    std::vector<const Node*> children;
    for (const auto& child : node->getChildren()) children.push_back(child.get());
    std::stable_sort(children.begin(), children.end(),
                     [](const Node* a, const Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
    auto it = children.begin();
    for (; it != children.end() && (*it)->getLocalZOrder() < 0; ++it) topSpriteAt(*it, point, top);
    if (dynamic_cast<const engine::Sprite*>(node) && node->getParent()) {
        const engine::Vec2 local = node->getParent()->convertToNodeSpace(point);
        if (node->getBoundingBox().containsPoint(local)) top = node;
    }
    for (; it != children.end(); ++it) topSpriteAt(*it, point, top);
}

/// Where to tap the home button: the overlay's, which takes every tap while it is up, else the
/// scene's own. False when none is shown, or when something drawn over it (a board, a popup's
/// backdrop) takes the tap instead.
bool homePoint(Node* scene, engine::Vec2& point) {
    std::vector<const Node*> found;
    homeButtons(scene, found);
    if (found.empty()) return false;
    const Node* button = found.front();
    for (const Node* node : found)
        if (insideOverlay(node)) button = node;
    const engine::Rect box = button->getBoundingBox();
    point = button->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
    const Node* top = nullptr;
    topSpriteAt(scene, point, top);
    for (const Node* node = top; node; node = node->getParent())
        if (node == button) return true;
    return false;
}

/// Whether the running scene's own layer has taken its way out.
bool leaving(const Driver& driver) {
    engine::Scene* scene = driver.runningScene();
    if (!scene || dynamic_cast<engine::TransitionScene*>(scene)) return false;
    for (const auto& child : scene->getChildren())
        if (auto* layer = dynamic_cast<SceneLayer*>(child.get())) return layer->isLeaving();
    return false;
}

class ExitSweep : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        std::ifstream file(std::string(MOONCLINIC_EXAMPLES) + "/" + GetParam());
        std::stringstream text;
        text << file.rdbuf();
        moonclinic::ScriptError error;
        auto parsed = Script::parse(text.str(), GetParam(), &error);
        ASSERT_TRUE(parsed) << error.message();
        script_ = *parsed;
    }

    /// Whether, after step `last`, the scene moves on by itself within two seconds: the step
    /// started a way out of its own (a thumbnail, the story's skip, a timed hand-over), which
    /// wins over anything inserted after it.
    bool movesOnByItself(std::size_t last) {
        play_test::resetGameGlobals();
        std::ostringstream out;
        Runner runner(moonclinic::RunnerOptions{}, out);
        runner.boot();
        for (std::size_t i = 0; i <= last; ++i)
            if (runner.play(script_.commands()[i]) != moonclinic::Player::Outcome::Played) return false;
        Driver& driver = *runner.driver();
        const std::string from = driver.runningSceneClass();
        for (int frame = 0; frame < 120; ++frame) {
            if (leaving(driver) || driver.runningSceneClass() != from) return true;
            driver.frames(1);
        }
        return false;
    }

    /// Plays the script up to step `last`, then `way`; "" when it held, else what went wrong.
    /// `tried` is false when the step ends where no way out leads from.
    std::string sweep(std::size_t last, Way way, bool& tried) {
        tried = false;
        play_test::resetGameGlobals();
        std::ostringstream out;
        moonclinic::RunnerOptions options;
        Runner runner(options, out);
        runner.boot();
        for (std::size_t i = 0; i <= last; ++i)
            if (runner.play(script_.commands()[i]) != moonclinic::Player::Outcome::Played) return "the script itself failed at line " + std::to_string(script_.commands()[i].line);
        Driver& driver = *runner.driver();
        const std::string from = driver.runningSceneClass();
        // A step that is itself a way out (a thumbnail, a skip, a timed hand-over) is not tried.
        if (kNoWayOut.count(from) || dynamic_cast<engine::TransitionScene*>(driver.runningScene()) || leaving(driver))
            return "";

        int requests = 0;
        Director::getInstance()->setSceneSwitchHook([&requests](SceneSwitch kind, engine::Scene* running, engine::Scene* in, bool) {
            if (kind == SceneSwitch::Replace && in && !dynamic_cast<engine::TransitionScene*>(running)) ++requests;
        });
        struct Unhook {
            ~Unhook() { Director::getInstance()->setSceneSwitchHook(nullptr); }
        } unhook;
        driver.clearTrace();
        AudioEngine* audio = AudioEngine::getInstance();
        // Pressed again every half second while the scene does not take it (a list to close first,
        // a lock, a hidden button); a home button never shown is no way out to try.
        std::size_t pressedAt = 0;
        bool pressedOnce = false;
        for (double waited = 0; waited < kTrySeconds && !leaving(driver) && requests == 0; waited += 0.5) {
            // A timed hand-over came first: that is no way out of this step.
            if (driver.runningSceneClass() != from)
                return pressedOnce ? "in " + from + " the way out was ignored until the scene moved on" : "";
            engine::Vec2 point;
            const bool press = way == Way::Back || homePoint(driver.runningScene(), point);
            // The home button pressed in a lock and then covered (the board, a popup) or hidden by
            // the scene's next step is not this step's way out.
            if (!press && pressedOnce) return "";
            if (press) {
                pressedAt = audio->events().size();
                pressedOnce = true;
                if (way == Way::Back)
                    driver.back();
                else
                    driver.tap(point, 1);  // finger 0 may be down, mid-drag
            }
            if (leaving(driver) || requests > 0) break;
            driver.advance(0.5);
        }
        if (!pressedOnce) return "";
        tried = true;
        if (!leaving(driver) && requests == 0) return "in " + from + " the way out was never taken";

        // The sounds that start after the way out's stop of every effect, until the next scene
        // runs (and, for the level select, which plays nothing of its own, a while longer).
        const std::string target = targetOf(from);
        std::size_t stop = pressedAt;
        for (std::size_t i = pressedAt; i < audio->events().size(); ++i)
            if (audio->events()[i].kind == AudioEventKind::StopAllEffects) stop = i;
        for (int frame = 0; frame < 180 && driver.runningSceneClass() != target; ++frame) driver.frames(1);
        if (target == "Level_Screen") driver.advance(2.5);
        std::vector<std::string> played;
        for (std::size_t i = stop; i < audio->events().size(); ++i) {
            const auto& e = audio->events()[i];
            if (e.kind == AudioEventKind::PlayEffect && !e.file.empty()) played.push_back(e.file);
        }
        driver.advance(1.0);

        std::string why;
        if (requests != 1) why += " " + std::to_string(requests) + " replacements;";
        const auto entries = driver.sceneEntries();
        if (entries != std::vector<std::string>{target}) {
            why += " entered";
            for (const auto& e : entries) why += " " + e;
            why += " (wanted " + target + ");";
        }
        int clicks = 0;
        for (const auto& file : played) {
            if (kClicks.count(file) && clicks++ == 0) continue;
            why += " \"" + file + "\" started after the stop;";
        }
        return why.empty() ? "" : "from " + from + ":" + why;
    }

    Script script_{};
};

TEST_P(ExitSweep, EachWayOutLeavesOnceForItsTargetAndSilencesTheScene) {
    const std::size_t n = script_.commands().size();
    ASSERT_GT(n, 0u);
    std::set<std::size_t> steps;
    for (int k = 0; k < kSteps; ++k) steps.insert(std::min(n - 1, static_cast<std::size_t>(k * n / kSteps)));
    steps.insert(n - 1);
    int tried = 0;
    std::vector<std::string> faults;
    for (std::size_t step : steps) {
        if (movesOnByItself(step)) continue;
        for (Way way : {Way::Back, Way::Home}) {
            bool wasTried = false;
            const std::string why = sweep(step, way, wasTried);
            tried += wasTried ? 1 : 0;
            if (!why.empty())
                faults.push_back(std::string(way == Way::Back ? "back" : "home") + " after line " +
                                 std::to_string(script_.commands()[step].line) + ": " + why);
        }
    }
    EXPECT_GE(tried, 2) << "too few ways out were tried";
    std::string all;
    for (const auto& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all;
}

INSTANTIATE_TEST_SUITE_P(Examples, ExitSweep,
                         ::testing::Values("tour.txt", "ear-playthrough.txt", "hand-playthrough.txt",
                                           "leg-playthrough.txt", "stomach-playthrough.txt",
                                           "throat-playthrough.txt", "eye-playthrough.txt", "flu-playthrough.txt",
                                           "foot8-playthrough.txt", "foot9-playthrough.txt",
                                           "face-playthrough.txt", "resuscitation-playthrough.txt"),
                         [](const auto& info) {
                             std::string name = info.param;
                             name = name.substr(0, std::min(name.find('.'), name.find("-playthrough")));
                             return name;
                         });

}  // namespace
