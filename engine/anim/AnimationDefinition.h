#pragma once
// One parsed animation file: its parts, its sections and, for every frame of its timeline, the
// placements of the parts drawn on that frame. The file format is described in AnimationNode.h.
// A definition is immutable once parsed; nodes share it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

class AnimationDefinition {
public:
    /// How a part takes the node's colours: parts whose own colour is (0, 255, 0) draw in the roof
    /// colour, parts in (0, 0, 255) in the wall colour.
    enum class PartKey { None, Roof, Wall };

    struct Part {
        std::string name;    ///< how replaceSprite and draw listeners name it
        std::string sprite;  ///< sprite-frame name
        Vec2 anchor{0.5f, 0.5f};
        Color3B color;
        PartKey key = PartKey::None;
        bool additive = false;
    };

    struct Section {
        std::string name;
        int from = 0;  ///< first frame on the timeline
        int to = 0;    ///< last frame, inclusive
        float fps = 24.f;
        int getFrameCount() const { return to - from + 1; }
        double getDuration() const { return getFrameCount() / static_cast<double>(fps); }
    };

    /// One part drawn on one frame, in the node's content space (origin bottom-left, y up).
    struct Placement {
        uint16_t part = 0;
        uint16_t track = 0;
        Vec2 position;
        float scaleX = 1.f;
        float scaleY = 1.f;
        float rotation = 0.f;  ///< clockwise degrees
        uint8_t opacity = 255;
        bool hasColor = false;
        Color3B color;
    };

    // Limits that keep a hostile or mistaken file from exhausting memory.
    static constexpr int kMaxFrames = 36000;
    static constexpr size_t kMaxParts = 1024;
    static constexpr size_t kMaxTracks = 1024;
    static constexpr size_t kMaxPlacements = 2000000;
    static constexpr float kMaxFps = 240.f;
    static constexpr float kDefaultFps = 24.f;
    static constexpr float kMaxSide = 8192.f;

    /// Parses file text; `fileName` names the file in log lines. Never null: a file that cannot be
    /// read yields an empty definition (no parts, no sections) with isLoaded false. Items that are
    /// wrong (a section past the timeline, a track of an unknown part, ...) are logged with file
    /// and line and left out; the rest loads.
    static std::shared_ptr<const AnimationDefinition> createFromString(const std::string& text,
                                                                       const std::string& fileName);
    /// The empty animation that stands in for a missing file.
    static std::shared_ptr<const AnimationDefinition> createEmpty(const std::string& fileName);

    const std::string& getFileName() const { return mFileName; }
    /// False when the file could not be read at all (missing, not JSON, not an object).
    bool isLoaded() const { return mLoaded; }
    /// True when something in the file was wrong and logged (including a failed load).
    bool hadErrors() const { return mHadErrors; }

    const Size& getSize() const { return mSize; }
    float getFps() const { return mFps; }
    int getFrameCount() const { return mFrameCount; }

    const std::vector<Part>& getParts() const { return mParts; }
    /// Index of the part named `name`, or -1.
    int findPart(const std::string& name) const;
    bool hasRoofParts() const { return mHasRoofParts; }
    bool hasWallParts() const { return mHasWallParts; }

    /// Null when there is no such section.
    const Section* findSection(const std::string& name) const;
    /// In file order.
    const std::vector<Section>& getSections() const { return mSections; }

    /// Placements drawn on timeline frame `frame`, in draw order (back to front).
    const Placement* getPlacements(int frame, size_t* count) const;

private:
    AnimationDefinition() = default;
    friend class AnimationDefinitionParser;

    std::string mFileName;
    bool mLoaded = false;
    bool mHadErrors = false;
    Size mSize;
    float mFps = kDefaultFps;
    int mFrameCount = 0;
    std::vector<Part> mParts;
    bool mHasRoofParts = false;
    bool mHasWallParts = false;
    std::vector<Section> mSections;
    std::map<std::string, size_t> mSectionIndex;
    std::vector<Placement> mPlacements;
    std::vector<uint32_t> mFrameStart;  ///< frame f's placements are [mFrameStart[f], mFrameStart[f + 1])
};

}  // namespace engine
