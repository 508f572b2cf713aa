/*
 * Simulates and draws particle emitters as scene nodes. A system is set up from a count or from an
 * XML description, after which the scheduler's update ages, moves and compacts the particle list,
 * emits what the rate owes, and stops or removes the emitter. Each particle keeps an origin plus
 * an offset; the origin's coordinate space depends on the position type, and one method writes it
 * while another turns it back into node space. Drawing turns the live particles into one batch of
 * triangles. Randomness comes from a per-system state, itself drawn from a shared seed sequence at
 * construction.
 */
#include "engine/scene/ParticleSystem.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

const char* kTag = "ParticleSystem";
constexpr int kDefaultFileParticles = 50;
// Emission counts particles owed as a running sum; this tolerance keeps a rate of 10 per second
// at 60 frames per second emitting exactly 10 in the first second despite float steps.
constexpr double kEmitTolerance = 1e-6;
// Lives count down by float steps; a particle within a tenth of a millisecond of its end is done.
constexpr float kLifeTolerance = 1e-4f;

// Shared by all systems: each constructor advances it and takes the mixed result as its own state,
// so the order of construction decides which system gets which random stream.
uint64_t gSeedSequence = 0x5eed5eedULL;

// Advances the caller's state by a fixed step and returns a scrambled copy of it. The state is a
// reference, so one call is one draw, and equal states give equal sequences.
uint64_t splitMix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

float clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }

