// The menus' ways out taken together inside one frame: one replacement, to the first one's target.
#include "menus_fixture.h"

#include <functional>
#include <string>
#include <vector>

#include "../support/exit_checks.h"
#include "ear/Ear_surgeryView.h"
#include "menus/CompleteScreen.h"
#include "scene/MenuItemImage.h"
#include "toolkit/SceneLayer.h"

using namespace engine;

namespace menus_test {
namespace {

// Queues two ways out for the same frame, runs that frame and compares the scenes that entered
// with the expected ones. The helpers used by the case table are public because its lambdas are
// not members of the fixture and reach it only through a reference.
class MenuExitsTest : public MenusTest {
public:
    /// Where the overlay's menu or replay button stands on the screen now.
    Vec2 overlayButton(bool replay) {
        // The overlay is looked up among the running layer's children, whichever way it was added:
        // by the test or by the level itself.
        CompleteScreen* overlay = nullptr;
        if (auto* level = layer<SceneLayer>())
            for (const auto& child : level->getChildren())
                if (auto* found = dynamic_cast<CompleteScreen*>(child.get())) overlay = found;
        // Without an overlay there is no button to aim at, so a point outside the screen is
        // returned instead of following a null pointer.
        if (!overlay) return Vec2(-1, -1);
        Node* button = replay ? overlay->replayButton : overlay->menuButton;
        // The button's position is in its parent's space, so the parent converts it. This takes in
        // the overlay's offset and any squeeze of the level layer.
        return button->getParent()->convertToWorldSpace(button->getPosition());
    }
    // Both queue their events for the next frame, run by entriesAfterFrame.
    void tapIn(const Vec2& point, int finger = 0) { driver().queueTap(point, finger); }
    void backIn() { driver().queueBack(); }
protected:
    /// Runs the queued frame and the fade; the scenes that entered since `from` in the trace.
    std::vector<std::string> entriesAfterFrame(std::size_t from) {
        driver().frames(1);
        // Two seconds outlast the fade and also the 1.5 s wait of a thumbnail's story, so a late
        // second replacement would still appear in the trace.
        driver().advance(2.0);
        const auto all = driver().sceneEntries();
        // With 5 entries before the press and 6 after it, only the sixth is returned. The start
        // must not exceed the size of the trace.
        return {all.begin() + static_cast<long>(from), all.end()};
    }
};

struct SameFrameCase {
    const char* name;
    int where;  // 0 the level select, 1 the story popup, 2 the overlay, 3 the ear's, 4 the hand's
    // Taps and back presses are queued in the order in which they should be handled. The fixture
    // is passed in because the table is built before any test object exists.
    std::function<void(MenuExitsTest&)> press;
    std::vector<std::string> entries;
};

class MenuSameFrame : public MenuExitsTest, public ::testing::WithParamInterface<SameFrameCase> {};

// The first event decides the target and the second must add nothing: neither another scene entry
// nor another screen report.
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
        // The overlay is added by hand, with the level's own tag, which saves playing the whole
        // foot level.
        auto* overlay = CompleteScreen::create();
        layer<SceneLayer>()->addChild(overlay, 500, SceneLayer::CompleteScreenTag);
        driver().advance(1.2);  // at rest, its back key on
    }
    if (c.where == 3 || c.where == 4) {
        // The level's own overlay, as its last step adds it: its back key leaves for the level select.
        toStory(c.where == 3 ? 1 : 2);
        driver().tap(screen::kSkip);
        ASSERT_TRUE(waitForScene(c.where == 3 ? "Ear_surgeryView" : "MirelHandSurgeryPhase", 2.0));
        driver().advance(1.5);
        // The ear level adds its overlay through its own last step, while the hand's is added
        // directly to the layer.
        if (c.where == 3)
            layer<Ear_surgeryView>()->ViewDone();
        else
            layer<SceneLayer>()->addChild(CompleteScreen::create(), 100);
        driver().advance(1.2);
    }
    // The mark is taken after the set-up, so the scenes passed on the way here do not count. The
    // host's calls are cleared for the same reason.
    const std::size_t before = driver().sceneEntries().size();
    host()->clearCalls();
    c.press(*this);
    EXPECT_EQ(entriesAfterFrame(before), c.entries);
    // The whole list is compared, so a second scene that only reported its screen would fail here
    // too. The expected entries must not be empty, because the first one is read.
    EXPECT_EQ(argsOf("sendScreen"), std::vector<std::string>{"Moonclinic : " + c.entries.front()});
}

// Pairs with different targets, such as replay and back, show which event won. Pairs with the same
// target, such as the overlay's menu button and back, can fail only through a second entry or
// report. Two taps in one frame use separate finger ids so that they count as two touches.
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
                      {"Story_view"}},
        SameFrameCase{"EarOverlayMenuThenBack", 3, [](MenuExitsTest& t) { t.tapIn(t.overlayButton(false)); t.backIn(); },
                      {"Level_Screen"}},
        SameFrameCase{"EarOverlayReplayThenBack", 3, [](MenuExitsTest& t) { t.tapIn(t.overlayButton(true)); t.backIn(); },
                      {"Story_view"}},
        SameFrameCase{"EarBackThenOverlayReplay", 3, [](MenuExitsTest& t) { t.backIn(); t.tapIn(t.overlayButton(true)); },
                      {"Level_Screen"}},
        SameFrameCase{"EarOverlayReplayThenMenu", 3,
                      [](MenuExitsTest& t) { t.tapIn(t.overlayButton(true), 0); t.tapIn(t.overlayButton(false), 1); },
                      {"Story_view"}},
        SameFrameCase{"HandOverlayMenuThenBack", 4, [](MenuExitsTest& t) { t.tapIn(t.overlayButton(false)); t.backIn(); },
                      {"Level_Screen"}},
        SameFrameCase{"HandOverlayReplayThenBack", 4, [](MenuExitsTest& t) { t.tapIn(t.overlayButton(true)); t.backIn(); },
                      {"Story_view"}},
        SameFrameCase{"HandBackThenOverlayReplay", 4, [](MenuExitsTest& t) { t.backIn(); t.tapIn(t.overlayButton(true)); },
                      {"Level_Screen"}},
        SameFrameCase{"HandOverlayReplayThenMenu", 4,
                      [](MenuExitsTest& t) { t.tapIn(t.overlayButton(true), 0); t.tapIn(t.overlayButton(false), 1); },
                      {"Story_view"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace menus_test
