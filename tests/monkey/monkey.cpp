// The monkey: seeded random play in each built level, with a child's gestures. Taps, presses held
// for a while, drags and rubs start on a picture the screen shows (a tool icon, a button, a
// target) and end on another one or anywhere; second fingers come down on what the screen shows
// while a tool is held, touches are cancelled, ways out come in one frame; the back key, the home
// button (one of those pictures), trips to the background and the host's callbacks come at random
// moments. Nothing may crash, trip a sanitizer, leak an engine object, report an assertion, name a
// missing asset, leave a tool held with every finger up for 5 s, or leave a sound loop playing
// after the scene that started it.
//
//   monkey [--seed=N] --level=N [--minutes=M] [--from=title|playthrough] [--starts=S|tools]
//          [--part=J/K] [--step=K]
//
// From the title (the default) it goes into the level by the menus and plays from its opening
// screen. From the playthrough it plays examples/LEVEL-playthrough.txt up to a step (a point
// before one of its gestures in the level, every finger up), plays at random from there, now and
// then going on with the script's next step, and starts the step again when play leaves the
// level. --starts=S spreads S starts over the playthrough, each at a step chosen from the seed
// within its share of the steps (one by default); --starts=tools starts before each step in
// which the playthrough first picks up a tool, --starts=tools+S there and at S spread steps;
// --step=K starts from step K alone. The M minutes
// of play in the level (20) are shared among all the starts; --part=J/K plays only every K-th
// start from the J-th, so one level's starts can run in several processes. A start replays from
// its seed, level, step and minutes alone: the line a failure prints.
//
// It prints its seed, and per start the step, the tools it picked up itself (not the script) and
// whether the completion overlay (the eye clinic: its end scene) was reached, so a run that
// exercised nothing shows and a failing start replays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "../play/play_fixture.h"
#include "MonkeyWatch.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "ear/Ear_surgeryView.h"
#include "face/Cut_Wise_View.h"
#include "foot/Foot_SurgeryView.h"
#include "foot/game_solemender_view.h"
#include "eye/Velmira_drop_clean.h"
#include "eye/Velmira_drop_clean_three.h"
#include "eye/Velmira_drop_clean_tow.h"
#include "eye/Velmira_eye_direct_ortho.h"
#include "eye/Velmira_eye_exam.h"
#include "flu/FluDoctor.h"
#include "hand/MirelHandSurgeryPhase.h"
#include "leg/Leg_ModelView.h"
#include "resuscitation/ResurrectionView1.h"
#include "resuscitation/Resurrection_Emergency_brenn.h"
#include "stomach/Stomach_Surgery_View.h"
#include "stomach/Third_part_stomach_surgery.h"
#include "throat/Throat_doctor_view.h"
#include "scene/EditBox.h"
#include "scene/MenuItemImage.h"
#include "scene/Sprite.h"
#include "moonclinic/Player.h"
#include "moonclinic/Script.h"
#include "toolkit/HostBridge.h"
#include "toolkit/SceneLayer.h"