// Does not limit t; advanceParticle passes a value already held to 0..1, which keeps the result
// between the two colours.
Color4F lerp(const Color4F& a, const Color4F& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Accepts null because tinyxml2's GetText returns null for an element without text; such an
// element then reads as an empty value. Text of blanks alone also gives an empty string.
std::string trim(const char* text) {
    if (!text) return "";
    std::string s(text);
    const char* ws = " \t\r\n";
    size_t begin = s.find_first_not_of(ws);
    if (begin == std::string::npos) return "";
    size_t end = s.find_last_not_of(ws);
    return s.substr(begin, end - begin + 1);
}

// Runs of whitespace count as one separator, so "1   2" gives two words and an empty word never
// appears.
std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Succeeds only if the whole string is one finite number: "12px", "nan" and values out of float
// range are refused. On failure *out is left as it was.
bool parseFloat(const std::string& s, float* out) {
    if (s.empty()) return false;
    // strtof sets errno on overflow or underflow but does not clear it on success, so a stale
    // ERANGE would otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// The number of words must match exactly: three numbers for a colour fail just as five do. A bad
// later word leaves the earlier entries of out already written, so callers pass a scratch array
// and copy it only on success.
bool parseFloats(const std::string& s, size_t count, float* out) {
    auto parts = words(s);
    if (parts.size() != count) return false;
    for (size_t i = 0; i < count; ++i)
        if (!parseFloat(parts[i], &out[i])) return false;
    return true;
}

// Takes a factor by its upper-case name or by its number, and accepts a number only if the table
// holds it.
bool parseBlendFactor(const std::string& s, uint32_t* out) {
    static const std::pair<const char*, uint32_t> kFactors[] = {
        {"ZERO", blend::ZERO},           {"ONE", blend::ONE},
        {"SRC_COLOR", blend::SRC_COLOR}, {"ONE_MINUS_SRC_COLOR", blend::ONE_MINUS_SRC_COLOR},
        {"SRC_ALPHA", blend::SRC_ALPHA}, {"ONE_MINUS_SRC_ALPHA", blend::ONE_MINUS_SRC_ALPHA},
        {"DST_ALPHA", blend::DST_ALPHA}, {"ONE_MINUS_DST_ALPHA", blend::ONE_MINUS_DST_ALPHA},
        {"DST_COLOR", blend::DST_COLOR}, {"ONE_MINUS_DST_COLOR", blend::ONE_MINUS_DST_COLOR},
    };
    for (const auto& [name, value] : kFactors) {
        if (s == name) {
            *out = value;
            return true;
        }
    }
    char* end = nullptr;
    // Base 0 lets the prefix choose the notation: "0x10" reads as 16, "10" as ten and "010" as 8.
    unsigned long number = std::strtoul(s.c_str(), &end, 0);
    // An empty string would parse as 0 with end at its close, so it needs its own test.
    if (s.empty() || end != s.c_str() + s.size()) return false;
    for (const auto& [name, value] : kFactors) {
        if (number == value) {
            *out = value;
            return true;
        }
    }
    return false;
}

// Keeps the trailing slash so that a file name can be appended directly: "fx/fire.xml" gives
// "fx/", and "fire.xml" gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

// --- construction ----------------------------------------------------------------------------------

ParticleSystem::ParticleSystem() { mRandomState = splitMix64(gSeedSequence); }

ParticleSystem::~ParticleSystem() { safeRelease(mTexture); }

// Also sets whether opacity scales the colour channels, which draw reads to decide on
// premultiplying. A null texture is allowed and switches that off.
void ParticleSystem::setTexture(Texture2D* texture) {
    // Retaining before releasing matters when the same texture is set again: the other order could
    // destroy it in between.
    safeRetain(texture);
    safeRelease(mTexture);
    mTexture = texture;
    setOpacityModifyRGB(texture && texture->hasPremultipliedAlpha());
}

// Affects systems constructed afterwards; existing ones keep their state.
void ParticleSystem::setDefaultRandomSeed(uint32_t seed) { gSeedSequence = seed; }

// Sets the raw state, whereas the constructor stores a mixed value, so the same number given here
// and to setDefaultRandomSeed leads to different sequences.
void ParticleSystem::setRandomSeed(uint32_t seed) { mRandomState = seed; }

float ParticleSystem::randomMinus1To1() {
    // 24 random bits give every float step in [0, 1).
    float unit = static_cast<float>(splitMix64(mRandomState) >> 40) * (1.f / 16777216.f);
    // Maps [0, 1) to [-1, 1): -1 can occur, 1 cannot. A base of 2 with a variance of 0.5 therefore
    // yields values from 1.5 up to just under 2.5.
    return unit * 2.f - 1.f;
}

// Starts the system empty and active with a life of one second and a rate that fills it in one
// life: 50 particles give 50 per second. A count out of range changes nothing and returns false.
bool ParticleSystem::initWithTotalParticles(int count) {
    if (count <= 0 || count > MAX_TOTAL_PARTICLES) {
        log(kTag, LogLevel::Error, "cannot make room for %d particles (1..%d)", count, MAX_TOTAL_PARTICLES);
        return false;
    }
    mTotalParticles = count;
    mParticles.clear();
    mParticles.reserve(static_cast<size_t>(count));
    mLife = 1.f;
    mEmissionRate = static_cast<float>(count) / mLife;
    mIsActive = true;
    mElapsed = 0.0;
    mEmitCounter = 0.0;
    return true;
}

// Fails only when the file is missing or blank, or when the set-up below it fails. A file that is
// present but malformed still yields a working system with default settings. Messages name the
// file as the caller gave it, not the resolved path.
bool ParticleSystem::initWithFile(const std::string& file) {
    auto* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(file);
    if (path.empty()) {
        log(kTag, LogLevel::Error, "cannot read particle file \"%s\": no such file", file.c_str());
        return false;
    }
    const std::string text = files->getStringFromFile(path);
    if (trim(text.c_str()).empty()) {
        log(kTag, LogLevel::Error, "cannot read particle file \"%s\": it is empty", file.c_str());
        return false;
    }
    return initWithDescription(text, file, directoryOf(path));
}

// Reads the description in two passes: maxParticles first, then every element in document order. A
// bad value is logged and its setting left alone, so one mistake does not lose the rest of the
// effect.
bool ParticleSystem::initWithDescription(const std::string& text, const std::string& file,
                                         const std::string& directory) {
    const char* name = file.c_str();
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) {
        log(kTag, LogLevel::Error, "%s:%d: not a particle description (%s); using the defaults", name,
            doc.ErrorLineNum(), doc.ErrorStr());
        return initWithTotalParticles(kDefaultFileParticles);
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), "particles") != 0) {
        log(kTag, LogLevel::Error, "%s:%d: the root element must be <particles>, not <%s>; using the defaults", name,
            root ? root->GetLineNum() : 1, root ? root->Name() : "");
        return initWithTotalParticles(kDefaultFileParticles);
    }
    // A description without a version attribute is accepted silently.
    const char* version = root->Attribute("version");
    if (version && std::strcmp(version, "1") != 0)
        log(kTag, LogLevel::Warning, "%s:%d: unknown format version \"%s\"; reading it as version 1", name,
            root->GetLineNum(), version);

    // Only logs; keeping the old value is up to the caller, which must skip its assignment.
    auto bad = [&](const tinyxml2::XMLElement* e, const std::string& value, const char* expected) {
        log(kTag, LogLevel::Error, "%s:%d: bad value \"%s\" for \"%s\" (expected %s); keeping the default", name,
            e->GetLineNum(), value.c_str(), e->Name(), expected);
    };

    // The total comes first: every other setting lands on a system that has room for it.
    int total = kDefaultFileParticles;
    for (auto* e = root->FirstChildElement("maxParticles"); e; e = e->NextSiblingElement("maxParticles")) {
        const std::string value = trim(e->GetText());
        char* end = nullptr;
        long n = std::strtol(value.c_str(), &end, 10);
        // A number too large for long comes back from strtol as its limit and fails the range
        // test, so overflow needs no separate check.
        if (value.empty() || end != value.c_str() + value.size() || n < 1 || n > MAX_TOTAL_PARTICLES)
            bad(e, value, "a whole number from 1 to 10000");
        else
            total = static_cast<int>(n);
    }
    // This resets life, emission rate and the running state, so it must come before the loop
    // below, which would otherwise have its values overwritten.
    if (!initWithTotalParticles(total)) return false;

    // NON_NEGATIVE_OR_MINUS_ONE admits exactly -1 as a special value beside the ordinary range;
    // -0.5 is still refused.
    enum class Check { ANY, NON_NEGATIVE, NON_NEGATIVE_OR_MINUS_ONE };
    // Maps an element name to the member it sets, so a new plain number needs only a row here.
    // Variances are unchecked because they are multiplied by a random value of either sign.
    struct FloatKey {
        const char* key;
        float ParticleSystem::*member;
        Check check;
    };
    const FloatKey floatKeys[] = {
        {"duration", &ParticleSystem::mDuration, Check::NON_NEGATIVE_OR_MINUS_ONE},
        {"emissionRate", &ParticleSystem::mEmissionRate, Check::NON_NEGATIVE},
        {"life", &ParticleSystem::mLife, Check::NON_NEGATIVE},
        {"lifeVariance", &ParticleSystem::mLifeVar, Check::ANY},
        {"angle", &ParticleSystem::mAngle, Check::ANY},
        {"angleVariance", &ParticleSystem::mAngleVar, Check::ANY},
        {"speed", &ParticleSystem::mSpeed, Check::ANY},
        {"speedVariance", &ParticleSystem::mSpeedVar, Check::ANY},
        {"radialAcceleration", &ParticleSystem::mRadialAccel, Check::ANY},
        {"radialAccelerationVariance", &ParticleSystem::mRadialAccelVar, Check::ANY},
        {"tangentialAcceleration", &ParticleSystem::mTangentialAccel, Check::ANY},
        {"tangentialAccelerationVariance", &ParticleSystem::mTangentialAccelVar, Check::ANY},
        {"startRadius", &ParticleSystem::mStartRadius, Check::NON_NEGATIVE},
        {"startRadiusVariance", &ParticleSystem::mStartRadiusVar, Check::ANY},
        {"endRadius", &ParticleSystem::mEndRadius, Check::NON_NEGATIVE_OR_MINUS_ONE},
        {"endRadiusVariance", &ParticleSystem::mEndRadiusVar, Check::ANY},
        {"rotatePerSecond", &ParticleSystem::mRotatePerSecond, Check::ANY},
        {"rotatePerSecondVariance", &ParticleSystem::mRotatePerSecondVar, Check::ANY},
        {"startSize", &ParticleSystem::mStartSize, Check::NON_NEGATIVE},
        {"startSizeVariance", &ParticleSystem::mStartSizeVar, Check::ANY},
        {"endSize", &ParticleSystem::mEndSize, Check::NON_NEGATIVE_OR_MINUS_ONE},
        {"endSizeVariance", &ParticleSystem::mEndSizeVar, Check::ANY},
        {"startSpin", &ParticleSystem::mStartSpin, Check::ANY},
        {"startSpinVariance", &ParticleSystem::mStartSpinVar, Check::ANY},
        {"endSpin", &ParticleSystem::mEndSpin, Check::ANY},
        {"endSpinVariance", &ParticleSystem::mEndSpinVar, Check::ANY},
    };
    struct ColorKey {
        const char* key;
        Color4F ParticleSystem::*member;
    };
    const ColorKey colorKeys[] = {
        {"startColor", &ParticleSystem::mStartColor},
        {"startColorVariance", &ParticleSystem::mStartColorVar},
        {"endColor", &ParticleSystem::mEndColor},
        {"endColorVariance", &ParticleSystem::mEndColorVar},
    };

    // Becomes true only for an accepted rate, so a rate that fails to parse still gets the derived
    // one at the end. An explicit 0 counts as given and the system emits nothing.
    bool emissionRateGiven = false;
    std::set<std::string> seen;
    for (auto* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const std::string key = e->Name();
        const std::string value = trim(e->GetText());
        // A repeated key is still processed, overwriting the earlier value; if the repeat is bad,
        // the earlier value stays.
        if (!seen.insert(key).second)
            log(kTag, LogLevel::Warning, "%s:%d: \"%s\" given again; the last one counts", name, e->GetLineNum(),
                key.c_str());
        if (e->FirstChildElement()) {
            bad(e, value, "a plain value, not nested elements");
            continue;
        }
        // Already applied by the first pass; skipped here so that it is not reported as unknown.
        if (key == "maxParticles") continue;

        bool handled = false;
        for (const auto& k : floatKeys) {
            if (key != k.key) continue;
            handled = true;
            float v = 0.f;
            if (!parseFloat(value, &v)) {
                bad(e, value, "a number");
            } else if (k.check == Check::NON_NEGATIVE && v < 0.f) {
                bad(e, value, "a number of at least 0");
            } else if (k.check == Check::NON_NEGATIVE_OR_MINUS_ONE && v < 0.f && v != -1.f) {
                bad(e, value, "a number of at least 0, or -1");
            } else {
                this->*k.member = v;
                if (key == "emissionRate") emissionRateGiven = true;
            }
        }
        for (const auto& k : colorKeys) {
            if (key != k.key) continue;
            handled = true;
            // Scratch space: the member is assigned only when all four numbers have parsed and lie
            // in range.
            float c[4];
            if (!parseFloats(value, 4, c) || std::any_of(c, c + 4, [](float v) { return v < 0.f || v > 1.f; }))
                bad(e, value, "four numbers from 0 to 1");
            else
                this->*k.member = Color4F(c[0], c[1], c[2], c[3]);
        }
        if (handled) continue;

        float p[2];
        if (key == "gravity" || key == "position" || key == "positionVariance") {
            if (!parseFloats(value, 2, p)) {
                bad(e, value, "two numbers");
            } else if (key == "gravity") {
                mGravity = Vec2(p[0], p[1]);
            } else if (key == "position") {
                setPosition(Vec2(p[0], p[1]));
            } else {
                mPosVar = Vec2(p[0], p[1]);
            }
        } else if (key == "rotationIsDir") {
            if (value == "true")
                mRotationIsDir = true;
            else if (value == "false")
                mRotationIsDir = false;
            else
                bad(e, value, "true or false");
        } else if (key == "emitterMode") {
            if (value == "gravity")
                mEmitterMode = Mode::GRAVITY;
            else if (value == "radius")
                mEmitterMode = Mode::RADIUS;
            else
                bad(e, value, "gravity or radius");
        } else if (key == "positionType") {
            if (value == "free")
                mPositionType = PositionType::FREE;
            else if (value == "relative")
                mPositionType = PositionType::RELATIVE;
            else if (value == "grouped")
                mPositionType = PositionType::GROUPED;
            else
                bad(e, value, "free, relative or grouped");
        } else if (key == "blendFunc") {
            auto parts = words(value);
            // Filled in apart from mBlendFunc, so a pair whose second factor is bad does not leave
            // the system with half of it.
            BlendFunc b;
            if (parts.size() != 2 || !parseBlendFactor(parts[0], &b.src) || !parseBlendFactor(parts[1], &b.dst))
                bad(e, value, "two blend factors");
            else
                mBlendFunc = b;
        } else if (key == "texture") {
            if (value.empty()) {
                bad(e, value, "an image file name");
            } else {
                // Textures sit beside their description unless the name says otherwise.
                const std::string beside = directory + value;
                // With directory "fx/" and value "spark.png", "fx/spark.png" is used if it exists;
                // otherwise the bare name goes to the texture cache.
                mTextureFile = !directory.empty() && FileUtils::getInstance()->isFileExist(beside) ? beside : value;
                // The texture cache logs an image it cannot load; the particles then draw untextured.
                setTexture(Director::getInstance()->getTextureCache()->addImage(mTextureFile));
                if (!mTexture)
                    log(kTag, LogLevel::Warning, "%s:%d: texture \"%s\" not loaded; particles draw untextured", name,
                        e->GetLineNum(), value.c_str());
            }
        } else {
            log(kTag, LogLevel::Warning, "%s:%d: unknown key \"%s\" ignored", name, e->GetLineNum(), key.c_str());
        }
    }
    // Runs after the loop because life and rate may come in either order. With 50 particles and a
    // life of 2 the rate becomes 25 per second, which holds the system just about full. A life of
    // 0 would divide by zero, so the rate from initWithTotalParticles stays.
    if (!emissionRateGiven && mLife > 0.f) mEmissionRate = static_cast<float>(mTotalParticles) / mLife;
    return true;
}

