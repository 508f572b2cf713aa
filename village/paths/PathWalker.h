#pragma once
// A villager walking the village paths: body, hands and legs pictures with a walking animation, a
// random size and speed, an optional challenge speech bubble, a scrubbing pose and halt/resume.
// Every move is an engine action built when the job is given; nothing is computed per frame.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

class ChallengeDefinition;
class MapPath;
class TimeFlowSequence;

namespace engine {
class Menu;
class Sprite;
class SpriteFrame;
class SpriteFrameCache;
}  // namespace engine

class PathWalker : public engine::Node {
public:
    /// Map points a second: base plus range x u.
    static constexpr float WALKING_SPEED_BASE = 15.f;
    static constexpr float WALKING_SPEED_RANGE = 15.f;
    /// Seconds of one limb frame at one point a second.
    static constexpr float WALKING_SPEED_ANIMATION_RATE = 0.7f;
    /// Size spread around 1.
    static constexpr float HEIGHT_AMPLITUDE = 0.1f;
    static constexpr int kLimbFrameCount = 24;
    static const engine::Vec2 BUBBLE_OFFSET;
    static const engine::Size BUBBLE_SIZE;
    static const engine::Size BUBBLE_BUTTON_SIZE;

    static PathWalker* create(const std::string& name, bool skirt);
    ~PathWalker() override;
    bool init(const std::string& name, bool skirt);

    using Node::setPosition;
    /// Faces the move, draws lower walkers in front and carries the bubble along.
    void setPosition(const engine::Vec2& position) override;
    void setFlippedX(bool flipped);
    void setJobFinishedCallback(std::function<void()> callback) { mJobFinishedCallback = std::move(callback); }
    /// Walks edge `edgeIndex` and every later edge of the path; a null path only starts the limbs.
    void giveJob(const MapPath* path, int edgeIndex);

    void showQuestBubble(engine::Node* layer, ChallengeDefinition* challenge, std::function<void()> onTap,
                         std::vector<engine::Rect> obstacles);
    void hideQuestBubble();
    /// Turns the bubble below the walker while it is blocked above, back up once free.
    void updateQuestBubble();
    /// Shows or hides the speech bubble's picture only; its button stays.
    void setBubbleVisible(bool visible);

    void wipeout();
    void resumeChores();
    void Halt();
    void Resume();

    /// Releases the shared limb frames; run once at shutdown.
    static void cleanupStatics();
    static void debugTestWalkers(engine::Node*) {}

    bool IsFlipped() const { return mbFlipped; }
    bool IsBaseWorker() const { return mbBaseWorker; }
    bool HasSkirt() const { return mbSkirt; }
    const std::string& GetName() const { return msName; }
    float GetScale() const { return mfScale; }
    TimeFlowSequence* GetWalkAction() const { return mpWalkAction; }
    engine::Node* GetBody() const { return mpBody; }
    engine::Sprite* GetBodySprite() const { return mpBodySprite; }
    engine::Sprite* GetHandsSprite() const { return mpHandsSprite; }
    engine::Sprite* GetLegsSprite() const { return mpLegsSprite; }
    engine::Node* GetWipeoutNode() const { return mpWipeoutNode; }
    engine::Node* GetBubbleRoot() const { return mpBubbleRoot; }
    engine::Node* GetBubbleGraphic() const { return mpBubbleGraphic; }
    engine::Node* GetBubbleButtonRoot() const { return mpBubbleButtonRoot; }
    engine::Menu* GetBubbleMenu() const { return mpBubbleMenu; }
    /// Share of the running walk done, 0 without one.
    float GetWalkProgress() const;

    /// The office wants the walker gone when its job ends.
    bool mbLeaveAfterJob = false;

protected:
    PathWalker() = default;

private:
    void finishJob();
    void placeBubbleMenu(float rootScaleX, float rootScaleY);

    std::function<void()> mJobFinishedCallback;
    bool mbFlipped = false;
    bool mbSkirt = false;
    bool mbBaseWorker = false;
    std::string msName;
    float mfScale = 1.f;
    TimeFlowSequence* mpWalkAction = nullptr;
    engine::Node* mpBody = nullptr;
    engine::Sprite* mpBodySprite = nullptr;
    engine::Sprite* mpHandsSprite = nullptr;
    engine::Sprite* mpLegsSprite = nullptr;
    const std::vector<engine::SpriteFrame*>* mpLegsFrames = nullptr;
    const std::vector<engine::SpriteFrame*>* mpHandsFrames = nullptr;
    engine::Node* mpWipeoutNode = nullptr;
    float mfBubbleOffsetX = 0.f;
    float mfBubbleOffsetY = 0.f;
    std::vector<engine::Rect> mvBubbleObstacles;
    engine::Node* mpBubbleButtonRoot = nullptr;
    engine::Menu* mpBubbleMenu = nullptr;
    engine::Node* mpBubbleRoot = nullptr;
    engine::Node* mpBubbleGraphic = nullptr;

    static std::vector<engine::SpriteFrame*>* spLegsFrames;
    static std::vector<engine::SpriteFrame*>* spHandsFrames;
    static engine::SpriteFrameCache* spFrameCache;
};
