/*
 * Maps keys to shared textures and remembers which keys failed. Both addImage forms answer from
 * the map first, then build a texture and hand it to keep, which leaves the map holding its single
 * reference. A count of one is therefore how the two cleanup passes recognise a texture that
 * nobody else uses.
 */
#include "render/TextureCache.h"

#include <new>

#include "base/Log.h"
#include "io/FileUtils.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache cache;
    return &cache;
}

Texture2D* TextureCache::addImage(const std::string& file) {
    if (file.empty()) return nullptr;
    if (Texture2D* cached = getTextureForKey(file)) return cached;
    if (failed_.count(file)) return nullptr;  // said once already
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(file)) {
        files->reportMissingAsset(file);
        failed_.insert(file);
        return nullptr;
    }
    Texture2D* texture = new (std::nothrow) Texture2D();
    // Running out of memory here is not recorded in failed_, so a later request tries again.
    if (!texture) return nullptr;
    if (!texture->initWithFile(file)) {  // logged, naming the file
        delete texture;
        failed_.insert(file);
        return nullptr;
    }
    return keep(texture, file);
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    if (Texture2D* cached = getTextureForKey(key)) return cached;
    // Owned by the cache alone (not the release pool) until a node takes its own reference.
    Texture2D* texture = new (std::nothrow) Texture2D();
    if (!texture) return nullptr;
    if (!texture->initWithImage(image)) {
        delete texture;
        return nullptr;
    }
    return keep(texture, key);
}

Texture2D* TextureCache::keep(Texture2D* texture, const std::string& key) {
    texture->setName(key);
    // The map's handle takes its reference before release drops the first one; the other way round
    // the texture would be destroyed.
    textures_[key] = texture;
    texture->release();  // the cache's handle is the one reference
    failed_.erase(key);
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    // The search is by pointer, so it walks the whole map. The pointer is only compared, which
    // still works after an erase has freed the texture.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.get() == texture)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& key) { textures_.erase(key); }

void TextureCache::removeAllTextures() {
    // Release outside the map: a texture's destructor must not see a half-cleared cache.
    auto old = std::move(textures_);
    // A moved-from map is valid but its contents are unspecified, so it is emptied explicitly.
    textures_.clear();
}

void TextureCache::releaseUnusedPixels() {
    // The entries and their sizes stay. A texture made from an Image has no file to decode again,
    // so releasePixels leaves it alone.
    for (auto& [key, texture] : textures_)
        if (texture->getReferenceCount() == 1) texture->releasePixels();
}

void TextureCache::reset() {
    removeAllTextures();
    failed_.clear();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

}  // namespace engine
