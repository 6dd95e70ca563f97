/*
 * Drives an EditBox with made-up taps and direct calls to typeText, deleteBackward and
 * pressReturn, then checks its text, its label and what its delegate heard. A tap goes through the
 * event dispatcher: either the box takes it and becomes the one the static EditBox::getEditing
 * returns, or it reaches the fixture's listener and raises belowBegan_. Checking both shows that a
 * tap was taken and also swallowed. Typing needs a tap first, since a box that is not being edited
 * refuses text. The last suite renders a stretched nine-part sprite in software and samples its
 * pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Utf8.h"
#include "scene/EditBox.h"
#include "scene/Label.h"
#include "render/SoftwareRenderer.h"
#include "scene/Scale9Sprite.h"
#include "ui_fixture.h"

namespace engine::uitest {
namespace {

// Writes down every report, in order.
class Recorder : public EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox* box) override { events.push_back("begin " + box->getText()); }
    void editBoxEditingDidEnd(EditBox* box) override { events.push_back("end " + box->getText()); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { events.push_back("changed " + text); }
    void editBoxReturn(EditBox* box) override { events.push_back("return " + box->getText()); }
    std::vector<std::string> events;
};

// The answer field of the colour test: 144 x 78 at (817, 441), numeric, at most 3 characters,
// starting with one blank, over a listener that hears what the box lets through.
class EditBoxTest : public UiTest {
protected:
    // The base set-up comes first because it empties the texture cache, zeroes the counters and
    // creates layer_, which the calls after it rely on. The picture has to be in the cache before
    // the sprite asks for it by name.
    void SetUp() override {
        UiTest::SetUp();
        addPicture("EYE_blind_blind_button.png", 150, 80);
        listenBelow();
        box_ = EditBox::create(Size(144, 78), Scale9Sprite::create("EYE_blind_blind_button.png"));
        box_->setPosition(817, 441);
        box_->setInputMode(EditBox::InputMode::NUMERIC);
        box_->setFontColor(Color3B::BLACK);
        box_->setMaxLength(3);
        box_->setText(" ");
        box_->setReturnType(EditBox::KeyboardReturnType::DONE);
        box_->setDelegate(&recorder_);
        box_->setTag(1);
        layer_->addChild(box_, 10);
    }

    EditBox* box_ = nullptr;
    // The box reports to this member through its address, so it must outlive the scene. As a
    // fixture member it is destroyed after TearDown has reset the engine.
    Recorder recorder_;
};

TEST_F(EditBoxTest, SetUpAsTheSceneAsks) {
    EXPECT_EQ(box_->getContentSize(), Size(144, 78));
    EXPECT_EQ(box_->getText(), " ");
    EXPECT_EQ(box_->getInputMode(), EditBox::InputMode::NUMERIC);
    EXPECT_EQ(box_->getFontColor(), Color4B::BLACK);
    EXPECT_EQ(box_->getBackground()->getContentSize(), Size(144, 78)) << "the picture stretches to the box";
    EXPECT_EQ(box_->getLabel()->getString(), " ");
    EXPECT_EQ(EditBox::getEditing(), nullptr);
}

TEST_F(EditBoxTest, TapInsideStartsEditingAndIsSwallowed) {
    tap(Vec2(100, 100));
    EXPECT_EQ(EditBox::getEditing(), nullptr);
    EXPECT_EQ(belowBegan_, 1) << "a tap elsewhere passes on";

    // The box spans 745 to 889 by 402 to 480 around its centre, so (887, 404) lies two points
    // inside the right and bottom edges.
    tap(Vec2(817 + 70, 441 - 37));
    EXPECT_EQ(EditBox::getEditing(), box_);
    EXPECT_TRUE(box_->isEditing());
    EXPECT_EQ(belowBegan_, 1);
    // The second blank in "begin  " is the text of the box itself.
    EXPECT_EQ(recorder_.events, std::vector<std::string>{"begin  "});

    // A second tap while editing does not begin again.
    tap(Vec2(817, 441));
    EXPECT_EQ(recorder_.events.size(), 1u);
}

TEST_F(EditBoxTest, TypingIsHeldToTheMaximumLength) {
    tap(Vec2(817, 441));
    EXPECT_TRUE(box_->typeText("12"));
    EXPECT_EQ(box_->getText(), " 12");
    // The blank and two digits already make three characters. typeText still returns true: the
    // result tells that the box is being edited, not that its text changed.
    EXPECT_TRUE(box_->typeText("3"));
    EXPECT_EQ(box_->getText(), " 12") << "full";
    box_->setText("");
    EXPECT_TRUE(box_->typeText("4567"));
    EXPECT_EQ(box_->getText(), "456");
    EXPECT_EQ(box_->getLabel()->getString(), "456");
    // Characters, not bytes: three two-byte letters fit.
    box_->setText("");
    box_->typeText("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    EXPECT_EQ(box_->getText(), "\xC3\xA9\xC3\xA9\xC3\xA9");
    // The "3" that did not fit and the setText calls leave no entry: a report comes when typing
    // alters the text.
    EXPECT_EQ(recorder_.events, (std::vector<std::string>{"begin  ", "changed  12", "changed 456",
                                                          "changed \xC3\xA9\xC3\xA9\xC3\xA9"}));
    // Any text goes in, numeric mode or not.
    box_->setText("");
    box_->typeText("ab");
    EXPECT_EQ(box_->getText(), "ab");
}

TEST_F(EditBoxTest, BytesThatAreNotUtf8CountOneEachForTheLimitAndTheBackspace) {
    tap(Vec2(817, 441));
    box_->setText("");
    // Stray continuation bytes, a lead byte cut short, bytes no UTF-8 text holds.
    box_->typeText("\x80\x80\xE2\xFF\xFE");
    EXPECT_EQ(box_->getText(), "\x80\x80\xE2");
    EXPECT_EQ(utf8Length("\x80\x80\xE2\xFF\xFE"), 5u);
    // One for "a", one for the three-byte sequence, one for the lead byte \xC3 with nothing after
    // it.
    EXPECT_EQ(utf8Length("a\xE2\x82\xAC\xC3"), 3u) << "a whole sequence is still one character";
    box_->setInputFlag(EditBox::InputFlag::PASSWORD);
    EXPECT_EQ(box_->getLabel()->getString(), "***");
    for (int i = 0; i < 3; ++i) box_->deleteBackward();
    EXPECT_EQ(box_->getText(), "") << "each backspace takes one of them";
}

TEST_F(EditBoxTest, DelegateHearsBeginChangedEndThenReturn) {
    tap(Vec2(817, 441));
    box_->setText("");
    box_->typeText("42");
    EXPECT_TRUE(box_->pressReturn());
    // Pressing return reports the end of editing first and the return second, both with the final
    // text. "begin" still holds the blank because the text was cleared after the tap.
    EXPECT_EQ(recorder_.events, (std::vector<std::string>{"begin  ", "changed 42", "end 42", "return 42"}));
    EXPECT_EQ(EditBox::getEditing(), nullptr);
    EXPECT_FALSE(box_->typeText("1")) << "no keyboard once editing stopped";
    EXPECT_FALSE(box_->pressReturn());
    EXPECT_EQ(box_->getText(), "42");
}

TEST_F(EditBoxTest, TouchDisabledBoxTakesNoTap) {
    box_->setTouchEnabled(false);
    tap(Vec2(817, 441));
    EXPECT_EQ(EditBox::getEditing(), nullptr);
    EXPECT_TRUE(recorder_.events.empty());
    EXPECT_EQ(belowBegan_, 1);

    box_->setTouchEnabled(true);
    tap(Vec2(817, 441));
    EXPECT_EQ(EditBox::getEditing(), box_);
    // Still 1 from the first tap: the enabled box swallowed the second.
    EXPECT_EQ(belowBegan_, 1);
}

TEST_F(EditBoxTest, HiddenBoxTakesNoTap) {
    box_->setVisible(false);
    tap(Vec2(817, 441));
    EXPECT_EQ(EditBox::getEditing(), nullptr);
    EXPECT_EQ(belowBegan_, 1);
}

TEST_F(EditBoxTest, BoxScaledToNothingTakesNoTap) {
    // Popups shrink to scale 0 to hide; a box in one must not take a tap where it stood, nor at
    // the point the shrunken popup collapses to.
    for (Node* shrunk : {static_cast<Node*>(box_), static_cast<Node*>(layer_)}) {
        shrunk->setScale(0);
        // At scale 0 the box shrinks onto its own centre (817, 441), the layer onto the window
        // centre (512, 384). Both points are tapped for each node, and the origin too.
        for (Vec2 p : {Vec2(817, 441), Vec2(0, 0), Vec2(512, 384)}) tap(p);
        EXPECT_EQ(EditBox::getEditing(), nullptr);
        // Put back before the next turn, so that the layer is tried with the box at full size.
        shrunk->setScale(1);
    }
    EXPECT_TRUE(recorder_.events.empty());
    // Two nodes times three points. The listener claims touches without a hit test, so it hears
    // them even while its layer is at scale 0.
    EXPECT_EQ(belowBegan_, 6);
}

TEST_F(EditBoxTest, BoxWhoseChildrenWereRemovedKeepsWorking) {
    // The label and the background are children of the box and go too. The frame after it drains
    // the release pool, so a pointer the box still kept to either would dangle.
    box_->removeAllChildren();
    frames(1);
    EXPECT_EQ(box_->getLabel(), nullptr);
    EXPECT_EQ(box_->getBackground(), nullptr);
    tap(Vec2(817, 441));
    ASSERT_EQ(EditBox::getEditing(), box_);
    EXPECT_TRUE(box_->typeText("12"));
    // Disabling the box in mid-edit does not stop the editing: pressReturn below still returns
    // true.
    box_->setEnabled(false);
    box_->setFontName("Arial");
    EXPECT_TRUE(box_->pressReturn());
    EXPECT_EQ(box_->getText(), " 12");
}

TEST_F(EditBoxTest, AnotherBoxTakesOverAndRemovalStopsEditing) {
    Recorder second;
    EditBox* other = EditBox::create(Size(100, 50), "EYE_blind_blind_button.png");
    other->setPosition(300, 300);
    other->setDelegate(&second);
    layer_->addChild(other);

    tap(Vec2(817, 441));
    tap(Vec2(300, 300));
    EXPECT_EQ(EditBox::getEditing(), other);
    // Starting on one box ends the other, so the first hears "end" without pressReturn and gets no
    // "return".
    EXPECT_EQ(recorder_.events, (std::vector<std::string>{"begin  ", "end  "}));
    EXPECT_EQ(second.events, std::vector<std::string>{"begin "});

    // A box that leaves the scene stops being edited; nothing dangles.
    other->removeFromParent();
    frames(1);
    EXPECT_EQ(EditBox::getEditing(), nullptr);
}

}  // namespace
}  // namespace engine::uitest

namespace engine::uitest {
namespace {

using Scale9SpriteTest = UiTest;

TEST_F(Scale9SpriteTest, KeepsCornersWhenStretched) {
    // 30 x 30, blue with a red 10 x 10 top-left corner, stretched to 90 x 60: the corner stays
    // 10 x 10 (a plain stretch would make it 30 x 20).
    Image image;
    ASSERT_TRUE(image.initWithColor(30, 30, Color4B(0, 0, 255, 255)));
    // Image rows count from the top but pixelAt counts y from the bottom: rows 0 to 9 show up at y
    // 50 to 59 of the 60-high result.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) image.setPixel(x, y, Color4B(255, 0, 0, 255));
    TextureCache::getInstance()->addImage(image, "nine.png");

    Scale9Sprite* sprite = Scale9Sprite::create("nine.png");
    EXPECT_EQ(sprite->getOriginalSize(), Size(30, 30));
    sprite->setPreferredSize(Size(90, 60));
    // With its anchor at the bottom left the sprite fills the 90 x 60 target exactly.
    sprite->setAnchorPoint(Vec2::ZERO);
    SoftwareRenderer renderer(90, 60);
    renderer.renderScene(sprite, Color4B(0, 0, 0, 255));
    EXPECT_EQ(renderer.pixelAt(5, 55), Color4B(255, 0, 0, 255));
    // A plain stretch would carry the red to x = 30 and down to y = 40, turning this pixel and the
    // one at (5, 45) red.
    EXPECT_EQ(renderer.pixelAt(15, 55), Color4B(0, 0, 255, 255));
    EXPECT_EQ(renderer.pixelAt(5, 45), Color4B(0, 0, 255, 255));
    EXPECT_EQ(renderer.pixelAt(85, 5), Color4B(0, 0, 255, 255));
}

}  // namespace
}  // namespace engine::uitest
