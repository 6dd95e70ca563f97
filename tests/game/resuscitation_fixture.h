#pragma once
// Shared set-up of the resuscitation suites: the app launched, then one of the level's two scenes
// run in place of the splash, with helpers that touch its nodes where they show on the screen and
// that bring the first phase to a given step. Touch points are taken from the nodes themselves,
// so the suites hold whatever the pictures' sizes are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "menus/CompleteScreen.h"
#include "resuscitation/ResurrectionView1.h"
#include "resuscitation/Resurrection_Emergency_brenn.h"
#include "resuscitation/ResuscitationTables.h"
#include "scene/Layer.h"
#include "scene/ProgressTimer.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"
#include "startup_fixture.h"
#include "../support/exit_checks.h"
#include "../support/scene_records.h"

namespace resus_test {

using engine::Vec2;

using game_support::Replacement;

class ResusTest : public startup_test::StartupTest {
protected:
    /// Records every replacement asked for from now on.
    void recordReplacements() {
        replacements.clear();
        game_support::recordReplacements(replacements);
    }
    static std::vector<std::string> playedSince(double t) { return game_support::playedSince(t); }
    /// Queues a tap (down and up) on `node` inside the next frame; no frame runs.
    void queueTap(const engine::Node* node, int id = 0) { driver().queueTap(centre(node), id); }
    /// Queues the back key inside the next frame; no frame runs.
    void queueBack() { driver().queueBack(); }

    /// Launches the app and runs the first phase in place of the splash (one frame).
    void openPhase1() {
        launch();
        director()->replaceScene(ResurrectionView1::createScene());
        driver().frames(1);
        scene = dynamic_cast<ResurrectionView1*>(driver().findByClass("ResurrectionView1"));
        ASSERT_NE(scene, nullptr);
    }
    /// Launches the app and runs the second phase in place of the splash (one frame).
    void openPhase2() {
        launch();
        director()->replaceScene(Resurrection_Emergency_brenn::createScene());
        driver().frames(1);
        phase2 = dynamic_cast<Resurrection_Emergency_brenn*>(driver().findByClass("Resurrection_Emergency_brenn"));
        ASSERT_NE(phase2, nullptr);
    }

