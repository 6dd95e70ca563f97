// The first three eye scenes: seating the girl by the finger's place, the six drops and the
// wiping of both eyes.
#include "eye/Velmira_drop_clean.h"
#include "eye/Velmira_drop_clean_three.h"
#include "eye/Velmira_drop_clean_tow.h"
#include "eye/Velmira_eye_direct_ortho.h"
#include "eye/Velmira_eye_exam.h"
#include "eye_fixture.h"
#include "scene/ProgressTimer.h"
#include "scene/SkeletonNode.h"
#include "toolkit/HintAnimation.h"

using namespace engine;

namespace {

class EyeTreatment : public eye_test::EyeTest {
protected:
    /// Opens T past its start lock and returns its tool `member`.
    template <class T, engine::Sprite* T::*member>
    Node* openTool() {
        return openPastTheLock<T>()->*member;
    }
};

TEST_F(EyeTreatment, TheGirlIsSeatedByWhereTheFingerLifts) {
    // The finger's 150-unit square reaches right and up from the finger, so the seat takes
    // finger points from (400, 165) to (750, 515), edges included.
    struct Release { float x, y; bool seated; };
    for (Release r : {Release{400, 300, true}, Release{750, 300, true}, Release{600, 165, true},
                      Release{600, 515, true}, Release{399, 300, false}, Release{751, 300, false},
                      Release{600, 164, false}, Release{600, 516, false}}) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y);
        auto* scene = open<Velmira_drop_clean>();
        driver().advance(4.6);
        driver().down(onScreen(scene, Vec2(320, 300)));
        ASSERT_EQ(scene->dragging, 1);
        driver().move(onScreen(scene, Vec2(r.x, r.y)));
        EXPECT_FALSE(scene->homeButton->isVisible());
        EXPECT_FLOAT_EQ(scene->patient->getPositionY(), -400);  // sideways only
        driver().up(onScreen(scene, Vec2(r.x, r.y)));
        EXPECT_TRUE(scene->homeButton->isVisible());
        EXPECT_EQ(scene->dragging, 0);
        EXPECT_EQ(scene->patient->getPosition(), r.seated ? Vec2(810, -370) : Vec2(320, -400));
        driver().advance(0.6);
        EXPECT_EQ(driver().runningSceneClass(), r.seated ? "Velmira_drop_clean_tow" : "Velmira_drop_clean");
    }
}

TEST_F(EyeTreatment, TheGirlCannotBeTakenDuringTheStartLock) {
    auto* scene = open<Velmira_drop_clean>();
    driver().advance(2.0);
    driver().down(onScreen(scene, Vec2(320, 300)));
    EXPECT_EQ(scene->dragging, 0);
    EXPECT_EQ(scene->heldTool(), nullptr);
    driver().up(onScreen(scene, Vec2(320, 300)));
    driver().advance(2.6);
    driver().down(onScreen(scene, Vec2(320, 300)));
    EXPECT_EQ(scene->dragging, 1);
}

// The second voice is due 5.5 s in; the scene goes 0.25 s after the girl sits. Seated just before
// it is due, it never starts; seated while it plays, it stops.
TEST_F(EyeTreatment, SeatingTheGirlSilencesTheSecondVoice) {
    const char* second = "Make her comfortably sit on chair.mp3";
    struct Case { double seatedAt; bool started; };
    for (Case c : {Case{5.35, false}, Case{6.0, true}}) {
        SCOPED_TRACE(c.seatedAt);
        auto* scene = open<Velmira_drop_clean>();
        driver().advance(c.seatedAt - 0.05);
        driver().down(onScreen(scene, Vec2(320, 300)));
        driver().move(onScreen(scene, Vec2(600, 300)));
        ASSERT_EQ(timesPlayed(second), c.started ? 1 : 0);
        const int stops = timesAllStopped();
        driver().up(onScreen(scene, Vec2(600, 300)));
        EXPECT_EQ(timesAllStopped(), stops + 1);
        EXPECT_FALSE(playing(second));
        EXPECT_FALSE(dispatchOn());
        driver().advance(0.2);  // the voice's time comes while the scene is still there
        EXPECT_EQ(driver().runningSceneClass(), "Velmira_drop_clean");
        driver().advance(1.0);
        EXPECT_EQ(timesPlayed(second), c.started ? 1 : 0);
        EXPECT_EQ(driver().runningSceneClass(), "Velmira_drop_clean_tow");
    }
}