namespace {

/// A built level: its number, its playthrough's name, the classes of its scenes, the scene it
/// ends in when it has no completion overlay, and what its player holds (0: nothing) in the
/// scene `layer` heads.
struct MonkeyLevel {
    int level;
    std::string playthrough;
    std::vector<std::string> scenes;
    int (*toolInHand)(engine::Node* layer);
    std::string endScene = "";
};

/// `member` of `layer` as a tool number when `layer` is a T (`offset` added), else 0.
template <class T, class M>
int held(engine::Node* layer, M T::*member, int offset = 0) {
    auto* scene = dynamic_cast<T*>(layer);
    return scene ? static_cast<int>(scene->*member) + offset : 0;
}

const std::vector<MonkeyLevel>& builtLevels() {
    static const std::vector<MonkeyLevel> levels = {
        {1, "ear", {"Ear_surgeryView"}, [](engine::Node* l) { return held(l, &Ear_surgeryView::currentTool); }},
        {2, "hand", {"MirelHandSurgeryPhase"},
         [](engine::Node* l) {
             auto* s = dynamic_cast<MirelHandSurgeryPhase*>(l);
             if (!s) return 0;
             const int one[] = {s->dropperSelected, s->pluckerSelected, s->bandageSelected,
                                s->towelSelected,   s->iceSelected,     s->stickerSelected};
             for (int i = 0; i < 6; ++i)
                 if (one[i]) return i + 1;
             return 0;
         }},
        {3, "leg", {"Leg_ModelView"},
         [](engine::Node* l) {
             auto* s = dynamic_cast<Leg_ModelView*>(l);
             return s && s->toolInHand ? s->currentTool : 0;
         }},
        {4, "stomach", {"StomachView_Story", "Stomach_Surgery_View", "Third_part_stomach_surgery"},
         [](engine::Node* l) {
             return held(l, &Stomach_Surgery_View::whichToolSelected) +
                    held(l, &Third_part_stomach_surgery::selectedTool, 1);
         }},
        {5, "throat", {"Throat_doctor_view"}, [](engine::Node* l) { return held(l, &Throat_doctor_view::currentTool); }},
        {6, "eye",
         {"Velmira_drop_clean", "Treat_ment_board", "Velmira_drop_clean_tow", "Velmira_drop_clean_three",
          "Velmira_eye_sort_vision", "Velmira_eye_direct_ortho", "Velmira_eye_exam", "Velmira_eye_color_blind",
          "Velmira_eye_computer_check", "Velmira_eye_laser", "Velmira_eye_frame", "Eye_complated_Screen"},
         [](engine::Node* l) {
             return held(l, &Velmira_drop_clean::dragging) + held(l, &Velmira_drop_clean_tow::handHeld) +
                    held(l, &Velmira_drop_clean_three::handHeld) + held(l, &Velmira_eye_direct_ortho::handHeld) +
                    held(l, &Velmira_eye_exam::handHeld) + held(l, &Velmira_eye_exam::pickedLens);
         },
         "Eye_complated_Screen"},
        {7, "flu", {"FluDoctor"},
         [](engine::Node* l) {
             auto* s = dynamic_cast<FluDoctor*>(l);
             return s && s->toolInHand ? s->currentTool : 0;
         }},
        {8, "foot8", {"game_solemender_view"}, [](engine::Node* l) { return held(l, &game_solemender_view::currentTool); }},
        {9, "foot9", {"Foot_SurgeryView"},
         [](engine::Node* l) {
             auto* s = dynamic_cast<Foot_SurgeryView*>(l);
             return s && s->toolInHand ? s->currentTool : 0;
         }},
        {10, "face", {"Cut_Wise_View"},
         [](engine::Node* l) {
             auto* s = dynamic_cast<Cut_Wise_View*>(l);
             if (!s) return 0;
             return s->needleInHand ? 8 : s->whichToolSelected;  // 8: the needle
         }},
        {11, "resuscitation", {"ResurrectionView1", "Resurrection_Emergency_brenn"},
         [](engine::Node* l) {
             auto* one = dynamic_cast<ResurrectionView1*>(l);
             if (one) return one->toolInHand ? one->currentTool : 0;
             auto* two = dynamic_cast<Resurrection_Emergency_brenn*>(l);
             return two && two->toolInHand ? two->currentTool : 0;
         }},
    };
    return levels;
}

struct Options {
    std::uint32_t seed = 20240615u;
    std::vector<int> levels;
    double minutes = 20;
    bool fromPlaythrough = false;
    int starts = 1;           // starts spread over the playthrough, each at a step chosen from the seed
    bool toolStarts = false;  // and a start before the playthrough first picks up each of its tools
    int part = 1, parts = 1;  // --part=J/K: of the starts, every K-th from the J-th
    int step = 0;    // a step to start from instead (1-based); 0: none
};
Options options;

/// The tool the scene's layer records as held, or null.
engine::Node* heldToolOf(engine::Node* layer) {
    auto* scene = dynamic_cast<SceneLayer*>(layer);
    return scene ? scene->heldTool() : nullptr;
}

/// A level's example playthrough cut into steps: a step starts before a gesture the script makes
/// in the level with every finger up (or with the finger it puts down again).
struct Playthrough {
    std::vector<moonclinic::ScriptCommand> commands;
    std::vector<std::size_t> steps;  // the index of each step's first command
    std::vector<std::string> lines;  // the script's text, for the comment a step falls under

