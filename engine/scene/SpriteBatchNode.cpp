/*
 * Parents sprites and keeps one retained texture, a capacity and a blend setting beside them. Both
 * factories allocate a batch, run the matching init and return it autoreleased, or delete it and
 * return null when init fails. The file route only loads the texture and then joins the texture
 * route.
 */
#include "engine/scene/SpriteBatchNode.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& filename, size_t capacity) {
    auto* batch = new SpriteBatchNode();
    if (batch->initWithFile(filename, capacity)) {
        batch->autorelease();
        return batch;
    }
    delete batch;
    return nullptr;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, size_t capacity) {
    auto* batch = new SpriteBatchNode();
    if (batch->initWithTexture(texture, capacity)) {
        batch->autorelease();
        return batch;
    }
    delete batch;
    return nullptr;
}

SpriteBatchNode::~SpriteBatchNode() { safeRelease(mTexture); }

bool SpriteBatchNode::initWithTexture(Texture2D* texture, size_t capacity) {
    if (!Node::init()) return false;
    setTexture(texture);
    // Zero is not kept as a capacity: it becomes kDefaultCapacity, 29.
    mCapacity = capacity > 0 ? capacity : kDefaultCapacity;
    return true;
}

bool SpriteBatchNode::initWithFile(const std::string& filename, size_t capacity) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture) return false;
    return initWithTexture(texture, capacity);
}

void SpriteBatchNode::setTexture(Texture2D* texture) {
    if (texture == mTexture) return;
    // The new texture is retained before the old one is released, so a texture kept alive only
    // through the old one survives the swap.
    safeRetain(texture);
    safeRelease(mTexture);
    mTexture = texture;
    if (mTexture && !mTexture->hasPremultipliedAlpha()) mBlendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

bool SpriteBatchNode::acceptChild(Node* child) const {
    // Null is refused silently, other non-sprites with a log line; classes derived from Sprite
    // pass the cast.
    if (!child) return false;
    if (dynamic_cast<Sprite*>(child)) return true;
    ENGINE_ERROR("SpriteBatchNode", "only sprites can be added to a sprite batch; child refused");
    return false;
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
    if (acceptChild(child)) Node::addChild(child, localZOrder, tag);
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, const std::string& name) {
    if (acceptChild(child)) Node::addChild(child, localZOrder, name);
}

}  // namespace engine
