#pragma once
#include <string>

#include "base/RefPtr.h"
#include "scene/Label.h"
#include "scene/Node.h"
#include "scene/Scale9Sprite.h"

namespace engine {

class EditBox;
class EventListenerTouchOneByOne;
class Touch;

/// What an edit box tells its owner while the child types.
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    /// Editing began (the box was tapped).
    virtual void editBoxEditingDidBegin(EditBox* box) { (void)box; }
    /// Editing ended (return pressed, or another box took over).
    virtual void editBoxEditingDidEnd(EditBox* box) { (void)box; }
    /// The text changed by typing; `text` is the whole new text.
    virtual void editBoxTextChanged(EditBox* box, const std::string& text) {
        (void)box;
        (void)text;
    }
    /// The return key was pressed.
    virtual void editBoxReturn(EditBox* box) = 0;
};

/// A one-line text field over a background picture. There is no keyboard: a tap inside an
/// enabled box starts editing, and the test driver types text and presses return through
/// the box being edited (getEditing()).
class EditBox : public Node {
public:
    /// The keyboard the platform would offer; typed text is never filtered by it.
    enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
    /// How the text is shown and corrected; PASSWORD shows one '*' per character.
    enum class InputFlag {
        PASSWORD,
        SENSITIVE,
        INITIAL_CAPS_WORD,
        INITIAL_CAPS_SENTENCE,
        INITIAL_CAPS_ALL_CHARACTERS,
        LOWERCASE_ALL_CHARACTERS
    };
    /// The label of the return key.
    enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO, NEXT };

    /// A box of `size` over `normal` (stretched to the size; may be null). There is no pressed
    /// look, so `pressed` is not shown; `disabled` shows while the box is disabled.
    static EditBox* create(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed = nullptr,
                           Scale9Sprite* disabled = nullptr);
    /// A box of `size` over the picture `normalFile`.
    static EditBox* create(const Size& size, const std::string& normalFile);

    /// An empty box; use create().
    EditBox();
    ~EditBox() override;
    /// Set-up with the size and pictures.
    bool initWithSizeAndBackground(const Size& size, Scale9Sprite* normal, Scale9Sprite* disabled);

    /// Replaces the text (held to the maximum length); the delegate is not told.
    void setText(const std::string& text);
    /// The text typed or set.
    const std::string& getText() const { return text_; }
    /// The grey text shown while the box is empty.
    void setPlaceHolder(const std::string& text);
    /// The place holder.
    const std::string& getPlaceHolder() const { return placeholder_; }
    /// At most `length` characters (code points); 0 or less means no limit.
    void setMaxLength(int length) { maxLength_ = length; }
    /// The maximum length (0 or less: none).
    int getMaxLength() const { return maxLength_; }
    /// The keyboard kind (recorded only).
    void setInputMode(InputMode mode) { inputMode_ = mode; }
    /// The keyboard kind.
    InputMode getInputMode() const { return inputMode_; }
    /// How the text shows; PASSWORD hides it.
    void setInputFlag(InputFlag flag);
    /// The input flag.
    InputFlag getInputFlag() const { return inputFlag_; }
    /// The return key's label (recorded only).
    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    /// The return key's label.
    KeyboardReturnType getReturnType() const { return returnType_; }

    /// The colour of the text.
    void setFontColor(const Color3B& color);
    /// The colour of the text, with alpha.
    void setFontColor(const Color4B& color);
    /// The text colour.
    const Color4B& getFontColor() const { return fontColor_; }
    /// The colour of the place holder.
    void setPlaceholderFontColor(const Color4B& color);
    /// The font name and size of the text.
    void setFont(const std::string& name, float size);
    /// The font name of the text.
    void setFontName(const std::string& name) { setFont(name, fontSize_); }
    /// The font size; 0 means 0.6 x the box height.
    void setFontSize(float size) { setFont(fontName_, size); }
    /// The font size in use.
    float getFontSize() const;

    /// Who hears of editing (not retained; usually the scene that holds the box).
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    /// The delegate, or null.
    EditBoxDelegate* getDelegate() const { return delegate_; }
    /// Whether a tap may start editing.
    void setTouchEnabled(bool enabled);
    /// Whether a tap may start editing.
    bool isTouchEnabled() const { return touchEnabled_; }
    /// A disabled box takes no tap and shows its disabled picture.
    void setEnabled(bool enabled);
    /// Whether the box is enabled.
    bool isEnabled() const { return enabled_; }

    /// Starts editing as a tap would: the box being edited before ends first; calls did-begin.
    void openKeyboard();
    /// Ends editing without return: calls did-end.
    void closeKeyboard();
    /// Whether this box is being edited.
    bool isEditing() const { return editing_ == this; }
    /// The box being edited, or null.
    static EditBox* getEditing() { return editing_; }
    /// Appends `text`, held to the maximum length, then tells text-changed; false when this box
    /// is not being edited.
    bool typeText(const std::string& text);
    /// Removes the last character, then tells text-changed; false when not being edited.
    bool deleteBackward();
    /// Ends editing with the return key: did-end, then return; false when not being edited.
    bool pressReturn();

    /// The label that shows the text (or the place holder).
    Label* getLabel() const { return heldChild(this, label_); }
    /// The background picture, or null.
    Scale9Sprite* getBackground() const { return heldChild(this, normal_); }

    /// Leaving the scene drops the editing silently.
    void onExit() override;

private:
    /// Whether the box and its ancestors are visible and it takes taps.
    bool acceptsTouches() const;
    bool containsWorldPoint(const Vec2& worldPoint) const;
    /// Shows the text or the place holder.
    void refreshLabel();
    void refreshBackground();
    /// `text` cut to the maximum length.
    std::string clampToMaxLength(const std::string& text) const;

    static EditBox* editing_;

    std::string text_;
    std::string placeholder_;
    std::string fontName_;
    float fontSize_ = 0;
    Color4B fontColor_ = Color4B::WHITE;
    Color4B placeholderColor_ = Color4B(166, 166, 166, 255);
    int maxLength_ = -1;
    InputMode inputMode_ = InputMode::SINGLE_LINE;
    InputFlag inputFlag_ = InputFlag::INITIAL_CAPS_ALL_CHARACTERS;
    KeyboardReturnType returnType_ = KeyboardReturnType::DEFAULT;
    EditBoxDelegate* delegate_ = nullptr;
    bool touchEnabled_ = true;
    bool enabled_ = true;
    // Children; the handles keep them alive even when someone removes them.
    RefPtr<Scale9Sprite> normal_;
    RefPtr<Scale9Sprite> disabled_;
    RefPtr<Label> label_;
    RefPtr<EventListenerTouchOneByOne> listener_;
};

/// The names under which the game's UI code knows these classes.
namespace ui {
using engine::EditBox;
using engine::EditBoxDelegate;
}  // namespace ui

}  // namespace engine
