// The level select: the entry lock, the thumbnails and their lock, the leaf areas, home and
// the back key.
#include "menus_fixture.h"

#include "menus/Level_Screen.h"
#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"
#include "toolkit/ParticleSetup.h"

using namespace engine;

namespace menus_test {
namespace {

class LevelSelectTest : public MenusTest {
protected:
    /// From the title menu to the level select as it has just come in (0.25 s after its set-up).
    void openLevelSelect() {
        toTitleMenu();
        driver().tap(screen::kPlay);
        host()->clearCalls();
        ASSERT_TRUE(waitForScene("Level_Screen", 2.0));
    }
};

TEST_F(LevelSelectTest, OpeningResetsTheProgressionAndIgnoresTapsForOneAndAHalfSeconds) {
    which_level = 5;
    eye_frame_value = 3;
    openLevelSelect();
    EXPECT_EQ(which_level, 0);
    EXPECT_EQ(eye_frame_value, 0);
    EXPECT_EQ(argsOf("sendScreen"), std::vector<std::string>{"Moonclinic : Level_Screen"});

    driver().advance(0.9);  // 1.15 s after the set-up
    driver().tap(screen::kThumbnail[3]);
    EXPECT_EQ(which_level, 0);
    EXPECT_EQ(host()->callsOf("showInterstitialAd").size(), 1u);
    EXPECT_EQ(host()->callsOf("showMore").size(), 1u);

    driver().advance(0.4);
    driver().tap(screen::kThumbnail[3]);
    EXPECT_EQ(which_level, 3);
    EXPECT_TRUE(driver().missingAssets().empty()) << driver().missingAssets().front();
}

TEST_F(LevelSelectTest, AThumbnailMakesItsLevelCurrentAndOpensItsStoryOneAndAHalfSecondsLater) {
    toLevelSelect();
    auto* select = layer<Level_Screen>();
    ASSERT_NE(select, nullptr);
    const double tapped = driver().now();
    clearSounds();
    driver().tap(screen::kThumbnail[7]);
    EXPECT_EQ(which_level, 7);
    EXPECT_EQ(plays("Tap Button.mp3"), 1);

    // The reward follows 0.15 s later, at the thumbnail.
    EXPECT_EQ(plays("Tool Complete 1.mp3"), 0);
    driver().advance(0.15);
    EXPECT_EQ(plays("Tool Complete 1.mp3"), 1);
    auto* burst = dynamic_cast<ParticleSystem*>(driver().findByClass("ParticleSystem"));
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getParent(), level_parti);
    EXPECT_EQ(burst->getPosition(), select->thumbnails[7]->getPosition());

    // During the lock neither a second thumbnail, nor home, nor the back key is taken.
    driver().tap(screen::kThumbnail[4]);
    driver().tap(screen::kLevelHome);
    driver().back();
    EXPECT_EQ(which_level, 7);

    ASSERT_TRUE(waitForScene("Story_view", 2.0));
    EXPECT_NEAR(driver().now() - tapped, 1.5 + 0.25, 0.1);
    EXPECT_EQ(driver().sceneEntries().back(), "Story_view");
    EXPECT_EQ(which_level, 7);
}

TEST_F(LevelSelectTest, LeafAreasShedOneBurstPerHalfSecondWhereTheFingerTouched) {
    toLevelSelect();
    auto* select = layer<Level_Screen>();
    auto leafBursts = [&] {
        int n = 0;
        for (Node* node : driver().findAllByClass("ParticleSystem")) n += node->getParent() == select;
        return n;
    };
    clearSounds();
    driver().tap(screen::kLeftLeaves);
    driver().tap(screen::kRightLeaves);
    EXPECT_EQ(leafBursts(), 1);
    EXPECT_EQ(plays("Tap Button.mp3"), 1);
    ASSERT_NE(select->treeParticle, nullptr);
    // The layer is narrowed around the centre, so the touch lands at (150 - 102.4) / 0.8.
    EXPECT_NEAR(select->treeParticle->getPositionX(), (screen::kLeftLeaves.x - 102.4f) / 0.8f, 0.01f);
    EXPECT_FLOAT_EQ(select->treeParticle->getPositionY(), screen::kLeftLeaves.y);
    EXPECT_FLOAT_EQ(select->treeParticle->getScale(), 0.5f);

    driver().advance(0.5);
    driver().tap(screen::kRightLeaves);
    EXPECT_EQ(leafBursts(), 2);
    EXPECT_NEAR(select->treeParticle->getPositionX(), (screen::kRightLeaves.x - 102.4f) / 0.8f, 0.01f);
    EXPECT_EQ(which_level, 0);
}

TEST_F(LevelSelectTest, HomeReturnsToTheTitleMenuLeavingEffectsPlaying) {
    toLevelSelect();
    audio()->playEffect("Story_common story.mp3", true);
    driver().tap(screen::kLevelHome);
    ASSERT_TRUE(waitForScene("Main_screen"));
    EXPECT_TRUE(playing("Story_common story.mp3"));
}

TEST_F(LevelSelectTest, BackKeyWorksFromOneSecondAndStopsEffects) {
    openLevelSelect();
    driver().advance(0.5);  // 0.75 s after the set-up: no back key yet
    driver().back();
    driver().advance(0.3);
    EXPECT_EQ(driver().runningSceneClass(), "Level_Screen");

    audio()->playEffect("Story_common story.mp3", true);
    driver().back();
    EXPECT_FALSE(playing("Story_common story.mp3"));
    ASSERT_TRUE(waitForScene("Main_screen"));
}

}  // namespace
}  // namespace menus_test
