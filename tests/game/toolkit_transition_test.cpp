// The round-fade transition: its timing, the input switch around it, and the scene-switch hook
// it goes through twice.
#include <algorithm>
#include <vector>

#include "render/SoftwareRenderer.h"
#include "render/Texture2D.h"
#include "runtime/EventDispatcher.h"
#include "scene/Sprite.h"
#include "toolkit/TransitionRoundFade.h"
#include "toolkit_fixture.h"

using namespace engine;
using toolkit_test::ToolkitTest;

namespace {

// Runs a round-fade transition through a live director and checks what can be seen from outside:
// scene visibility, the picture node, the event dispatch, the switch hook and drawn pixels. SetUp
// leaves oldScene running and newScene made but not shown; the tests then wrap newScene in a
// transition, pass it to replaceScene and step the clock. Two tests call SetUp and TearDown again
// themselves, so each round gets its own engine and scenes.
class RoundFade : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        oldScene = Scene::create();
        director()->runWithScene(oldScene);
        frames(1);
        newScene = Scene::create();
    }
    // Each SetUp assigns both anew, so a pointer copied in one round must not be used in the next.
    Scene* oldScene = nullptr;
    Scene* newScene = nullptr;
};

TEST_F(RoundFade, SwapsAtHalfTimeAndRunsTheNewSceneAtTheEnd) {
    for (float d : {0.25f, 0.5f, 1.5f}) {
        SCOPED_TRACE(d);
        // The test framework has already called SetUp before the body, so the base fixture has to
        // bear a repeated SetUp and, after the last round, a repeated TearDown.
        SetUp();
        director()->replaceScene(TransitionRoundFade::create(d, newScene, Color3B::WHITE));
        frames(1);  // the transition enters at the end of this frame
        const double start = director()->getTotalTime();
        // The reference keeps the transition alive after the director has moved on to newScene,
        // since its children are looked up once more at the end.
        RefPtr<TransitionRoundFade> fade = dynamic_cast<TransitionRoundFade*>(director()->getRunningScene());
        ASSERT_TRUE(fade);
        Node* picture = fade->getChildByTag(TransitionRoundFade::PictureTag);
        ASSERT_NE(picture, nullptr);
        EXPECT_FLOAT_EQ(picture->getScale(), 17.0f);
        EXPECT_EQ(picture->getPosition(), Vec2(512, 384));
        EXPECT_EQ(picture->getLocalZOrder(), 2);
        EXPECT_FALSE(newScene->isVisible());

        // For d = 0.25 the checks fall at 0.105 s and 0.145 s, either side of the swap at 0.125 s,
        // then at 0.23 s and 0.27 s around the end.
        runUntil(start + d / 2 - 0.02);
        EXPECT_TRUE(oldScene->isVisible());
        EXPECT_FALSE(newScene->isVisible());
        EXPECT_LT(picture->getScale(), 17.0f);
        runUntil(start + d / 2 + 0.02);
        EXPECT_FALSE(oldScene->isVisible());
        EXPECT_TRUE(newScene->isVisible());

        runUntil(start + d - 0.02);
        EXPECT_EQ(director()->getRunningScene(), fade.get());
        runUntil(start + d + 0.02);
        EXPECT_EQ(director()->getRunningScene(), newScene);
        EXPECT_EQ(fade->getChildByTag(TransitionRoundFade::PictureTag), nullptr) << "the picture goes on exit";
        // Dropped while the engine is still up; left to the end of the loop body it would go only
        // after TearDown.
        fade.reset();
        TearDown();
    }
}

TEST_F(RoundFade, InputIsOffDuringTheFadeAndOnAtItsEndWhateverTheScenesDid) {
    EventDispatcher* dispatch = director()->getEventDispatcher();
    dispatch->setEnabled(false);  // the incoming scene's set-up locked the whole dispatch
    director()->replaceScene(TransitionRoundFade::create(0.25f, newScene));
    frames(1);
    EXPECT_FALSE(dispatch->isEnabled());
    runFor(0.2);
    EXPECT_FALSE(dispatch->isEnabled()) << "touches and the back key are ignored during the fade";
    runFor(0.1);
    EXPECT_EQ(director()->getRunningScene(), newScene);
    // The dispatch was already off before the fade began, so the end switches it on outright and
    // does not restore the earlier state.
    EXPECT_TRUE(dispatch->isEnabled());
}

