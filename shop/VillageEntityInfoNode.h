#pragma once
// The shop's detail pane of a building, worker or tool: its name, picture with the owned count over
// the village's limit, description, resource prices with what the village holds, the requirements
// still missing (in red after the "required" caption, the influence threshold last with its icon),
// and the two purchase buttons. The pane decides which button shows and whether building with
// resources can be pressed; the purchase itself is the shop's callback. A tool at its limit may
// offer the store's buy-more offer; touching a price explains where the resource comes from.
//
// The pane charges nothing and sends no purchase itself. Every SetEntity reads the village and the
// profile afresh, so a Refresh after a purchase shows the new counts and buttons.

#include <functional>
#include <string>
#include <vector>

#include "core/events/VRNEventListener.h"
#include "ui/InfoNode.h"

class EntityDefinition;
class EntityDescriptionTextField;
class SRButton;
class SRScaleBar;
class VillageDefinition;

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
class Event;
}  // namespace engine

class VillageEntityInfoNode : public InfoNode, public VRNEventListener {
public:
    static constexpr int kCaravanTag = 1483;
    static constexpr int kCaravanArrowTag = 1484;
    static constexpr int kFingerTag = 156;
    static constexpr int kBubbleZOrder = 42;
    static constexpr float kRequirementsWidth = 335.f;
    static constexpr float kRequirementsX = 17.f;
    static constexpr float kRequirementsY = 80.f;
    static constexpr int kBuyMoreOffer = 33;
    static constexpr int kBuyMoreFallbackOffer = 34;
    static const engine::Color3B kMissingColor;
    static const engine::Color3B kCaptionColor;

    static VillageEntityInfoNode* create(VillageDefinition* village, EntityDefinition* entity,
                                         std::function<void()> build, std::function<void()> buy,
                                         const engine::Size& size);
    ~VillageEntityInfoNode() override;

    bool init(VillageDefinition* village, EntityDefinition* entity, std::function<void()> build,
              std::function<void()> buy, const engine::Size& size);

    void SetEntity(BaseEntity* entity) override;
    void SetInputEnabled(bool enabled) override;
    void Refresh() override;
    using InfoNode::init;
    void onBuildClicked() override;
    void onBuyClicked() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void RegisterEvents() override;
    bool HandleEvent(const VRNEvent* event) override;

    /// A pointer on the build button when it shows, else on the buy button.
    void SuggestBuying();
    /// The same on any pane: it uses only the parts every pane has.
    static void SuggestBuying(InfoNode* pane);
    void onBuyMoreIAP();

    // Steps of SetEntity, in their order.
    void RefreshElements();
    void PrepareResources();
    void CheckLevelAndBuildingsRequirements();
    void RefreshCounter();

    EntityDefinition* GetEntityDefinition() const { return mpEntityDefinition; }
    EntityDescriptionTextField* GetDescription() const { return mpDescription; }
    engine::Node* GetPicture() const { return mpPicture; }
    SRScaleBar* GetCountBar() const { return mpCountBar; }
    const std::vector<engine::Node*>& GetPriceNodes() const { return mvPriceNodes; }
    engine::Label* GetCaption() const { return mpCaption; }
    engine::Label* GetFirstLine() const { return mpFirstLine; }
    engine::Label* GetOverflowLine() const { return mpOverflowLine; }
    engine::Node* GetInfluenceNode() const { return mpInfluenceNode; }
    SRButton* GetBuyMoreButton() const { return mpBuyMoreButton; }
    engine::Node* GetBubble() const { return mpBubble; }
    bool IsInputEnabled() const { return mbInputEnabled; }
    bool IsToolPaidWithResources() const { return mbToolPaidWithResources; }

private:
    VillageEntityInfoNode() = default;
    void RemoveRequirementLabels();
    void PlaceBuyMoreButton();
    void ShowBubble(engine::Node* bubble);
    void RemoveBubble();

    VillageDefinition* mpVillage = nullptr;
    EntityDefinition* mpEntityDefinition = nullptr;
    std::function<void()> mBuildCallback;
    std::function<void()> mBuyCallback;
    EntityDescriptionTextField* mpDescription = nullptr;
    engine::Node* mpPicture = nullptr;
    SRScaleBar* mpCountBar = nullptr;
    std::vector<engine::Node*> mvPriceNodes;
    engine::Label* mpCaption = nullptr;
    engine::Label* mpFirstLine = nullptr;
    engine::Label* mpOverflowLine = nullptr;
    engine::Node* mpInfluenceNode = nullptr;
    SRButton* mpBuyMoreButton = nullptr;
    engine::Node* mpBubble = nullptr;
    engine::EventListenerTouchOneByOne* mpTouchListener = nullptr;
    bool mbInputEnabled = false;
    bool mbToolPaidWithResources = true;

    bool mbLevelMet = true;
    bool mbBuildingsMet = true;
    bool mbCollectionsMet = true;
    bool mbBaseBuildingsMet = true;
    bool mbInfluenceMet = true;
    bool mbSlotAvailable = true;
    bool mbEnoughResources = true;
};
