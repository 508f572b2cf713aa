#pragma once
// The opened chest of a board (popup type 19) and its payload. Declared for the base scene's popup
// factory; building it comes with the board modes, and until then `create` builds nothing.

#include <cstdint>

#include "core/popups/PopupData.h"
#include "ui/popups/SRPopup.h"

class CollectionDefinition;
class TreasureDefinition;
enum RulesetType : int32_t;

class ChestOpenedPopupData : public PopupData {
public:
    ChestOpenedPopupData(TreasureDefinition* treasure, CollectionDefinition* collection, int32_t count,
                         RulesetType ruleset)
        : mpTreasure(treasure), mpCollection(collection), miCount(count), meRulesetType(ruleset) {}
    TreasureDefinition* mpTreasure;
    CollectionDefinition* mpCollection;
    int32_t miCount;
    RulesetType meRulesetType;
};

class ChestOpenedPopup : public SRPopup {
public:
    static ChestOpenedPopup* create(SRScene*, TreasureDefinition*, CollectionDefinition*, int, RulesetType) {
        return nullptr;
    }
    void SetInputEnabled(bool) override {}

private:
    explicit ChestOpenedPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeChestOpened) {}
};
