#pragma once
// Shared set-up of the ear clinic suites: the app launched, then the ear scene run in place of
// the splash, with helpers that touch its nodes where they show on the screen. Touch points are
// taken from the nodes themselves, so the suites hold whatever the pictures' sizes are.
#include <gtest/gtest.h>

#include <string>

#include "audio/AudioEngine.h"
#include "ear/Ear_surgeryView.h"
#include "menus/CompleteScreen.h"
#include "scene/Layer.h"
#include "scene/ProgressTimer.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"
#include "startup_fixture.h"

namespace ear_test {

class EarTest : public startup_test::StartupTest {
protected:
    /// Launches the app and runs the ear scene in place of the splash (one frame).
    void openScene() {
        launch();
        director()->replaceScene(Ear_surgeryView::createScene());
        driver().frames(1);
        scene = dynamic_cast<Ear_surgeryView*>(driver().findByClass("Ear_surgeryView"));
        ASSERT_NE(scene, nullptr);
    }
    /// Opens the scene and taps the ear; its targets have appeared when this returns.
    void openSceneAndTapEar() {
        openScene();
        driver().tap(centre(scene->bigEar));
        driver().advance(1.2);
    }
    /// As openSceneAndTapEar, then the blower's two germs: the whole panel opens.
    void openPanel() {
        openSceneAndTapEar();
        pickUp(ear::Blower);
        tipOn(scene->blowGerms[1]);
        tipOn(scene->blowGerms[2]);
        lift();
        driver().advance(1.1);
        ASSERT_TRUE(scene->toolDone[ear::Blower]);
    }
    /// Turns the panel a page forward and waits until the button takes taps again.
    void nextPage() {
        driver().tap(centre(scene->nextButton));
        driver().advance(1.1);
    }
    /// As openPanel, then the panel's last page and the zoom tool on the ear canal.
    void openZoomView() {
        openPanel();
        nextPage();
        nextPage();
        pickUp(ear::ZoomTool);
        tipOn(scene->canalBox);
        lift();
        driver().advance(1.1);
        ASSERT_TRUE(scene->zoomLayer->isVisible());
    }
    /// Drags the magnifier so that its box is centred on `target`'s position.
    void lensOn(const engine::Node* target) {
        press(centre(scene->lens));
        moveTo(onScreen(target->getPosition() - engine::Vec2(ear::kLensBoxOffsetX, 0)));
        lift();
    }

    /// The screen point of a point of the (squeezed) scene layer.
    engine::Vec2 onScreen(const engine::Vec2& layerPoint) const { return scene->convertToWorldSpace(layerPoint); }
    /// The screen point of the centre of `node`'s box.
    static engine::Vec2 centre(const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        return node->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
    }

    /// Finger `id` goes down on the panel icon of `tool`.
    void pickUp(int tool, int id = 0) { press(centre(scene->toolIcons[tool]), id); }
    /// Finger `id` goes down at a screen point.
    void press(const engine::Vec2& point, int id = 0) {
        finger = point;
        driver().down(point, id);
    }
    /// Moves the finger so that the held tool's tip lies on the centre of `target`'s box (a node
    /// of the scene layer or of the zoom layer, which lies on it unmoved).
    void tipOn(const engine::Node* target, int id = 0) {
        const engine::Rect box = target->getBoundingBox();
        const engine::Vec2 tip = ear::kTools[scene->currentTool].tipOffset;
        moveTo(onScreen(engine::Vec2(box.getMidX(), box.getMidY()) - tip), id);
    }
    /// Moves the finger to a screen point.
    void moveTo(const engine::Vec2& point, int id = 0) {
        finger = point;
        driver().move(point, id);
    }
    /// Lifts the finger where it is.
    void lift(int id = 0) { driver().up(finger, id); }

    /// How often the effect `file` was started so far.
    int timesPlayed(const std::string& file) const {
        int count = 0;
        for (const auto& event : engine::AudioEngine::getInstance()->events())
            if (event.kind == engine::AudioEventKind::PlayEffect && event.file == file) ++count;
        return count;
    }

    Ear_surgeryView* scene = nullptr;
    engine::Vec2 finger;
};

}  // namespace ear_test
