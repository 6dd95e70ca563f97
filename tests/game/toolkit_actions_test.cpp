// The custom timed actions: when the picture swaps, when sounds are cut, and what a removal
// (as opposed to the engine's stop) leaves behind.
#include "actions/Actions.h"
#include "scene/Sprite.h"
#include "toolkit/ImageChange.h"
#include "toolkit/SoundAction.h"
#include "toolkit/TagChange.h"
#include "toolkit/ZorderGlobal.h"
#include "toolkit/ZorderLocal.h"
#include "toolkit_fixture.h"

using namespace engine;
using toolkit_test::ToolkitTest;

namespace {

// Each test gets one sprite showing the arrow picture, in a layer of a scene that is already
// running, so its actions advance with the frames the test steps. The scene owns layer and sprite;
// the plain pointers are good only until the reset in TearDown.
class CustomActions : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        layer = runLayerScene();
        sprite = Sprite::create("Common_hint_Arrow.png");
        layer->addChild(sprite);
    }
    Layer* layer = nullptr;
    Sprite* sprite = nullptr;
};

TEST_F(CustomActions, ImageChangeBeforeAMoveSwapsAsTheMoveBegins) {
    sprite->setPosition(Vec2(100, 100));
    sprite->runAction(Sequence::create(ImageChange::create("Indication.png", 0.5f),
                                       MoveBy::create(1.0f, Vec2(300, 0)), nullptr));
    // Stops short of the swap at 0.5 s: the picture and the position must both still be the old
    // ones.
    runFor(0.45);
    EXPECT_EQ(sprite->getFileName(), "Common_hint_Arrow.png");
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 100);
    // At about 0.55 s the move has had some 0.05 s at 300 units a second, roughly 15 units. The
    // limit of 130 is what 0.1 s would give, so a move that had begun before the swap would fail
    // here.
    runFor(0.1);  // just past 0.5 s
    EXPECT_EQ(sprite->getFileName(), "Indication.png");
    EXPECT_GT(sprite->getPositionX(), 100);
    EXPECT_LT(sprite->getPositionX(), 100 + 300 * 0.1f);
    runFor(1.0);
    EXPECT_EQ(sprite->getFileName(), "Indication.png") << "the new picture stays";
}

