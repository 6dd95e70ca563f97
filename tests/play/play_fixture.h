#pragma once
// Shared set-up of the play suites: the game launched through its init entry on the built asset
// pack and a fresh data folder, the road through the menus by touches on the buttons where the
// screen shows them, and the leak and missing-asset checks at the end.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "app/GameApplication.h"
#include "core/Globals.h"
#include "app/LibraryInit.h"
#include "base/Geometry.h"
#include "base/Ref.h"
#include "menus/Level_Screen.h"
#include "menus/Main_screen.h"
#include "menus/Story_view.h"
#include "runtime/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "testing/Driver.h"
#include "../support/game_support.h"
#include "toolkit/SkeletonDataCache.h"

namespace play_test {

using game_support::kFirstScenes;

using game_support::resetGameGlobals;

/// The game's start-up as the host glue runs it.
inline void launchGame() { game_support::launchApp(); }

/// Empties the process-wide caches that keep engine objects for the rest of the process (the
/// skeleton data cache), on a throwaway engine, and returns the live object count that is left:
/// the baseline of a leak check.
inline std::int64_t settledRefCount() {
    {
        engine::Driver scratch;
        scratch.boot(nullptr);
        SkeletonDataCache::getInstance().startupReset();
    }
    return engine::liveRefCount();
}

/// The asset folders the runner searches: the built pack, then the source assets.
inline engine::DriverOptions packOptions() {
    engine::DriverOptions options;
    options.assetPaths = {MOONCLINIC_PACK_DIR, MOONCLINIC_ASSETS};
    return options;
}

class PlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGameGlobals();
        baseline_ = settledRefCount();
    }
    void TearDown() override {
        driver_.reset();
        EXPECT_EQ(settledRefCount(), baseline_) << "engine objects outlived the driver";
    }

    /// The test's driver (made on first use, on a temporary data folder).
    engine::Driver& driver() {
        if (!driver_) driver_ = std::make_unique<engine::Driver>(packOptions());
        return *driver_;
    }
    /// Boots a fresh engine and launches the game; the splash runs, no frame yet.
    void launch() { driver().boot(launchGame); }

    /// The running scene's layer as a T, or null (also during a transition).
    template <class T>
    T* layer() const {
        engine::Scene* scene = driver_ ? driver_->runningScene() : nullptr;
        if (!scene) return nullptr;
        for (const auto& child : scene->getChildren())
            if (auto* found = dynamic_cast<T*>(child.get())) return found;
        return nullptr;
    }
    /// Where the screen shows the centre of `node`'s box: the point to touch.
    static engine::Vec2 screenPointOf(const engine::Node* node) {
        engine::Rect box = node->getBoundingBox();
        engine::Vec2 centre(box.getMidX(), box.getMidY());
        return node->getParent() ? node->getParent()->convertToWorldSpace(centre) : centre;
    }
    /// Runs frames until the running scene's layer is `name`; false after `seconds`.
    bool waitForScene(const std::string& name, double seconds = 5) {
        int limit = static_cast<int>(seconds * 60) + 1;
        for (int i = 0; i < limit; ++i) {
            if (driver().runningSceneClass() == name) return true;
            driver().frames(1);
        }
        return driver().runningSceneClass() == name;
    }

    /// From the launch to the title menu, ready for input.
    bool toTitle() {
        if (!waitForScene("Main_screen", 2)) return false;
        driver().advance(2.6);  // input opens 2.5 s after the title menu appears
        return true;
    }
    /// From the title menu (ready for input) to the level select, ready for taps.
    bool titleToLevelSelect() {
        Main_screen* title = layer<Main_screen>();
        if (!title) return false;
        driver().tap(screenPointOf(title->playButton));
        if (!waitForScene("Level_Screen")) return false;
        driver().advance(1.6);  // taps open 1.5 s after the level select appears
        return true;
    }
    /// From the level select (ready for taps) through the story popup into level `level`'s first
    /// scene; false when a step did not come.
    bool levelSelectToLevel(int level) {
        Level_Screen* select = layer<Level_Screen>();
        if (!select) return false;
        driver().tap(screenPointOf(select->thumbnails[static_cast<std::size_t>(level)]));
        if (!waitForScene("Story_view")) return false;
        Story_view* story = layer<Story_view>();
        driver().tap(screenPointOf(story->skipButton));
        return waitForScene(kFirstScenes[static_cast<std::size_t>(level)]);
    }
    /// Launch, title menu, level select, story popup and level `level`, all by touches.
    bool launchIntoLevel(int level) {
        launch();
        return toTitle() && titleToLevelSelect() && levelSelectToLevel(level);
    }

    /// Whether `file` was started as a sound effect since the trace began.
    bool played(const std::string& file) {
        for (const auto& line : driver().traceOf("sound"))
            if (line.rfind("play \"" + file + "\"", 0) == 0) return true;
        return false;
    }

    /// Expects no asset to have been reported missing since the boot.
    void expectNoMissingAssets() {
        std::set<std::string> names(driver().missingAssets().begin(), driver().missingAssets().end());
        std::string list;
        for (const auto& name : names) list += " \"" + name + "\"";
        EXPECT_TRUE(names.empty()) << "missing assets:" << list;
    }

private:
    std::unique_ptr<engine::Driver> driver_;
    std::int64_t baseline_ = 0;
};

}  // namespace play_test
