#pragma once
// The almanac book (popup types 17 and 18) and its payload. Declared for the base scene's popup
// factory; building it comes with the almanac, and until then `create` builds nothing.

#include "core/popups/PopupData.h"
#include "ui/popups/SRPopup.h"

class ServerKingdomData;
class VillageDefinition;

/// Handed whole to the almanac, which reads its own fields.
class AlmanacPopupData : public PopupData {
public:
    AlmanacPopupData() = default;
    AlmanacPopupData(ServerKingdomData* friendData, VillageDefinition* village)
        : mpFriendKingdomData(friendData), mpVillageDefinition(village) {}

    /// Null: the player's own almanac.
    ServerKingdomData* mpFriendKingdomData = nullptr;
    /// The village whose challenges the almanac shows; may be null.
    VillageDefinition* mpVillageDefinition = nullptr;
};

class Almanac : public SRPopup {
public:
    static Almanac* create(SRScene*, AlmanacPopupData*) { return nullptr; }
    /// The size of the almanac's tab strip.
    static float GetTabOffset() { return 0.f; }
    void SetInputEnabled(bool) override {}

private:
    explicit Almanac(SRScene* scene) : SRPopup(scene, kSRPopupTypeAlmanac) {}
};