    /// Reads examples/NAME-playthrough.txt; "" or why it cannot.
    std::string load(const MonkeyLevel& level) {
        const std::string path = std::string(MOONCLINIC_EXAMPLES) + "/" + level.playthrough + "-playthrough.txt";
        std::ifstream file(path, std::ios::binary);
        std::ostringstream all;
        all << file.rdbuf();
        if (!file) return "cannot read " + path;
        moonclinic::ScriptError error;
        auto script = moonclinic::Script::parse(all.str(), path, &error);
        if (!script) return error.message();
        commands = script->commands();
        std::istringstream text(all.str());
        for (std::string line; std::getline(text, line);) lines.push_back(line);

        using Kind = moonclinic::ScriptCommand::Kind;
        bool inLevel = false, together = false;
        std::set<int> down;
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const auto& c = commands[i];
            const bool input = moonclinic::ScriptCommand::isTouch(c.kind) || c.kind == Kind::Together ||
                               c.kind == Kind::Back || c.kind == Kind::Host || c.kind == Kind::Background ||
                               c.kind == Kind::Type || c.kind == Kind::Return;
            // A down for the one finger still down starts its touch over (the old one ends
            // unheard): the script's next gesture begins there too.
            const bool fresh = down.empty() || (c.kind == Kind::Down && down.size() == 1 && down.count(c.finger));
            if (inLevel && input && fresh && !together) steps.push_back(i);
            if (c.kind == Kind::Down) down.insert(c.finger);
            if (c.kind == Kind::Up || c.kind == Kind::Cancel) down.erase(c.finger);
            if (c.kind == Kind::Together || c.kind == Kind::End) together = c.kind == Kind::Together;
            if (c.kind == Kind::ExpectScene || c.kind == Kind::UntilScene)
                inLevel = std::find(level.scenes.begin(), level.scenes.end(), c.text) != level.scenes.end();
        }
        if (steps.empty()) return path + " has no step in the level";
        return {};
    }
    /// The step (1-based) command `i` belongs to; 0 before the first.
    std::size_t stepOf(std::size_t i) const {
        return static_cast<std::size_t>(std::upper_bound(steps.begin(), steps.end(), i) - steps.begin());
    }
    /// The first command after step `k` (1-based), or the end.
    std::size_t endOfStep(std::size_t k) const { return k < steps.size() ? steps[k] : commands.size(); }
    /// "line N, under "# the comment above it"".
    std::string describe(std::size_t k) const {
        const int line = commands[steps[k - 1]].line;
        for (int i = line - 1; i >= 1; --i) {
            const std::string& text = lines[static_cast<std::size_t>(i - 1)];
            if (text.rfind("#", 0) != 0) continue;
            int first = i;  // the comment block's first line
            while (first > 1 && lines[static_cast<std::size_t>(first - 2)].rfind("#", 0) == 0) --first;
            std::string comment = lines[static_cast<std::size_t>(first - 1)];
            if (comment.size() > 70) comment = comment.substr(0, 67) + "...";
            return "line " + std::to_string(line) + ", under \"" + comment + "\"";
        }
        return "line " + std::to_string(line);
    }
};

/// The steps the starts begin at: each of `starts` shares of the steps gives one, chosen from the
/// seed within it.
std::vector<std::size_t> chooseSteps(std::size_t steps, int starts, std::uint32_t seed, int level) {
    std::seed_seq sequence{seed, static_cast<std::uint32_t>(level)};
    std::mt19937 rng(sequence);
    std::vector<std::size_t> chosen;
    for (int j = 0; j < starts; ++j) {
        const std::size_t lo = steps * static_cast<std::size_t>(j) / static_cast<std::size_t>(starts);
        const std::size_t hi = std::max(lo + 1, steps * static_cast<std::size_t>(j + 1) / static_cast<std::size_t>(starts));
        chosen.push_back(1 + std::min(steps - 1, lo + rng() % (hi - lo)));
    }
    return chosen;
}

class Monkey : public play_test::PlayTest {
protected:
    std::mt19937 rng{options.seed};
    const MonkeyLevel* level = nullptr;
    std::unique_ptr<monkey::MonkeyWatch> watch = std::make_unique<monkey::MonkeyWatch>(heldToolOf);
    std::set<std::string> toolsPickedUp;  // "Scene:tool"
    std::map<std::string, std::size_t> scriptTools;  // the step at which the script first picks each up
    std::vector<engine::Vec2> grips;       // where a finger once picked a tool up
    std::vector<engine::Vec2> spots;       // where a tool in hand once made something sound
    std::vector<engine::Vec2> exits;       // where a touch once led out of the level
    std::vector<engine::Vec2> touched;     // the pictures the act in progress aimed at
    bool leavingAct = false;               // the act in progress means to leave (a way out, the back key)
    int overlaysReached = 0;
    int overlaysByScript = 0;  // of them, reached in the script's own steps
    bool overlayShowing = false;
    bool scripted = false;  // the script plays: what it picks up is not the monkey's
    int restarts = 0;       // ways out of the level that started the step again
    // From a playthrough: the script, the step started from, the next command of the script.
    Playthrough script;
    std::size_t startStep = 0;
    std::size_t cursor = 0;
    std::ostringstream scriptOut;  // the player's FAIL lines
    std::unique_ptr<moonclinic::Player> player;

    void TearDown() override {
        player.reset();
        watch.reset();  // it keeps the scenes of loops playing
        PlayTest::TearDown();
    }

    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool chance(double p) { return uniform(0, 1) < p; }
    template <class T>
    const T& any(const std::vector<T>& items) { return items[static_cast<std::size_t>(pick(static_cast<int>(items.size())))]; }

