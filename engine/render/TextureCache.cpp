/*
 * Keeps one texture per key in a map that owns a reference to each. The reference a texture is
 * created with becomes the map's, so insertion needs no retain and every removal releases once.
 * Callers receive a borrowed pointer and must retain it to keep it beyond a removal.
 */
#include "engine/render/TextureCache.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
constexpr const char* kTag = "TextureCache";
}

TextureCache::~TextureCache() { removeAllTextures(); }

std::string TextureCache::keyFor(const std::string& name) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(name);
    // A name that resolves to no file serves as its own key.
    return full.empty() ? name : full;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        ENGINE_ERROR(kTag, "addImage: empty file name");
        return nullptr;
    }
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        ENGINE_ERROR(kTag, "addImage: image file not found: %s", path.c_str());
        return nullptr;
    }
    // The lookup uses the resolved path, so different names that resolve to the same path share
    // one texture.
    auto it = mTextures.find(fullPath);
    if (it != mTextures.end()) return it->second;

    Image image;
    if (!image.initWithImageFile(fullPath)) return nullptr;  // Image logged the file and reason.
    auto* texture = new Texture2D();
    if (!texture->initWithImage(&image)) {
        ENGINE_ERROR(kTag, "addImage: cannot make a texture of %s", fullPath.c_str());
        texture->release();
        return nullptr;
    }
    texture->setName(fullPath);
    mTextures[fullPath] = texture;
    return texture;
}

Texture2D* TextureCache::addImage(const Image* image, const std::string& key) {
    if (!image || key.empty()) return nullptr;
    // An existing key wins: the new image is not looked at, even if its pixels differ.
    auto it = mTextures.find(key);
    if (it != mTextures.end()) return it->second;
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    texture->setName(key);
    mTextures[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = mTextures.find(key);
    // The key is tried as given first, which finds full paths and the keys of in-memory images
    // without a file lookup.
    if (it == mTextures.end()) it = mTextures.find(keyFor(key));
    return it == mTextures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    // Only the pointer is known, so the whole map is searched, and every entry holding it gives up
    // its reference.
    for (auto it = mTextures.begin(); it != mTextures.end();) {
        if (it->second == texture) {
            it->second->release();
            it = mTextures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = mTextures.find(key);
    if (it == mTextures.end()) it = mTextures.find(keyFor(key));
    if (it == mTextures.end()) return;
    it->second->release();
    mTextures.erase(it);
}

void TextureCache::removeAllTextures() {
    std::map<std::string, Texture2D*> textures;
    // The map is emptied before anything is released, so code that runs during a release and
    // reaches this cache finds no entry about to go away.
    textures.swap(mTextures);
    for (auto& entry : textures) entry.second->release();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = mTextures.begin(); it != mTextures.end();) {
        // A count of one means the map's own reference is the last, so the release below destroys
        // the texture.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = mTextures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
