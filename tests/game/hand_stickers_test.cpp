// The hand clinic's sticker panel: a choice is highlighted and worn on the hand, the worn sticker
// follows the finger but not below y 150, and Clear takes it off without forgetting the choice.
#include "hand_fixture.h"

#include "scene/Sprite.h"

using namespace engine;

namespace hand_test {
namespace {

class HandStickers : public HandTest {
protected:
    const std::string& pictureOf(const Sprite* sprite) const { return sprite->getFileName(); }
};

TEST_F(HandStickers, AChoiceIsHighlightedAndWornOnTheHand) {
    openScenePastTheOpeningVoice();
    EXPECT_EQ(pictureOf(scene->handSticker), "TatooSelected1.png");
    for (Sprite* item : scene->stickerItems) EXPECT_EQ(pictureOf(item).rfind("Tatoo", 0), 0u);

    driver().tap(at(scene->stickerItems[2]));
    EXPECT_EQ(scene->selectedSticker, 2);
    EXPECT_EQ(pictureOf(scene->stickerItems[2]), "TatooSelected3.png");
    EXPECT_EQ(scene->stickerItems[2]->getLocalZOrder(), 1);
    EXPECT_EQ(pictureOf(scene->handSticker), "Tatoo3.png");
    EXPECT_FLOAT_EQ(scene->handSticker->getScaleX(), 1.0f);

    // The same choice again keeps it; another one puts the first back to plain.
    driver().tap(at(scene->stickerItems[2]));
    EXPECT_EQ(pictureOf(scene->stickerItems[2]), "TatooSelected3.png");
    EXPECT_EQ(pictureOf(scene->handSticker), "Tatoo3.png");
    driver().tap(at(scene->stickerItems[5]));
    EXPECT_EQ(pictureOf(scene->stickerItems[2]), "Tatoo3.png");
    EXPECT_EQ(pictureOf(scene->stickerItems[5]), "TatooSelected6.png");
    EXPECT_EQ(pictureOf(scene->handSticker), "Tatoo6.png");
    EXPECT_EQ(timesPlayed("Other button.mp3"), 3);
}

TEST_F(HandStickers, TheWornStickerFollowsTheFingerButNotBelow150) {
    openScenePastTheOpeningVoice();
    driver().down(at(scene->handSticker));
    EXPECT_EQ(scene->stickerSelected, 1);
    driver().move(onScreen(Vec2(480, 420)));
    EXPECT_EQ(scene->handSticker->getPosition(), Vec2(480, 420));
    driver().move(onScreen(Vec2(400, 60)));
    EXPECT_EQ(scene->handSticker->getPosition(), Vec2(400, 150));
    EXPECT_EQ(scene->handSticker->getLocalZOrder(), 3);
    driver().up(onScreen(Vec2(400, 60)));
    EXPECT_EQ(scene->stickerSelected, 0);
    EXPECT_EQ(scene->handSticker->getPosition(), Vec2(400, 150));  // stays where it was left
}

TEST_F(HandStickers, ClearTakesItOffAndTheNextChoiceComesBackWhereItWasLeft) {
    openScenePastTheOpeningVoice();
    driver().tap(at(scene->stickerItems[1]));
    driver().drag(at(scene->handSticker), onScreen(Vec2(500, 500)), 0.2);

    driver().tap(at(scene->clearButton));
    EXPECT_FLOAT_EQ(scene->handSticker->getScaleX(), 0.0f);
    EXPECT_EQ(scene->selectedSticker, 1);
    EXPECT_EQ(pictureOf(scene->stickerItems[1]), "Tatoo2.png");

    driver().tap(at(scene->stickerItems[3]));
    EXPECT_FLOAT_EQ(scene->handSticker->getScaleX(), 1.0f);
    EXPECT_EQ(pictureOf(scene->handSticker), "Tatoo4.png");
    EXPECT_EQ(scene->handSticker->getPosition(), Vec2(500, 500));
}

TEST_F(HandStickers, AClearedStickerCannotBeTouchedEvenAtItsOwnPoint) {
    openScenePastTheOpeningVoice();
    driver().tap(at(scene->clearButton));
    ASSERT_FLOAT_EQ(scene->handSticker->getScaleX(), 0.0f);
    const Vec2 where = scene->handSticker->getPosition();

    driver().down(at(scene->handSticker));  // exactly where the hidden sticker lies
    EXPECT_EQ(scene->stickerSelected, 0);
    driver().move(onScreen(Vec2(500, 500)));
    EXPECT_EQ(scene->handSticker->getPosition(), where);
    driver().up(onScreen(Vec2(500, 500)));
}

TEST_F(HandStickers, AStickerLeftOverAToolLetsTheToolBePickedUp) {
    openScenePastTheOpeningVoice();
    driver().drag(at(scene->handSticker), at(scene->towel), 0.2);
    ASSERT_EQ(scene->handSticker->getPosition(), Vec2(700, 150));  // over the towel's top

    // The pick-up clears the sticker's selection, so only the towel moves with the finger.
    driver().down(onScreen(Vec2(700, 140)));
    EXPECT_EQ(timesPlayed("Other button.mp3"), 1);
    EXPECT_EQ(scene->towelSelected, 1);
    EXPECT_EQ(scene->stickerSelected, 0);
    driver().move(onScreen(Vec2(600, 500)));
    EXPECT_EQ(scene->towel->getPosition(), Vec2(600, 580));
    EXPECT_EQ(scene->handSticker->getPosition(), Vec2(700, 150));
    driver().up(onScreen(Vec2(600, 500)));
}

}  // namespace
}  // namespace hand_test
