// Two rules of the hand clinic that span treatments: the bandage goes on only once the plucker
// has the thorn, and the checklist popup shows the treatments finished when it was opened.
#include "hand_fixture.h"
#include "runtime/Director.h"

using namespace engine;

namespace hand_test {
namespace {

class HandTools : public HandTest {};

TEST_F(HandTools, TheBandageWaitsForTheThorn) {
    openScenePastTheOpeningVoice();
    // Held 80 above the finger, the bandage reaches its cut: the thorn must come out first.
    const Vec2 overCut = onScreen(scene->bandageWound->getPosition() + Vec2(0, -80));
    driver().down(at(scene->bandage));
    driver().move(overCut);
    EXPECT_EQ(scene->bandUsed, 0);
    EXPECT_EQ(scene->bandageSelected, 1);
    EXPECT_EQ(scene->thorn->getFileName(), "PluckerCLose.png");
    EXPECT_EQ(scene->thorn->getPosition(), Vec2(590, 500));
    EXPECT_EQ(scene->bandage->getPosition(), Vec2(300, 120));
    EXPECT_TRUE(scene->hintLayer->isVisible());
    driver().up(overCut);
    EXPECT_EQ(scene->thorn->getFileName(), "Big-Spike.png");
    EXPECT_EQ(scene->thorn->getPosition(), Vec2(720, 460));

    // Once the plucker holds the thorn (before it is pulled out) the bandage goes on.
    driver().advance(1.1);
    pluckerTakesTheThorn();
    ASSERT_EQ(scene->thornHeld, 1);
    driver().advance(1.1);
    driver().down(at(scene->bandage));
    driver().move(overCut);
    EXPECT_EQ(scene->bandUsed, 1);
    EXPECT_EQ(scene->bandage->getPosition(), Vec2(650, 280));
    driver().up(overCut);
    EXPECT_EQ(scene->bandage->getPosition(), Vec2(650, 280));  // left on the cut
    driver().advance(0.6);
    EXPECT_EQ(scene->peelReady, 1);
    EXPECT_EQ(scene->hintHand->getTag(), 101);
}

TEST_F(HandTools, TheChecklistShowsWhatWasDoneWhenItOpened) {
    openScenePastTheOpeningVoice();
    scene->DropsUsed = 2;
    scene->thorn->setTag(100);
    driver().tap(at(scene->checklistButton));
    ASSERT_EQ(scene->popupOpen, 1);
    ASSERT_NE(scene->checklistPopup, nullptr);
    EXPECT_EQ(scene->checklistPopup->getLocalZOrder(), 100);
    const float ticked[5] = {1, 0, 1, 0, 0};
    for (int k = 0; k < 5; ++k) {
        EXPECT_FLOAT_EQ(scene->checkSigns[k]->getScaleX(), ticked[k]) << "row " << k;
        EXPECT_EQ(scene->checkBoxes[k]->getPosition(), scene->tickPositions[k]);
    }

    // Finished while open: not ticked until the next opening, which builds a new popup.
    scene->napkinUsed = 1;
    driver().tap(at(scene->towel));  // only the close button answers
    EXPECT_EQ(scene->towelSelected, 0);
    EXPECT_FLOAT_EQ(scene->checkSigns[3]->getScaleX(), 0.0f);
    driver().tap(at(scene->popupClose));
    EXPECT_EQ(scene->popupOpen, 0);
    EXPECT_EQ(scene->checklistPopup, nullptr);

    driver().tap(at(scene->checklistButton));
    ASSERT_EQ(scene->popupOpen, 1);
    EXPECT_FLOAT_EQ(scene->checkSigns[3]->getScaleX(), 1.0f);
}


// Mended: a placed bandage picked up again in the 0.5 s before it may be peeled stayed where it
// was dropped: above the screen when dragged to the top edge, or on the towel's slot, where the
// towel takes every tap. It could never be peeled and the level never ended. It now goes back
// onto its cut, and the peel and the win follow.
class HandBandageDrop : public HandTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HandBandageDrop, APlacedBandageDraggedOffAgainGoesBackOntoItsCut) {
    const std::string where = GetParam();
    openScenePastTheOpeningVoice();
    driver().tap(at(scene->bandage));  // its instruction voice (and lock) out of the way
    driver().advance(1.1);
    pluckerTakesTheThorn();
    ASSERT_EQ(scene->thornHeld, 1);
    driver().advance(1.1);
    const Vec2 overCut = onScreen(scene->bandageWound->getPosition() + Vec2(0, -80));
    driver().down(at(scene->bandage));
    driver().move(overCut);
    driver().up(overCut);
    ASSERT_EQ(scene->bandUsed, 1);

    // Within 0.5 s: taken again and dropped far away.
    const Vec2 drop = where == "top edge" ? Vec2(at(scene->bandage).x, 767)
                                          : onScreen(scene->towel->getPosition() + Vec2(0, -80));
    driver().down(at(scene->bandage));
    ASSERT_EQ(scene->bandageSelected, 1);
    driver().move(drop);
    driver().up(drop);
    EXPECT_EQ(scene->bandage->getPosition(), Vec2(650, 280)) << where;

