#pragma once
// Particle systems: an emitter node that spawns, moves, colours and retires particles, and the
// quad system that draws them as one batch of textured squares.
//
// Particle description files (the game keeps them as "Particles/<name>.plist") are a small XML
// dictionary: one root element <particles>, one child element per key, the value as its text.
//
//   <particles version="1">
//     <maxParticles>40</maxParticles>
//     <duration>-1</duration>
//     <emitterMode>gravity</emitterMode>
//     <gravity>0 -120</gravity>
//     <startColor>1 0.8 0.2 1</startColor>
//     <texture>Particles/spark.png</texture>
//   </particles>
//
// Values: numbers in C notation; points "x y"; colours "r g b a", each 0..1; flags true/false.
//   maxParticles          whole number 1..10000 (default 50): particles alive at once
//   duration              seconds of emission, -1 for ever (default -1)
//   emissionRate          particles per second (default maxParticles / life)
//   life, lifeVariance    seconds a particle lives (default 1, 0)
//   angle, angleVariance  emission direction, degrees counter-clockwise from +x (default 90, 0)
//   emitterMode           gravity | radius (default gravity)
//   gravity mode:         gravity (point), speed, speedVariance, radialAcceleration,
//                         radialAccelerationVariance, tangentialAcceleration,
//                         tangentialAccelerationVariance, rotationIsDir (flag)
//   radius mode:          startRadius, startRadiusVariance, endRadius (-1: as start),
//                         endRadiusVariance, rotatePerSecond (degrees), rotatePerSecondVariance
//   startSize, startSizeVariance, endSize (-1: as start), endSizeVariance     (points; 16, 0, -1, 0)
//   startSpin, startSpinVariance, endSpin, endSpinVariance                    (clockwise degrees; 0)
//   startColor, startColorVariance, endColor, endColorVariance  (colours; white to clear white, no variance)
//   positionType          free | relative | grouped (default free)
//   position              the node's position (point), not an offset inside it, so that a copy
//                         that takes the node position keeps it; positionVariance: spawn spread
//   blendFunc             "source destination", factor names (ONE, ZERO, SRC_ALPHA,
//                         ONE_MINUS_SRC_ALPHA, DST_COLOR, ...) or GL numbers
//                         (default SRC_ALPHA ONE_MINUS_SRC_ALPHA)
//   texture               image file, looked up beside the description file, then on the search paths
//
// Every key is optional. A file that cannot be found or is empty makes initialisation fail. A file
// that is not well-formed, an unknown key or a bad value is logged with the file and line, and the
// affected settings keep their defaults, so the effect still builds.
//
// Randomness comes from a generator per system, seeded from one process-wide sequence that tests
// restart with setDefaultRandomSeed, so a run is reproducible.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

class ParticleSystem : public Node {
public:
    enum class Mode { GRAVITY, RADIUS };
    enum class PositionType {
        FREE,      ///< particles stay where they were born in the world when the emitter moves
        RELATIVE,  ///< they stay where they were born in the parent, and follow the parent
        GROUPED    ///< they move with the emitter
    };

    static constexpr float DURATION_INFINITY = -1.f;
    static constexpr float END_SIZE_EQUAL_TO_START_SIZE = -1.f;
    static constexpr float END_RADIUS_EQUAL_TO_START_RADIUS = -1.f;
    static constexpr int MAX_TOTAL_PARTICLES = 10000;

    struct Particle {
        Vec2 pos;       ///< offset from the emitter centre
        Vec2 startPos;  ///< emitter centre at birth: world space (FREE) or parent space (RELATIVE)
        Color4F color;
        Color4F startColor;
        Color4F endColor;
        float size = 0.f;
        float startSize = 0.f;
        float endSize = 0.f;
        float rotation = 0.f;
        float startRotation = 0.f;
        float endRotation = 0.f;
        float timeToLive = 0.f;
        float life = 0.f;
        // gravity mode
        Vec2 dir;
        float radialAccel = 0.f;
        float tangentialAccel = 0.f;
        // radius mode
        float angle = 0.f;  ///< radians
        float degreesPerSecond = 0.f;
        float radius = 0.f;
        float deltaRadius = 0.f;
    };

    ~ParticleSystem() override;

    /// Gives the system room for `count` particles and the default settings; false for count <= 0.
    virtual bool initWithTotalParticles(int count);
    /// Reads a description file (a name along the search paths or a full path); see the top of this file.
    virtual bool initWithFile(const std::string& file);
    /// The same from text; `file` names it in log lines, `directory` is where its texture is looked for.
    bool initWithDescription(const std::string& text, const std::string& file, const std::string& directory);

