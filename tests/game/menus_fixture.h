#pragma once
// Shared set-up of the menu suites: the real launch on a fresh data folder, the asset pack plus
// the placeholder pictures and stand-in sounds its tables describe (so hit boxes have their real
// sizes and no asset is missing), the road through the menus, and a leak check at the end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "core/Globals.h"
#include "app/LibraryInit.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "host/Host.h"
#include "host/InProcessHost.h"
#include "io/FileUtils.h"
#include "placeholders/PlaceholderPictures.h"
#include "render/TextureCache.h"
#include "runtime/Director.h"
#include "runtime/TransitionScene.h"
#include "scene/Scene.h"
#include "testing/Driver.h"
#include "../support/game_support.h"

namespace menus_test {

/// Screen points (design space, origin bottom left) of what the child taps. The title menu, the
/// level select and the story popup are narrowed to 0.8 around the screen centre on the tall
/// screen class every device gets, so a layer x lands on the screen at 512 + 0.8 (x - 512); their
/// left-hand buttons are also shifted left by 130 units.
namespace screen {
inline const engine::Vec2 kPlay{195, 124};        // layer (246 - 130, 124)
inline const engine::Vec2 kShare{309, 78};        // layer (388 - 130, 78)
inline const engine::Vec2 kEffects{155, 692};     // layer (196 - 130, 692)
inline const engine::Vec2 kMusic{60, 692};        // layer (77 - 130, 692)
inline const engine::Vec2 kTitle{120, 360};       // inside the title area
inline const engine::Vec2 kNurse{800, 380};       // inside the nurse area
inline const engine::Vec2 kCharacter{500, 500};   // inside the character area
inline const engine::Vec2 kNowhere{900, 100};     // no button and no area of the title menu

inline const engine::Vec2 kLevelHome{54, 709};    // layer (69 - 130, 709)
inline const engine::Vec2 kLeftLeaves{150, 480};
inline const engine::Vec2 kRightLeaves{860, 540};
/// Thumbnail i (1 to 11) of the level select; entry 0 unused.
inline const engine::Vec2 kThumbnail[12] = {{},           {303, 659}, {594, 657}, {307, 454},
                                            {533, 448},   {711, 462}, {316, 280}, {531, 288},
                                            {701, 282},   {318, 136}, {530, 135}, {697, 137}};

inline const engine::Vec2 kStoryHome{60, 706};    // layer (77 - 130, 706)
inline const engine::Vec2 kSkip{817, 99};         // layer (893, 99)

// The completion overlay over an unscaled level layer, at rest one unit above its slide.
inline const engine::Vec2 kOverlayMenu{670, 348};
inline const engine::Vec2 kOverlayReplay{537, 348};
inline const engine::Vec2 kOverlayBackdrop{200, 600};
}  // namespace screen

/// The first scene of each level, by level (index 0 unused).
inline const auto& kFirstScene = game_support::kFirstScenes;

/// A folder holding the placeholder pictures and stand-in sounds of every table of the asset
/// pack: the build's own pack when the suite is told where it is, else one made once per test
/// process.
inline const std::string& tableAssets() {
    struct Folder {
        std::string path;
        bool made = false;
        Folder() {
#ifdef MOONCLINIC_PACK_DIR
            std::error_code exists;
            if (std::filesystem::is_directory(MOONCLINIC_PACK_DIR, exists)) {
                path = MOONCLINIC_PACK_DIR;
                return;
            }
#endif
            made = true;
            namespace fs = std::filesystem;
            std::error_code ec;
            path = (fs::temp_directory_path(ec) / ("moonclinic-menus-assets-" + std::to_string(::getpid()))).string();
            fs::create_directories(path, ec);
            for (const auto& entry : fs::directory_iterator(std::string(MOONCLINIC_ASSETS) + "/tables", ec)) {
                const std::string name = entry.path().filename().string();
                std::ifstream in(entry.path());
                std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                if (name.ends_with("-pictures.txt")) {
                    std::vector<std::string> errors;
                    auto pictures = placeholders::PlaceholderPictures::parseTable(text, name, &errors);
                    placeholders::PlaceholderPictures::writeAll(pictures, path, &errors);
                    for (const auto& error : errors) ADD_FAILURE() << error;
                } else if (name.ends_with("-sounds.txt")) {
                    std::istringstream lines(text);
                    for (std::string line; std::getline(lines, line);) {
                        if (line.empty() || line[0] == '#') continue;
                        fs::path sound = fs::path(path) / line;
                        fs::create_directories(sound.parent_path(), ec);
                        std::ofstream(sound).put('\0');
                    }
                }
            }
        }
        ~Folder() {
            std::error_code ec;
            if (made) std::filesystem::remove_all(path, ec);
        }
    };
    static Folder folder;
    return folder.path;
}

using game_support::launchApp;

class MenusTest : public ::testing::Test {
protected:
    void SetUp() override {
        game_support::resetGameGlobals();
        baseline_ = engine::liveRefCount();
    }
    void TearDown() override {
        driver_.reset();
        // The picture cache lives on until the next boot; empty it so only leaks are counted.
        engine::TextureCache::getInstance()->reset();
        EXPECT_EQ(engine::liveRefCount(), baseline_) << "engine objects outlived the driver";
    }