class EyeDrops : public eye_test::EyeTest {
protected:
    void SetUp() override {
        EyeTest::SetUp();
        scene = openPastTheLock<Velmira_drop_clean_tow>();
    }
    /// Drags the hand from `from` so that its probe (145 right of and 60 above the finger) ends on `ball`.
    void dragHandTo(const Vec2& from, const Vec2& ball) {
        driver().down(onScreen(scene, from));
        driver().move(onScreen(scene, ball - Vec2(145, 60)));
        driver().up(onScreen(scene, ball - Vec2(145, 60)));
    }
    void tapBall() { driver().tap(at(scene->dropBall)); }
    Velmira_drop_clean_tow* scene = nullptr;
};

TEST_F(EyeDrops, TheBallTakesNoDropUntilTheHandIsDocked) {
    tapBall();
    EXPECT_EQ(scene->dropCount, 0);
    EXPECT_EQ(timesPlayed("drop.mp3"), 0);
    dragHandTo(Vec2(200, 450), Vec2(408, 565));
    EXPECT_EQ(scene->background->getOpacity(), 254);
    EXPECT_EQ(scene->handDocked, 1);
    // A second tap while the drop still falls is no drop tap, and the docked hand stays put.
    tapBall();
    tapBall();
    EXPECT_EQ(scene->dropCount, 1);
    EXPECT_EQ(scene->handHeld, 0);
}

TEST_F(EyeDrops, TheBottleEmptiesTwiceAndSixDropsLeadToTheWiping) {
    dragHandTo(Vec2(200, 450), Vec2(408, 565));
    const char* const pictures[] = {"EYE_use_drop_1_2.png", "EYE_use_drop_1_3.png", "EYE_use_drop_1_4.png"};
    for (const char* picture : pictures) {
        tapBall();
        driver().advance(0.6);
        EXPECT_EQ(scene->dropBottle->getFileName(), picture);
    }
    EXPECT_EQ(timesPlayed("Good job.mp3"), 1);
    EXPECT_EQ(scene->dropBall->getPosition(), Vec2(505, 564));
    driver().down(onScreen(scene, Vec2(300, 600)));  // the first pick-up after drop 3 refills the bottle
    EXPECT_EQ(scene->dropBottle->getFileName(), "EYE_use_drop_1_1.png");
    driver().up(onScreen(scene, Vec2(300, 600)));
    dragHandTo(Vec2(300, 600), Vec2(505, 564));
    EXPECT_EQ(scene->background->getOpacity(), 253);
    for (int drop = 4; drop <= 5; ++drop) {
        tapBall();
        driver().advance(0.6);
        EXPECT_EQ(scene->dropBottle->getFileName(), pictures[drop - 4]);
    }
    tapBall();
    EXPECT_EQ(scene->dropCount, 6);
    EXPECT_FALSE(dispatchOn());
    driver().advance(0.6);  // the scene is gone 0.25 s later
    EXPECT_EQ(driver().runningSceneClass(), "Velmira_drop_clean_three");
}

TEST_F(EyeDrops, AHandDraggedToTheRightEdgeStaysLeftOfItAndIsLetGo) {
    driver().down(onScreen(scene, Vec2(200, 450)));
    driver().move(onScreen(scene, Vec2(650, 450)));
    driver().move(onScreen(scene, Vec2(900, 300)));
    EXPECT_EQ(scene->dropHand->getPosition(), Vec2(650, 450));
    driver().up(onScreen(scene, Vec2(1000, 300)));
    EXPECT_EQ(scene->handHeld, 0);
    EXPECT_TRUE(scene->homeButton->isVisible());
    EXPECT_EQ(scene->background->getOpacity(), 255);
}

