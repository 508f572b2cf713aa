#pragma once
// The stretchable speech cloud of tutorial and dialog notifications: corners, edges and a middle
// stretched to any size, with the lower-left corner carrying the speech tail (larger than a plain
// corner by the tail's reach). Two looks; the side edges are the edge frame turned by 90 degrees,
// so both stretch factors divide by the edge frame's width.

#include <cstdint>

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

enum SpeechBubbleType : int32_t {
    kSpeechBubbleTypeTutorial = 1,  ///< "tutorial_cloud_01.png" to "_04"
    kSpeechBubbleTypeDialog = 2,    ///< "tutorial_cloud_06.png" to "_09"
};

class SpeechBubble : public engine::Node {
public:
    /// A cloud of at least `size`; null for a type other than 1 or 2.
    static SpeechBubble* create(const engine::Size& size, SpeechBubbleType type);
    /// A cloud that fits a content of `contentSize`: 73 wider and 56 taller.
    static SpeechBubble* createWithContentSize(const engine::Size& contentSize, SpeechBubbleType type);

    virtual bool init(const engine::Size& size, SpeechBubbleType type);
    virtual bool initWithContentSize(const engine::Size& contentSize, SpeechBubbleType type);

    /// Where the content belongs: the middle area's centre, in the cloud's space.
    engine::Vec2 getContentCenter() const;

    engine::Sprite* GetTailCorner() const { return mpTailCorner; }
    engine::Sprite* GetMiddle() const { return mpMiddle; }
    engine::Sprite* GetTop() const { return mpTop; }
    engine::Sprite* GetLeft() const { return mpLeft; }

    /// Marks its box as a frame for a text check (Renderer::markBox): its labels keep inside it.
    void draw(engine::Renderer* renderer, const engine::AffineTransform& transform) override;

protected:
    SpeechBubble() = default;

private:
    engine::Sprite* mpTopLeft = nullptr;
    engine::Sprite* mpTopRight = nullptr;
    engine::Sprite* mpBottomRight = nullptr;
    engine::Sprite* mpTailCorner = nullptr;
    engine::Sprite* mpLeft = nullptr;
    engine::Sprite* mpTop = nullptr;
    engine::Sprite* mpRight = nullptr;
    engine::Sprite* mpBottom = nullptr;
    engine::Sprite* mpMiddle = nullptr;
};
