#pragma once
// Shared set-up of the face-wound suites: the app launched on the built asset pack (as the play
// suites launch it), then the face
// scene run in place of the splash, with helpers that play its steps by touches where its nodes
// show on the screen, and a record of every scene replacement asked for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Globals.h"
#include "audio/AudioEngine.h"
#include "base/Ref.h"
#include "face/Cut_Wise_View.h"
#include "menus/CompleteScreen.h"
#include "runtime/Director.h"
#include "scene/Layer.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"
#include "runtime/TransitionScene.h"
#include "testing/Driver.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/TransitionRoundFade.h"
#include "../play/play_fixture.h"
#include "../support/exit_checks.h"
#include "../support/scene_records.h"

namespace face_test {

using engine::Vec2;

using game_support::Replacement;

class FaceTest : public play_test::PlayTest {
protected:
    static engine::Director* director() { return engine::Director::getInstance(); }

    /// Launches the app and runs the face scene in place of the splash (one frame); every
    /// replacement asked for from then on is recorded.
    void openScene() {
        launch();
        director()->replaceScene(Cut_Wise_View::createScene());
        driver().frames(1);
        scene = dynamic_cast<Cut_Wise_View*>(driver().findByClass("Cut_Wise_View"));
        ASSERT_NE(scene, nullptr);
        game_support::recordReplacements(replacements);
    }
    /// Opens the scene and waits out its one-second start lock.
    void openReadyScene() {
        openScene();
        driver().advance(1.1);
    }

    /// The screen point of a point of the (squeezed) scene layer.
    Vec2 onScreen(const Vec2& layerPoint) const { return scene->convertToWorldSpace(layerPoint); }
    /// The screen point of the centre of `node`'s box.
    static Vec2 centre(const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        return node->getParent()->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
    }
    /// The screen point that puts `tool`'s probe on the centre of `target` (a scene child).
    Vec2 probeOn(int tool, const engine::Node* target) const {
        const engine::Rect box = target->getBoundingBox();
        return onScreen(Vec2(box.getMidX(), box.getMidY()) - face::kProbeOffset[tool - 1]);
    }

    void press(const Vec2& point) {
        finger = point;
        driver().down(point);
    }
    void moveTo(const Vec2& point) {
        finger = point;
        driver().move(point);
    }
    void lift() { driver().up(finger); }
    void tapOn(const engine::Node* node) { driver().tap(centre(node)); }
    /// Picks up `tool` from its slot.
    void pickUp(int tool) { press(centre(scene->panelTool[tool - 1])); }

    /// Picks up `tool` and brings its probe onto the centre of `target`'s spot.
    void carry(int tool, int target) {
        pickUp(tool);
        moveTo(probeOn(tool, scene->targetSpot[target]));
    }

    // --- the steps, each ending with touch back on --------------------------------------
    void placeMask() {
        carry(face::OxygenMask, face::FaceForMask);
        lift();
    }
    void firstMask() {
        placeMask();
        driver().advance(5.6);
    }
    void openBottle(int tool) {
        tapOn(scene->panelTool[tool - 1]);
        driver().advance(2.1);
    }
    void syringeIntoBottle() {
        carry(face::Syringe, face::AntisepticForSyringe);
        lift();
    }
    void fillSyringe() {
        syringeIntoBottle();
        tapOn(scene->dragTool[face::Syringe - 1]);
        driver().advance(1.5);
    }
    void injectSyringe() {
        carry(face::Syringe, face::WoundForSyringe);
        lift();
        tapOn(scene->dragTool[face::Syringe - 1]);
        driver().advance(1.0);
    }
    void dipBud() {
        carry(face::CottonBud, face::MedicineForBud);
        driver().advance(1.8);
        lift();
    }
    /// Holds the dipped bud over the cut and makes `moves` moves there (the first reaches it).
    void rubCut(int moves) {
        pickUp(face::CottonBud);
        const Vec2 at = probeOn(face::CottonBud, scene->targetSpot[face::WoundLine]);
        moveTo(at);
        if (moves > 1) driver().rub(at, 2, moves - 1, -1, 0, false);
    }
    /// Moves the held needle so that its probe lies on stitch mark `i`.
    void needleOn(int i) {
        const engine::Rect box = scene->stitchMark[i]->getBoundingBox();
        moveTo(onScreen(Vec2(box.getMidX(), box.getMidY()) - face::kNeedleProbeOffset));
    }
    void stitchAll() {
        press(centre(scene->needle));
        for (int i = 0; i < face::kStitchCount; ++i) {
            needleOn(i);
            driver().advance(0.8);
        }
        lift();
        driver().advance(0.4);
    }
    void fillDropper() {
        carry(face::Dropper, face::DropsForDropper);
        driver().advance(1.0);
        lift();
    }
    void giveDrops(int n) {
        for (int i = 0; i < n; ++i) {
            tapOn(scene->dragTool[face::Dropper - 1]);
            driver().advance(0.9);
        }
    }

    /// From the start to the cleaned cut (the needle shows).
    void playToTheNeedle() {
        firstMask();
        openBottle(face::AntisepticBottle);
        fillSyringe();
        injectSyringe();
        openBottle(face::MedicineBottle);
        dipBud();
        rubCut(60);
        lift();
        driver().advance(0.5);
    }
    /// From the start to the last drop (the mask's second use waits).
    void playToTheLastMask() {
        playToTheNeedle();
        stitchAll();
        openBottle(face::DropsBottle);
        fillDropper();
        giveDrops(3);
        driver().advance(2.9);
    }

    static int timesPlayed(const std::string& file) { return game_support::timesPlayed(file); }
    static std::vector<std::string> playedSince(double t) { return game_support::playedSince(t); }
    /// The analytics screen views sent so far.
    static std::vector<std::string> screens() { return game_support::hostArgsOf("sendScreen"); }
    /// Queues a tap (down and up) inside the next frame; no frame runs.
    void queueTap(const Vec2& point, int finger = 0) { driver().queueTap(point, finger); }
    /// Queues a back key inside the next frame; no frame runs.
    void queueBack() { driver().queueBack(); }

    Cut_Wise_View* scene = nullptr;
    Vec2 finger;
    std::vector<Replacement> replacements;

};

}  // namespace face_test
