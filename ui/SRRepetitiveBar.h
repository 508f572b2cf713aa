#pragma once
// A horizontal bar that repeats a middle tile a whole number of times between two end pieces, so
// it can end narrower than asked: its width is the ends plus the tiles that fit. The tiles are
// children with tag 123 and are replaced at every new width. Without both ends the bar is tiles
// alone from x = 0 (callers give both ends).

#include <optional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

class SRRepetitiveBar : public engine::Node {
public:
    static constexpr int kTileTag = 123;

    /// An empty end name means no such end.
    static SRRepetitiveBar* create(const char* leftFrame, const char* middleFrame, const char* rightFrame, float width);
    ~SRRepetitiveBar() override;

    void SetWidth(float width);
    int GetTileCount() const { return miTileCount; }

protected:
    SRRepetitiveBar() = default;
    bool init(const char* leftFrame, const char* middleFrame, const char* rightFrame, float width);

private:
    engine::Sprite* mpLeft = nullptr;
    engine::Sprite* mpRight = nullptr;
    std::string msMiddleFrame;
    std::optional<float> mfWidth;
    int miTileCount = 0;
};