    static bool onScreen(const engine::Vec2& p) { return p.x >= 0 && p.x <= 1024 && p.y >= 0 && p.y <= 768; }
    static bool shown(engine::Node* node) {
        for (engine::Node* n = node; n; n = n->getParent())
            if (!n->isVisible() || n->getScaleX() == 0 || n->getScaleY() == 0) return false;
        return node->getOpacity() > 0;
    }
    engine::Vec2 anywhere() {
        // A little beyond the screen too: the edges must be safe.
        return engine::Vec2(static_cast<float>(uniform(-20, 1044)), static_cast<float>(uniform(-20, 788)));
    }
    // The centres of the pictures of `classes` the screen shows.
    std::vector<engine::Vec2> shownCentres(std::initializer_list<const char*> classes) {
        std::vector<engine::Vec2> points;
        for (const char* cls : classes)
            for (engine::Node* node : driver().findAllByClass(cls)) {
                if (!node->getParent() || !shown(node)) continue;
                const engine::Vec2 p = screenPointOf(node);
                if (onScreen(p)) points.push_back(p);
            }
        return points;
    }
    // The centre of a picture the screen shows, or anywhere when there is none.
    // A touch that led out of the level is mostly not made again (the child learns where home
    // is), so a screen of few pictures is not left at every other touch.
    engine::Vec2 somethingShown() {
        const auto points = shownCentres({"Sprite", "MenuItemImage"});
        engine::Vec2 p = points.empty() ? anywhere() : any(points);
        for (int again = 0; again < 3 && nearExit(p) && chance(0.9); ++again) p = points.empty() ? anywhere() : any(points);
        touched.push_back(p);
        return p;
    }
    bool nearExit(const engine::Vec2& p) const {
        return std::any_of(exits.begin(), exits.end(), [&](const engine::Vec2& e) { return e.distance(p) < 24; });
    }
    // The touches of the act that led out of the level.
    void learnExits() {
        for (const auto& p : touched)
            if (exits.size() < 16 && !nearExit(p)) exits.push_back(p);
    }
    // A button the screen shows (home, back, the overlay's), or a picture when there is none.
    engine::Vec2 buttonShown() {
        const auto points = shownCentres({"MenuItemImage"});
        return points.empty() ? somethingShown() : any(points);
    }
    // A picture of the game's own hint overlays, on screen (a pointing arrow, a hand): where the
    // game shows the child to go; or a shown picture when no hint is up.
    engine::Vec2 hinted() {
        std::vector<engine::Vec2> points;
        for (engine::Node* hints : driver().findAllByClass("HintAnimation"))
            for (const auto& child : hints->getChildren()) {
                if (!shown(child.get())) continue;
                const engine::Vec2 p = screenPointOf(child.get());
                if (onScreen(p)) points.push_back(p);
            }
        return points.empty() ? somethingShown() : any(points);
    }
    // Where a drag ends: a hint, a place where a tool once sounded, a picture, a tool length away
    // from one (tools work at their tips), or anywhere.
    engine::Vec2 target() {
        if (chance(0.25)) return jitter(hinted(), 60);
        if (!spots.empty() && chance(0.3)) return jitter(any(spots), 20);
        const double roll = uniform(0, 1);
        if (roll < 0.5) return somethingShown();
        if (roll < 0.85) return jitter(somethingShown(), 160);
        return anywhere();
    }
    // Where a drag starts: often where a tool was picked up before (the child learns where the
    // tools are), otherwise any picture.
    engine::Vec2 grip() {
        // The first grips are where the tools the script uses next are.
        if (!grips.empty() && chance(0.6))
            return chance(0.5) ? grips[static_cast<std::size_t>(pick(std::min(3, static_cast<int>(grips.size()))))] : any(grips);
        return somethingShown();
    }
    static std::size_t soundsSoFar() {
        const auto& events = engine::AudioEngine::getInstance()->events();
        return events.size() + events.dropped();
    }
    // The layer heading the running scene, or null.
    engine::Node* sceneLayer() {
        engine::Scene* scene = driver().runningScene();
        return scene && !scene->getChildren().empty() ? scene->getChildren().front().get() : nullptr;
    }
    int holding() {
        engine::Node* layer = sceneLayer();
        return layer && level ? level->toolInHand(layer) : 0;
    }
    engine::Vec2 jitter(const engine::Vec2& p, float r) {
        return p + engine::Vec2(static_cast<float>(uniform(-r, r)), static_cast<float>(uniform(-r, r)));
    }

    // What the level shows, at the start of every frame.
    void look() {
        engine::Node* layer = sceneLayer();
        if (!layer || !level) return;
        if (int tool = level->toolInHand(layer)) {
            const std::string name =
                level->scenes.size() > 1 ? layer->getDescription() + ":" + std::to_string(tool) : std::to_string(tool);
            if (!scripted)
                toolsPickedUp.insert(name);
            else if (player)  // the step of the script command playing
                scriptTools.emplace(name, std::max<std::size_t>(1, script.stepOf(cursor)));
        }
        bool overlay = !level->endScene.empty() && driver().runningSceneClass() == level->endScene;
        for (const auto& child : layer->getChildren())
            overlay = overlay || engine::Driver::classNameOf(child.get()) == "CompleteScreen";
        if (overlay && !overlayShowing) {
            ++overlaysReached;
            if (scripted) ++overlaysByScript;
        }
        overlayShowing = overlay;
    }

