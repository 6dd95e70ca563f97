#pragma once
// Shared set-up of the foot clinic suites: the app launched on the built asset pack (so the hit
// boxes are the pack's picture sizes), then one of the two foot scenes run in place of the splash,
// with helpers that touch layer points where the squeezed layer shows them.
#include <gtest/gtest.h>

#include <string>

#include "../play/play_fixture.h"
#include "audio/AudioEngine.h"
#include "foot/FootTables.h"
#include "runtime/Director.h"
#include "runtime/EventListenerTouchOneByOne.h"
#include "toolkit/SceneLayer.h"
#include "toolkit/TransitionRoundFade.h"

namespace foot_test {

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

    Scene* scene = nullptr;
};

}  // namespace foot_test
