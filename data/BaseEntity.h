#pragma once
// The common part of everything a player can build, buy or trade: identity, level and price, bonus
// timer, drawing, colours, the slots it may stand on and the entities and collections that gate it
// or that it unlocks. The owner (Config) destroys each record through its own class.

#include <cstdint>
#include <string>
#include <vector>

#include "data/CurrencyType.h"
#include "engine/base/Types.h"

enum EntityType : int32_t {
    kEntityTypeUnset = 0,
    kEntityTypeBuilding = 1,
    kEntityTypeWorker = 2,
    kEntityTypeTool = 3,
};

/// How an entity is drawn.
enum EntityGraphicKind : int32_t {
    kEntityGraphicSprite = 0,     // the frame msGraphicName + ".png"
    kEntityGraphicAnimation = 1,  // the animation "Animations/" + msGraphicName
    kEntityGraphicLayout = 2,     // the building layout "Buildings_xml/" + msGraphicName + ".xml"
};

class BaseEntity {
public:
    BaseEntity() = default;
    virtual ~BaseEntity() = default;

    virtual int GetBuyNowPrice() const { return miBuyNowPrice; }
    virtual void SetID(int id) { miID = id; }
    /// The bonus timer's length in seconds for a divisor (the profile's bonus-drops multiplier).
    virtual float GetBonusTime(int divisor) const {
        return static_cast<float>(miBonusTime) / static_cast<float>(divisor);
    }

    /// The record's roof and wall colours, or the palette's defaults for -1, or fixed fallbacks.
    engine::Color3B GetDefaultRoofColor() const;
    engine::Color3B GetDefaultWallsColor() const;

    /// Experience plus the profile's experience bonus on it (rounded up), once a profile exists.
    static int WithExpBonus(int exp);

    /// An entity without build-on slots may stand only where no slot type is asked (-1).
    bool CanBuildOnID(int slotType) const;

    // Each appends unless the value is already listed.
    void AddBuildOnID(int id);
    void AddRequiredEntity(int id);
    void AddRequiredCollection(int id);
    void AddToBeUnlockedEntity(int id);

    int miID = -1;
    int miSlotGroup = -1;
    int miPriority = -1;
    int miRequiredLevel = -1;
    int miBuyNowPrice = -1;
    int miBonusTime = -1;
    std::string msName;
    std::string msGraphicName;
    std::vector<int> mvBuildOnIDs;
    CurrencyType meCurrency = kCurrencyNone;
    int meGraphicKind = kEntityGraphicSprite;
    int miRoofColorID = -1;
    int miWallsColorID = -1;
    std::vector<int> mvRequiredEntities;
    std::vector<int> mvRequiredCollections;
    std::vector<int> mvToBeUnlockedEntities;
};