    // A second finger (`id`) on something the screen shows while the first is down: a tap, a press
    // that moves, or a touch the system takes away.
    void secondFinger(int id) {
        engine::Driver& d = driver();
        const engine::Vec2 p = chance(0.5) ? somethingShown() : grip();
        d.down(p, id);
        const int kind = pick(3);
        if (kind == 1)
            for (int i = 0; i < 1 + pick(10); ++i) d.move(jitter(p, 30), id);
        if (kind == 2)
            d.cancel(p, id);
        else
            d.up(p, id);
    }

    // A finger goes down on `from`, travels to `to` in `steps` frames, rests there for `rest`
    // seconds (trembling, or rubbing with `rubRadius`), and lifts (or is taken away). Now and then
    // a second finger comes and goes meanwhile, or stays down past the first finger's lift.
    void gesture(engine::Vec2 from, engine::Vec2 to, int steps, double rest, float rubRadius, bool cancel = false) {
        engine::Driver& d = driver();
        const bool wasHolding = holding() != 0;
        const int second = chance(0.12) ? pick(steps + 1) : -1;  // the move at which it comes
        const bool outlasts = second >= 0 && chance(0.3);
        d.down(from);
        if (!wasHolding && holding()) learnGrip(from);
        engine::Vec2 other;
        for (int i = 1; i <= steps; ++i) {
            if (i == second) {
                if (outlasts) {
                    other = somethingShown();
                    d.down(other, 1);
                } else {
                    secondFinger(1 + pick(3));
                }
            }
            d.move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        }
        const int restFrames = static_cast<int>(rest * 60);
        const std::size_t soundsBefore = soundsSoFar();
        for (int i = 0; i < restFrames; ++i) d.move(jitter(to, rubRadius));
        if (restFrames > 0 && holding() && soundsSoFar() > soundsBefore && spots.size() < 64) spots.push_back(to);
        if (cancel)
            d.cancel(to);
        else
            d.up(to);
        if (outlasts) {
            for (int i = 0; i < pick(20); ++i) d.move(jitter(other, 40), 1);
            if (chance(0.3))
                d.cancel(other, 1);
            else
                d.up(other, 1);
        }
    }

    // Ways out in one frame: a button and the back key, two buttons, a held tool lifted as a
    // button is tapped, the back key twice.
    void waysOutInOneFrame() {
        engine::Driver& d = driver();
        switch (pick(4)) {
            case 0:
                d.queueTap(buttonShown(), 0);
                d.queueBack();
                break;
            case 1:
                d.queueTap(buttonShown(), 0);
                d.queueTap(buttonShown(), 1);
                break;
            case 2: {
                const engine::Vec2 to = target();
                gestureHeld(grip(), to);
                d.queueTouch(2, to, 0);
                d.queueTap(buttonShown(), 1);
                break;
            }
            default:
                d.queueBack();
                d.queueBack();
                break;
        }
        d.frames(1);
    }
    // Finger 1 down on `from` and moved to `to` in a few frames, left down.
    void gestureHeld(const engine::Vec2& from, const engine::Vec2& to) {
        engine::Driver& d = driver();
        d.down(from);
        const int steps = 2 + pick(20);
        for (int i = 1; i <= steps; ++i) d.move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    }

    // One command of the script; a tool it picks up teaches the monkey where that tool is.
    moonclinic::Player::Outcome playScripted(const moonclinic::ScriptCommand& c) {
        const bool wasHolding = holding() != 0;
        const auto outcome = player->play(c);
        if (c.kind == moonclinic::ScriptCommand::Kind::Down && !wasHolding && holding())
            learnGrip(engine::Vec2(static_cast<float>(c.numbers[0]), static_cast<float>(c.numbers[1])));
        return outcome;
    }
    void learnGrip(const engine::Vec2& at) {
        if (grips.size() < 64 &&
            std::none_of(grips.begin(), grips.end(), [&](const engine::Vec2& g) { return g.distance(at) < 8; }))
            grips.push_back(at);
    }

    // The playthrough's next step as written; a step that no longer fits the game (an expectation
    // fails) is left there and its fingers are let go.
    void scriptStep() {
        if (!player || cursor >= script.commands.size()) return;
        const std::size_t end = script.endOfStep(script.stepOf(cursor));
        scripted = true;
        for (; cursor < end; ++cursor)
            if (playScripted(script.commands[cursor]) != moonclinic::Player::Outcome::Played) {
                player->release();
                cursor = end;
                break;
            }
        scripted = false;
    }

