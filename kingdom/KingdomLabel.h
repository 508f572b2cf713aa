#pragma once
// The kingdom's name on its animated banner at the bottom of the kingdom map. The name is drawn by a
// ribbon label whose two quads follow the two halves of the banner as the animation draws them (the
// banner picture "kingdom_name_309x103.png", once per half, the right half mirrored); while the
// animation draws fewer than two halves the name is hidden. A touch that begins and ends on the
// banner asks the scene for the kingdom-name entry (popup 13); a new name (event 141) shows at once.
// The layer ignores its anchor for its position: its position is its bottom-left corner.

#include <vector>

#include "core/events/VRNEventListener.h"
#include "engine/scene/Layer.h"

namespace engine {
class AnimationNode;
struct AnimationPartPlacement;
class Touch;
class Event;
}  // namespace engine
class RibbonLabel;

class KingdomLabel : public engine::Layer, public VRNEventListener {
public:
    static constexpr const char* kBannerFile = "Animations/kingdom_name.sam";
    static constexpr const char* kBannerImage = "kingdom_name_309x103.png";
    /// The name's outer ends sit this much higher than the banner's corners.
    static constexpr float kEndsRaise = 4.f;

    static KingdomLabel* create();
    ~KingdomLabel() override;

    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;

    /// Bends the ribbon over the banner halves as the animation drew them.
    void OnBannerDrawn(const std::vector<engine::AnimationPartPlacement>& placements);
    /// The ribbon's two halves over the banner's two name images; hidden with fewer than two.
    static void LayRibbonOnBanner(RibbonLabel* ribbon, const std::vector<engine::AnimationPartPlacement>& placements);
    /// The name ribbon of a picture for sharing: the banner, 85 points below the top of a picture of
    /// `pictureHeight` centred on the window, and the player's kingdom name shaped on it at 0.5 s and
    /// frozen there, both added to `scene` on top of everything. Either is null when it could not
    /// be made (then neither is added).
    static void AddScreenshotRibbon(engine::Node* scene, float pictureHeight, engine::AnimationNode*& banner,
                                    RibbonLabel*& label);
    /// Takes the two of AddScreenshotRibbon off the scene again.
    static void RemoveScreenshotRibbon(engine::AnimationNode* banner, RibbonLabel* label);

    RibbonLabel* GetRibbonLabel() const { return mpRibbonLabel; }
    engine::AnimationNode* GetBanner() const { return mpBanner; }

protected:
    KingdomLabel() = default;

private:
    bool ContainsTouch(engine::Touch* touch) const;

    RibbonLabel* mpRibbonLabel = nullptr;
    engine::AnimationNode* mpBanner = nullptr;
};
