// The flu clinic's ways out: each alone and each pair inside one frame (one replacement, by the
// first, with its own fade), nothing of the scene starting once its way out is taken, and the
// tools in hand whose lift the scene never hears.
#include "exit_watch.h"
#include "flu_fixture.h"
#include "host/InProcessHost.h"
#include "menus/CompleteScreen.h"
#include "scene/MenuItemImage.h"
#include "toolkit/ToolPanel.h"

using namespace engine;

namespace flu_test {
namespace {

using exit_watch::ExitCase;
using exit_watch::Way;
using exit_watch::onOverlay;

const ExitCase kExitCases[] = {
    {"Home", Way::Home, Way::None, {"Level_Screen", 0.25f, true, 0, true}},
    {"Back", Way::Back, Way::None, {"Level_Screen", 0.25f, false, 0, false}},
    {"Menu", Way::Menu, Way::None, {"Level_Screen", 0.25f, false, 0, true}},
    {"Replay", Way::Replay, Way::None, {"Story_view", 0.25f, false, 0, true}},
    {"HomeThenBack", Way::Home, Way::Back, {"Level_Screen", 0.25f, true, 0, true}},
    {"BackThenHome", Way::Back, Way::Home, {"Level_Screen", 0.25f, false, 0, false}},
    {"HomeWithTwoFingers", Way::Home, Way::SecondFingerOnHome, {"Level_Screen", 0.25f, true, 0, true}},
    {"MenuThenBack", Way::Menu, Way::Back, {"Level_Screen", 0.25f, false, 0, true}},
    {"BackThenMenu", Way::Back, Way::Menu, {"Level_Screen", 0.25f, false, 0, false}},
    {"ReplayThenBack", Way::Replay, Way::Back, {"Story_view", 0.25f, false, 0, true}},
    {"BackThenReplay", Way::Back, Way::Replay, {"Level_Screen", 0.25f, false, 0, false}},
};

class FluExitsTest : public FluTest {
protected:
    static AudioEngine* audio() { return AudioEngine::getInstance(); }
    /// Every task played; the overlay has come in and its buttons answer.
    void toTheOverlay() {
        openScenePastTheIntro();
        doTasksUpTo(5);
        wipe(1, 36);
        driver().up(Vec2(512, 384));
        ASSERT_TRUE(scene->taskDone[flu::Towel]);
        driver().advance(1.1);  // wipe end, then ViewComplete
        ASSERT_NE(scene->completeScreen, nullptr);
        driver().advance(1.1);
    }
    exit_watch::Buttons buttons() const {
        CompleteScreen* overlay = scene->completeScreen;
        if (!overlay) return {at(scene->homeButton), {}, {}};
        return {at(scene->homeButton), at(overlay->menuButton), at(overlay->replayButton)};
    }
};

class FluExits : public FluExitsTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(FluExits, OneReplacementByTheFirstWayOutWithItsOwnFade) {
    const ExitCase& c = GetParam();
    if (onOverlay(c.first) || onOverlay(c.second))
        toTheOverlay();
    else
        openScenePastTheIntro();
    if (HasFatalFailure()) return;
    exit_watch::pressInOneFrame(driver(), c, buttons());
    exit_watch::expectOneExit(driver(), "FluDoctor", c.want);
}

INSTANTIATE_TEST_SUITE_P(Ways, FluExits, ::testing::ValuesIn(kExitCases),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

class FluLeaving : public FluExitsTest {};

TEST_F(FluLeaving, TheBackKeyInTheIntroSilencesTheNursesLine) {
    openScene();
    driver().advance(2.9);
    exit_watch::expectSilentBackKey(driver(), 4.0, "\"she is waiting for the doctor.mp3\"");
}

TEST_F(FluLeaving, TheBackKeyDuringThePourSilencesIt) {
    openScenePastTheIntro();
    doTasksUpTo(3);
    driver().tap(at(scene->panelTool[6]));
    driver().advance(1.3);  // the spoon is at the bottle; the pour sounds at 1.5 s
    exit_watch::expectSilentBackKey(driver(), 4.0, "\"medicine pour.mp3\"");
}

TEST_F(FluLeaving, TheBackKeyAfterTheWipeBuildsNoOverlay) {
    openScenePastTheIntro();
    doTasksUpTo(5);
    wipe(1, 36);
    driver().up(Vec2(512, 384));
    ASSERT_TRUE(scene->taskDone[flu::Towel]);
    driver().advance(0.8);
    Host::inProcess()->clearCalls();
    exit_watch::expectSilentBackKey(driver(), 4.0, "the completion burst");
    EXPECT_EQ(game_support::hostArgsOf("sendScreen"), std::vector<std::string>{"Moonclinic : Level_Screen"});
}

// A tool in hand whose lift the scene never hears goes back to the panel: the system taking the
// finger away (the spray's loop stops with it), or a lift under the checklist a second finger
// opened.
TEST_F(FluLeaving, AToolWhoseLiftIsCancelledOrLostGoesBackToThePanel) {
    for (const bool cancelled : {true, false}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "lifted under the checklist");
        openScenePastTheIntro();
        doTasksUpTo(2);
        driver().down(at(scene->panelTool[3]));
        driver().move(finger::kUnderNose);
        ASSERT_TRUE(scene->sprayOnNose);
        if (cancelled) {
            driver().cancel(finger::kUnderNose);
        } else {
            driver().tap(at(scene->checkListThumb), 1);
            driver().up(finger::kUnderNose);
        }
        driver().frames(2);
        EXPECT_FALSE(scene->toolInHand);
        EXPECT_EQ(scene->heldTool(), nullptr);
        EXPECT_TRUE(scene->panelTool[3]->isVisible());
        EXPECT_EQ(scene->toolInUse[6]->getPosition(), kFarAway) << "the spray hangs where the finger was";
        EXPECT_TRUE(scene->homeButton->isVisible());
        bool sounding = false;
        for (unsigned id : audio()->playingEffects()) sounding = sounding || audio()->effect(id)->file == "spray.mp3";
        EXPECT_FALSE(sounding) << "the spray's loop runs on";
        driver().advance(3.5);
        EXPECT_FALSE(scene->taskDone[flu::Spray]) << "the spray worked on out of the hand";
    }
}

// Each task's first voice starts over the line still playing; only the closing line stops it.
TEST_F(FluLeaving, AnInstructionVoiceLeavesTheLineBeforeItPlaying) {
    openScenePastTheIntro();
    // A real voice; the stand-in ends after 0.1 s (the boot forgets lengths set before it).
    audio()->setClipLength("Use the thermometer to check her body temperature.mp3", 30.0);
    const unsigned opening = scene->vocalId;
    ASSERT_TRUE(audio()->isEffectPlaying(opening));

    doThermometer();
    driver().down(at(scene->panelTool[5]));
    EXPECT_NE(scene->vocalId, opening);
    EXPECT_EQ(audio()->effect(scene->vocalId)->file, "check the heart beats.mp3");
    EXPECT_TRUE(audio()->isEffectPlaying(opening)) << "the stethoscope's voice cut the opening line";
}

// The fog picture is drawn into the canvas but never added: the scene alone keeps it alive.
TEST_F(FluLeaving, TheSceneOwnsTheFogPicture) {
    driver().boot(game_support::launchApp);
    Scene* built = FluDoctor::createScene();
    auto* layer = static_cast<FluDoctor*>(built->getChildren().front().get());
    RefPtr<Sprite> fog = layer->fogSource.get();
    director()->replaceScene(built);
    driver().frames(2);  // the creation's autoreleases are drained
    EXPECT_EQ(fog->getParent(), nullptr);
    EXPECT_EQ(fog->getReferenceCount(), 2u) << "the scene does not keep the fog picture";
    director()->replaceScene(Scene::create());
    driver().frames(2);
    EXPECT_EQ(fog->getReferenceCount(), 1u) << "the scene kept the fog picture past its end";
}

}  // namespace
}  // namespace flu_test
