// The menus' ways out taken together inside one frame: one replacement, to the first one's target.
#include "menus_fixture.h"

#include <functional>
#include <string>
#include <vector>

#include "../support/exit_checks.h"
#include "menus/CompleteScreen.h"
#include "toolkit/SceneLayer.h"

using namespace engine;

namespace menus_test {
namespace {

class MenuExitsTest : public MenusTest {
public:
    // Both queue their events for the next frame, run by entriesAfterFrame.
    void tapIn(const Vec2& point, int finger = 0) {
        driver().queueTouch(0, point, finger);
        driver().queueTouch(2, point, finger);
    }
    void backIn() { exit_checks::queueBack(driver()); }
protected:
    /// Runs the queued frame and the fade; the scenes that entered since `from` in the trace.
    std::vector<std::string> entriesAfterFrame(std::size_t from) {
        driver().frames(1);
        driver().advance(2.0);
        const auto all = driver().sceneEntries();
        return {all.begin() + static_cast<long>(from), all.end()};
    }
};

struct SameFrameCase {
    const char* name;
    int where;  // 0 the level select, 1 the story popup, 2 the overlay
    std::function<void(MenuExitsTest&)> press;
    std::vector<std::string> entries;
};

class MenuSameFrame : public MenuExitsTest, public ::testing::WithParamInterface<SameFrameCase> {};

TEST_P(MenuSameFrame, OneReplacementToTheFirstTarget) {
    const SameFrameCase& c = GetParam();
    if (c.where == 0) toLevelSelect();
    if (c.where == 1) {
        toStory(3);
        driver().advance(1.2);  // its back key is on
    }
    if (c.where == 2) {
        toStory(9);
        driver().tap(screen::kSkip);
        ASSERT_TRUE(waitForScene("Foot_SurgeryView", 2.0));
        auto* overlay = CompleteScreen::create();
        layer<SceneLayer>()->addChild(overlay, 500, SceneLayer::CompleteScreenTag);
        driver().advance(1.2);  // at rest, its back key on
    }
    const std::size_t before = driver().sceneEntries().size();
    host()->clearCalls();
    c.press(*this);
    EXPECT_EQ(entriesAfterFrame(before), c.entries);
    EXPECT_EQ(argsOf("sendScreen"), std::vector<std::string>{"Moonclinic : " + c.entries.front()});
}

INSTANTIATE_TEST_SUITE_P(
    Menus, MenuSameFrame,
    ::testing::Values(
        SameFrameCase{"SelectHomeThenBack", 0, [](MenuExitsTest& t) { t.tapIn(screen::kLevelHome); t.backIn(); },
                      {"Main_screen"}},
        SameFrameCase{"SelectBackThenHome", 0, [](MenuExitsTest& t) { t.backIn(); t.tapIn(screen::kLevelHome); },
                      {"Main_screen"}},
        SameFrameCase{"SelectTwoFingersOnHome", 0,
                      [](MenuExitsTest& t) { t.tapIn(screen::kLevelHome, 0); t.tapIn(screen::kLevelHome, 1); },
                      {"Main_screen"}},
        // A thumbnail's story comes 1.5 s later, and only when no way out came first.
        SameFrameCase{"SelectThumbnailThenBack", 0,
                      [](MenuExitsTest& t) { t.tapIn(screen::kThumbnail[4]); t.backIn(); }, {"Story_view"}},
        SameFrameCase{"SelectBackThenThumbnail", 0,
                      [](MenuExitsTest& t) { t.backIn(); t.tapIn(screen::kThumbnail[4]); }, {"Main_screen"}},
        SameFrameCase{"StoryHomeThenBack", 1, [](MenuExitsTest& t) { t.tapIn(screen::kStoryHome); t.backIn(); },
                      {"Level_Screen"}},
        SameFrameCase{"StoryBackThenHome", 1, [](MenuExitsTest& t) { t.backIn(); t.tapIn(screen::kStoryHome); },
                      {"Level_Screen"}},
        SameFrameCase{"OverlayMenuThenReplay", 2,
                      [](MenuExitsTest& t) { t.tapIn(screen::kOverlayMenu, 0); t.tapIn(screen::kOverlayReplay, 1); },
                      {"Level_Screen"}},
        SameFrameCase{"OverlayReplayThenMenu", 2,
                      [](MenuExitsTest& t) { t.tapIn(screen::kOverlayReplay, 0); t.tapIn(screen::kOverlayMenu, 1); },
                      {"Story_view"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace menus_test
