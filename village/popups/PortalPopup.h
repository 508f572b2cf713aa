#pragma once
// The portal popup (popup type 29): one panel per offer the portal has now, an extra worker (entity
// 2012, while fewer than the portal's limit were bought) and the village's rolled tools booster.
// A purchase the player can pay hands over to the village by event and closes the popup; one he
// cannot pay opens the scene's currency shortage flow and leaves the popup open.

#include <string>
#include <vector>

#include "data/CurrencyType.h"
#include "engine/base/Types.h"
#include "ui/popups/SRPopup.h"

class FingerPointer;
class SRButton;
class VillageDefinition;

namespace engine {
class Menu;
}

class PortalPopup : public SRPopup {
public:
    static constexpr int kWorkerEntityID = 2012;
    static constexpr int kPartMenuTag = 101;
    static constexpr float kPartWidth = 248.f;
    static constexpr float kPartHeight = 324.f;
    static constexpr float kPartSpacing = 8.f;

    static PortalPopup* create(SRScene* scene, VillageDefinition* village);

    bool init() override;
    engine::Node* CreatePortalPart(const std::string& titleKey, engine::Node* picture,
                                   const std::string& descriptionKey, CurrencyType currency, int price,
                                   void (PortalPopup::*callback)(), const engine::Size& size);
    void BuyWorkerCallback();
    void BuyBoosterCallback();
    void CloseCallback();
    void SetInputEnabled(bool enabled) override;
    /// Points the tutorial's finger at the last panel's price button.
    void SuggestBuyingBooster();

    engine::Menu* GetCloseMenu() const { return mpCloseMenu; }
    const std::vector<engine::Menu*>& GetPartMenus() const { return mvPartMenus; }
    const std::vector<engine::Node*>& GetParts() const { return mvParts; }
    SRButton* GetOfferButton() const { return mpOfferButton; }
    FingerPointer* GetFinger() const { return mpFinger; }

private:
    PortalPopup(SRScene* scene, VillageDefinition* village);

    engine::Menu* mpCloseMenu = nullptr;
    std::vector<engine::Menu*> mvPartMenus;
    std::vector<engine::Node*> mvParts;
    VillageDefinition* mpVillage = nullptr;
    SRButton* mpOfferButton = nullptr;
    FingerPointer* mpFinger = nullptr;
};
