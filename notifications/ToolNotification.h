#pragma once
// The small upright panel of the board scene that shows the tool in use. Its origin is its centre,
// which is where the board scene places it: the background is a bar of kHeight turned upright about
// that origin, so the panel's size is the bar's height by kHeight. The icon stands at (8, 8) from the
// centre; setting a tool replaces the icon shown before.

#include <string>

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

class SRScaleBar;

class ToolNotification : public engine::Node {
public:
    /// The bar's height, the panel's width once upright.
    static constexpr float kWidth = 80.f;
    static constexpr float kHeight = 113.f;
    static constexpr float kIconScale = 0.7f;

    static ToolNotification* create();
    bool Initialize();
    /// Shows the frame as the only icon, replacing one shown before.
    void SetTool(std::string frameName);
    const std::string& GetToolFrame() const { return msToolFrame; }
    engine::Sprite* GetIcon() const { return mpIcon; }
    SRScaleBar* GetBackground() const { return mpBackground; }

private:
    ToolNotification() = default;
    SRScaleBar* mpBackground = nullptr;
    engine::Sprite* mpIcon = nullptr;
    std::string msToolFrame;
};