    driver().advance(0.6);
    ASSERT_EQ(scene->peelReady, 1);
    driver().tap(at(scene->bandage));
    driver().advance(2.1);
    EXPECT_EQ(scene->bandage->getTag(), 100) << "peeled";
}

INSTANTIATE_TEST_SUITE_P(Drops, HandBandageDrop, ::testing::Values("top edge", "towel slot"),
                         [](const auto& info) { return std::string(info.param) == "top edge" ? "TopEdge" : "TowelSlot"; });

}  // namespace
// Mended: a cancelled touch (a call coming in) left the tool selected where the finger was and
// the home button hidden; the next touch anywhere dragged it on. It lets go as a lift does.
TEST_F(HandTools, ACancelledTouchPutsTheToolBack) {
    openScenePastTheOpeningVoice();
    for (Sprite* tool : {scene->dropper, scene->towel, scene->plucker, scene->iceBowl}) {
        SCOPED_TRACE(tool->getFileName());
        const Vec2 home = tool->getPosition();
        driver().down(at(tool));
        driver().move(at(tool) + Vec2(100, 200));
        driver().cancel(at(tool) + Vec2(100, 200));
        driver().advance(1.1);
        EXPECT_EQ(tool->getPosition(), home);
        EXPECT_TRUE(scene->homeButton->isVisible());
        driver().down(onScreen(Vec2(500, 400)));
        driver().move(onScreen(Vec2(520, 420)));
        EXPECT_EQ(tool->getPosition(), home) << "the next finger drags nothing";
        driver().up(onScreen(Vec2(520, 420)));
        driver().advance(1.1);
    }
}

// Mended: a second finger's peel of the bandage or pull of the thorn turns input off for a while;
// the lift of the finger holding the towel was lost in it and the towel stayed in the air, the
// home button hidden, until some later touch ended. It goes back as on a lift.
class HandLostLift : public HandTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HandLostLift, TheHeldTowelGoesBackToThePanel) {
    const std::string tap = GetParam();
    openScenePastTheOpeningVoice();
    for (Sprite* tool : {scene->bandage, scene->towel}) {  // their voices (and locks) out of the way
        driver().tap(at(tool));
        driver().advance(1.1);
    }
    pluckerTakesTheThorn();
    ASSERT_EQ(scene->thornHeld, 1);
    driver().advance(1.1);
    if (tap == "peel") {
        const Vec2 overCut = onScreen(scene->bandageWound->getPosition() + Vec2(0, -80));
        driver().down(at(scene->bandage));
        driver().move(overCut);
        driver().up(overCut);
        driver().advance(0.6);
        ASSERT_EQ(scene->peelReady, 1);
    }

    const Vec2 home = scene->towel->getPosition();
    const Vec2 held = onScreen(Vec2(400, 500));
    driver().down(at(scene->towel), 0);
    driver().move(held, 0);
    ASSERT_EQ(scene->towelSelected, 1);
    driver().tap(at(tap == "peel" ? scene->bandage : scene->plucker), 1);
    driver().up(held, 0);  // the input is off: the scene never hears it
    driver().frames(2);
    EXPECT_EQ(scene->towel->getPosition(), home) << tap;
    EXPECT_EQ(scene->towel->getFileName(), "Paper-Towel.png");
    EXPECT_TRUE(scene->homeButton->isVisible());
    EXPECT_EQ(scene->heldTool(), nullptr);
    driver().advance(2.5);
    EXPECT_EQ(tap == "peel" ? scene->bandage->getTag() : scene->thorn->getTag(), 100) << "the tap still works";
}

INSTANTIATE_TEST_SUITE_P(Taps, HandLostLift, ::testing::Values("peel", "pull"),
                         [](const auto& info) { return std::string(info.param); });

// Mended: the worn sticker let go past the window's edge rested out of sight, where no touch could
// take it again. It rests within the window.
TEST_F(HandTools, TheStickerLetGoPastTheEdgeCanBeTakenAgain) {
    openScenePastTheOpeningVoice();
    driver().tap(at(scene->stickerItems[2]));
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 beyond(win.width + 120, win.height / 2);
    driver().down(at(scene->handSticker));
    ASSERT_EQ(scene->stickerSelected, 1);
    driver().move(beyond);
    driver().up(beyond);
    const Vec2 rest = at(scene->handSticker);
    EXPECT_LE(rest.x, win.width);
    EXPECT_EQ(scene->heldTool(), nullptr);

    driver().down(rest);
    EXPECT_EQ(scene->stickerSelected, 1) << "taken again";
    driver().move(onScreen(Vec2(500, 400)));
    driver().up(onScreen(Vec2(500, 400)));
    EXPECT_EQ(scene->handSticker->getPosition(), Vec2(500, 400));
}

}  // namespace hand_test
