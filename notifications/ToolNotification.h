#pragma once
// The small upright banner that shows the tool in use on a board. Its origin is its centre, which
// is where the board scene places it. So far it shows only the tool's icon; its upright background
// comes with the banner itself.

#include <string>

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

class ToolNotification : public engine::Node {
public:
    static constexpr float kWidth = 80.f;
    static constexpr float kHeight = 113.f;
    static constexpr float kIconScale = 0.7f;

    static ToolNotification* create();
    /// Shows the frame as the only icon, replacing one shown before.
    void SetTool(const std::string& frameName);
    const std::string& GetToolFrame() const { return msToolFrame; }
    engine::Sprite* GetIcon() const { return mpIcon; }

private:
    ToolNotification() = default;
    engine::Sprite* mpIcon = nullptr;
    std::string msToolFrame;
};
