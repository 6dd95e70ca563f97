// The last eye scenes: the laser's pieces and bar, the frame choice and the end scene's two
// ways out, after which the level select answers taps and the back key.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "eye/Eye_complated_Screen.h"
#include "eye/Velmira_eye_frame.h"
#include "eye/Velmira_eye_laser.h"
#include "eye_fixture.h"
#include "menus/Level_Screen.h"
#include "scene/ProgressTimer.h"
#include "scene/SkeletonNode.h"
#include "skeleton/Slot.h"
#include "toolkit/SkeletonSprite.h"

using namespace engine;

namespace {

class EyeEnding : public eye_test::EyeTest {
protected:
    static float slotAlpha(SkeletonNode* skeleton, const char* slot) { return skeleton->findSlot(slot)->getColor().a; }
};

TEST_F(EyeEnding, OneLaserTapOverTwoPiecesRemovesBothAndTheBarFollowsTheCount) {
    auto* scene = openPastTheLock<Velmira_eye_laser>();
    auto pieceOnScreen = [&](int i) { return scene->patient->convertToWorldSpace(scene->laserPieces[i]->getPosition()); };
    // Pieces 1 (-35, 0) and 2 (-12, 20) both lie in the probe's box around their midpoint.
    const Vec2 between = (scene->convertToNodeSpace(pieceOnScreen(1)) + scene->convertToNodeSpace(pieceOnScreen(2))) * 0.5f;
    driver().tap(onScreen(scene, between));
    EXPECT_EQ(scene->removedCount, 2);
    EXPECT_EQ(timesPlayed("Sparkle 1.mp3"), 2);
    EXPECT_FALSE(dispatchOn());
    driver().advance(0.3);
    EXPECT_FLOAT_EQ(scene->laserProgress->getPercentage(), 20);
    // Taps within 0.5 s of a removal are lost; the removed pieces are far away.
    driver().tap(pieceOnScreen(3));
    EXPECT_EQ(scene->removedCount, 2);
    EXPECT_GT(scene->laserPieces[1]->getPositionX(), 100000);
    driver().advance(0.3);
    for (int i = 3; i <= Velmira_eye_laser::kPieces; ++i) {
        driver().tap(pieceOnScreen(i));
        driver().advance(0.55);
    }
    EXPECT_EQ(scene->removedCount, 10);
    EXPECT_FLOAT_EQ(scene->laserProgress->getPercentage(), 100);
    driver().advance(1.3);
    ASSERT_NE(boardUp(), nullptr);
    EXPECT_EQ(boardUp()->treatmentStep, 7);
}

// A piece whose picture cannot be read stands in with the placeholder: it can be tapped and
// counts, so the treatment still ends.
TEST_F(EyeEnding, PiecesWhosePictureCannotBeReadStillCount) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("eye-laser-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "EYE_laser_EYE INJET.png") << "not a picture";
    assetsFirst(dir.string());
    auto* scene = openPastTheLock<Velmira_eye_laser>();
    for (int i = 1; i <= Velmira_eye_laser::kPieces; ++i) {
        ASSERT_NE(scene->laserPieces[i], nullptr) << i;
        if (scene->laserPieces[i]->getPositionX() > 100000) continue;  // went with an earlier tap
        driver().tap(scene->patient->convertToWorldSpace(scene->laserPieces[i]->getPosition()));
        driver().advance(0.55);
    }
    EXPECT_EQ(scene->removedCount, Velmira_eye_laser::kPieces);
    driver().advance(1.3);
    ASSERT_NE(boardUp(), nullptr);
    EXPECT_EQ(boardUp()->treatmentStep, 7);
    std::filesystem::remove_all(dir);
}

TEST_F(EyeEnding, TheHomeButtonNeverRemovesAPiece) {
    auto* scene = openPastTheLock<Velmira_eye_laser>();
    // The button over a piece: the tap is the home button's alone.
    driver().frames(1);
    scene->homeButton->setPosition(
        scene->convertToNodeSpace(scene->patient->convertToWorldSpace(scene->laserPieces[1]->getPosition())));
    driver().tap(at(scene->homeButton));
    EXPECT_EQ(scene->removedCount, 0);
    driver().advance(0.5);
    EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");
}

TEST_F(EyeEnding, TheLastFramePickedIsWornAndShownInTheEndScene) {
    auto* scene = openPastTheLock<Velmira_eye_frame>();
    driver().tap(at(scene->frameChoices[2]));
    driver().tap(at(scene->frameChoices[5]));
    EXPECT_EQ(eye_frame_value, 5);
    for (const char* slot : {"1", "2", "3", "4", "6"}) EXPECT_FLOAT_EQ(slotAlpha(scene->patient, slot), 0) << slot;
    EXPECT_FLOAT_EQ(slotAlpha(scene->patient, "5"), 1);
    EXPECT_EQ(timesPlayed("Eye_surgery_happy.mp3"), 1);  // the second tap came during the reaction
    driver().tap(at(scene->doneButton));
    driver().advance(1.8);
    ASSERT_NE(boardUp(), nullptr);
    EXPECT_EQ(boardUp()->treatmentStep, 8);
    driver().tap(at(boardUp()->nextButton));
    driver().advance(0.5);
    auto* end = dynamic_cast<Eye_complated_Screen*>(driver().findByClass("Eye_complated_Screen"));
    ASSERT_NE(end, nullptr);
    EXPECT_FLOAT_EQ(slotAlpha(end->patient, "5"), 1);
    EXPECT_FLOAT_EQ(slotAlpha(end->patient, "1"), 0);
    EXPECT_EQ(which_level, 6);
}

TEST_F(EyeEnding, WithoutAPickTheEndSceneShowsTheFirstFrame) {
    auto* end = open<Eye_complated_Screen>();
    EXPECT_EQ(eye_frame_value, 1);
    EXPECT_FLOAT_EQ(slotAlpha(end->patient, "1"), 1);
    driver().advance(1.1);
    EXPECT_EQ(timesPlayed("FUll Partical.mp3"), 1);
    EXPECT_EQ(timesPlayed("Now her eye are looks good, thanks for your help.mp3"), 1);
}

// The menu button switches input off and leaves 0.2 s later; the level select must then answer
// taps and the back key.
TEST_F(EyeEnding, AfterTheEndScenesMenuTheLevelSelectAnswersTapsAndTheBackKey) {
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "thumbnail");
        auto* end = open<Eye_complated_Screen>();
        driver().tap(at(end->menuButton));
        driver().tap(at(end->replayButton));  // the scene is on its way out: no second one
        driver().advance(0.6);
        ASSERT_EQ(driver().runningSceneClass(), "Level_Screen");
        EXPECT_TRUE(dispatchOn());
        driver().advance(1.6);
        auto* select = dynamic_cast<Level_Screen*>(driver().findByClass("Level_Screen"));
        ASSERT_NE(select, nullptr);
        if (byBackKey) {
            driver().back();
            driver().advance(0.5);
            EXPECT_EQ(driver().runningSceneClass(), "Main_screen");
        } else {
            driver().tap(at(select->thumbnails[6]));
            EXPECT_EQ(which_level, 6);
            driver().advance(2.0);
            EXPECT_EQ(driver().runningSceneClass(), "Story_view");
        }
    }
}

TEST_F(EyeEnding, ReplayOpensTheEyeClinicsStoryAtOnce) {
    which_level = 6;
    auto* end = open<Eye_complated_Screen>();
    EXPECT_EQ(which_level, 6);
    driver().tap(at(end->patient) + Vec2(0, 300));  // the girl: nothing
    EXPECT_EQ(driver().runningSceneClass(), "Eye_complated_Screen");
    driver().tap(at(end->replayButton));
    driver().advance(0.4);
    EXPECT_EQ(driver().runningSceneClass(), "Story_view");
    EXPECT_EQ(which_level, 6);
}

}  // namespace