// --- life ---------------------------------------------------------------------------------------

void ParticleSystem::stopSystem() {
    mIsActive = false;
    mEmitCounter = 0.0;
}

// Restarts emission from an empty system. It does not schedule updates: that happens in onEnter.
void ParticleSystem::resetSystem() {
    mIsActive = true;
    mElapsed = 0.0;
    mEmitCounter = 0.0;
    mParticles.clear();
}

// Leaves the emission rate unchanged. Lowering the limit cuts the tail of the list, which holds
// the youngest particles, since new ones are appended and update keeps the order.
void ParticleSystem::setTotalParticles(int value) {
    mTotalParticles = std::max(0, value);
    if (mParticles.size() > static_cast<size_t>(mTotalParticles))
        mParticles.resize(static_cast<size_t>(mTotalParticles));
}

// Updates are scheduled only between onEnter and onExit, so a system outside the running scene
// stands still and resumes where it was.
void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// Gives the origin in the space each position type needs: world for FREE, the parent's for
// RELATIVE, the node's own for GROUPED. getParticleLocalPosition must undo exactly this, so change
// the two together.
Vec2 ParticleSystem::currentEmitterOrigin() const {
    switch (mPositionType) {
        case PositionType::FREE:
            return convertToWorldSpace(mSourcePosition);
        case PositionType::RELATIVE:
            return nodeToParentTransform().apply(mSourcePosition);
        case PositionType::GROUPED:
            break;
    }
    return mSourcePosition;
}

