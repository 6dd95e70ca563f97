// The resuscitation's held tools end one way in both phases: a cancelled touch, a lift past the
// window's edge and a second finger's tap all send the tool in hand back to its place, with
// nothing left held and the home button shown.
#include "resuscitation_fixture.h"

#include "runtime/Director.h"
#include "toolkit/ToolPanel.h"

using namespace engine;
using namespace resus;

namespace resus_test {
namespace {

enum class Ending {
    Cancel,       // the system takes the finger away mid-drag
    PastTheEdge,  // the finger is dragged off the screen and lifts there
    SecondFinger  // another finger taps the checklist thumb; the first lifts afterwards
};

enum class Held { Blower, Mask, Gel, Paddles, Capsule, Jug, Glass };

struct HeldCase {
    const char* name;
    Held tool;
    Ending ending;
};

class ResusHeldTools : public ResusTest, public ::testing::WithParamInterface<HeldCase> {
protected:
    bool inPhase2(Held tool) const { return tool >= Held::Capsule; }
    SceneLayer* layer(Held tool) const {
        return inPhase2(tool) ? static_cast<SceneLayer*>(phase2) : static_cast<SceneLayer*>(scene);
    }

    /// Plays up to the moment `tool` can be taken, takes it and returns it.
    Node* takeUp(Held tool) {
        switch (tool) {
            case Held::Blower: lowerTheBed(); break;
            case Held::Mask: finishTheBlower(); break;
            case Held::Gel:
            case Held::Paddles:
                giveTheFourthMaskTap();
                driver().advance(3.6);
                openTheCloseUp();
                if (tool == Held::Paddles) spreadTheGel();
                break;
            default:
                openPhase2();
                for (int i = 1; i <= static_cast<int>(tool) - static_cast<int>(Held::Capsule) + 2; ++i)
                    phase2->stepDone[i] = true;
                break;
        }
        switch (tool) {
            case Held::Blower: press(centre(scene->panelIcons[Blower])); return scene->dragTools[Blower];
            case Held::Mask: press(centre(scene->panelIcons[Mask])); return scene->dragTools[Mask];
            case Held::Gel: press(centre(scene->zoomPanelTools[GelTube])); return scene->zoomDragTools[GelTube];
            case Held::Paddles: press(centre(scene->zoomPanelTools[Paddles])); return scene->zoomDragTools[Paddles];
            case Held::Capsule: press(centre(phase2->capsuleBox)); return phase2->capsule;
            case Held::Jug: press(centre(phase2->jug)); return phase2->jug;
            case Held::Glass: press(centre(phase2->glass)); return phase2->glass;
        }
        return nullptr;
    }
    const Sprite* thumb(Held tool) const { return inPhase2(tool) ? phase2->checklistThumb : scene->checklistThumb; }
    const Sprite* homeButton(Held tool) const { return inPhase2(tool) ? phase2->homeButton : scene->homeButton; }
    bool stillInHand(Held tool) const { return inPhase2(tool) ? phase2->toolInHand : scene->toolInHand != 0; }
};

TEST_P(ResusHeldTools, EndWithTheToolBackInItsPlace) {
    const HeldCase c = GetParam();
    Node* tool = takeUp(c.tool);
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(layer(c.tool)->heldTool(), tool);
    const Size win = director()->getWinSize();
    // Away from every target (the gel's probe reaches far).
    moveTo(c.tool == Held::Gel ? Vec2(win.width * 0.9f, win.height * 0.1f) : Vec2(win.width * 0.1f, win.height * 0.9f));
    ASSERT_FALSE(homeButton(c.tool)->isVisible());
    switch (c.ending) {
        case Ending::Cancel: driver().cancel(finger); break;
        case Ending::PastTheEdge:
            moveTo(Vec2(-40, win.height + 40));
            lift();
            break;
        case Ending::SecondFinger:
            driver().tap(centre(thumb(c.tool)), 1);
            lift();  // inside the first phase's rest after the tool went back: lost there
            break;
    }
    driver().advance(1.1);

    EXPECT_EQ(layer(c.tool)->heldTool(), nullptr);
    EXPECT_FALSE(stillInHand(c.tool));
    EXPECT_TRUE(homeButton(c.tool)->isVisible());
    switch (c.tool) {
        case Held::Capsule: EXPECT_EQ(tool->getPosition(), kCapsule); break;
        case Held::Jug:
            EXPECT_EQ(tool->getPosition(), kJug);
            EXPECT_TRUE(phase2->jugShadow->isVisible());
            break;
        case Held::Glass: EXPECT_EQ(tool->getPosition(), kGlass); break;
        default:
            // The first phase's tools fly to their icons and are parked; the icon shows again.
            EXPECT_EQ(tool->getPosition(), kFarAway);
            break;
    }
}

const HeldCase kHeldCases[] = {
    {"BlowerCancelled", Held::Blower, Ending::Cancel},
    {"BlowerPastTheEdge", Held::Blower, Ending::PastTheEdge},
    {"BlowerAndASecondFinger", Held::Blower, Ending::SecondFinger},
    {"MaskCancelled", Held::Mask, Ending::Cancel},
    {"MaskPastTheEdge", Held::Mask, Ending::PastTheEdge},
    {"GelCancelled", Held::Gel, Ending::Cancel},
    {"GelAndASecondFinger", Held::Gel, Ending::SecondFinger},
    {"PaddlesCancelled", Held::Paddles, Ending::Cancel},
    {"PaddlesPastTheEdge", Held::Paddles, Ending::PastTheEdge},
    {"CapsuleCancelled", Held::Capsule, Ending::Cancel},
    {"CapsulePastTheEdge", Held::Capsule, Ending::PastTheEdge},
    {"JugCancelled", Held::Jug, Ending::Cancel},
    {"JugAndASecondFinger", Held::Jug, Ending::SecondFinger},
    {"GlassCancelled", Held::Glass, Ending::Cancel},
    {"GlassPastTheEdge", Held::Glass, Ending::PastTheEdge},
};
INSTANTIATE_TEST_SUITE_P(BothPhases, ResusHeldTools, ::testing::ValuesIn(kHeldCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace resus_test
