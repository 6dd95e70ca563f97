// The monkey: seeded random play in each built level, with a child's gestures. Taps, presses held
// for a while, drags and rubs start on a picture the screen shows (a tool icon, a button, a
// target) and end on another one or anywhere; the back key, the home button (one of those
// pictures), trips to the background and the host's callbacks come at random moments. Nothing may
// crash, trip a sanitizer, leak an engine object, report an assertion or name a missing asset.
//
//   monkey [--seed=N] [--level=N ...] [--minutes=M]
//
// It prints its seed, and per level which tools were picked up and whether the completion overlay
// was reached, so a run that exercised nothing shows and a failing seed replays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "../play/play_fixture.h"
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
#include "toolkit/HostBridge.h"

namespace {

/// A built level: its number, the classes of its scenes, the scene it ends in when it has no
/// completion overlay, and what its player holds (0: nothing) in the scene `layer` heads.
struct MonkeyLevel {
    int level;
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
        {1, {"Ear_surgeryView"}, [](engine::Node* l) { return held(l, &Ear_surgeryView::currentTool); }},
        {2, {"MirelHandSurgeryPhase"},
         [](engine::Node* l) {
             auto* s = dynamic_cast<MirelHandSurgeryPhase*>(l);
             if (!s) return 0;
             const int one[] = {s->dropperSelected, s->pluckerSelected, s->bandageSelected,
                                s->towelSelected,   s->iceSelected,     s->stickerSelected};
             for (int i = 0; i < 6; ++i)
                 if (one[i]) return i + 1;
             return 0;
         }},
        {3, {"Leg_ModelView"},
         [](engine::Node* l) {
             auto* s = dynamic_cast<Leg_ModelView*>(l);
             return s && s->toolInHand ? s->currentTool : 0;
         }},
        {4, {"StomachView_Story", "Stomach_Surgery_View", "Third_part_stomach_surgery"},
         [](engine::Node* l) {
             return held(l, &Stomach_Surgery_View::whichToolSelected) +
                    held(l, &Third_part_stomach_surgery::selectedTool, 1);
         }},
        {5, {"Throat_doctor_view"}, [](engine::Node* l) { return held(l, &Throat_doctor_view::currentTool); }},
        {6,
         {"Velmira_drop_clean", "Treat_ment_board", "Velmira_drop_clean_tow", "Velmira_drop_clean_three",
          "Velmira_eye_sort_vision", "Velmira_eye_direct_ortho", "Velmira_eye_exam", "Velmira_eye_color_blind",
          "Velmira_eye_computer_check", "Velmira_eye_laser", "Velmira_eye_frame", "Eye_complated_Screen"},
         [](engine::Node* l) {
             return held(l, &Velmira_drop_clean::dragging) + held(l, &Velmira_drop_clean_tow::handHeld) +
                    held(l, &Velmira_drop_clean_three::handHeld) + held(l, &Velmira_eye_direct_ortho::handHeld) +
                    held(l, &Velmira_eye_exam::handHeld) + held(l, &Velmira_eye_exam::pickedLens);
         },
         "Eye_complated_Screen"},
        {7, {"FluDoctor"},
         [](engine::Node* l) {
             auto* s = dynamic_cast<FluDoctor*>(l);
             return s && s->toolInHand ? s->currentTool : 0;
         }},
        {8, {"game_solemender_view"}, [](engine::Node* l) { return held(l, &game_solemender_view::currentTool); }},
        {9, {"Foot_SurgeryView"},
         [](engine::Node* l) {
             auto* s = dynamic_cast<Foot_SurgeryView*>(l);
             return s && s->toolInHand ? s->currentTool : 0;
         }},
        {10, {"Cut_Wise_View"},
         [](engine::Node* l) {
             auto* s = dynamic_cast<Cut_Wise_View*>(l);
             if (!s) return 0;
             return s->needleInHand ? 8 : s->whichToolSelected;  // 8: the needle
         }},
        {11, {"ResurrectionView1", "Resurrection_Emergency_brenn"},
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
};
Options options;

class Monkey : public play_test::PlayTest {
protected:
    std::mt19937 rng{options.seed};
    const MonkeyLevel* level = nullptr;
    std::set<std::string> toolsPickedUp;  // "Scene:tool"
    std::vector<engine::Vec2> grips;       // where a finger once picked a tool up
    std::vector<engine::Vec2> spots;       // where a tool in hand once made something sound
    int overlaysReached = 0;
    bool overlayShowing = false;

    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool chance(double p) { return uniform(0, 1) < p; }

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
    // The centre of a picture the screen shows, or anywhere when there is none.
    engine::Vec2 somethingShown() {
        std::vector<engine::Vec2> points;
        for (const char* cls : {"Sprite", "MenuItemImage"})
            for (engine::Node* node : driver().findAllByClass(cls)) {
                if (!node->getParent() || !shown(node)) continue;
                const engine::Vec2 p = screenPointOf(node);
                if (onScreen(p)) points.push_back(p);
            }
        if (points.empty()) return anywhere();
        return points[static_cast<std::size_t>(pick(static_cast<int>(points.size())))];
    }
    // Where a drag ends: a picture, a tool length away from one (tools work at their tips), or anywhere.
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
        if (points.empty()) return somethingShown();
        return points[static_cast<std::size_t>(pick(static_cast<int>(points.size())))];
    }
    engine::Vec2 target() {
        if (chance(0.25)) return jitter(hinted(), 60);
        if (!spots.empty() && chance(0.3)) return jitter(spots[static_cast<std::size_t>(pick(static_cast<int>(spots.size())))], 20);
        const double roll = uniform(0, 1);
        if (roll < 0.5) return somethingShown();
        if (roll < 0.85) return jitter(somethingShown(), 160);
        return anywhere();
    }
    // Where a drag starts: often where a tool was picked up before (the child learns where the
    // tools are), otherwise any picture.
    engine::Vec2 grip() {
        if (!grips.empty() && chance(0.6)) return grips[static_cast<std::size_t>(pick(static_cast<int>(grips.size())))];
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

    // What the level shows after each frame the monkey causes.
    void look() {
        if (engine::Node* layer = sceneLayer(); layer && level) {
            if (int tool = level->toolInHand(layer))
                toolsPickedUp.insert(level->scenes.size() > 1 ? layer->getDescription() + ":" + std::to_string(tool)
                                                               : std::to_string(tool));
        }
        const bool overlay = driver().findByClass("CompleteScreen") != nullptr ||
                             (!level->endScene.empty() && driver().runningSceneClass() == level->endScene);
        if (overlay && !overlayShowing) ++overlaysReached;
        overlayShowing = overlay;
    }

    // A finger goes down on `from`, travels to `to` in `steps` frames, rests there for `rest`
    // seconds (trembling, or rubbing with `rubRadius`), and lifts (or is taken away).
    void gesture(engine::Vec2 from, engine::Vec2 to, int steps, double rest, float rubRadius, bool cancel = false) {
        engine::Driver& d = driver();
        const bool wasHolding = holding() != 0;
        d.down(from);
        look();
        if (!wasHolding && holding() && grips.size() < 64 &&
            std::none_of(grips.begin(), grips.end(), [&](const engine::Vec2& g) { return g.distance(from) < 8; }))
            grips.push_back(from);
        for (int i = 1; i <= steps; ++i) {
            d.move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            look();
        }
        const int restFrames = static_cast<int>(rest * 60);
        const std::size_t soundsBefore = soundsSoFar();
        for (int i = 0; i < restFrames; ++i) {
            d.move(jitter(to, rubRadius));
            look();
        }
        if (restFrames > 0 && holding() && soundsSoFar() > soundsBefore && spots.size() < 64) spots.push_back(to);
        if (cancel)
            d.cancel(to);
        else
            d.up(to);
        look();
    }

    // One random gesture or event; each runs its own frames.
    void act() {
        engine::Driver& d = driver();
        const int roll = pick(1000);
        if (roll < 260) {
            d.tap(target());  // a tap
            look();
        } else if (roll < 360) {
            const engine::Vec2 p = somethingShown();  // a press held for a while
            gesture(p, p, 0, uniform(0.2, 2.5), 2);
        } else if (roll < 560) {
            // A drag from a picture to another one (often a target) or anywhere, then held.
            const engine::Vec2 from = grip();
            gesture(from, target(), 2 + pick(60), chance(0.5) ? uniform(0, 2.0) : 0, 3);
        } else if (roll < 660) {
            // A drag to something, rubbed there.
            gesture(grip(), target(), 2 + pick(30), uniform(0.3, 4.0), static_cast<float>(uniform(5, 60)));
        } else if (roll < 680) {
            // Two fingers at once, the second lifted first.
            const engine::Vec2 a = somethingShown(), b = somethingShown();
            d.down(a, 0);
            d.down(b, 1);
            d.move(b + engine::Vec2(15, -10), 1);
            d.up(b, 1);
            d.up(a, 0);
            look();
        } else if (roll < 700) {
            const engine::Vec2 p = somethingShown();  // a finger the system takes away
            gesture(p, target(), 1 + pick(20), 0, 0, true);
        } else if (roll < 820) {
            d.advance(uniform(0.05, 2.5));
            look();
        } else if (roll < 850) {
            d.back();
            look();
        } else if (roll < 860) {
            d.back();
            d.back();  // a quick double press
            look();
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
            look();
        } else {
            d.frames(1 + pick(10));
            look();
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
};

TEST_F(Monkey, RandomPlayInEachBuiltLevel) {
    std::printf("monkey: --seed=%u, %.1f minutes in each level\n", options.seed, options.minutes);
    std::vector<int> chosen = options.levels;
    if (chosen.empty())
        for (const auto& built : builtLevels()) chosen.push_back(built.level);
    ASSERT_EQ(chosen.size(), 1u) << "the monkey plays one level a process (--level=N)";
    for (const auto& built : builtLevels())
        if (built.level == chosen[0]) level = &built;
    ASSERT_NE(level, nullptr) << "level " << chosen[0] << " is not built";

    engine::LogCapture::instance().clear();
    ASSERT_TRUE(launchIntoLevel(level->level));
    // The level's share counts only the time the monkey spends in it; the roads back through
    // the menus come on top, up to twice as much again.
    const double start = driver().now();
    const double share = options.minutes * 60;
    const double end = start + 3 * share;
    int away = 0;
    double inLevelSeconds = 0;
    while (inLevelSeconds < share && driver().now() < end) {
        const double before = driver().now();
        const bool wasInLevel = inLevel();
        act();
        if (wasInLevel) inLevelSeconds += driver().now() - before;
        ASSERT_NE(driver().runningScene(), nullptr) << "no scene runs at " << driver().now() << " s";
        if (inLevel() || !inMenus(driver().runningSceneClass())) {
            away = 0;
        } else if (++away > 3) {
            ASSERT_TRUE(reachLevel()) << "could not get back into level " << level->level << "; stuck at "
                                      << driver().runningSceneClass() << " at " << driver().now() << " s";
            away = 0;
        }
    }
    std::string tools;
    for (const std::string& tool : toolsPickedUp) tools += " " + tool;
    std::printf("monkey: level %d: tools picked up:%s; overlay reached: %s (%d times); %.0f s of play, %.0f s "
                "of it in the level\n",
                level->level, tools.empty() ? " none" : tools.c_str(), overlaysReached ? "yes" : "no",
                overlaysReached, driver().now() - start, inLevelSeconds);
    for (const auto& line : engine::LogCapture::instance().lines())
        EXPECT_NE(line.kind, engine::LogLine::Kind::Assertion) << "assertion: " << line.text;
    expectNoMissingAssets();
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
        } else {
            std::fprintf(stderr, "usage: %s [--seed=N] [--level=N] [--minutes=M] [gtest flags]\n", argv[0]);
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
