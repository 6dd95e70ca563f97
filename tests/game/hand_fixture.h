#pragma once
// Shared set-up of the hand clinic suites: the app launched, then the hand scene run in place of
// the splash, with helpers that touch its nodes where they show on the screen.
#include <gtest/gtest.h>

#include <string>

#include "audio/AudioEngine.h"
#include "hand/MirelHandSurgeryPhase.h"
#include "menus/CompleteScreen.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"
#include "startup_fixture.h"
#include "toolkit/HintAnimation.h"

namespace hand_test {

class HandTest : public startup_test::StartupTest {
protected:
    /// Launches the app and runs the hand scene in place of the splash (one frame).
    void openScene() {
        launch();
        director()->replaceScene(MirelHandSurgeryPhase::createScene());
        driver().frames(1);
        scene = dynamic_cast<MirelHandSurgeryPhase*>(driver().findByClass("MirelHandSurgeryPhase"));
        ASSERT_NE(scene, nullptr);
    }
    /// Opens the scene and waits out the opening voice lock.
    void openScenePastTheOpeningVoice() {
        openScene();
        driver().advance(3.1);
    }

    /// The plucker is dragged onto the thorn and let go: it holds the thorn, waiting for a tap.
    void pluckerTakesTheThorn() {
        const engine::Vec2 onThorn = onScreen(scene->thorn->getPosition() + engine::Vec2(-180, 30));
        driver().down(at(scene->plucker));
        driver().move(onThorn);
        driver().up(onThorn);
    }
    /// The screen point of a point in the (squeezed) scene layer.
    engine::Vec2 onScreen(const engine::Vec2& layerPoint) const { return scene->convertToWorldSpace(layerPoint); }
    /// The screen point where `node` is drawn.
    engine::Vec2 at(const engine::Node* node) const {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    /// How often the effect `file` was started so far.
    int timesPlayed(const std::string& file) const {
        int count = 0;
        for (const auto& event : engine::AudioEngine::getInstance()->events())
            if (event.kind == engine::AudioEventKind::PlayEffect && event.file == file) ++count;
        return count;
    }
    /// Whether the background music was stopped since the engine booted.
    bool musicStopped() const {
        for (const auto& event : engine::AudioEngine::getInstance()->events())
            if (event.kind == engine::AudioEventKind::StopMusic) return true;
        return false;
    }

    MirelHandSurgeryPhase* scene = nullptr;
};

}  // namespace hand_test