    // --- life ---------------------------------------------------------------------------------
    /// Stops emitting; particles alive finish their lives.
    void stopSystem();
    /// Drops every particle and emits again from the start of the duration.
    void resetSystem();
    bool isActive() const { return mIsActive; }
    bool isFull() const { return static_cast<int>(mParticles.size()) >= mTotalParticles; }
    int getParticleCount() const { return static_cast<int>(mParticles.size()); }
    const std::vector<Particle>& getParticles() const { return mParticles; }
    /// Seconds emitted since the last reset.
    float getElapsed() const { return static_cast<float>(mElapsed); }
    /// Removes the node from its parent once it has stopped and its last particle has died.
    void setAutoRemoveOnFinish(bool value) { mAutoRemoveOnFinish = value; }
    bool isAutoRemoveOnFinish() const { return mAutoRemoveOnFinish; }

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    /// Where particle `p` is drawn, in this node's space.
    Vec2 getParticleLocalPosition(const Particle& p) const;

    // --- randomness -----------------------------------------------------------------------------
    void setRandomSeed(uint32_t seed);
    /// Restarts the sequence that seeds newly created systems.
    static void setDefaultRandomSeed(uint32_t seed);

    // --- emitter settings -------------------------------------------------------------------------
    float getDuration() const { return mDuration; }
    void setDuration(float value) { mDuration = value; }
    float getEmissionRate() const { return mEmissionRate; }
    void setEmissionRate(float value) { mEmissionRate = value; }
    int getTotalParticles() const { return mTotalParticles; }
    /// Lowering the total drops the newest particles above it.
    void setTotalParticles(int value);

    float getLife() const { return mLife; }
    void setLife(float value) { mLife = value; }
    float getLifeVar() const { return mLifeVar; }
    void setLifeVar(float value) { mLifeVar = value; }
    float getAngle() const { return mAngle; }
    void setAngle(float value) { mAngle = value; }
    float getAngleVar() const { return mAngleVar; }
    void setAngleVar(float value) { mAngleVar = value; }

    Mode getEmitterMode() const { return mEmitterMode; }
    void setEmitterMode(Mode mode) { mEmitterMode = mode; }

    // gravity mode
    const Vec2& getGravity() const { return mGravity; }
    void setGravity(const Vec2& value) { mGravity = value; }
    float getSpeed() const { return mSpeed; }
    void setSpeed(float value) { mSpeed = value; }
    float getSpeedVar() const { return mSpeedVar; }
    void setSpeedVar(float value) { mSpeedVar = value; }
    float getTangentialAccel() const { return mTangentialAccel; }
    void setTangentialAccel(float value) { mTangentialAccel = value; }
    float getTangentialAccelVar() const { return mTangentialAccelVar; }
    void setTangentialAccelVar(float value) { mTangentialAccelVar = value; }
    float getRadialAccel() const { return mRadialAccel; }
    void setRadialAccel(float value) { mRadialAccel = value; }
    float getRadialAccelVar() const { return mRadialAccelVar; }
    void setRadialAccelVar(float value) { mRadialAccelVar = value; }
    /// Particles turn to face their direction of travel.
    bool getRotationIsDir() const { return mRotationIsDir; }
    void setRotationIsDir(bool value) { mRotationIsDir = value; }

    // radius mode
    float getStartRadius() const { return mStartRadius; }
    void setStartRadius(float value) { mStartRadius = value; }
    float getStartRadiusVar() const { return mStartRadiusVar; }
    void setStartRadiusVar(float value) { mStartRadiusVar = value; }
    float getEndRadius() const { return mEndRadius; }
    void setEndRadius(float value) { mEndRadius = value; }
    float getEndRadiusVar() const { return mEndRadiusVar; }
    void setEndRadiusVar(float value) { mEndRadiusVar = value; }
    /// Degrees per second, counter-clockwise.
    float getRotatePerSecond() const { return mRotatePerSecond; }
    void setRotatePerSecond(float value) { mRotatePerSecond = value; }
    float getRotatePerSecondVar() const { return mRotatePerSecondVar; }
    void setRotatePerSecondVar(float value) { mRotatePerSecondVar = value; }

    // size, spin, colour
    float getStartSize() const { return mStartSize; }
    void setStartSize(float value) { mStartSize = value; }
    float getStartSizeVar() const { return mStartSizeVar; }
    void setStartSizeVar(float value) { mStartSizeVar = value; }
    float getEndSize() const { return mEndSize; }
    void setEndSize(float value) { mEndSize = value; }
    float getEndSizeVar() const { return mEndSizeVar; }
    void setEndSizeVar(float value) { mEndSizeVar = value; }
    float getStartSpin() const { return mStartSpin; }
    void setStartSpin(float value) { mStartSpin = value; }
    float getStartSpinVar() const { return mStartSpinVar; }
    void setStartSpinVar(float value) { mStartSpinVar = value; }
    float getEndSpin() const { return mEndSpin; }
    void setEndSpin(float value) { mEndSpin = value; }
    float getEndSpinVar() const { return mEndSpinVar; }
    void setEndSpinVar(float value) { mEndSpinVar = value; }
    const Color4F& getStartColor() const { return mStartColor; }
    void setStartColor(const Color4F& value) { mStartColor = value; }
    const Color4F& getStartColorVar() const { return mStartColorVar; }
    void setStartColorVar(const Color4F& value) { mStartColorVar = value; }
    const Color4F& getEndColor() const { return mEndColor; }
    void setEndColor(const Color4F& value) { mEndColor = value; }
    const Color4F& getEndColorVar() const { return mEndColorVar; }
    void setEndColorVar(const Color4F& value) { mEndColorVar = value; }

