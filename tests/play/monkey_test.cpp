// The monkey: twenty minutes of game time of seeded random play (taps, taps and drags aimed at
// what the screen shows, rubs, back keys, host callbacks, trips to the background) over the menus
// and every level. Nothing may crash, trip a sanitizer, leak an engine object or name a missing
// asset. MOONCLINIC_MONKEY_SEED=N replays another seed.
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "play_fixture.h"
#include "scene/EditBox.h"
#include "scene/Sprite.h"
#include "toolkit/HostBridge.h"

namespace {

constexpr int kFramesInAll = 20 * 60 * 60;  // twenty minutes of 1/60 s frames

std::uint32_t monkeySeed() {
    if (const char* text = std::getenv("MOONCLINIC_MONKEY_SEED")) return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
    return 20240615u;
}

class Monkey : public play_test::PlayTest {
protected:
    std::mt19937 rng{monkeySeed()};

    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool chance(double p) { return uniform(0, 1) < p; }

    int frameNow() { return static_cast<int>(driver().now() * 60 + 0.5); }

    engine::Vec2 anywhere() {
        // A little beyond the screen too: the edges must be safe.
        return engine::Vec2(static_cast<float>(uniform(-20, 1044)), static_cast<float>(uniform(-20, 788)));
    }
    // The centre of a visible picture of the running scene, or anywhere when there is none.
    engine::Vec2 somethingShown() {
        std::vector<engine::Node*> shown;
        for (engine::Node* node : driver().findAllByClass("Sprite"))
            if (node->isVisible() && node->getParent()) shown.push_back(node);
        if (shown.empty()) return anywhere();
        return screenPointOf(shown[static_cast<std::size_t>(pick(static_cast<int>(shown.size())))]);
    }
    engine::Vec2 target() { return chance(0.5) ? somethingShown() : anywhere(); }

    // One random gesture or event; each runs its own frames.
    void act() {
        engine::Driver& d = driver();
        int roll = pick(1000);
        if (roll < 330) {
            d.tap(target());
        } else if (roll < 520) {
            d.drag(target(), target(), uniform(0.05, 1.2));
        } else if (roll < 580) {
            d.rub(target(), static_cast<float>(uniform(5, 80)), 1 + pick(40), chance(0.5) ? -1.0 : uniform(0.1, 1.5));
        } else if (roll < 620) {
            // Two fingers at once, the second lifted first.
            engine::Vec2 a = target(), b = target();
            d.down(a, 0);
            d.down(b, 1);
            d.move(b + engine::Vec2(15, -10), 1);
            d.up(b, 1);
            d.up(a, 0);
        } else if (roll < 640) {
            engine::Vec2 p = target();
            d.down(p);
            d.cancel(p);
        } else if (roll < 780) {
            d.advance(uniform(0.05, 2.5));
        } else if (roll < 815) {
            d.back();
        } else if (roll < 835) {
            d.back();
            d.back();  // a quick double press
        } else if (roll < 865) {
            static const char* const reports[] = {"0", "9", "12", "50", "99", "100", "-4", "", "  7x", "abc",
                                                  "99999999999999999999"};
            HostBridge::ScaleMyView(reports[pick(static_cast<int>(std::size(reports)))]);
            d.frames(1);
        } else if (roll < 885) {
            HostBridge::isAdColonyAdAvailable();
            d.frames(1);
        } else if (roll < 905) {
            HostBridge::AdColonyVideoShown();
            d.frames(1);
        } else if (roll < 925) {
            HostBridge::saveShareCallback();
            d.frames(1);
        } else if (roll < 960) {
            GameApplication* app = GameApplication::getInstance();
            app->applicationDidEnterBackground();
            d.frames(1 + pick(90));
            app->applicationWillEnterForeground();
            d.frames(1);
        } else if (roll < 975) {
            if (engine::EditBox::getEditing()) {
                d.type("Amri 7");
                d.pressReturn();
            } else {
                d.tap(target());
            }
        } else {
            d.frames(1 + pick(10));
        }
    }

    // Plays at random until the clock reaches frame `until`.
    void playUntil(int until) {
        while (frameNow() < until) {
            act();
            ASSERT_NE(driver().runningScene(), nullptr) << "no scene runs after frame " << frameNow();
        }
    }

    // Back to the title menu by back keys and the level select's home button, from wherever
    // the monkey left the game; true when it got there.
    bool backToTitle() {
        for (int attempt = 0; attempt < 12; ++attempt) {
            std::string now = driver().runningSceneClass();
            if (now == "Main_screen") {
                // A tap the monkey made just before may still be leading away from it.
                driver().advance(2.6);
                if (driver().runningSceneClass() == "Main_screen") return true;
                continue;
            }
            if (now == "Level_Screen") {
                driver().advance(1.6);
                if (Level_Screen* select = layer<Level_Screen>()) driver().tap(screenPointOf(select->homeButton));
            } else {
                driver().advance(2.1);  // the slowest back key wakes 2 s after its scene opens
                driver().back();
            }
            waitForScene("Main_screen", 2.5);
        }
        return false;
    }
    // From wherever the monkey is to level `level`'s first scene, by the menus.
    bool reach(int level) { return backToTitle() && titleToLevelSelect() && levelSelectToLevel(level); }

    static bool inMenus(const std::string& scene) {
        return scene == "SplashActivity" || scene == "Main_screen" || scene == "Level_Screen" || scene == "Story_view";
    }

    // Plays at random in level `level` until frame `until`; when the monkey has wandered off
    // into the menus for a while it takes the road back into the level.
    void playLevel(int level, int until) {
        int away = 0;
        while (frameNow() < until) {
            act();
            ASSERT_NE(driver().runningScene(), nullptr) << "no scene runs after frame " << frameNow();
            if (!inMenus(driver().runningSceneClass())) {
                away = 0;
            } else if (++away > 3 && frameNow() < until - 600) {
                ASSERT_TRUE(reach(level)) << "could not get back into level " << level << "; stuck at "
                                          << driver().runningSceneClass() << " at " << driver().now() << " s";
                away = 0;
            }
        }
    }
};

TEST_F(Monkey, TwentyMinutesOfRandomPlayOverTheMenusAndEveryLevel) {
    SCOPED_TRACE("MOONCLINIC_MONKEY_SEED=" + std::to_string(monkeySeed()));
    launch();
    ASSERT_TRUE(toTitle());

    // A share of the time on the menus, then an equal share in each level; the road to a level
    // counts against its share.
    const int menuShare = kFramesInAll / 12;
    playUntil(menuShare);
    if (HasFatalFailure()) return;

    const int levelShare = (kFramesInAll - menuShare) / Level_Screen::kLevelCount;
    for (int level = 1; level <= Level_Screen::kLevelCount; ++level) {
        ASSERT_TRUE(reach(level)) << "could not reach level " << level << "; stuck at "
                                  << driver().runningSceneClass() << " at " << driver().now() << " s";
        playLevel(level, menuShare + level * levelShare);
        if (HasFatalFailure()) return;
    }
    EXPECT_GE(driver().now(), kFramesInAll / 60.0 - 1);
    expectNoMissingAssets();
}

}  // namespace
