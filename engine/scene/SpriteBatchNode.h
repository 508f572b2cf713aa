#pragma once
// A parent for sprites cut from one texture. Drawing visits the children like any node; the
// batch keeps the texture, the capacity and the blend the game gives it.

#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

class SpriteBatchNode : public Node {
public:
    static constexpr size_t kDefaultCapacity = 29;

    /// Null when the image file cannot be loaded.
    static SpriteBatchNode* create(const std::string& filename, size_t capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, size_t capacity = kDefaultCapacity);
    ~SpriteBatchNode() override;

    bool initWithTexture(Texture2D* texture, size_t capacity);
    bool initWithFile(const std::string& filename, size_t capacity);

    Texture2D* getTexture() const { return mTexture; }
    void setTexture(Texture2D* texture);
    size_t getCapacity() const { return mCapacity; }
    void setBlendFunc(const BlendFunc& blend) { mBlendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return mBlendFunc; }

    /// Only sprites join a batch; anything else is refused with a log line. Sprites on another
    /// texture are accepted (frames without pictures each have their own placeholder).
    using Node::addChild;  // the shorter forms forward to the two below
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;

protected:
    SpriteBatchNode() = default;
    bool acceptChild(Node* child) const;

    Texture2D* mTexture = nullptr;
    size_t mCapacity = kDefaultCapacity;
    BlendFunc mBlendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