TEST_F(CustomActions, StoppingTheSequenceByTagStillSwapsButStopAllDoesNot) {
    struct Case {
        const char* name;
        bool stopAll;
        const char* shownAfter;
    } cases[] = {
        {"stop by tag", false, "Indication.png"},
        {"stop all", true, "Common_hint_Arrow.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stop by tag leaves the new picture on the sprite, so each case must put the old one
        // back first.
        sprite->setTexture(std::string("Common_hint_Arrow.png"));
        auto* seq = Sequence::create(ImageChange::create("Indication.png", 0.5f), MoveBy::create(1.0f, Vec2(10, 0)),
                                     nullptr);
        seq->setTag(42);
        sprite->runAction(seq);
        // Both cases cut the sequence at 0.2 s, well inside the 0.5 s wait of the image change.
        runFor(0.2);
        if (c.stopAll)
            sprite->stopAllActions();
        else
            sprite->stopActionByTag(42);
        // Runs to 0.7 s, past the time of the swap, so the old picture after stop all means the
        // swap was dropped and not merely late.
        runFor(0.5);
        EXPECT_EQ(sprite->getFileName(), c.shownAfter);
        sprite->stopAllActions();
    }
}

TEST_F(CustomActions, ImageChangeOfNoLengthSwapsAtOnce) {
    sprite->runAction(ImageChange::create("Indication.png"));
    frames(1);
    EXPECT_EQ(sprite->getFileName(), "Indication.png");
}

TEST_F(CustomActions, SoundActionPlaysForExactlyItsDuration) {
    struct Case {
        const char* name;
        float duration;
        int loop;
    } cases[] = {
        {"a long clip is cut", 2.0f, 0},
        {"a looped one stops at its duration", 0.4f, 1},
    };
    // At 5 s the clip outlasts both durations, so silence after 2 s or 0.4 s can only come from
    // the action.
    audio()->setClipLength("Tool back.mp3", 5.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // plays() counts from the last clear; without this the second case would count the first
        // one's start too.
        audio()->clearEvents();
        // No frame runs between this call and the next check: the effect starts inside runAction
        // itself.
        sprite->runAction(Sequence::create(SoundAction::create("Tool back.mp3", c.duration, c.loop),
                                           DelayTime::create(1.0f), nullptr));
        EXPECT_TRUE(playing("Tool back.mp3")) << "plays as the action starts";
        EXPECT_EQ(audio()->events().back().loop, c.loop != 0);
        // The end is bracketed: still playing 0.05 s before the duration, silent just after it.
        // For 2 s that means looks at 1.95 s and, rounded up to whole frames, about 2.03 s.
        runFor(c.duration - 0.05);
        EXPECT_TRUE(playing("Tool back.mp3"));
        runFor(0.07);
        EXPECT_FALSE(playing("Tool back.mp3"));
        EXPECT_EQ(plays("Tool back.mp3"), 1);
        // Outlasts the trailing delay of 1 s, so the sequence is over before the next case starts
        // its own.
        runFor(1.1);
    }
}

TEST_F(CustomActions, SoundActionRemovedByStopAllPlaysOn) {
    auto* sound = SoundAction::create("Tool back.mp3", 0.3f, 1);
    sprite->runAction(sound);
    // Read now because the sprite gives up its hold on the action in stopAllActions, after which
    // the pointer must not be used.
    const unsigned id = sound->getID();
    runFor(0.1);
    sprite->stopAllActions();
    runFor(1.0);
    EXPECT_TRUE(audio()->isEffectPlaying(id)) << "a removal never calls stop()";
}

TEST_F(CustomActions, SoundActionStoppedWithItsSpawnEndsWithTheShorterMember) {
    // The sound loops and would not end by itself. Silence at 0.6 s, while the spawn lasts until 1
    // s, shows that it is cut at its own 0.5 s and not at the end of the whole spawn.
    sprite->runAction(Spawn::create(DelayTime::create(1.0f), SoundAction::create("object entry.mp3", 0.5f, 1), nullptr));
    runFor(0.6);
    EXPECT_FALSE(playing("object entry.mp3"));
}

TEST_F(CustomActions, ZeroLengthSettersApplyAtTheirPlaceInASequence) {
    sprite->runAction(Sequence::create(DelayTime::create(0.2f), TagChange::create(3u), ZorderLocal::create(555555555u),
                                       ZorderGlobal::create(7u), nullptr));
    // The delay ends at 0.2 s, so at 0.15 s the tag and z orders are still the defaults, and at
    // 0.25 s all three setters have been applied.
    runFor(0.15);
    EXPECT_EQ(sprite->getTag(), Node::INVALID_TAG);
    EXPECT_EQ(sprite->getLocalZOrder(), 0);
    runFor(0.1);
    EXPECT_EQ(sprite->getTag(), 3);
    EXPECT_EQ(sprite->getLocalZOrder(), 555555555);
    EXPECT_FLOAT_EQ(sprite->getGlobalZOrder(), 7.0f);
}

TEST_F(CustomActions, ClonesKeepFileDurationAndLoop) {
    RefPtr<SoundAction> sound = SoundAction::create("a.mp3", 0.7f, 1);
    RefPtr<SoundAction> copy = sound->clone();
    RefPtr<SoundAction> back = sound->reverse();
    // The reverse of a sound is expected to equal its clone, so one loop checks both. Neither is
    // run; getIDD gives back the loop argument, here 1.
    for (SoundAction* s : {copy.get(), back.get()}) {
        EXPECT_EQ(s->getFileName(), "a.mp3");
        EXPECT_FLOAT_EQ(s->getDuration(), 0.7f);
        EXPECT_EQ(s->getIDD(), 1);
    }
    RefPtr<ImageChange> image = ImageChange::create("b.png", 0.3f);
    RefPtr<ImageChange> imageCopy = image->clone();
    EXPECT_EQ(imageCopy->getFileName(), "b.png");
    EXPECT_FLOAT_EQ(imageCopy->getDuration(), 0.3f);
}

}  // namespace
