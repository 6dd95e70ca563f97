// Rubbing in the hand clinic: each move over a target takes 10 opacity away (never wrapping past
// 0), every blister under the ice cube is rubbed, and the cold voice is heard once.
#include "hand_fixture.h"

#include "toolkit/RubAway.h"

using namespace engine;

namespace hand_test {
namespace {

class HandRubbing : public HandTest {
protected:
    /// Where the finger goes for the ice cube (50 left of and 50 above it) to sit on `blister`.
    Vec2 fingerFor(const Sprite* blister) const { return onScreen(blister->getPosition() + Vec2(50, -50)); }
};

TEST_F(HandRubbing, ARubStopsAtZero) {
    openScene();
    Sprite* wound = scene->napkinWound;
    wound->setOpacity(15);
    EXPECT_EQ(rubAway(wound, 10), 5);
    EXPECT_EQ(rubAway(wound, 10), 0);
    EXPECT_EQ(wound->getOpacity(), 0);
    EXPECT_EQ(rubAway(nullptr, 10), 0);
}

TEST_F(HandRubbing, EveryBlisterUnderTheCubeIsRubbed) {
    openScenePastTheOpeningVoice();
    scene->blisters[3]->setPosition(scene->blisters[0]->getPosition() + Vec2(5, 5));
    driver().down(at(scene->iceBowl));
    EXPECT_EQ(scene->iceSelected, 1);
    driver().move(fingerFor(scene->blisters[0]));
    EXPECT_EQ(scene->blisters[0]->getOpacity(), 245);
    EXPECT_EQ(scene->blisters[3]->getOpacity(), 245);
    EXPECT_EQ(scene->blisters[1]->getOpacity(), 255);
    driver().up(fingerFor(scene->blisters[0]));
    EXPECT_FLOAT_EQ(scene->iceCube->getScaleX(), 0.0f);
}

TEST_F(HandRubbing, TheColdVoiceIsHeardOnce) {
    openScenePastTheOpeningVoice();
    const std::string voice = "it's cold and relaxing too.mp3";
    driver().down(at(scene->iceBowl));
    driver().advance(1.1);  // past the ice's instruction voice

    const Vec2 overFifth = fingerFor(scene->blisters[4]);
    driver().move(overFifth);
    driver().rub(overFifth, 4, 23, -1, 0, false);
    ASSERT_EQ(scene->blisters[4]->getTag(), 999);
    driver().advance(0.6);
    EXPECT_EQ(timesPlayed(voice), 1);
    EXPECT_FLOAT_EQ(scene->blisters[4]->getScaleX(), 0.0f);
    EXPECT_EQ(scene->iceUsed, 1);

    driver().advance(2.1);  // past the praise lock
    const Vec2 overSixth = fingerFor(scene->blisters[5]);
    driver().move(overSixth);
    driver().rub(overSixth, 4, 23, -1, 0, false);
    driver().advance(0.6);
    EXPECT_EQ(scene->iceUsed, 2);
    EXPECT_EQ(timesPlayed(voice), 1);
    driver().up(overSixth);
}

}  // namespace
}  // namespace hand_test
