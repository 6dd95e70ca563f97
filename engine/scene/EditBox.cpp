/*
 * A text field whose touch listener turns a tap into an editing session. The static editing_ names
 * the one box being edited, and typeText(), deleteBackward() and pressReturn() return false on any
 * other box. Edits change text_, then refreshLabel() redraws it, then the delegate is told.
 * Opening a box closes the previous one first.
 */
#include "scene/EditBox.h"

#include "base/Utf8.h"
#include "runtime/Director.h"
#include "runtime/EventDispatcher.h"
#include "runtime/EventListenerTouchOneByOne.h"
#include "runtime/Touch.h"
#include "scene/Label.h"
#include "scene/Scale9Sprite.h"

namespace engine {

namespace {

// Room between the box's left edge and its text.
constexpr float TEXT_PADDING = 5;

}  // namespace

EditBox* EditBox::editing_ = nullptr;

EditBox* EditBox::create(const Size& size, Scale9Sprite* normal, Scale9Sprite* /*pressed*/, Scale9Sprite* disabled) {
    return createAutoreleasedWith<EditBox>(
        [&](EditBox& box) { return box.initWithSizeAndBackground(size, normal, disabled); });
}

EditBox* EditBox::create(const Size& size, const std::string& normalFile) {
    return create(size, normalFile.empty() ? nullptr : Scale9Sprite::create(normalFile));
}

EditBox::EditBox() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

EditBox::~EditBox() {
    // editing_ is a plain pointer and would dangle once the box is gone.
    if (editing_ == this) editing_ = nullptr;
}

bool EditBox::initWithSizeAndBackground(const Size& size, Scale9Sprite* normal, Scale9Sprite* disabled) {
    // Must come before the label is made: without a set font size, getFontSize() takes 0.6 of the
    // content height, so a box 50 high gets size 30.
    setContentSize(size);
    for (Scale9Sprite* picture : {normal, disabled}) {
        // Either picture may be null; the box then works without it.
        if (!picture) continue;
        picture->setPreferredSize(size);
        picture->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        picture->setPosition(size.width / 2, size.height / 2);
        addChild(picture, 0);
    }
    normal_ = normal;
    disabled_ = disabled;
    refreshBackground();

    label_ = Label::createWithSystemFont("", fontName_, getFontSize());
    label_->setAnchorPoint(Vec2(0, 0.5f));
    label_->setPosition(TEXT_PADDING, size.height / 2);
    addChild(label_.get(), 1);
    refreshLabel();

    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event*) {
        // Only touches that begin inside the box are claimed, and as the listener swallows
        // touches, those go no further.
        return acceptsTouches() && containsWorldPoint(touch->getLocation());
    };
    // A tap: editing starts when the finger lifts inside the box.
    listener_->onTouchEnded = [this](Touch* touch, Event*) {
        // Checked again, because the finger may have slid off or the box been disabled or hidden
        // since the touch began.
        if (acceptsTouches() && containsWorldPoint(touch->getLocation())) openKeyboard();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
    return true;
}

bool EditBox::acceptsTouches() const {
    if (!touchEnabled_ || !enabled_) return false;
    // A hidden ancestor hides the box too, so the whole parent chain is walked.
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

bool EditBox::containsWorldPoint(const Vec2& worldPoint) const {
    const Size& size = getContentSize();
    // The point is taken into the box's own space, so the test rectangle can start at 0, 0
    // whatever the box's position or parents.
    return Rect(0, 0, size.width, size.height).containsPoint(convertToNodeSpace(worldPoint));
}

std::string EditBox::clampToMaxLength(const std::string& text) const {
    // A limit of zero or less means no limit. Length is counted by utf8Length() rather than in
    // bytes, so multi-byte text is not cut mid-character.
    if (maxLength_ <= 0 || utf8Length(text) <= static_cast<std::size_t>(maxLength_)) return text;
    return utf8Prefix(text, static_cast<std::size_t>(maxLength_));
}

void EditBox::setText(const std::string& text) {
    // Clamped like typed text, but the delegate is not told of changes made by code.
    text_ = clampToMaxLength(text);
    refreshLabel();
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refreshLabel();
}

void EditBox::setInputFlag(InputFlag flag) {
    inputFlag_ = flag;
    refreshLabel();
}

void EditBox::setFontColor(const Color3B& color) { setFontColor(Color4B(color, 255)); }

void EditBox::setFontColor(const Color4B& color) {
    fontColor_ = color;
    refreshLabel();
}

void EditBox::setPlaceholderFontColor(const Color4B& color) {
    placeholderColor_ = color;
    refreshLabel();
}

void EditBox::setFont(const std::string& name, float size) {
    fontName_ = name;
    fontSize_ = size;
    if (Label* label = getLabel()) {
        label->setSystemFontName(name);
        label->setSystemFontSize(getFontSize());
    }
}

// A size of zero or less selects the fallback of 0.6 times the box height.
float EditBox::getFontSize() const { return fontSize_ > 0 ? fontSize_ : 0.6f * getContentSize().height; }

void EditBox::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    // The listener does not exist until the box is initialised; the flag is kept either way and
    // acceptsTouches() reads it.
    if (listener_) listener_->setEnabled(enabled);
}

void EditBox::setEnabled(bool enabled) {
    enabled_ = enabled;
    refreshBackground();
}

void EditBox::refreshBackground() {
    Scale9Sprite* normal = heldChild(this, normal_);
    Scale9Sprite* disabled = heldChild(this, disabled_);
    // Without a disabled picture the normal one stays visible, so a disabled box never loses its
    // background.
    const bool showDisabled = !enabled_ && disabled;
    if (normal) normal->setVisible(!showDisabled);
    if (disabled) disabled->setVisible(showDisabled);
}

void EditBox::refreshLabel() {
    Label* label = getLabel();
    if (!label) return;
    // The placeholder is shown in its own colour and is never masked, even for a password box.
    if (text_.empty()) {
        label->setString(placeholder_);
        label->setTextColor(placeholderColor_);
        return;
    }
    // The mask has one asterisk per character, not per byte; text_ itself keeps the real input.
    label->setString(inputFlag_ == InputFlag::PASSWORD ? std::string(utf8Length(text_), '*') : text_);
    label->setTextColor(fontColor_);
}

void EditBox::openKeyboard() {
    if (editing_ == this) return;
    // Delegate calls may release the last outside reference to the box, so it is held until the
    // method returns.
    RefPtr<EditBox> keep(this);
    // The previous box reports its end before this one reports its beginning.
    if (EditBox* previous = editing_) previous->closeKeyboard();
    editing_ = this;
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::closeKeyboard() {
    if (editing_ != this) return;
    RefPtr<EditBox> keep(this);
    // Cleared before the delegate runs, so closing again from the callback returns at once, and
    // the callback may open a box.
    editing_ = nullptr;
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

bool EditBox::typeText(const std::string& text) {
    if (editing_ != this) return false;
    RefPtr<EditBox> keep(this);
    // The joined text is clamped, not the new part: with a limit of 5, "abcd" plus "xyz" becomes
    // "abcdx".
    const std::string typed = clampToMaxLength(text_ + text);
    if (typed == text_) return true;  // full: the keystrokes are dropped, nothing changed
    text_ = typed;
    refreshLabel();
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
    return true;
}

bool EditBox::deleteBackward() {
    if (editing_ != this) return false;
    // The key counts as handled, but with nothing to delete the delegate hears of no change. The
    // check also keeps the length minus one below from wrapping around.
    if (text_.empty()) return true;
    RefPtr<EditBox> keep(this);
    text_ = utf8Prefix(text_, utf8Length(text_) - 1);
    refreshLabel();
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
    return true;
}

bool EditBox::pressReturn() {
    if (editing_ != this) return false;
    RefPtr<EditBox> keep(this);
    editing_ = nullptr;
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
    // delegate_ is tested afresh, since the callback above may have cleared it.
    if (delegate_) delegate_->editBoxReturn(this);
    return true;
}

void EditBox::onExit() {
    // Leaving the stage ends editing without a delegate call, unlike closeKeyboard().
    if (editing_ == this) editing_ = nullptr;
    Node::onExit();
}

}  // namespace engine
