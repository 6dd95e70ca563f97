/*
 * Builds a menu item out of up to three sprites and keeps one of them visible according to the
 * enabled and selected state. The factories funnel into initWithFiles, which turns file names into
 * sprites and hands them to the setters. Those setters share replaceImage, which swaps the child
 * and then calls updateImages to choose again what is shown. State changes go to MenuItem first
 * and then to updateImages. Reads go through held, so a picture that was removed from the item
 * counts as absent even though its handle is still set.
 */
#include "scene/MenuItemImage.h"

#include "scene/Sprite.h"

namespace engine {

namespace {
Sprite* spriteFor(const std::string& file) { return file.empty() ? nullptr : Sprite::create(file); }
}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected) {
    return create(normal, selected, std::string(), Callback());
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const Callback& callback) {
    return create(normal, selected, std::string(), callback);
}

// A literal nullptr matches this overload exactly. Without it the argument could convert to
// std::string through the const char* constructor, which must not be given null.
MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, std::nullptr_t) {
    return create(normal, selected, std::string(), Callback());
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled) {
    return create(normal, selected, disabled, Callback());
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const Callback& callback) {
    return createAutoreleasedWith<MenuItemImage>(
        [&](MenuItemImage& item) { return item.initWithFiles(normal, selected, disabled, callback); });
}

bool MenuItemImage::initWithFiles(const std::string& normal, const std::string& selected,
                                  const std::string& disabled, const Callback& callback) {
    if (!initWithCallback(callback)) return false;
    setNormalImage(spriteFor(normal));
    setSelectedImage(spriteFor(selected));
    setDisabledImage(spriteFor(disabled));
    return true;
}

// The old picture leaves before the slot is overwritten, because held needs the slot to find it.
// Opacity and colour are copied by hand since Node does not cascade them to children.
void MenuItemImage::replaceImage(RefPtr<Sprite>& slot, Sprite* image) {
    if (slot == image) return;
    if (Sprite* old = held(slot)) removeChild(old, true);
    slot = image;
    if (image) {
        image->setAnchorPoint(Vec2::ZERO);
        image->setPosition(Vec2::ZERO);
        image->setOpacity(getOpacity());
        image->setColor(getColor());
        addChild(image);
    }
    updateImages();
}

void MenuItemImage::setNormalImage(Sprite* image) {
    replaceImage(normal_, image);
    // Runs even when replaceImage returned early, so setting the same sprite again picks up a
    // changed size. Without a normal picture the size is zero.
    setContentSize(normal_ ? normal_->getContentSize() : Size::ZERO);
}

void MenuItemImage::setSelectedImage(Sprite* image) { replaceImage(selectedImage_, image); }

void MenuItemImage::setDisabledImage(Sprite* image) { replaceImage(disabled_, image); }

void MenuItemImage::setNormalImageFile(const std::string& file) { setNormalImage(spriteFor(file)); }

void MenuItemImage::setSelectedImageFile(const std::string& file) { setSelectedImage(spriteFor(file)); }

void MenuItemImage::setDisabledImageFile(const std::string& file) { setDisabledImage(spriteFor(file)); }

void MenuItemImage::updateImages() {
    // A missing pressed or disabled picture falls back to the normal one.
    Sprite* normal = held(normal_);
    Sprite* pressed = held(selectedImage_);
    Sprite* disabled = held(disabled_);
    // Disabled wins over pressed: a disabled item that is also selected shows its disabled
    // picture, or the normal one if it has none. With no normal picture to fall back on, nothing
    // is visible.
    Sprite* shown = normal;
    if (!isEnabled() && disabled)
        shown = disabled;
    else if (isEnabled() && isSelected() && pressed)
        shown = pressed;
    for (Sprite* image : {normal, pressed, disabled})
        if (image) image->setVisible(image == shown);
}

void MenuItemImage::selected() {
    // The base call comes first because updateImages reads the state back through isSelected().
    MenuItem::selected();
    updateImages();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemImage::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImages();
}

void MenuItemImage::setOpacity(std::uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    for (Sprite* image : {held(normal_), held(selectedImage_), held(disabled_)})
        if (image) image->setOpacity(opacity);
}

void MenuItemImage::setColor(const Color3B& color) {
    MenuItem::setColor(color);
    for (Sprite* image : {held(normal_), held(selectedImage_), held(disabled_)})
        if (image) image->setColor(color);
}

}  // namespace engine
