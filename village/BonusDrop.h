#pragma once
// A collectible bonus on the village or kingdom map, as far as the reward buttons need it until the
// village builds the real one: it shows its type's icon, flies straight to its top-bar counter when
// its collection starts, credits its content to the profile on arrival and leaves its parent.
// Resource and entity drops need the village, which is not built yet, so they cannot be made.

#include <rapidjson/document.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Node.h"

class VillageDefinition;

namespace engine {
class Sprite;
}

enum BonusDropType : int32_t {
    kBonusDropTypeResource = 0,
    kBonusDropTypeEntity = 1,
    kBonusDropTypeCoins = 2,
    kBonusDropTypeRunes = 3,
    kBonusDropTypeExperience = 4,
    kBonusDropTypeInfluence = 5,
    kBonusDropTypePackage = 6,
};

enum BonusDropState : int32_t {
    kBonusDropStateInitial = 0,
    kBonusDropStateBouncing = 1,
    kBonusDropStateCollecting = 2,
    kBonusDropStateEnding = 3,
    kBonusDropStateKilled = 4,
};

/// One drop as it survives restarts: its kind, amount (a package's tile id), the resource or entity
/// id it names (-1 none), the flag of a tool reward, the origin text for analytics and its place on
/// the map.
class BonusDropData {
public:
    BonusDropData() = default;
    BonusDropData(BonusDropType type, int count, engine::Vec2 mapPosition, std::string origin, int additionalParameter,
                  bool flag)
        : meType(type),
          miCount(count),
          miAdditionalParameter(additionalParameter),
          mbFlag(flag),
          msOrigin(std::move(origin)),
          mMapPosition(mapPosition) {}

    /// Adds "DropType", "Count", "PosX", "PosY", "AdditionalParameter" and "DropOrigin", in order.
    void Serialize(rapidjson::Value& object, rapidjson::Document::AllocatorType& allocator) const;
    /// Reads the same keys, each only when it has its type (integers, the two positions as
    /// doubles, the origin as a string); the others keep their values.
    void Deserialize(const rapidjson::Value& object);

    BonusDropType meType = kBonusDropTypeResource;
    int miCount = 0;
    int miAdditionalParameter = -1;
    bool mbFlag = false;
    std::string msOrigin;
    engine::Vec2 mMapPosition;
};

class BonusDrop : public engine::Node {
public:
    static constexpr float kFlightSeconds = 0.8f;

    /// Takes the data (freed with the drop, or at once when no drop can be made).
    static BonusDrop* create(VillageDefinition* village, BonusDropData* data, bool showAmountLabel);
    ~BonusDrop() override;

    /// 2 starts the flight, 3 credits at once, 4 removes the drop without credit; the current state
    /// again does nothing.
    void SetState(BonusDropState state);
    BonusDropState GetState() const { return meState; }
    BonusDropType GetType() const { return mpData->meType; }
    int GetCount() const { return mpData->miCount; }
    int GetAdditionalParameter() const { return mpData->miAdditionalParameter; }

    /// Called with the drop when it ends, after its content was credited, before it leaves its parent.
    std::function<void(BonusDrop*)> mOnKilled;

protected:
    BonusDrop() = default;
    bool init(VillageDefinition* village, BonusDropData* data, bool showAmountLabel);

private:
    void Collect();
    void End();
    void Kill();

    engine::Sprite* mpIcon = nullptr;
    BonusDropData* mpData = nullptr;
    bool mbShowAmountLabel = false;
    BonusDropState meState = kBonusDropStateInitial;
    VillageDefinition* mpVillage = nullptr;
};