    // One random gesture or event; each runs its own frames.
    void act() {
        engine::Driver& d = driver();
        const int roll = pick(1000);
        if (roll < 250) {
            d.tap(target());  // a tap
        } else if (roll < 340) {
            const engine::Vec2 p = somethingShown();  // a press held for a while
            gesture(p, p, 0, uniform(0.2, 2.5), 2);
        } else if (roll < 540) {
            // A drag from a picture to another one (often a target) or anywhere, then held.
            const engine::Vec2 from = grip();
            gesture(from, target(), 2 + pick(60), chance(0.5) ? uniform(0, 2.0) : 0, 3);
        } else if (roll < 630) {
            // A drag to something, rubbed there.
            gesture(grip(), target(), 2 + pick(30), uniform(0.3, 4.0), static_cast<float>(uniform(5, 60)));
        } else if (roll < 650) {
            // Two fingers at once, the second lifted first.
            const engine::Vec2 a = somethingShown(), b = somethingShown();
            d.down(a, 0);
            d.down(b, 1);
            d.move(b + engine::Vec2(15, -10), 1);
            d.up(b, 1);
            d.up(a, 0);
        } else if (roll < 675) {
            // A tool picked up, taken away by the system on its way.
            gesture(grip(), target(), 1 + pick(20), 0, 0, true);
        } else if (roll < 690) {
            leavingAct = true;
            waysOutInOneFrame();
        } else if (roll < 740) {
            if (player)
                scriptStep();
            else
                d.tap(target());
        } else if (roll < 835) {
            d.advance(uniform(0.05, 2.5));
        } else if (roll < 847) {
            leavingAct = true;
            d.back();
        } else if (roll < 850) {
            leavingAct = true;
            d.back();
            d.back();  // a quick double press
        } else if (roll < 880) {
            static const char* const reports[] = {"0", "9", "12", "50", "99", "100", "-4", "", "  7x", "abc",
                                                  "99999999999999999999"};
            HostBridge::ScaleMyView(reports[pick(static_cast<int>(std::size(reports)))]);
            d.frames(1);
        } else if (roll < 890) {
            HostBridge::isAdColonyAdAvailable();
            d.frames(1);
        } else if (roll < 900) {
            HostBridge::AdColonyVideoShown();
            d.frames(1);
        } else if (roll < 910) {
            HostBridge::saveShareCallback();
            d.frames(1);
        } else if (roll < 930) {
            GameApplication* app = GameApplication::getInstance();
            app->applicationDidEnterBackground();
            d.frames(1 + pick(90));
            app->applicationWillEnterForeground();
            d.frames(1);
        } else if (roll < 950) {
            if (engine::EditBox::getEditing()) {
                static const char* const typed[] = {"12", "7", "  ", "abc", "999", "-1", "\xff\xfe", "42 "};
                d.type(typed[pick(static_cast<int>(std::size(typed)))]);
                if (chance(0.5)) d.pressReturn();
            } else {
                d.tap(target());
            }
        } else {
            d.frames(1 + pick(10));
        }
    }

    bool inLevel() {
        const std::string now = driver().runningSceneClass();
        for (const auto& scene : level->scenes)
            if (scene == now) return true;
        return false;
    }
    static bool inMenus(const std::string& scene) {
        return scene == "SplashActivity" || scene == "Main_screen" || scene == "Level_Screen" || scene == "Story_view";
    }
    // Back into the level by the menus, from wherever the monkey left the game.
    bool reachLevel() {
        for (int attempt = 0; attempt < 12; ++attempt) {
            const std::string now = driver().runningSceneClass();
            if (now == "Main_screen") {
                driver().advance(2.6);  // a tap made just before may still be leading away
                if (driver().runningSceneClass() == "Main_screen" && titleToLevelSelect() &&
                    levelSelectToLevel(level->level))
                    return true;
            } else if (now == "Level_Screen") {
                driver().advance(1.6);
                if (driver().runningSceneClass() == "Level_Screen" && levelSelectToLevel(level->level)) return true;
            } else if (now == "Story_view") {
                driver().advance(2.1);
                driver().back();
            } else {
                driver().advance(2.1);  // the slowest back key wakes 2 s after its scene opens
                driver().back();
            }
            driver().advance(1.0);
        }
        return false;
    }

