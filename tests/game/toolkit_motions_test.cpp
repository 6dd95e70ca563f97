// The tool motions: when the entry sound may play, which tools slide, and the jump home.
#include <unistd.h>

#include <filesystem>

#include "actions/Actions.h"
#include "io/UserDefault.h"
#include "toolkit/ToolMotions.h"
#include "toolkit_fixture.h"

using namespace engine;
using toolkit_test::ToolkitTest;

namespace {

// Runs the toolkit's motions on one bare node under a fresh layer, steps time forward and checks
// where the node ends and which sounds were recorded. Settings live in a directory named after the
// process id, so test runs side by side do not share them, and it is deleted after the test. The
// sound record is cleared last in the set-up, so nothing heard while the scene opened is counted.
class ToolMotionsTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("toolkit_motions_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        UserDefault::getInstance()->reset(dir.string());
        layer = runLayerScene();
        tool = Node::create();
        layer->addChild(tool);
        audio()->clearEvents();
    }
    void TearDown() override {
        UserDefault::getInstance()->reset(dir.string());
        std::filesystem::remove_all(dir);
        ToolkitTest::TearDown();
    }
    std::filesystem::path dir;
    Layer* layer = nullptr;
    Node* tool = nullptr;
};

TEST_F(ToolMotionsTest, EntrySoundNeedsTheSettingAndALongEnoughSlide) {
    struct Case {
        bool settingOn;
        float duration;
        int plays;
    } cases[] = {
        {false, 1.0f, 0},   // a fresh install reads 0
        {true, 0.05f, 0},
        {true, 0.1f, 1},    // the float 0.1 is just above the double 0.1
        {true, 1.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        tool->stopAllActions();
        audio()->clearEvents();
        // Writing the key also frees the lock left by the case before: the last case starts just
        // 0.2 s after the third one played, well inside the 2 s lock, and must still be heard.
        UserDefault::getInstance()->setIntegerForKey("Sound_Entry", c.settingOn ? 1 : 0);
        enterTool(tool, true, 0, c.duration);
        runFor(0.1);
        EXPECT_EQ(plays("object entry.mp3"), c.plays);
        enterTool(tool, true, 0, c.duration);
        runFor(0.1);
        EXPECT_EQ(plays("object entry.mp3"), c.plays) << "locked for 2 s";
    }
    runFor(2.0);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("Sound_Entry"), 1) << "released after 2 s";
}

// A slide covers 1000 units towards the screen: 1100 ends at 100 and -100 ends at 900. The bounds
// are strict, so a tool exactly at 1024 or 0 stays where it is.
TEST_F(ToolMotionsTest, OnlyAToolOffTheScreenSlidesInAndItOvershoots) {
    struct Case {
        float x;
        bool fromRight;
        float endX;
    } cases[] = {
        {1100, true, 100},   // bounces out to 170 and settles at 100
        {1024, true, 1024},  // at the edge, not beyond it: no slide
        {-100, false, 900},
        {0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        tool->stopAllActions();
        tool->setPosition(Vec2(c.x, 300));
        enterTool(tool, c.fromRight, 0.2f, 1.0f);
        // 0.2 s of delay and 1 s of slide end at 1.2 s, which leaves 0.05 s to settle.
        runFor(1.25);
        EXPECT_NEAR(tool->getPositionX(), c.endX, 0.01);
    }
}

TEST_F(ToolMotionsTest, DraggedToolJumpsHomeAndItsIconReturnsAsItVanishes) {
    Node* icon = Node::create();
    icon->setVisible(false);
    layer->addChild(icon);
    ToolBackToPositionEffect(tool, icon, Vec2(100, 100), 1.0f);
    // The checks at 1.45 s and 1.55 s bracket the landing. The sound has already played by the
    // first one, while the icon waits for the end, when the tool is parked far outside the screen
    // rather than removed.
    runFor(1.45);
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(plays("Tool back.mp3"), 1);
    runFor(0.1);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(tool->getPosition(), Vec2(200000, 200000));
}

TEST_F(ToolMotionsTest, ToolBackEasesHomeWithItsSoundAndOnlyTheFirstFormResetsTheZ) {
    struct Case {
        void (*back)(Node*, const Vec2&, float);
        int zAfter;
    } cases[] = {{ToolBackAction, 1}, {ToolBackAction1, 7}};
    // Both forms share one signature, so one table drives them. Starting from z 7 tells them
    // apart: the first leaves 1, the second keeps 7.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zAfter);
        audio()->clearEvents();
        tool->setPosition(Vec2(600, 500));
        tool->setLocalZOrder(7);
        c.back(tool, Vec2(100, 100), 0.5f);
        runFor(0.45);
        EXPECT_EQ(plays("Tool back.mp3"), 0) << "nothing before the delay";
        EXPECT_EQ(tool->getPosition(), Vec2(600, 500));
        runFor(0.1);
        EXPECT_EQ(plays("Tool back.mp3"), 1);
        runFor(0.5);
        EXPECT_NEAR(tool->getPositionX(), 100, 0.01);
        EXPECT_NEAR(tool->getPositionY(), 100, 0.01);
        EXPECT_EQ(tool->getLocalZOrder(), c.zAfter);
    }
}

TEST_F(ToolMotionsTest, RotationTowardsAPoint) {
    EXPECT_FLOAT_EQ(rotateNodeToPoint(Vec2(10, 0), Vec2(0, 0)), -90);
    EXPECT_FLOAT_EQ(rotateNodeToPoint(Vec2(0, 10), Vec2(0, 0)), -180);
    // Indexes 0 and 8 both give white, while 7 has a colour of its own.
    EXPECT_EQ(getSelectedIceCreamColor(0), Color3B::WHITE);
    EXPECT_EQ(getSelectedIceCreamColor(8), Color3B::WHITE);
    EXPECT_EQ(getSelectedIceCreamColor(7), Color3B(255, 51, 41));
}

}  // namespace
