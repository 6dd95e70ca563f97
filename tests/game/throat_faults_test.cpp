// The throat clinic's mended faults, each shown by what the child does and what the scene does.
#include "runtime/EventListenerTouchOneByOne.h"
#include "throat_fixture.h"

using namespace engine;
using namespace throat;

namespace {

class ThroatFaults : public throat_test::ThroatTest {
protected:
    int sceneEntries(const std::string& name) {
        int n = 0;
        for (const auto& entry : driver().sceneEntries()) n += entry == name;
        return n;
    }
};

// The start screen has no popup and no zoom view yet: drags, lifts and the back key are safe.
TEST_F(ThroatFaults, DragsAndLiftsOnTheStartScreenChangeNothing) {
    openScene();
    driver().drag(Vec2(300, 300), Vec2(900, 700), 0.3);
    driver().drag(Vec2(-10, -10), Vec2(1030, 770), 0.3);  // out over the edges
    driver().rub(Vec2(500, 400), 40, 20);
    EXPECT_EQ(scene->playAreaReady, 0);
    EXPECT_EQ(scene->popupLayer, nullptr);
    EXPECT_EQ(scene->currentTool, 0);
    EXPECT_TRUE(scene->startButton->isVisible());
    EXPECT_EQ(driver().runningSceneClass(), "Throat_doctor_view");
}

// Between the start tap and the play field (1.0 s), touches are off and a drag still safe.
TEST_F(ThroatFaults, TheBackKeyBetweenTheStartTapAndThePlayFieldLeaves) {
    openScene();
    driver().advance(1.0);
    driver().tap(centre(scene->startButton));
    driver().advance(0.3);
    driver().back();
    EXPECT_TRUE(waitForScene("Level_Screen", 1.0));
}

// One flicker runs on the machine however many moves its drag makes.
TEST_F(ThroatFaults, TheMachineFlickersOnceThroughALongDrag) {
    openPlayField();
    openZoom();
    pickUp(Machine);
    for (int i = 0; i < 40; ++i) moveTo(onScreen(Vec2(150 + 5 * i, 250)));  // no bacterium is lit
    Sprite* machine = scene->toolIcons[Machine];
    EXPECT_NE(machine->getActionByTag(kFlickerTag), nullptr);
    // The flicker with its picture swaps of the moment, not one flicker a move.
    EXPECT_LE(machine->getNumberOfRunningActions(), 3u);
    lift();
    EXPECT_EQ(machine->getActionByTag(kFlickerTag), nullptr);
}

// A touch where the closed popup's close button stands is a touch on the play field: no click,
// no closing action, no lock.
TEST_F(ThroatFaults, TheHiddenPopupCloseButtonTakesNoTouch) {
    openPlayField();
    const int clicks = plays("Tap Button.mp3");
    driver().tap(onScreen(kPopupClose));
    EXPECT_EQ(plays("Tap Button.mp3"), clicks);
    EXPECT_EQ(scene->popupLayer->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(scene->popupCloseButton->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(scene->touchListener->isEnabled());

    // Open, it closes the popup.
    driver().tap(centre(scene->checklistButton));
    driver().advance(0.6);
    ASSERT_FLOAT_EQ(scene->popupLayer->getScale(), 1.0f);
    driver().tap(centre(scene->popupCloseButton));
    driver().advance(0.6);
    EXPECT_FLOAT_EQ(scene->popupLayer->getScale(), 0.0f);
}

// The home button's 0.5 s wait and a back key in it: one way out, by the home button.
TEST_F(ThroatFaults, AHomeTapAndABackKeyInItsWaitLeaveOnce) {
    openPlayField();
    driver().advance(0.5);
    driver().tap(centre(scene->homeButton));
    driver().advance(0.35);  // a back-key fade would still run when the home button's change comes
    driver().back();
    driver().tap(centre(scene->homeButton));  // touches are off: nothing
    ASSERT_TRUE(waitForScene("Level_Screen", 2.0));
    driver().advance(1.0);
    EXPECT_EQ(sceneEntries("Level_Screen"), 1);
}

// The back key closes the zoom view under a finger held on the lamp: lifting it brings back the
// home and checklist buttons but not the zoom view's close button, so the next back key leaves
// rather than closing a view that is not there.
TEST_F(ThroatFaults, ALampLiftedAfterTheZoomClosedLeavesNoCloseButton) {
    openPlayField();
    openZoom();
    press(centre(scene->zoomLamp));
    driver().back();
    ASSERT_EQ(scene->zoomOpen, 0);
    driver().advance(0.6);
    lift();
    EXPECT_TRUE(scene->homeButton->isVisible());
    EXPECT_TRUE(scene->checklistButton->isVisible());
    EXPECT_FALSE(scene->zoomCloseButton->isVisible());
    driver().advance(0.5);
    driver().back();
    EXPECT_TRUE(waitForScene("Level_Screen", 1.0));
}

// The back key closes the zoom view while the machine's or the gel's last stroke is still on
// its way home: the tool is finished, but the close button of the closed view stays away, so
// the next back key leaves.
class ThroatLastZoomStroke : public ThroatFaults, public ::testing::WithParamInterface<int> {};

TEST_P(ThroatLastZoomStroke, TheBackKeyInItsWaitLeavesNoCloseButton) {
    const int tool = GetParam();
    openPlayField();
    allToolsBut(Machine, Gel);
    engine::Sprite* const* targets = tool == Machine ? scene->bacteria : scene->gelSpots;
    for (int t = 1; t < kZoomSpotCount; ++t) zoomToolOn(tool, targets[t]);
    lampOn(targets[kZoomSpotCount]);
    pickUp(tool);
    probeOn(targets[kZoomSpotCount]);
    driver().back();
    ASSERT_EQ(scene->zoomOpen, 0);
    lift();
    driver().advance(1.5);
    EXPECT_EQ(scene->toolDone[tool], 1);
    EXPECT_FALSE(scene->zoomCloseButton->isVisible());
    driver().back();
    EXPECT_TRUE(waitForScene("Level_Screen", 1.0));
}

INSTANTIATE_TEST_SUITE_P(ZoomTools, ThroatLastZoomStroke, ::testing::Values(int{Machine}, int{Gel}));

}  // namespace

namespace {

// A tool in hand whose touch ends without a lift the scene hears goes home as a lift would
// send it: the system taking the finger away, or a lift lost in the lock of a second finger's
// checklist tap.
TEST_F(ThroatFaults, AHeldToolWhoseLiftIsCancelledOrLostGoesHome) {
    for (const bool cancelled : {true, false}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "lost in the checklist's lock");
        openPlayField();
        pickUp(CottonBud);
        moveTo(onScreen(Vec2(700, 550)));  // on the face, away from the injuries
        ASSERT_EQ(scene->currentTool, CottonBud);
        if (cancelled) {
            driver().cancel(finger);
        } else {
            driver().tap(centre(scene->checklistButton), 1);
            ASSERT_FALSE(scene->touchListener->isEnabled());
            lift();
        }
        driver().advance(0.7);
        EXPECT_EQ(scene->currentTool, 0);
        EXPECT_EQ(scene->heldTool(), nullptr);
        EXPECT_EQ(scene->toolIcons[CottonBud]->getPosition(), scene->slotPos[CottonBud]);
        EXPECT_EQ(scene->toolIcons[CottonBud]->getFileName(), "throat_doctor_panel_tool_1.png");
        EXPECT_TRUE(scene->homeButton->isVisible());
    }
}

}  // namespace
