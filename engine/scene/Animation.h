#pragma once
// Frame animations: a list of sprite frames shown one after another, and the action that
// plays them on a sprite.

#include <string>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Sprite;
class SpriteFrame;

class Animation : public Ref {
public:
    struct Frame {
        SpriteFrame* spriteFrame = nullptr;
        float delayUnits = 1.f;  ///< how long it shows, in units of the delay per unit
    };

    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit = 0.f,
                                             unsigned int loops = 1);
    ~Animation() override;

    void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1.f);
    /// Adds a frame showing the whole picture of an image file; false when it cannot be loaded.
    bool addSpriteFrameWithFile(const std::string& filename);
    /// Adds the named frame of the sprite-frame cache (a placeholder for an unknown name).
    void addSpriteFrameWithName(const std::string& name);

    const std::vector<Frame>& getFrames() const { return mFrames; }
    float getDelayPerUnit() const { return mDelayPerUnit; }
    void setDelayPerUnit(float seconds) { mDelayPerUnit = seconds > 0.f ? seconds : 0.f; }
    float getTotalDelayUnits() const { return mTotalDelayUnits; }
    /// One pass over the frames, in seconds.
    float getDuration() const { return mTotalDelayUnits * mDelayPerUnit; }
    unsigned int getLoops() const { return mLoops; }
    void setLoops(unsigned int loops) { mLoops = loops > 0 ? loops : 1; }
    /// When set, the sprite shows its earlier frame again once the animation stops.
    bool getRestoreOriginalFrame() const { return mRestoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { mRestoreOriginalFrame = restore; }

    Animation* clone() const;

private:
    Animation() = default;
    std::vector<Frame> mFrames;
    float mDelayPerUnit = 0.f;
    float mTotalDelayUnits = 0.f;
    unsigned int mLoops = 1;
    bool mRestoreOriginalFrame = false;
};

/// Plays an animation on a sprite over loops x its duration. The first frame shows at the first
/// step; frame i shows from its start time on (a frame is never skipped by rounding).
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;
    bool initWithAnimation(Animation* animation);

    Animation* getAnimation() const { return mAnimation; }
    /// Index of the frame shown last, -1 before the first step.
    int getCurrentFrameIndex() const { return mCurrentIndex; }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animate* clone() const override;
    /// The frames in reverse order, same delays and loops.
    Animate* reverse() const override;

private:
    Animate() = default;
    Animation* mAnimation = nullptr;
    std::vector<float> mSplitTimes;  ///< start of each frame as a fraction of one loop
    SpriteFrame* mOriginalFrame = nullptr;
    Sprite* mSprite = nullptr;
    int mCurrentIndex = -1;
    long mCurrentLoop = -1;
};

}  // namespace engine
