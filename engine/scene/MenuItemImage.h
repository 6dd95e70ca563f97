#pragma once
#include <string>

#include "base/RefPtr.h"
#include "scene/MenuItem.h"
#include "scene/Sprite.h"

namespace engine {

/// A menu item showing a normal picture, a pressed picture while held and an optional disabled
/// picture. Its content size is the normal picture's; the pictures are its children.
class MenuItemImage : public MenuItem {
public:
    /// Normal and pressed pictures, no callback.
    static MenuItemImage* create(const std::string& normal, const std::string& selected);
    /// Normal and pressed pictures with a callback (which may be empty).
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const Callback& callback);
    /// Normal and pressed pictures, no callback (a null callback spelt out).
    static MenuItemImage* create(const std::string& normal, const std::string& selected, std::nullptr_t);
    /// Normal, pressed and disabled pictures, no callback.
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled);
    /// Normal, pressed and disabled pictures with a callback.
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, const Callback& callback);

    /// Set-up from picture files; an empty name means no such picture.
    bool initWithFiles(const std::string& normal, const std::string& selected, const std::string& disabled,
                       const Callback& callback);

    /// Replaces the normal picture (and the content size).
    void setNormalImage(Sprite* image);
    /// Replaces the pressed picture.
    void setSelectedImage(Sprite* image);
    /// Replaces the disabled picture.
    void setDisabledImage(Sprite* image);
    /// The normal picture, or null.
    Sprite* getNormalImage() const { return held(normal_); }
    /// The pressed picture, or null.
    Sprite* getSelectedImage() const { return held(selectedImage_); }
    /// The disabled picture, or null.
    Sprite* getDisabledImage() const { return held(disabled_); }
    /// Replaces the normal picture by file name.
    void setNormalImageFile(const std::string& file);
    /// Replaces the pressed picture by file name.
    void setSelectedImageFile(const std::string& file);
    /// Replaces the disabled picture by file name.
    void setDisabledImageFile(const std::string& file);

    /// Shows the pressed picture.
    void selected() override;
    /// Shows the normal picture again.
    void unselected() override;
    /// Shows the disabled picture while disabled.
    void setEnabled(bool enabled) override;
    /// Fades the pictures with the item.
    void setOpacity(std::uint8_t opacity) override;
    /// Tints the pictures with the item.
    void setColor(const Color3B& color) override;


private:
    /// Swaps the picture in `slot` for `image`.
    void replaceImage(RefPtr<Sprite>& slot, Sprite* image);
    /// The picture in `slot` while it is still one of the item's children, else null.
    Sprite* held(const RefPtr<Sprite>& slot) const { return heldChild(this, slot); }
    /// Shows the one picture that matches the item's state.
    void updateImages();

    // Children of the item; the handles keep them alive even when someone removes them.
    RefPtr<Sprite> normal_;
    RefPtr<Sprite> selectedImage_;
    RefPtr<Sprite> disabled_;
};

}  // namespace engine