// Applying the inverse of the node's present transform makes FREE and RELATIVE particles stay
// behind when the node moves. For example, with an unrotated, unscaled RELATIVE node, an origin of
// 100 and a move of 30 to the right give a local x 30 smaller, so the particle stays put in the
// parent. GROUPED ignores startPos and follows the current source position.
Vec2 ParticleSystem::getParticleLocalPosition(const Particle& p) const {
    switch (mPositionType) {
        case PositionType::FREE:
            return convertToNodeSpace(p.startPos) + p.pos;
        case PositionType::RELATIVE:
            return parentToNodeTransform().apply(p.startPos) + p.pos;
        case PositionType::GROUPED:
            break;
    }
    return mSourcePosition + p.pos;
}

// Fixes all the random choices of one particle at birth. Each draw advances the system's random
// state, so adding, removing or reordering draws changes what a given seed produces. There is no
// check for room here; update tests isFull first.
void ParticleSystem::addParticle(const Vec2& origin) {
    Particle p;
    // A large variance could make the life negative, so it stops at 0; such a particle is dropped
    // at the next update.
    p.timeToLive = std::max(0.f, mLife + mLifeVar * randomMinus1To1());
    p.life = p.timeToLive;
    p.pos = Vec2(mPosVar.x * randomMinus1To1(), mPosVar.y * randomMinus1To1());
    p.startPos = origin;

    auto randomColor = [this](const Color4F& base, const Color4F& var) {
        Color4F c;
        c.r = clamp01(base.r + var.r * randomMinus1To1());
        c.g = clamp01(base.g + var.g * randomMinus1To1());
        c.b = clamp01(base.b + var.b * randomMinus1To1());
        c.a = clamp01(base.a + var.a * randomMinus1To1());
        return c;
    };
    p.startColor = randomColor(mStartColor, mStartColorVar);
    p.endColor = randomColor(mEndColor, mEndColorVar);
    p.color = p.startColor;

    p.startSize = std::max(0.f, mStartSize + mStartSizeVar * randomMinus1To1());
    // The special value copies the start size already drawn, so the particle keeps its own size
    // for life instead of drawing a second one.
    p.endSize = mEndSize == END_SIZE_EQUAL_TO_START_SIZE ? p.startSize
                                                         : std::max(0.f, mEndSize + mEndSizeVar * randomMinus1To1());
    p.size = p.startSize;
    p.startRotation = mStartSpin + mStartSpinVar * randomMinus1To1();
    p.endRotation = mEndSpin + mEndSpinVar * randomMinus1To1();
    p.rotation = p.startRotation;

    const float angle = degreesToRadians(mAngle + mAngleVar * randomMinus1To1());
    if (mEmitterMode == Mode::GRAVITY) {
        const float speed = mSpeed + mSpeedVar * randomMinus1To1();
        p.dir = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = mRadialAccel + mRadialAccelVar * randomMinus1To1();
        p.tangentialAccel = mTangentialAccel + mTangentialAccelVar * randomMinus1To1();
        // The angle grows counter-clockwise while rotation is clockwise, hence the minus: a
        // particle heading straight up, at 90 degrees, gets a rotation of -90. Without speed there
        // is no heading, and the start spin stays.
        if (mRotationIsDir && p.dir != Vec2::ZERO) p.rotation = -radiansToDegrees(p.dir.getAngle());
    } else {
        p.radius = std::max(0.f, mStartRadius + mStartRadiusVar * randomMinus1To1());
        const float endRadius = mEndRadius == END_RADIUS_EQUAL_TO_START_RADIUS
                                    ? p.radius
                                    : std::max(0.f, mEndRadius + mEndRadiusVar * randomMinus1To1());
        // Change per second: from 100 to 20 over a life of 4 gives -20. A zero life would divide
        // by zero.
        p.deltaRadius = p.life > 0.f ? (endRadius - p.radius) / p.life : 0.f;
        p.angle = angle;
        // Despite its name the field holds radians per second, which advanceParticle adds to an
        // angle in radians.
        p.degreesPerSecond = degreesToRadians(mRotatePerSecond + mRotatePerSecondVar * randomMinus1To1());
        // Replaces the random offset set above, so the position variance has no effect in radius
        // mode.
        p.pos = Vec2(std::cos(angle), std::sin(angle)) * p.radius;
    }
    mParticles.push_back(p);
}