    /// The test's driver; `dataDir` "" gives a fresh temporary folder.
    engine::Driver& driver(const std::string& dataDir = "") {
        if (!driver_) {
            engine::DriverOptions options;
            options.assetPaths = {MOONCLINIC_ASSETS, tableAssets()};
            options.dataDir = dataDir;
            driver_ = std::make_unique<engine::Driver>(options);
        }
        return *driver_;
    }
    /// Gives `files` the length of a real voice: the pack's stand-in sounds end after 0.1 s.
    static void lastLikeRealVoices(std::initializer_list<const char*> files, double seconds = 30) {
        for (const char* file : files) engine::AudioEngine::getInstance()->setClipLength(file, seconds);
    }
    /// Boots a fresh engine and launches the app: the splash runs.
    void launch() { driver().boot(launchApp); }
    /// Boots a fresh engine without the app and runs `scene` as the first scene.
    void runAlone(engine::Scene* (*factory)()) {
        driver().boot([factory] { engine::Director::getInstance()->runWithScene(factory()); });
        driver().frames(1);
    }

    engine::InProcessHost* host() { return engine::Host::inProcess(); }
    engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }

    /// Runs frames until a scene whose layer is a `cls` runs with no transition over it; false
    /// after `seconds`.
    bool waitForScene(const std::string& cls, double seconds = 5) {
        for (double waited = 0; waited <= seconds; waited += engine::Driver::kFrame) {
            engine::Scene* running = driver().runningScene();
            if (running && !dynamic_cast<engine::TransitionScene*>(running) && driver().runningSceneClass() == cls)
                return true;
            driver().frames(1);
        }
        return false;
    }
    /// The running scene's layer as a `T`, or null.
    template <class T>
    T* layer() {
        engine::Scene* running = driver().runningScene();
        if (!running) return nullptr;
        for (const auto& child : running->getChildren())
            if (auto* found = dynamic_cast<T*>(child.get())) return found;
        return nullptr;
    }

    /// From the launch to the title menu, its entry lock over.
    void toTitleMenu() {
        launch();
        ASSERT_TRUE(waitForScene("Main_screen", 1.0));
        driver().advance(2.6);
    }
    /// From the launch through the play button to the level select, its entry lock over.
    void toLevelSelect() {
        toTitleMenu();
        toLevelSelectFromHere();
    }
    /// From the title menu through the play button to the level select, its entry lock over.
    void toLevelSelectFromHere() {
        driver().tap(screen::kPlay);
        ASSERT_TRUE(waitForScene("Level_Screen", 2.0));
        driver().advance(1.6);
    }
    /// From the launch to the story popup of `level`.
    void toStory(int level) {
        toLevelSelect();
        driver().tap(screen::kThumbnail[level]);
        ASSERT_TRUE(waitForScene("Story_view", 2.5)) << "level " << level;
    }

    /// How often effect `file` was started since boot or the last clearSounds().
    int plays(const std::string& file) const {
        int n = 0;
        for (const auto& e : engine::AudioEngine::getInstance()->events())
            if (e.kind == engine::AudioEventKind::PlayEffect && e.file == file) ++n;
        return n;
    }
    /// Forgets the sound events recorded so far.
    void clearSounds() { audio()->clearEvents(); }
    /// Whether an effect of `file` plays now.
    bool playing(const std::string& file) const {
        auto* a = engine::AudioEngine::getInstance();
        for (unsigned id : a->playingEffects())
            if (a->effect(id)->file == file) return true;
        return false;
    }
    /// The text arguments of every call of the host method `method`, in order.
    std::vector<std::string> argsOf(const std::string& method) { return game_support::hostArgsOf(method); }
    /// Whether a captured log line reads exactly `text`.
    static bool logged(const std::string& text) { return game_support::logged(text); }

private:
    std::unique_ptr<engine::Driver> driver_;
    std::int64_t baseline_ = 0;
};

}  // namespace menus_test
