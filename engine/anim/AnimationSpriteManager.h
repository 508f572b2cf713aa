#pragma once
// The sprite frames that animation parts draw, by frame name. A frame the sprite-frame cache
// holds is remembered here, so that an animation made after its atlas was unloaded still draws
// the picture it drew before; a name no atlas ever listed gets the cache's logged placeholder.
// The game's shutdown drops this manager before the definition manager and the frame cache.

#include <map>
#include <string>

namespace engine {

class SpriteFrame;

class AnimationSpriteManager {
public:
    static AnimationSpriteManager* getInstance();
    /// Releases every remembered frame. Also run when the director ends.
    static void destroyInstance();

    /// The frame for `name`; never null (a placeholder when no atlas lists it).
    SpriteFrame* getSpriteFrame(const std::string& name);
    void removeAllSpriteFrames();
    size_t getSpriteFrameCount() const { return mFrames.size(); }

private:
    AnimationSpriteManager() = default;
    ~AnimationSpriteManager();

    std::map<std::string, SpriteFrame*> mFrames;
};

}  // namespace engine
