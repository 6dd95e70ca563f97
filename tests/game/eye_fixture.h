#pragma once
// Shared set-up of the eye clinic suites: the app launched, then one eye scene run in place of
// the splash, with helpers that touch points of its (squeezed) layer where they show.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "eye/EyeScene.h"
#include "eye/Treat_ment_board.h"
#include "runtime/Director.h"
#include "runtime/EventDispatcher.h"
#include "scene/Sprite.h"
#include "testing/Driver.h"
#include "../support/game_support.h"
#include "../support/scene_records.h"

namespace eye_test {

/// The app launched on the built asset pack (so every picture the scenes name has its size).
class EyeTest : public ::testing::Test {
protected:
    void SetUp() override { game_support::resetGameGlobals(); }

    /// The test's driver, on the built pack and the source assets.
    engine::Driver& driver() {
        if (!driver_) {
            engine::DriverOptions options;
            options.assetPaths = firstAssets_;
            options.assetPaths.push_back(MOONCLINIC_PACK_DIR);
            options.assetPaths.push_back(MOONCLINIC_ASSETS);
            driver_ = std::make_unique<engine::Driver>(options);
        }
        return *driver_;
    }
    /// Pictures and sounds in `dir` take the place of the pack's; before the first driver().
    void assetsFirst(const std::string& dir) { firstAssets_.push_back(dir); }
    /// A fresh engine and the game's start-up; the splash runs, no frame yet.
    void launch() { driver().boot(game_support::launchApp); }
    engine::Director* director() { return engine::Director::getInstance(); }

    /// Launches the app and runs a new T in place of the splash (one frame); null on failure.
    template <class T>
    T* open() {
        launch();
        director()->replaceScene(T::createScene());
        driver().frames(1);
        for (const auto& child : director()->getRunningScene()->getChildren())
            if (auto* found = dynamic_cast<T*>(child.get())) return found;
        return nullptr;
    }
    /// The same, past the 2.5 s start lock.
    template <class T>
    T* openPastTheLock() {
        T* scene = open<T>();
        driver().advance(2.6);
        return scene;
    }

    /// The screen point of a point in the layer of `layer`.
    static engine::Vec2 onScreen(const engine::Node* layer, const engine::Vec2& p) { return layer->convertToWorldSpace(p); }
    /// The screen point where `node`'s position shows.
    static engine::Vec2 at(const engine::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

    /// How often the effect `file` was started so far.
    static int timesPlayed(const std::string& file) {
        int count = 0;
        for (const auto& event : engine::AudioEngine::getInstance()->events())
            if (event.kind == engine::AudioEventKind::PlayEffect && event.file == file) ++count;
        return count;
    }
    /// How often every effect was stopped at once so far.
    static int timesAllStopped() {
        int count = 0;
        for (const auto& event : engine::AudioEngine::getInstance()->events())
            if (event.kind == engine::AudioEventKind::StopAllEffects) ++count;
        return count;
    }
    /// The effects started at or after the game time `t`, in order.
    static std::vector<std::string> playedSince(double t) { return game_support::playedSince(t); }
    /// Whether an effect of `file` is playing now.
    static bool playing(const std::string& file) {
        auto* audio = engine::AudioEngine::getInstance();
        for (unsigned id : audio->playingEffects())
            if (const auto* effect = audio->effect(id); effect && effect->file == file) return true;
        return false;
    }
    /// The analytics screen views sent so far (since the host's calls were last cleared).
    static std::vector<std::string> screens() { return game_support::hostArgsOf("sendScreen"); }
    /// Forgets the scene entries, the host's calls and the sound events so far.
    void clearRecords() {
        driver().clearTrace();
        engine::Host::inProcess()->clearCalls();
        engine::AudioEngine::getInstance()->clearEvents();
    }
    /// Whether the whole event dispatch is on.
    bool dispatchOn() { return director()->getEventDispatcher()->isEnabled(); }
    /// The board over the running scene, or null.
    Treat_ment_board* boardUp() { return dynamic_cast<Treat_ment_board*>(driver().findByTag(6470)); }

private:
    std::vector<std::string> firstAssets_;
    std::unique_ptr<engine::Driver> driver_;
};

}  // namespace eye_test