    // A fresh game on an emptied data folder, as the playthrough expects it, watched from its boot.
    void freshLaunch() {
        watch->detach();
        player.reset();
        driver().boot(nullptr);  // the old game goes before its folder is emptied
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(driver().dataDir(), ec))
            std::filesystem::remove_all(entry.path(), ec);
        play_test::resetGameGlobals();
        launch();
        watch->attach(driver(), [this] { look(); });
    }
    // The playthrough up to step `k`; "" or what went wrong.
    std::string playUpTo(std::size_t k) { return playScript(script.steps[k - 1]); }
    // The playthrough from a fresh launch up to command `end`; "" or what went wrong.
    std::string playScript(std::size_t end) {
        freshLaunch();
        player = std::make_unique<moonclinic::Player>(driver(), scriptOut);
        scripted = true;
        for (cursor = 0; cursor < end; ++cursor) {
            const auto outcome = playScripted(script.commands[cursor]);
            if (outcome == moonclinic::Player::Outcome::Refused) return player->refusal();
            if (outcome == moonclinic::Player::Outcome::Failed) return scriptOut.str();
        }
        scripted = false;
        overlayShowing = false;
        look();  // where the script left it
        return {};
    }

    // The steps before the playthrough first picks up each of its tools, in script order, each
    // with the tools it first picks up.
    std::map<std::size_t, std::string> toolSteps() {
        scriptTools.clear();
        const std::string failed = playScript(script.commands.size());
        EXPECT_EQ(failed, "") << "the playthrough does not play to its end";
        std::map<std::size_t, std::string> steps;
        for (const auto& [tool, step] : scriptTools) steps[step] += " " + tool;
        return steps;
    }

    // Random play for `share` seconds in the level (the roads back come on top, up to twice as
    // much again). From a playthrough (`step` > 0) a way out of the level starts the step again
    // (the script's road there is counted apart).
    void play(double share, std::size_t step) {
        int away = 0;
        levelSeconds = playedSeconds = roadSeconds = 0;
        while (levelSeconds < share && playedSeconds < 3 * share) {
            const double before = driver().now();
            const bool wasInLevel = inLevel();
            touched.clear();
            leavingAct = false;
            act();
            if (wasInLevel && !leavingAct && !inLevel()) learnExits();
            // A tool recorded as held with every finger up: rest, so a stranded one shows.
            if (watch->toolHeldWithFingersUp()) driver().advance(monkey::MonkeyWatch::kStrandedSeconds + 0.2);
            playedSeconds += driver().now() - before;
            if (wasInLevel) levelSeconds += driver().now() - before;
            ASSERT_NE(driver().runningScene(), nullptr) << "no scene runs at " << driver().now() << " s";
            ASSERT_TRUE(watch->faults().empty()) << watch->faults().front() << "\nreplay: " << replay(step);
            const std::string now = driver().runningSceneClass();
            // From a playthrough the monkey stays in its level; from the title it may wander.
            if (inLevel() || (step ? now == "TransitionRoundFade" : !inMenus(now))) {
                away = 0;
            } else if (++away > 3) {
                if (step) {
                    const std::string failed = playUpTo(step);
                    ASSERT_EQ(failed, "") << "the playthrough no longer reaches step " << step << ": " << failed;
                    roadSeconds += driver().now();  // the script's road from the launch
                    ++restarts;
                } else {
                    ASSERT_TRUE(reachLevel()) << "could not get back into level " << level->level << "; stuck at "
                                              << driver().runningSceneClass() << " at " << driver().now() << " s";
                }
                away = 0;
            }
        }
    }
    double playedSeconds = 0, levelSeconds = 0, roadSeconds = 0;

    std::string replay(std::size_t step) const {
        std::string line = "--seed=" + std::to_string(options.seed) + " --level=" + std::to_string(level->level);
        if (step) line += " --from=playthrough --step=" + std::to_string(step);
        return line + engine::formatString(" --minutes=%g", share() / 60);
    }
    double share() const { return options.minutes * 60 / static_cast<double>(startsAll); }
    int startsAll = 1;

    std::string picked() const {
        std::string tools;
        for (const std::string& tool : toolsPickedUp) tools += " " + tool;
        return tools.empty() ? " none" : tools;
    }
    void checkReports() {
        EXPECT_EQ(watch->assertions(), 0) << "assertion reports, the first: "
                                          << (watch->assertionTexts().empty() ? "" : watch->assertionTexts().front());
        std::string names;
        for (const auto& name : watch->missingNames()) names += " \"" + name + "\"";
        EXPECT_EQ(watch->missing(), 0) << "missing assets:" << names;
    }
};

