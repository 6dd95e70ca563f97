// The story popup and the dispatch: the road from the title menu to the first scene of every
// level, the voices, skip, home and the back key.
#include "menus_fixture.h"

#include "menus/Story_view.h"
#include "runtime/Director.h"
#include "scene/Label.h"
#include "scene/Sprite.h"

using namespace engine;

namespace menus_test {
namespace {

/// The analytics screen name of each first scene.
std::string screenNameOf(int level) {
    // Three prefix groups exist, and a class outside the first two falls through to "Moonclinic".
    // Level 10, for example, opens Cut_Wise_View and so reports "Cutwise : Cut_Wise_View".
    const std::string cls = kFirstScene[level];
    if (cls == "StomachView_Story" || cls == "Cut_Wise_View") return "Cutwise : " + cls;
    if (cls == "Throat_doctor_view" || cls == "game_solemender_view") return "solemender : " + cls;
    return "Moonclinic : " + cls;
}

// The parameter is the level number, which also indexes kFirstScene and screen::kThumbnail; entry
// 0 of both is unused.
class RoadTest : public MenusTest, public ::testing::WithParamInterface<int> {};

TEST_P(RoadTest, TouchesLeadFromTheTitleMenuToTheFirstSceneAndBack) {
    const int level = GetParam();
    // A failed ASSERT inside toStory() leaves only that helper, so the null check below is what
    // ends the test when the popup never came.
    toStory(level);
    auto* story = layer<Story_view>();
    ASSERT_NE(story, nullptr);
    const Story_view::LevelStory* expected = Story_view::storyOf(level);
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(story->levelBackground->getFileName(), expected->background);
    // rfind(text, 0) can match only at position 0, so a result of 0 means "starts with the first
    // line".
    EXPECT_EQ(story->storyLabel->getString().rfind(expected->firstLine, 0), 0u);

    driver().tap(screen::kSkip);
    ASSERT_TRUE(waitForScene(kFirstScene[level], 2.0));
    EXPECT_EQ(which_level, level);
    // The host's calls pile up from the launch on, so only the last one belongs to the scene that
    // has just opened.
    EXPECT_EQ(argsOf("sendScreen").back(), screenNameOf(level));
    EXPECT_TRUE(driver().missingAssets().empty()) << driver().missingAssets().front();

    // Every first scene's back key leads to the level select, which resets the level.
    driver().advance(2.1);
    driver().back();
    ASSERT_TRUE(waitForScene("Level_Screen", 3.0));
    EXPECT_EQ(which_level, 0);
}

// Range() leaves out its upper end: 1 to 11, the levels that have a story.
INSTANTIATE_TEST_SUITE_P(EveryLevel, RoadTest, ::testing::Range(1, 12));

class StoryTest : public MenusTest {
protected:
    /// The game time at which the running story popup entered.
    double storyEntered() {
        // The loop runs to the end of the trace, so the latest entry wins when the popup was
        // opened more than once. With no entry the result stays -1.
        double at = -1;
        for (const auto& line : driver().trace())
            if (line.kind == "scene" && line.details == "Story_view") at = line.time;
        return at;
    }
    /// The recorded play of `file`, or null.
    const AudioEvent* playOf(const std::string& file) {
        // This is the first matching play, handed out as a pointer into the recorded events. Copy
        // what is needed before running more frames, because new events may move the records.
        for (const auto& e : audio()->events())
            if (e.kind == AudioEventKind::PlayEffect && e.file == file) return &e;
        return nullptr;
    }
    /// The time effect `id` was stopped, or -1.
    double stopOf(unsigned id) {
        // The id belongs to one play, not to a file. The -1 for "not stopped" is far enough from
        // the expected times to fail the EXPECT_NEAR checks.
        for (const auto& e : audio()->events())
            if (e.kind == AudioEventKind::StopEffect && e.id == id) return e.time;
        return -1;
    }
};

TEST_F(StoryTest, TheFeetStoryPlaysItsVoiceForThreeSecondsThenTheCommonVoice) {
    toStory(8);
    lastLikeRealVoices({"Story_Amri is tensed about her feet problem.mp3", "Story_common story.mp3"});
    auto* story = layer<Story_view>();
    EXPECT_EQ(story->levelBackground->getFileName(), "sole_mender_bg.png");
    EXPECT_EQ(story->storyLabel->getString().rfind("Amri is tensed about her feet pain.\nShe has come", 0), 0u);
    EXPECT_EQ(argsOf("sendScreen").back(), "Moonclinic : Story_view");

    driver().advance(4.0);
    const double entered = storyEntered();
    const AudioEvent* voice = playOf("Story_Amri is tensed about her feet problem.mp3");
    ASSERT_NE(voice, nullptr);
    // Timers act on frame boundaries, hence the tolerance of two and a half frames.
    EXPECT_NEAR(voice->time - entered, 0.5, 2.5 * Driver::kFrame);
    EXPECT_NEAR(stopOf(voice->id) - voice->time, 3.0, 2.5 * Driver::kFrame);
    const AudioEvent* common = playOf("Story_common story.mp3");
    ASSERT_NE(common, nullptr);
    EXPECT_NEAR(common->time - voice->time, 3.0, 2.5 * Driver::kFrame);
    // The id is copied now, since `common` points into the event records and the next advance adds
    // to them.
    const unsigned commonId = common->id;

    driver().advance(15.0);
    // The voice starts at 0.5 s, the common voice at 3.5 s, and that one is stopped 15 s later, at
    // 18.5 s.
    EXPECT_NEAR(stopOf(commonId) - entered, 18.5, 2.5 * Driver::kFrame);
}

TEST_F(StoryTest, SkipBeforeHalfASecondPlaysNoVoiceAtAll) {
    toStory(1);
    // Guards the premise: if the road here took longer, the voice would already have started and
    // the test would prove nothing.
    ASSERT_LT(driver().now() - storyEntered(), 0.5);
    // Drops the clicks of the play button and the thumbnail, so the one counted below is the skip
    // button's.
    clearSounds();
    driver().tap(screen::kSkip);
    EXPECT_EQ(plays("Tap Button.mp3"), 1);
    ASSERT_TRUE(waitForScene(kFirstScene[1], 2.0));
    // Goes well past the moment at which the voice would have started.
    driver().advance(1.0);
    EXPECT_EQ(plays("Story_Amri is tensed about her ear pain.mp3"), 0);
    EXPECT_EQ(plays("Story_common story.mp3"), 0);
}

TEST_F(StoryTest, SkipDuringTheCommonVoiceStopsItAndClicks) {
    toStory(10);
    lastLikeRealVoices({"Story_common story.mp3"});
    // The common voice runs from 3.5 s to 18.5 s after the entry, so at 5 s it is in full course.
    driver().advance(5.0);
    ASSERT_TRUE(playing("Story_common story.mp3"));
    const double tapped = driver().now();
    driver().tap(screen::kSkip);
    EXPECT_FALSE(playing("Story_common story.mp3"));
    EXPECT_TRUE(playing("Tap Button.mp3"));

    // Input is off until the first scene comes in; then no later voice starts.
    driver().tap(screen::kStoryHome);
    ASSERT_TRUE(waitForScene("Cut_Wise_View", 2.0));
    // A quarter second passes before the change of scene and another in the transition, which
    // waitForScene() does not count as arrived.
    EXPECT_NEAR(driver().now() - tapped, 0.25 + 0.25, 0.1);
    EXPECT_EQ(plays("Story_common story.mp3"), 1);
}

TEST_F(StoryTest, HomeAndTheBackKeyReturnToTheLevelSelect) {
    toStory(2);
    // Home is tapped as soon as the popup is in: unlike the back key, it has no waiting time.
    driver().tap(screen::kStoryHome);
    ASSERT_TRUE(waitForScene("Level_Screen"));
    EXPECT_EQ(which_level, 0);

    // Outlasts the 1.5 s in which the level select ignores taps.
    driver().advance(1.6);
    driver().tap(screen::kThumbnail[5]);
    ASSERT_TRUE(waitForScene("Story_view", 2.5));
    lastLikeRealVoices({"Story_Amri is tensed about her throat pain.mp3"});
    driver().back();  // the back key comes to life 1 s after the set-up
    driver().advance(0.3);
    EXPECT_EQ(driver().runningSceneClass(), "Story_view");
    // About 0.25 s of transition, 0.3 s and 0.5 s make 1.05 s since the set-up: the back key is
    // alive and the voice, begun at 0.5 s, still runs.
    driver().advance(0.5);
    ASSERT_TRUE(playing("Story_Amri is tensed about her throat pain.mp3"));
    driver().back();
    EXPECT_FALSE(playing("Story_Amri is tensed about her throat pain.mp3"));
    ASSERT_TRUE(waitForScene("Level_Screen"));
}

TEST_F(StoryTest, WithNoLevelItShowsTheDefaultsAndSkipStays) {
    toTitleMenu();
    which_level = 12;
    // Goes straight from the title menu to the popup, because the level select would reset
    // which_level to 0.
    Director::getInstance()->replaceScene(Story_view::createScene());
    driver().frames(2);
    auto* story = layer<Story_view>();
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->levelBackground->getFileName(), "Story_view_back-bg.png");
    EXPECT_EQ(story->storyLabel->getString(), Story_view::storyText(*Story_view::storyOf(4)));
    EXPECT_EQ(Story_view::storyOf(0), nullptr);
    EXPECT_EQ(Story_view::storyOf(12), nullptr);

    audio()->clearEvents();
    driver().advance(1.0);
    driver().tap(screen::kSkip);
    driver().advance(1.0);
    EXPECT_EQ(driver().runningSceneClass(), "Story_view");
    std::vector<std::string> played;
    for (const auto& e : audio()->events())
        if (e.kind == AudioEventKind::PlayEffect) played.push_back(e.file);
    // Comparing the whole list shows that no voice started in these two seconds, neither the
    // level's own nor the common one.
    EXPECT_EQ(played, std::vector<std::string>{"Tap Button.mp3"});

    // A skip that leads nowhere must not leave the input locked.
    driver().tap(screen::kStoryHome);
    ASSERT_TRUE(waitForScene("Level_Screen"));
}

}  // namespace
}  // namespace menus_test