    // --- the first phase, step by step ----------------------------------------------------
    /// Opens the first phase and taps the bed switch.
    void lowerTheBed() {
        openPhase1();
        driver().advance(1.1);
        tap(scene->faceTarget);
        ASSERT_TRUE(scene->bedLowered);
    }
    /// Drags the blower from its icon until its probe meets the face; the finger lifts there.
    void placeTheBlower() {
        press(centre(scene->panelIcons[resus::Blower]));
        moveTo(onScreen(scene->faceTarget->getPosition() - resus::kBlowerProbe));
        lift();
        ASSERT_EQ(scene->faceTarget->getOpacity(), resus::kBlowerOnFace);
    }
    /// Taps the armed tap area `taps` times, waiting `gap` seconds after each.
    void tapTheNurse(int taps, double gap) {
        for (int i = 0; i < taps; ++i) {
            tap(scene->nurseTapImage);
            driver().advance(gap);
        }
    }
    /// From the opening to the blower done: the mask's icon is usable when this returns.
    void finishTheBlower() {
        lowerTheBed();
        placeTheBlower();
        driver().advance(1.1);  // the tapping hand comes and the area is armed
        tapTheNurse(4, 2.1);    // stage 1; the fourth ends it 2 s later
        driver().advance(3.0);  // the first compression indication
        tapTheNurse(3, 3.1);
        tap(scene->nurseTapImage);  // the fourth compression
        driver().advance(3.1);      // stage 3 begins
        driver().advance(1.1);      // the blower's completion
        ASSERT_TRUE(scene->checkSigns[resus::kRowBlower]->isVisible());
        driver().advance(3.0);  // the patient rests after the fourth compression; touches open again
    }
    /// Drags the mask onto the face.
    void placeTheMask() {
        press(centre(scene->panelIcons[resus::Mask]));
        moveTo(onScreen(scene->faceTarget->getPosition() - resus::kMaskProbe));
        lift();
        ASSERT_EQ(scene->faceTarget->getOpacity(), resus::kMaskOnFace);
    }
    /// From the opening to the fourth mask tap; the close-up button is usable when this returns.
    void giveTheFourthMaskTap() {
        finishTheBlower();
        placeTheMask();
        driver().advance(1.1);
        tapTheNurse(3, 3.1);
        tap(scene->nurseTapImage);
        ASSERT_EQ(scene->panelIcons[resus::CloseUpButton]->getOpacity(), 255);
    }
    /// Taps the close-up button, then waits out the touch rest of its release.
    void openTheCloseUp() {
        tap(scene->panelIcons[resus::CloseUpButton]);
        ASSERT_GT(scene->zoomLayer->getScale(), 0);
        driver().advance(1.1);
    }
    /// Drags the gel tube until its probe meets the second gel mark.
    void spreadTheGel() {
        press(centre(scene->zoomPanelTools[resus::GelTube]));
        moveTo(onScreen(scene->gelMarks[2]->getPosition() - resus::kTubeProbe));
        lift();
        ASSERT_EQ(scene->gelMarks[1]->getTag(), resus::DoneTag);
        driver().advance(1.1);  // the paddles become usable
    }
    /// Drags the paddles onto the chest.
    void placeThePaddles() {
        press(centre(scene->zoomPanelTools[resus::Paddles]));
        moveTo(onScreen(scene->paddleTarget->getPosition() - resus::kPaddlesProbe));
        lift();
        ASSERT_EQ(scene->paddleTarget->getTag(), resus::DoneTag);
    }
    /// From the opening, phase 1 up to the paddles resting on the chest.
    void reachThePaddlesOnTheChest() {
        giveTheFourthMaskTap();
        driver().advance(3.6);
        openTheCloseUp();
        spreadTheGel();
        placeThePaddles();
    }
    /// From the opening, phase 1 up to the well-done popup, touches open again.
    void reachThePopup() {
        reachThePaddlesOnTheChest();
        driver().advance(0.1);
        for (int i = 0; i < 4; ++i) {
            shock();
            driver().advance(1.1);
        }
        driver().advance(1.0);
        ASSERT_EQ(scene->wellDoneLayer->getScale(), 1);
    }
    /// Taps the paddles where they show above the bottom edge.
    void shock() { driver().tap(onScreen(paddlesTapPoint())); }
    /// A point of the resting paddles' box that lies on the screen.
    Vec2 paddlesTapPoint() const {
        const engine::Rect box = scene->zoomDragTools[resus::Paddles]->getBoundingBox();
        return Vec2(box.getMidX(), box.getMaxY() - 20);
    }

    // --- touches ----------------------------------------------------------------------------
    /// The screen point of a point of the first phase's (squeezed) layer.
    Vec2 onScreen(const Vec2& layerPoint) const { return scene->convertToWorldSpace(layerPoint); }
    /// The screen point of the centre of `node`'s box.
    static Vec2 centre(const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        return node->getParent()->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
    }
    /// A tap on the centre of `node`'s box.
    void tap(const engine::Node* node) { driver().tap(centre(node)); }
    void press(const Vec2& point) {
        finger = point;
        driver().down(point);
    }
    void moveTo(const Vec2& point) {
        finger = point;
        driver().move(point);
    }
    void lift() { driver().up(finger); }

    /// How often the effect `file` was started so far.
    int timesPlayed(const std::string& file) const {
        int count = 0;
        for (const auto& event : engine::AudioEngine::getInstance()->events())
            if (event.kind == engine::AudioEventKind::PlayEffect && event.file == file) ++count;
        return count;
    }
    /// Seconds `file`'s first play sounded before it was stopped, or -1 when it never was.
    static double heardFor(const std::string& file) {
        unsigned id = 0;
        double start = 0;
        for (const auto& e : engine::AudioEngine::getInstance()->events()) {
            if (!id && e.kind == engine::AudioEventKind::PlayEffect && e.file == file) {
                id = e.id;
                start = e.time;
            } else if (id && e.kind == engine::AudioEventKind::StopEffect && e.id == id) {
                return e.time - start;
            }
        }
        return -1;
    }
    /// The animation `skeleton` plays on track 1 now.
    static std::string animationOf(engine::SkeletonNode* skeleton) {
        auto* entry = skeleton->getCurrent(1);
        return entry ? entry->getAnimationName() : "";
    }
    /// How many scene changes the trace has seen so far.
    int sceneChanges() { return static_cast<int>(driver().traceOf("scene").size()); }

    ResurrectionView1* scene = nullptr;
    Resurrection_Emergency_brenn* phase2 = nullptr;
    Vec2 finger;
    std::vector<Replacement> replacements;
};

}  // namespace resus_test