TEST_F(Monkey, RandomPlayInEachBuiltLevel) {
    std::vector<int> chosen = options.levels;
    if (chosen.empty())
        for (const auto& built : builtLevels()) chosen.push_back(built.level);
    ASSERT_EQ(chosen.size(), 1u) << "the monkey plays one level a process (--level=N)";
    for (const auto& built : builtLevels())
        if (built.level == chosen[0]) level = &built;
    ASSERT_NE(level, nullptr) << "level " << chosen[0] << " is not built";

    if (!options.fromPlaythrough) {
        std::printf("monkey: --seed=%u, %.1f minutes in level %d from its opening screen\n", options.seed,
                    options.minutes, level->level);
        launch();
        watch->attach(driver(), [this] { look(); });
        ASSERT_TRUE(toTitle() && titleToLevelSelect() && levelSelectToLevel(level->level));
        play(share(), 0);
        std::printf("monkey: level %d: tools picked up:%s; overlay reached: %s (%d times); %.0f s of play, %.0f s "
                    "of it in the level\n",
                    level->level, picked().c_str(), overlaysReached ? "yes" : "no", overlaysReached, playedSeconds,
                    levelSeconds);
        checkReports();
        return;
    }

    const std::string unreadable = script.load(*level);
    ASSERT_EQ(unreadable, "");
    std::vector<std::size_t> steps;
    std::map<std::size_t, std::string> firstPickups;  // from --starts=tools: the tools each step brings
    if (options.step) {
        ASSERT_LE(static_cast<std::size_t>(options.step), script.steps.size()) << "the playthrough has "
                                                                                 << script.steps.size() << " steps";
        steps = {static_cast<std::size_t>(options.step)};
    } else {
        std::set<std::size_t> chosenSteps;
        if (options.toolStarts) {
            firstPickups = toolSteps();
            ASSERT_FALSE(firstPickups.empty()) << "the playthrough picks up no tool";
            for (const auto& [step, tools] : firstPickups) chosenSteps.insert(step);
        }
        for (std::size_t step : chooseSteps(script.steps.size(), options.starts, options.seed, level->level))
            chosenSteps.insert(step);
        steps.assign(chosenSteps.begin(), chosenSteps.end());
    }
    // The minutes are shared among all the starts; a part plays its own share of them.
    startsAll = static_cast<int>(steps.size());
    std::vector<std::size_t> mine;
    for (std::size_t i = 0; i < steps.size(); ++i)
        if (static_cast<int>(i) % options.parts == options.part - 1) mine.push_back(steps[i]);
    std::printf("monkey: --seed=%u, %.1f minutes in level %d, from %zu of %d step(s) of its playthrough's %zu\n",
                options.seed, options.minutes, level->level, mine.size(), startsAll, script.steps.size());
    steps = mine;
    for (std::size_t step : steps) {
        std::seed_seq sequence{options.seed, static_cast<std::uint32_t>(level->level), static_cast<std::uint32_t>(step)};
        rng.seed(sequence);
        toolsPickedUp.clear();
        grips.clear();
        spots.clear();
        exits.clear();
        // The child has watched the example: its fingers went down where the tools are, those
        // still to come first.
        for (std::size_t n = 0; n < script.commands.size(); ++n) {
            const auto& c = script.commands[(script.steps[step - 1] + n) % script.commands.size()];
            if (c.kind == moonclinic::ScriptCommand::Kind::Down || c.kind == moonclinic::ScriptCommand::Kind::Drag)
                learnGrip(engine::Vec2(static_cast<float>(c.numbers[0]), static_cast<float>(c.numbers[1])));
        }
        const std::string failed = playUpTo(step);
        ASSERT_EQ(failed, "") << "the playthrough does not reach step " << step << ": " << failed;
        overlaysReached = overlaysByScript = restarts = 0;
        play(share(), step);
        if (HasFatalFailure()) return;
        const std::string before = firstPickups.count(step) ? ", before the script first picks up" + firstPickups[step] : "";
        std::printf("monkey: level %d: from step %zu of %zu (%s%s): tools picked up:%s; overlay reached: %s (%d "
                    "times, %d in the script's own steps); %.0f s of play, %.0f s of it in the level; %d restarts "
                    "(%.0f s of the script's road)\n",
                    level->level, step, script.steps.size(), script.describe(step).c_str(), before.c_str(),
                    picked().c_str(), overlaysReached ? "yes" : "no", overlaysReached, overlaysByScript, playedSeconds,
                    levelSeconds, restarts, roadSeconds);
        std::fflush(stdout);
    }
    checkReports();
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char* flag) -> const char* {
            const std::string prefix = std::string(flag) + "=";
            return arg.rfind(prefix, 0) == 0 ? argv[i] + prefix.size() : nullptr;
        };
        if (const char* v = value("--seed")) {
            options.seed = static_cast<std::uint32_t>(std::strtoul(v, nullptr, 10));
        } else if (const char* v = value("--level")) {
            options.levels.push_back(std::atoi(v));
        } else if (const char* v = value("--minutes")) {
            options.minutes = std::atof(v);
        } else if (const char* v = value("--from"); v && (std::string(v) == "title" || std::string(v) == "playthrough")) {
            options.fromPlaythrough = std::string(v) == "playthrough";
        } else if (const char* v = value("--starts")) {
            // S, tools, or tools+S
            const std::string starts = v;
            options.toolStarts = starts.rfind("tools", 0) == 0;
            options.starts = options.toolStarts ? (starts.size() > 6 ? std::atoi(v + 6) : 0) : std::atoi(v);
            if (options.starts < (options.toolStarts ? 0 : 1) || (options.toolStarts && starts.size() > 5 && starts[5] != '+')) {
                std::fprintf(stderr, "--starts takes S, tools or tools+S\n");
                return 2;
            }
        } else if (const char* v = value("--part"); v && std::sscanf(v, "%d/%d", &options.part, &options.parts) == 2 &&
                                                     options.part >= 1 && options.part <= options.parts) {
        } else if (const char* v = value("--step")) {
            options.step = std::atoi(v);
        } else {
            std::fprintf(stderr,
                         "usage: %s [--seed=N] --level=N [--minutes=M] [--from=title|playthrough] "
                         "[--starts=S|tools] [--part=J/K] [--step=K] [gtest flags]\n",
                         argv[0]);
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
