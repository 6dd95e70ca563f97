#pragma once
#include <map>
#include <set>
#include <string>

#include "base/RefPtr.h"
#include "render/Texture2D.h"

namespace engine {

class Image;

/// Pictures loaded from the asset folders, keyed by the file name they were asked for. The cache
/// holds one reference per texture; sprites hold their own, so purging the cache never takes a
/// picture away from a live node.
class TextureCache {
public:
    /// The one cache of the process.
    static TextureCache* getInstance();

    /// The texture of `file`, loaded and cached at the first request; null (after reporting the
    /// missing asset, or logging an error naming a picture that cannot be decoded) when it fails.
    /// A failure is remembered for the run: it is said once, and later requests fail quietly.
    Texture2D* addImage(const std::string& file);
    /// Caches a texture made from `image` under `key` (an existing entry for `key` wins); null
    /// when the image is empty.
    Texture2D* addImage(const Image& image, const std::string& key);
    /// The cached texture of `key`, or null.
    Texture2D* getTextureForKey(const std::string& key) const;
    /// Whether `key` is cached.
    bool hasTexture(const std::string& key) const { return getTextureForKey(key) != nullptr; }
    /// Drops the cache's reference to `texture`.
    void removeTexture(Texture2D* texture);
    /// Drops the cache's reference to the texture of `key`.
    void removeTextureForKey(const std::string& key);
    /// Drops every cached texture (textures still used by nodes live on without the cache).
    void removeAllTextures();
    /// Drops the textures that nothing but the cache holds.
    void removeUnusedTextures();
    /// How many textures are cached.
    std::size_t getTextureCount() const { return textures_.size(); }
    /// Frees the decoded pixels of the textures that nothing but the cache holds (they decode
    /// again on the next draw); the director calls it when a scene is gone.
    void releaseUnusedPixels();
    /// Remembers for the run that the picture of `key` (one not read from a file of that name,
    /// such as a particle description's embedded picture) cannot be made.
    void rememberFailure(const std::string& key) { failed_.insert(key); }
    /// Whether addImage or rememberFailure has seen `key` fail this run.
    bool hasFailed(const std::string& key) const { return failed_.count(key) != 0; }
    /// Back to an empty cache that has seen no failure (tests, a new engine).
    void reset();

private:
    TextureCache() = default;
    /// Caches a new texture (its first reference becomes the cache's) under `key`.
    Texture2D* keep(Texture2D* texture, const std::string& key);
    std::map<std::string, RefPtr<Texture2D>> textures_;
    std::set<std::string> failed_;  // files that are missing or cannot be decoded
};

}  // namespace engine