// Expects timeToLive to be already reduced for this step. With a life of 2 and 1.5 left, t is
// 0.25, and a size going from 10 to 30 shows as 15.
void ParticleSystem::advanceParticle(Particle& p, float dt) const {
    // Interpolate from the start values rather than summing deltas, so that a particle at half
    // its life shows exactly the midpoint.
    const float t = p.life > 0.f ? clamp01((p.life - p.timeToLive) / p.life) : 1.f;
    p.color = lerp(p.startColor, p.endColor, t);
    p.size = p.startSize + (p.endSize - p.startSize) * t;
    p.rotation = p.startRotation + (p.endRotation - p.startRotation) * t;

    if (mEmitterMode == Mode::GRAVITY) {
        const Vec2 radial = p.pos.getNormalized();
        // Positive tangential acceleration turns counter-clockwise around the centre.
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + mGravity;
        // Velocity changes before position, so the step uses the new velocity: from rest at the
        // centre of motion aside, a speed of (50, 0) under a net acceleration of (0, -100) for 0.1
        // s becomes (50, -10) and moves the particle by (5, -1).
        p.dir += accel * dt;
        p.pos += p.dir * dt;
        // Overrides the spin interpolated above with the current heading.
        if (mRotationIsDir && p.dir != Vec2::ZERO) p.rotation = -radiansToDegrees(p.dir.getAngle());
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius = std::max(0.f, p.radius + p.deltaRadius * dt);
        p.pos = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
}

// Ages the living before emitting, so a new particle is first advanced on the following update and
// begins exactly at its start values.
void ParticleSystem::update(float dt) {
    size_t alive = 0;
    for (size_t i = 0; i < mParticles.size(); ++i) {
        Particle& p = mParticles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= kLifeTolerance) continue;
        advanceParticle(p, dt);
        // Survivors slide down over the dead, which keeps their order and needs no second list;
        // the resize below then cuts off the leftovers.
        if (alive != i) mParticles[alive] = p;
        ++alive;
    }
    mParticles.resize(alive);

    if (mIsActive) {
        // Nothing is owed while the system is full, so no backlog builds up to burst out once room
        // appears.
        if (mEmissionRate > 0.f && !isFull()) {
            // Fractions carry over: at 10 per second a step of 0.25 s owes 2.5, so two are emitted
            // and 0.5 waits for the next step.
            mEmitCounter += static_cast<double>(dt) * mEmissionRate;
            const Vec2 origin = currentEmitterOrigin();
            while (!isFull() && mEmitCounter >= 1.0 - kEmitTolerance) {
                addParticle(origin);
                mEmitCounter -= 1.0;
            }
            // The tolerance can emit a particle slightly early and leave the sum just below zero,
            // for example -0.0000005; that is cleared.
            if (mEmitCounter < 0.0) mEmitCounter = 0.0;
        }
        mElapsed += dt;
        // Tested after emission, so the step that reaches the duration still emits, and a duration
        // of 0 gives one step of emission.
        if (mDuration != DURATION_INFINITY && mElapsed >= mDuration - kEmitTolerance) stopSystem();
    }

    // Waits for the last particle to die, so a stopped effect fades out before it leaves its
    // parent. Without a parent it merely stops updating.
    if (!mIsActive && mParticles.empty() && mAutoRemoveOnFinish) {
        unscheduleUpdate();
        // Last statement: the parent may hold the only reference.
        if (mParent) mParent->removeChild(this, true);
    }
}

