#pragma once
// Textures loaded from image files, keyed by their full path. The director owns the cache
// (`Director::getInstance()->getTextureCache()`) and drops it when it ends.

#include <map>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Image;
class Texture2D;

class TextureCache : public Ref {
public:
    TextureCache() = default;
    ~TextureCache() override;

    /// The texture of an image file (found along the search paths), loaded once and kept;
    /// null, with a log line naming the file, when it is missing or cannot be decoded.
    Texture2D* addImage(const std::string& path);
    /// Keeps a texture made from `image` under `key`; an existing texture for the key is returned.
    Texture2D* addImage(const Image* image, const std::string& key);

    /// Accepts the name given to `addImage` or the full path; null when not cached.
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    void removeAllTextures();
    /// Drops textures that nothing but the cache holds.
    void removeUnusedTextures();
    size_t getTextureCount() const { return mTextures.size(); }

private:
    std::string keyFor(const std::string& name) const;

    std::map<std::string, Texture2D*> mTextures;
};

}  // namespace engine
