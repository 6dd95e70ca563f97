// The road from the title menu to each level's first scene, by touches on the buttons where the
// screen shows them, and back by the level's back key; no asset missing on the way.
#include "play_fixture.h"

namespace {

class Road : public play_test::PlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(Road, FromTheTitleMenuIntoTheLevelAndBackByTheBackKey) {
    const int level = GetParam();
    ASSERT_TRUE(launchIntoLevel(level)) << "stuck at " << driver().runningSceneClass();
    EXPECT_EQ(which_level, level);
    // A level's back key comes to life 1 to 2 s after it opens; the stomach intro hands over to
    // its next scene 3.1 s after it opens, so its back key is pressed before that.
    driver().advance(level == 4 ? 1.5 : 3);
    driver().back();
    EXPECT_TRUE(waitForScene("Level_Screen")) << "still at " << driver().runningSceneClass();
    EXPECT_EQ(which_level, 0);
    expectNoMissingAssets();
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, Road, ::testing::Range(1, 12),
                         [](const auto& info) { return std::string(play_test::kFirstScenes[info.param]); });

}  // namespace
