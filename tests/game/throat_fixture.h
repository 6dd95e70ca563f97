#pragma once
// Shared set-up of the throat clinic suites: the app launched on the asset pack with the pictures
// of its tables (so every hit box has its real size), then the throat scene run in place of the
// splash, with helpers that touch its nodes where they show on the screen and play each tool.
#include <gtest/gtest.h>

#include <string>

#include "menus/CompleteScreen.h"
#include "menus_fixture.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/ProgressTimer.h"
#include "scene/Sprite.h"
#include "throat/Throat_doctor_view.h"

namespace throat_test {

using namespace throat;

class ThroatTest : public menus_test::MenusTest {
protected:
    /// Launches the app and runs the throat scene in place of the splash (one frame).
    void openScene() {
        launch();
        engine::Director::getInstance()->replaceScene(Throat_doctor_view::createScene());
        driver().frames(1);
        scene = layer<Throat_doctor_view>();
        ASSERT_NE(scene, nullptr);
    }
    /// As openScene, then the start button: the play field is built and takes touches.
    void openPlayField() {
        openScene();
        driver().tap(centre(scene->startButton));
        driver().advance(1.05);
        ASSERT_EQ(scene->playAreaReady, 1);
    }

    /// The screen point of a point of the scene layer (squeezed on the play field).
    engine::Vec2 onScreen(const engine::Vec2& layerPoint) const { return scene->convertToWorldSpace(layerPoint); }
    /// The screen point of the centre of `node`'s box.
    static engine::Vec2 centre(const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        return node->getParent()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
    }
    /// A point on a panel icon that shows on the screen (the tall icons only show their tips).
    engine::Vec2 onIcon(int tool) const {
        const engine::Rect box = scene->toolIcons[tool]->getBoundingBox();
        return onScreen(engine::Vec2(box.getMidX(), std::min(box.getMidY(), box.getMaxY() - 25)));
    }

    /// Finger down on the icon of `tool`.
    void pickUp(int tool) { press(onIcon(tool)); }
    void press(const engine::Vec2& point) {
        finger = point;
        driver().down(point);
    }
    void moveTo(const engine::Vec2& point) {
        finger = point;
        driver().move(point);
    }
    void lift() { driver().up(finger); }
    /// Moves the finger so that the held tool's probe is centred on `target`.
    void probeOn(const engine::Node* target) {
        const engine::Rect box = target->getBoundingBox();
        const engine::Vec2 mid(box.getMidX(), box.getMidY());
        moveTo(onScreen(mid - kDrags[scene->currentTool].probeOffset));
    }
    /// Taps the Next (or Previous) button and waits out the page's touch lock.
    void nextPage() {
        driver().tap(centre(scene->nextButton));
        driver().advance(1.05);
    }
    void previousPage() {
        driver().tap(centre(scene->previousButton));
        driver().advance(1.05);
    }
    /// Turns the panel to `page`.
    void toPage(int page) {
        while (scene->panelPage < page) nextPage();
        while (scene->panelPage > page) previousPage();
    }

    // --- each tool, played to its end, waits included ----------------------------------------
    void cottonBud() {
        toPage(0);
        pickUp(CottonBud);
        for (int i = 1; i <= kBudInjuryCount; ++i) {
            probeOn(scene->budInjuries[i]);
            driver().rub(finger, 3, 52, -1, 0, false);
        }
        lift();
        driver().advance(1.9);  // the praise lock
    }
    void plucker() {
        toPage(0);
        for (int i = 1; i <= kGermCount; ++i) {
            pickUp(Plucker);
            probeOn(scene->germs[i]);
            lift();
            driver().advance(3.1);
        }
    }
    /// One drop on red spot `s`: the drag, then the tap on the waiting dropper.
    void dropOn(int s) {
        toPage(1);
        pickUp(Dropper);
        probeOn(scene->redSpots[s]);
        lift();
        driver().advance(1.05);
        driver().tap(centre(scene->toolIcons[Dropper]));
        driver().advance(1.6);
    }
    void dropper() {
        dropOn(1);
        dropOn(2);
        driver().advance(1.3);
    }
    void inject(int site) {
        toPage(1);
        pickUp(Injection);
        probeOn(scene->injectionSites[site]);
        lift();
        driver().advance(2.0);  // the return and the completion test, whose hint picture slides away
    }
    void injection() {
        for (int i = 1; i <= kInjectionSiteCount; ++i) inject(i);
        driver().advance(1.3);
    }
    void openZoom() {
        toPage(2);
        pickUp(ToolFive);
        const engine::Vec2 mouth = kMouthOrigin + kMouthSize * 0.5f;
        moveTo(onScreen(mouth - kDrags[ToolFive].probeOffset));
        lift();
        driver().advance(1.4);
        ASSERT_EQ(scene->zoomOpen, 1);
    }
    /// Drags the lamp so that it stands over `target` (raised above the height where it only slides).
    void lampOn(const engine::Node* target) {
        press(centre(scene->zoomLamp));
        engine::Vec2 at = target->getPosition();
        if (at.y <= kLampLowestTouchY + 1) at.y = kLampLowestTouchY + 20;
        moveTo(onScreen(at));
        moveTo(onScreen(at));
        lift();
        driver().advance(1.05);
    }
    /// The lamp over `target`, then `tool` (the machine or the gel) on it.
    void zoomToolOn(int tool, const engine::Node* target) {
        lampOn(target);
        pickUp(tool);
        probeOn(target);
        lift();
        driver().advance(1.3);
    }
    void machineOn(int b) { zoomToolOn(Machine, scene->bacteria[b]); }
    void gelOn(int g) { zoomToolOn(Gel, scene->gelSpots[g]); }
    void machine() {
        for (int b = 1; b <= kZoomSpotCount; ++b) machineOn(b);
        driver().advance(1.3);
    }
    void gel() {
        for (int g = 1; g <= kZoomSpotCount; ++g) gelOn(g);
        driver().advance(1.3);
    }
    /// Every tool but the ones the test plays itself.
    void allToolsBut(int skipA, int skipB = 0) {
        auto want = [&](int tool) { return tool != skipA && tool != skipB; };
        if (want(CottonBud)) cottonBud();
        if (want(Plucker)) plucker();
        if (want(Dropper)) dropper();
        if (want(Injection)) injection();
        if (want(ToolFive)) openZoom();
        if (want(Machine)) machine();
        if (want(Gel)) gel();
    }

    /// Whether the overlay has come over the scene.
    bool overlayShown() const { return scene->completeScreen != nullptr && scene->completeScreen->getParent() == scene; }

    Throat_doctor_view* scene = nullptr;
    engine::Vec2 finger;
};

}  // namespace throat_test