TEST_F(RoundFade, GoesThroughTheReplaceSwitchTwice) {
    struct Call {
        SceneSwitch kind;
        Scene* running;
        Scene* incoming;
        bool queued;
    };
    std::vector<Call> calls;
    director()->setSceneSwitchHook([&calls](SceneSwitch kind, Scene* running, Scene* incoming, bool queued) {
        calls.push_back({kind, running, incoming, queued});
    });
    // Only the address is compared after the run, so no reference is held.
    auto* fade = TransitionRoundFade::create(0.25f, newScene);
    director()->replaceScene(fade);
    runFor(0.3);
    // An assertion that stops the test, because the lines below index both entries.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, SceneSwitch::Replace);
    EXPECT_EQ(calls[0].running, oldScene);
    EXPECT_EQ(calls[0].incoming, fade);
    EXPECT_TRUE(calls[0].queued);
    EXPECT_EQ(calls[1].kind, SceneSwitch::Replace);
    EXPECT_EQ(calls[1].running, fade);
    EXPECT_EQ(calls[1].incoming, newScene);
    EXPECT_TRUE(calls[1].queued);
}

TEST_F(RoundFade, TheColourIsKeptWithoutAlphaAndNotDrawn) {
    RefPtr<TransitionRoundFade> white = TransitionRoundFade::create(0.25f, newScene, Color3B::WHITE);
    // With no colour given the fade is black.
    RefPtr<TransitionRoundFade> black = TransitionRoundFade::create(0.25f, newScene);
    EXPECT_EQ(white->getColor4B(), Color4B(255, 255, 255, 0));
    EXPECT_EQ(black->getColor4B(), Color4B(0, 0, 0, 0));
    // Both wrap the current newScene, so they go before frameOf sets up a new round.
    white.reset();
    black.reset();

    // The same moment of a white and a black fade over a blue scene draws the same pixels.
    auto frameOf = [this](const Color3B& colour) {
        SetUp();
        Texture2D* blue = Texture2D::createFilled(64, 48, Color4B(0, 0, 255, 255));
        Sprite* backdrop = Sprite::createWithTexture(blue);
        backdrop->setPosition(512, 384);
        // 64 x 48 times 16 is 1024 x 768, so the centred backdrop covers the whole screen.
        backdrop->setScale(16);
        oldScene->addChild(backdrop);
        director()->replaceScene(TransitionRoundFade::create(0.5f, newScene, colour));
        frames(6);
        std::vector<Color4B> pixels;
        {
            SoftwareRenderer renderer(1024, 768);
            renderer.renderScene(director()->getRunningScene());
            // One pixel in every 32 each way gives 32 x 24 = 768 samples.
            for (int y = 0; y < 768; y += 32)
                for (int x = 0; x < 1024; x += 32) pixels.push_back(renderer.pixelAt(x, y));
        }
        TearDown();
        return pixels;
    };
    const std::vector<Color4B> onWhite = frameOf(Color3B::WHITE);
    EXPECT_EQ(onWhite, frameOf(Color3B::BLACK));
    // Without this, two equally empty frames would pass the comparison above.
    EXPECT_NE(std::count(onWhite.begin(), onWhite.end(), Color4B(0, 0, 255, 255)), 0) << "the scene is drawn";
    EXPECT_EQ(std::count(onWhite.begin(), onWhite.end(), Color4B(255, 255, 255, 255)), 0);
}

TEST_F(RoundFade, NoSceneToBringInGivesNoTransition) {
    EXPECT_EQ(TransitionRoundFade::create(0.25f, nullptr), nullptr);
    // SetUp made oldScene the running scene, which create refuses as it does null; a caller has to
    // check the result before replacing.
    EXPECT_EQ(TransitionRoundFade::create(0.25f, oldScene), nullptr) << "the running scene itself";
}

}  // namespace
