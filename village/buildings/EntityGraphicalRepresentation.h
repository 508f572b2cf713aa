#pragma once
// The drawable form of an entity or of a graphic file: a sprite frame, an animation, or a building
// layout of parts. Parts keyed pure green are drawn in the roof colour and pure blue in the wall
// colour; layout parts of a tile group follow that group's active tile. The village places the node
// at its slot point plus mPositionOffset with the z-order miZOrderBase minus the slot's y, so that a
// layout's ground line sits on the slot and lower buildings draw in front.

#include <map>
#include <string>
#include <vector>

#include "core/events/VRNEventListener.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

class BaseEntity;
class BuildingStruct;

namespace engine {
class AnimationNode;
class RenderTexture;
class Sprite;
}  // namespace engine

class EntityGraphicalRepresentation : public engine::Node, public VRNEventListener {
public:
    enum Kind { kKindSprite = 0, kKindAnimation = 1, kKindLayout = 2 };

    /// Idle breaks of one animated layout part: "01" loops, and after a number of loops drawn from
    /// [idle minimum, idle maximum] "03" plays once.
    struct AnimationLooping {
        int miIdleMin = 0;
        int miIdleMax = 0;
        /// Loops to play before "03"; -1 while "03" plays.
        int miLoopsTarget = 0;
        int miLoopsPlayed = 0;
    };

    /// Null for a null entity.
    static EntityGraphicalRepresentation* create(BaseEntity* entity);
    /// "<layout>.xml", "<frame>.png", "<animation>.sam", or a decimal entity id; null otherwise.
    static EntityGraphicalRepresentation* create(const std::string& name);
    ~EntityGraphicalRepresentation() override;

    bool init(BaseEntity* entity);
    bool init(const std::string& name);

    void generateWithBuildingStructs(const BuildingStruct& layout);
    void generateWithSpriteFrameName(const std::string& frameName);
    void generateWithAnimation(const std::string& path);

    void setRoofColor(const engine::Color3B& color);
    void setWallsColor(const engine::Color3B& color);
    const engine::Color3B& getRoofColor() const { return mRoofColor; }
    const engine::Color3B& getWallsColor() const { return mWallsColor; }
    bool isRoofPaintable() const;
    bool areWallsPaintable() const;

    void startAnimating();
    void stopAnimating();
    bool IsAnimating() const { return mbAnimating; }

    /// Whether the node draws anything at `point`, in its own coordinates (origin bottom-left).
    bool IsPixelColoured(const engine::Vec2& point);
    /// Draws the node into its capture texture when the engine renders the next frame.
    void RenderToTextureNextFrame();

    /// Event 145: the group's parts show its new active tile. Never consumed.
    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override {}

    BaseEntity* GetEntity() const { return mpEntity; }
    int GetKind() const { return miKind; }
    const std::vector<engine::AnimationNode*>& GetAnimations() const { return mvAnimations; }
    const std::vector<engine::Sprite*>& GetRoofSprites() const { return mvRoofSprites; }
    const std::vector<engine::Sprite*>& GetWallSprites() const { return mvWallSprites; }
    const std::map<engine::AnimationNode*, AnimationLooping>& GetIdleLoops() const { return mmIdleLoops; }

    int miZOrderBase = 0;
    engine::Vec2 mPositionOffset;

protected:
    EntityGraphicalRepresentation();
    void onAnimationLoopFinished(engine::AnimationNode* node);

    BaseEntity* mpEntity = nullptr;
    int miKind = kKindSprite;
    std::vector<engine::Sprite*> mvRoofSprites;
    std::vector<engine::Sprite*> mvWallSprites;
    std::vector<engine::AnimationNode*> mvAnimations;
    engine::Sprite* mpSingleSprite = nullptr;
    std::map<engine::AnimationNode*, AnimationLooping> mmIdleLoops;
    engine::Color3B mRoofColor;
    engine::Color3B mWallsColor;
    bool mbAnimating = false;
    std::multimap<int, engine::Sprite*> mmGroupSprites;
    engine::RenderTexture* mpCaptureTexture = nullptr;
};