// --- quad system ----------------------------------------------------------------------------------

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& file) {
    auto* system = new ParticleSystemQuad();
    if (system->initWithFile(file)) {
        system->autorelease();
        return system;
    }
    system->release();
    return nullptr;
}

ParticleSystemQuad* ParticleSystemQuad::create() {
    auto* system = new ParticleSystemQuad();
    if (system->init()) {
        system->autorelease();
        return system;
    }
    system->release();
    return nullptr;
}

// Returns null when the count is outside the range that initWithTotalParticles accepts.
ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int count) {
    auto* system = new ParticleSystemQuad();
    if (system->initWithTotalParticles(count)) {
        system->autorelease();
        return system;
    }
    system->release();
    return nullptr;
}

// Builds two triangles per particle and hands them over as one command. Without a renderer it
// returns before any work and marks the draw idle, which lets the node settle.
void ParticleSystemQuad::draw(Renderer* renderer, const AffineTransform& transform) {
    if (idleWithoutRenderer(renderer) || mParticles.empty()) return;
    // The member buffer keeps its capacity from frame to frame. Sizing it up front lets the loop
    // write by index.
    mVertices.resize(mParticles.size() * 6);
    const float opacity = getDisplayedOpacity() / 255.f;
    const bool premultiply = isOpacityModifyRGB();
    // Adding 0.5 rounds to nearest: 0.5 becomes 128 rather than 127.
    auto toByte = [](float v) { return static_cast<uint8_t>(clamp01(v) * 255.f + 0.5f); };

    size_t v = 0;
    for (const Particle& p : mParticles) {
        const Vec2 centre = getParticleLocalPosition(p);
        const float half = p.size * 0.5f;
        // Clockwise spin, as node rotation.
        const float radians = degreesToRadians(p.rotation);
        const float c = std::cos(radians), s = std::sin(radians);
        // Turns the corner clockwise about the centre, then applies the node's transform: at 90
        // degrees the offset (1, 0) becomes (0, -1).
        auto corner = [&](float x, float y) { return transform.apply(centre + Vec2(x * c + y * s, -x * s + y * c)); };
        const float alpha = p.color.a * opacity;
        // Premultiplied colours carry the node's opacity in their channels too: full red at alpha
        // 0.5 is sent as red 128, alpha 128.
        const float rgbScale = premultiply ? alpha : 1.f;
        const Color4B colour(toByte(p.color.r * rgbScale), toByte(p.color.g * rgbScale), toByte(p.color.b * rgbScale),
                             toByte(alpha));
        // The texture's v runs downwards, so the bottom corners take 1 and the top ones 0.
        const Vertex bl{corner(-half, -half), colour, 0.f, 1.f};
        const Vertex tl{corner(-half, half), colour, 0.f, 0.f};
        const Vertex tr{corner(half, half), colour, 1.f, 0.f};
        const Vertex br{corner(half, -half), colour, 1.f, 1.f};
        mVertices[v++] = bl;
        mVertices[v++] = tl;
        mVertices[v++] = tr;
        mVertices[v++] = bl;
        mVertices[v++] = tr;
        mVertices[v++] = br;
    }

    TrianglesCommand command;
    command.texture = mTexture;
    // Points into the member buffer rather than a local one, so the vertices remain in place after
    // this method returns, until the next draw rewrites them.
    command.vertices = mVertices.data();
    command.vertexCount = mVertices.size();
    command.blend = mBlendFunc;
    // Colours are premultiplied here, so a straight-alpha source factor would apply alpha twice.
    if (premultiply && command.blend.src == blend::SRC_ALPHA) command.blend.src = blend::ONE;
    command.globalZOrder = mGlobalZOrder;
    command.programState = mGLProgramState;
    renderer->drawTriangles(command);
}

}  // namespace engine