    // placement
    PositionType getPositionType() const { return mPositionType; }
    void setPositionType(PositionType value) { mPositionType = value; }
    /// Emitter centre in the node's space (the node's position places the node itself).
    const Vec2& getSourcePosition() const { return mSourcePosition; }
    void setSourcePosition(const Vec2& value) { mSourcePosition = value; }
    const Vec2& getPosVar() const { return mPosVar; }
    void setPosVar(const Vec2& value) { mPosVar = value; }

    // drawing
    const BlendFunc& getBlendFunc() const { return mBlendFunc; }
    void setBlendFunc(const BlendFunc& value) { mBlendFunc = value; }
    /// The texture's file: the description's folder and the name when the image is there, else the
    /// name as given, for the search paths (empty for untextured particles).
    const std::string& getTextureFile() const { return mTextureFile; }
    void setTextureFile(const std::string& file) { mTextureFile = file; }
    /// Shared with every system that uses it (copies of a template draw with the template's).
    Texture2D* getTexture() const { return mTexture; }
    /// A premultiplied texture makes vertex colours premultiplied too (opacity-modifies-RGB).
    void setTexture(Texture2D* texture);

protected:
    ParticleSystem();
    void addParticle(const Vec2& origin);
    void advanceParticle(Particle& p, float dt) const;
    float randomMinus1To1();
    /// The emitter centre at birth, in the space the position type keeps particles in.
    Vec2 currentEmitterOrigin() const;

    std::vector<Particle> mParticles;
    double mEmitCounter = 0.0;  ///< particles owed; double so long runs emit at the exact rate
    double mElapsed = 0.0;
    bool mIsActive = false;
    bool mAutoRemoveOnFinish = false;
    uint64_t mRandomState = 0;

    float mDuration = DURATION_INFINITY;
    float mEmissionRate = 0.f;
    int mTotalParticles = 0;
    float mLife = 1.f;
    float mLifeVar = 0.f;
    float mAngle = 90.f;
    float mAngleVar = 0.f;
    Mode mEmitterMode = Mode::GRAVITY;
    Vec2 mGravity;
    float mSpeed = 0.f;
    float mSpeedVar = 0.f;
    float mTangentialAccel = 0.f;
    float mTangentialAccelVar = 0.f;
    float mRadialAccel = 0.f;
    float mRadialAccelVar = 0.f;
    bool mRotationIsDir = false;
    float mStartRadius = 0.f;
    float mStartRadiusVar = 0.f;
    float mEndRadius = END_RADIUS_EQUAL_TO_START_RADIUS;
    float mEndRadiusVar = 0.f;
    float mRotatePerSecond = 0.f;
    float mRotatePerSecondVar = 0.f;
    float mStartSize = 16.f;
    float mStartSizeVar = 0.f;
    float mEndSize = END_SIZE_EQUAL_TO_START_SIZE;
    float mEndSizeVar = 0.f;
    float mStartSpin = 0.f;
    float mStartSpinVar = 0.f;
    float mEndSpin = 0.f;
    float mEndSpinVar = 0.f;
    Color4F mStartColor{1.f, 1.f, 1.f, 1.f};
    Color4F mStartColorVar{0.f, 0.f, 0.f, 0.f};
    Color4F mEndColor{1.f, 1.f, 1.f, 0.f};
    Color4F mEndColorVar{0.f, 0.f, 0.f, 0.f};
    PositionType mPositionType = PositionType::FREE;
    Vec2 mSourcePosition;
    Vec2 mPosVar;
    BlendFunc mBlendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    std::string mTextureFile;
    Texture2D* mTexture = nullptr;
};

/// Draws every particle as a square of its size and spin, textured when the system has a texture,
/// in one triangles command per frame.
class ParticleSystemQuad : public ParticleSystem {
public:
    /// Null when the file cannot be read (logged).
    static ParticleSystemQuad* create(const std::string& file);
    /// An empty system (no room for particles until initWithTotalParticles).
    static ParticleSystemQuad* create();
    static ParticleSystemQuad* createWithTotalParticles(int count);

    void draw(Renderer* renderer, const AffineTransform& transform) override;
    /// The vertices of the last draw: six per particle, in world space.
    const std::vector<Vertex>& getVertices() const { return mVertices; }

protected:
    ParticleSystemQuad() = default;

    std::vector<Vertex> mVertices;
};

}  // namespace engine
