#pragma once
// The small banner that names the tool in use on a board. So far a node of the banner's size that
// shows the tool's sprite frame; its background and text come with the tool banner itself.

#include <string>

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

class ToolNotification : public engine::Node {
public:
    static constexpr float kWidth = 240.f;
    static constexpr float kHeight = 80.f;

    static ToolNotification* create();
    void SetTool(const std::string& frameName);
    const std::string& GetToolFrame() const { return msToolFrame; }

private:
    ToolNotification() = default;
    engine::Sprite* mpIcon = nullptr;
    std::string msToolFrame;
};
