#pragma once
// The market's detail pane of one village resource: its name, icon with the amount the village
// holds, and the sections the village allows: selling one unit at the current sell value (off while
// there is nothing to sell or the value is below 1) and buying one for its fixed price (the shop
// checks the coins). Touching the icon explains which tile produces the resource. It lays out its
// own panel (the title, menu and buy button are the base's members, without the base's layout); the
// purchase buttons call the shop's callbacks directly.

#include <functional>

#include "ui/InfoNode.h"

class ResourceDefinition;
class SRCounter;
class SRGUIBackground;
class VillageDefinition;

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

class ResourceInfoNode : public InfoNode {
public:
    using Callback = std::function<void(engine::Ref*)>;
    static constexpr float kButtonWidth = 157.f;
    static constexpr int kBubbleZOrder = 42;

    static ResourceInfoNode* create(VillageDefinition* village, ResourceDefinition* resource, Callback sell,
                                    Callback buy, const engine::Size& size);
    ~ResourceInfoNode() override;
    bool init(VillageDefinition* village, ResourceDefinition* resource, Callback sell, Callback buy,
              const engine::Size& size);
    using InfoNode::init;

    void SetEntity(BaseEntity* entity) override;
    void Refresh() override;
    void RefreshCounter();
    engine::Node* PrepareSellButtonContent();
    engine::Node* PrepareBuyButtonContent() override;
    void SetInputEnabled(bool enabled) override;
    void onBuildClicked() override {}
    void onBuyClicked() override {}
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    ResourceDefinition* GetResource() const { return mpResource; }
    engine::Sprite* GetIcon() const { return mpIcon; }
    SRCounter* GetCounter() const { return mpCounter; }
    SRButton* GetSellButton() const { return mpSellButton; }
    engine::Label* GetSellCaption() const { return mpSellCaption; }
    engine::Label* GetBuyCaption() const { return mpBuyCaption; }
    engine::Node* GetBubble() const { return mpBubble; }

private:
    ResourceInfoNode() = default;
    engine::Node* PriceContent(const std::string& text);
    void RemoveBubble();

    VillageDefinition* mpVillage = nullptr;
    ResourceDefinition* mpResource = nullptr;
    Callback mSellCallback;
    Callback mBuyCallback;
    SRGUIBackground* mpPanel = nullptr;
    engine::Sprite* mpIcon = nullptr;
    SRCounter* mpCounter = nullptr;
    engine::Label* mpSellCaption = nullptr;
    SRButton* mpSellButton = nullptr;
    engine::Label* mpBuyCaption = nullptr;
    engine::Node* mpBubble = nullptr;
    engine::EventListenerTouchOneByOne* mpTouchListener = nullptr;
    bool mbInputEnabled = false;
};
