// The face-wound scene's held tools end one way: a cancelled touch and a lift lost to a lock (a
// second finger's tap on the checklist) send a drag tool home as a lift does; the needle, whose
// lost lift leaves it in hand, rests within the window and follows the next drag.
#include "face_fixture.h"

#include "runtime/Director.h"

using namespace engine;
using namespace face;

namespace face_test {
namespace {

/// How the held tool's touch ends.
enum class Ending {
    Cancel,          // the system takes the finger away mid-drag
    LostToTheClose,  // a second finger taps the close spot (0.5 s lock); both lifts are lost
    LostToTheThumb,  // a second finger opens the checklist (0.5 s lock); both lifts are lost
};

struct HeldCase {
    const char* name;
    int tool;  // 1..7, or 0 for the needle
    Ending ending;
};

class FaceHeldTools : public FaceTest, public ::testing::WithParamInterface<HeldCase> {
protected:
    /// Plays up to the moment `tool` can be taken and takes it.
    void takeUp(int tool) {
        openReadyScene();
        if (tool == 0) {
            playToTheNeedle();
            press(centre(scene->needle));
            ASSERT_TRUE(scene->needleInHand);
            return;
        }
        if (tool >= Syringe) firstMask();
        if (tool >= Syringe) openBottle(AntisepticBottle);
        if (tool >= CottonBud) {
            fillSyringe();
            injectSyringe();
            openBottle(MedicineBottle);
        }
        if (tool == Dropper) {
            dipBud();
            rubCut(60);
            lift();
            driver().advance(0.5);
            stitchAll();
            openBottle(DropsBottle);
        }
        pickUp(tool);
        ASSERT_EQ(scene->whichToolSelected, tool);
    }
    void end(Ending ending) {
        switch (ending) {
            case Ending::Cancel: driver().cancel(finger); break;
            case Ending::LostToTheClose:
                driver().tap(onScreen(scene->checkListClose->getPosition()), 1);
                lift();
                break;
            case Ending::LostToTheThumb:
                driver().tap(centre(scene->checkListThumb), 1);
                lift();
                break;
        }
    }
};

TEST_P(FaceHeldTools, EndWithTheToolHomeOrTheNeedleResting) {
    const HeldCase c = GetParam();
    takeUp(c.tool);
    Node* tool = c.tool ? static_cast<Node*>(scene->dragTool[c.tool - 1]) : scene->needle;
    ASSERT_EQ(scene->heldTool(), tool);
    moveTo(onScreen(Vec2(300, 300)));  // away from every target; the home button hides
    ASSERT_FALSE(scene->homeButton->isVisible());
    const Vec2 dropped = tool->getPosition();
    end(c.ending);
    driver().advance(0.6);

    EXPECT_EQ(scene->heldTool(), nullptr);
    EXPECT_TRUE(scene->homeButton->isVisible());
    if (c.tool) {
        EXPECT_EQ(scene->whichToolSelected, NoTool);
        EXPECT_EQ(tool->getPosition(), scene->toolHome[c.tool - 1]);
        EXPECT_EQ(tool->getScale(), 0);
        EXPECT_EQ(scene->panelTool[c.tool - 1]->getScale(), 1.0f);
    } else if (c.ending == Ending::Cancel) {
        EXPECT_FALSE(scene->needleInHand);
        EXPECT_EQ(tool->getPosition(), kNeedle.at);
    } else {
        // The lost lift leaves the needle in hand where it was let go: the next drag takes it on.
        EXPECT_TRUE(scene->needleInHand);
        EXPECT_LT(tool->getPosition().distance(dropped), 0.01f);
    }
}

const HeldCase kHeldCases[] = {
    {"MaskCancelled", OxygenMask, Ending::Cancel},
    {"MaskLostToTheClose", OxygenMask, Ending::LostToTheClose},
    {"MaskLostToTheThumb", OxygenMask, Ending::LostToTheThumb},
    {"SyringeCancelled", Syringe, Ending::Cancel},
    {"SyringeLostToTheClose", Syringe, Ending::LostToTheClose},
    {"BudCancelled", CottonBud, Ending::Cancel},
    {"BudLostToTheThumb", CottonBud, Ending::LostToTheThumb},
    {"DropperCancelled", Dropper, Ending::Cancel},
    {"DropperLostToTheClose", Dropper, Ending::LostToTheClose},
    {"NeedleCancelled", 0, Ending::Cancel},
    {"NeedleLostToTheClose", 0, Ending::LostToTheClose},
};
INSTANTIATE_TEST_SUITE_P(EveryTool, FaceHeldTools, ::testing::ValuesIn(kHeldCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FaceTest, TheNeedleLostPastTheTopEdgeRestsWithinTheWindowAndStitchesOn) {
    openReadyScene();
    playToTheNeedle();
    press(centre(scene->needle));
    const Size win = director()->getWinSize();
    moveTo(Vec2(win.width / 2, win.height - 5));  // the needle stands above the top edge
    ASSERT_GT(scene->convertToWorldSpace(scene->needle->getPosition()).y, win.height);
    driver().tap(onScreen(scene->checkListClose->getPosition()), 1);  // 0.5 s lock
    lift();                                                           // lost
    driver().advance(0.6);
    EXPECT_EQ(scene->heldTool(), nullptr);
    EXPECT_LE(scene->convertToWorldSpace(scene->needle->getPosition()).y, win.height);
    ASSERT_TRUE(scene->needleInHand);
    // The next touch takes it on wherever it starts, and its lift lets it go home.
    press(onScreen(Vec2(300, 150)));
    EXPECT_EQ(scene->heldTool(), scene->needle);
    needleOn(0);
    EXPECT_EQ(scene->count_var_niddle, 1);
    driver().advance(0.8);
    lift();
    driver().advance(0.4);
    EXPECT_FALSE(scene->needleInHand);
    EXPECT_EQ(scene->heldTool(), nullptr);
    EXPECT_EQ(scene->needle->getPosition(), kNeedle.at);
}

}  // namespace
}  // namespace face_test