class EyeWiping : public eye_test::EyeTest {
protected:
    void SetUp() override {
        EyeTest::SetUp();
        scene = openPastTheLock<Velmira_drop_clean_three>();
        driver().down(onScreen(scene, Vec2(100, 400)));
    }
    /// `count` moves with the towel's probe over the left or the right spot only.
    void wipe(bool left, int count) {
        const Vec2 finger = left ? Vec2(260, 403) : Vec2(420, 403);
        for (int i = 0; i < count; ++i) driver().move(onScreen(scene, finger + Vec2(static_cast<float>(i % 2), 0)));
    }
    float bar() const { return scene->wipeProgress->getPercentage(); }
    Velmira_drop_clean_three* scene = nullptr;
};

TEST_F(EyeWiping, OneSpotAloneNeverCompletesTheStep) {
    ASSERT_EQ(scene->handHeld, 1);
    wipe(true, 80);
    EXPECT_EQ(scene->leftWater->getPosition(), Vec2(100000, 100000));  // the 52nd move parked it
    EXPECT_NEAR(bar(), 51 * 0.95, 0.01);
    EXPECT_FALSE(scene->hintLayer->isVisible());
}

TEST_F(EyeWiping, TheHundredAndFirstCountedMoveCompletesAndOnlyTheLeftSpotPraises) {
    wipe(false, 52);  // 51 counted, then the spot is parked
    wipe(true, 49);
    EXPECT_LT(bar(), 95.0f);
    EXPECT_EQ(boardUp(), nullptr);
    wipe(true, 1);
    EXPECT_FLOAT_EQ(bar(), 100.0f);
    EXPECT_EQ(timesPlayed("Outstanding!!.mp3"), 1);
    EXPECT_FALSE(dispatchOn());
    driver().advance(0.3);
    ASSERT_NE(boardUp(), nullptr);
    EXPECT_EQ(boardUp()->treatmentStep, 1);
    driver().advance(0.3);
    EXPECT_EQ(timesPlayed("Here is the list of checkup.mp3"), 1);
}

TEST_F(EyeWiping, CompletingOverTheRightSpotPlaysNoPraise) {
    wipe(true, 52);
    wipe(false, 50);
    EXPECT_FLOAT_EQ(bar(), 100.0f);
    EXPECT_EQ(timesPlayed("Outstanding!!.mp3"), 0);
    EXPECT_EQ(timesPlayed("Tool Complete 1.mp3"), 1);
}

// A held tool follows the finger; slid off the screen it stays at the screen's edge, where the
// next touch picks it up again.
TEST_F(EyeTreatment, AToolSlidOffTheScreenStaysWithinReach) {
    struct Tool {
        const char* name;
        Node* (EyeTreatment::*open)();
        Vec2 grip;  // a screen point on the tool at the start
    };
    const Tool tools[] = {
        {"drop hand", &EyeTreatment::openTool<Velmira_drop_clean_tow, &Velmira_drop_clean_tow::dropHand>, {262, 450}},
        {"towel", &EyeTreatment::openTool<Velmira_drop_clean_three, &Velmira_drop_clean_three::wipeTowel>, {182, 400}},
        {"torch", &EyeTreatment::openTool<Velmira_eye_direct_ortho, &Velmira_eye_direct_ortho::torchHand>, {187, 300}},
        {"lens hand", &EyeTreatment::openTool<Velmira_eye_exam, &Velmira_eye_exam::lensHand>, {222, 400}},
    };
    struct Away { Vec2 beyond, edge; };
    const Away aways[] = {{{-300, -300}, {1, 1}}, {{-300, 1100}, {1, 767}}, {{300, -500}, {300, 1}}};
    for (const Tool& tool : tools) {
        for (const Away& away : aways) {
            SCOPED_TRACE(testing::Message() << tool.name << " to " << away.beyond.x << "," << away.beyond.y);
            Node* held = (this->*tool.open)();
            driver().down(tool.grip);
            driver().move(away.beyond);
            driver().up(away.beyond);
            const Rect box = held->getBoundingBox();
            const Vec2 low = held->getParent()->convertToWorldSpace(box.origin);
            const Vec2 high = held->getParent()->convertToWorldSpace(box.origin + Vec2(box.size.width, box.size.height));
            EXPECT_TRUE(Rect(low.x, low.y, high.x - low.x, high.y - low.y).containsPoint(away.edge));
        }
    }
}

}  // namespace
