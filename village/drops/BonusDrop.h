#pragma once
// A collectible bonus on the village or kingdom map (or over a reward button): it hops out of its
// building and lands, flies along a curve through the screen centre to the counter it feeds (coins,
// runes, influence, experience, workers, the market, the tools shop or the almanac), credits the
// player on arrival and leaves its parent. The node owns its BonusDropData; the village lists the
// same record only to save it and unlists it when the drop ends.
// A picture-only drop (a reward already paid and saved when it was claimed) credits nothing and
// touches no village list: it only shows the payment on its way to the counter.

#include <rapidjson/document.h>

#include <cstdint>
#include <functional>
#include <string>

#include "core/helpers/StableOrder.h"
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
    /// Drops are listed, saved and spawned in the order they were made.
    CreationNumber mCreation;
};

class BonusDrop : public engine::Node {
public:
    static constexpr float kFlightSeconds = 0.8f;
    static constexpr const char* kGlowFrame = "map_bonus_glow.png";

    /// Takes the data (freed with the drop, or at once when no drop can be made). Null for a type
    /// outside 0..6, a resource the village does not hold, an entity it does not offer, a resource
    /// or entity drop without a village, or a picture that is not in an atlas.
    static BonusDrop* create(VillageDefinition* village, BonusDropData* data, bool showAmountLabel);
    ~BonusDrop() override;

    /// The current state again does nothing; 1 hops out and lands (then collects itself), 2 starts
    /// the flight to the counter (credit on arrival), 3 credits at once, 4 removes the drop
    /// without credit.
    void SetState(BonusDropState state);
    BonusDropState GetState() const { return meState; }
    BonusDropType GetType() const { return mpData->meType; }
    int GetCount() const { return mpData->miCount; }
    int GetAdditionalParameter() const { return mpData->miAdditionalParameter; }
    BonusDropData* GetData() const { return mpData; }
    float GetCollectTimeLeft() const { return mfCollectTimeLeft; }

    /// A tutorial hand over the drop, faded in; RemoveFingerPointer fades it out and drops it.
    void SpawnFingerPointer();
    /// Set before the drop moves: it then credits nothing when it lands.
    void SetPictureOnly(bool pictureOnly) { mbPictureOnly = pictureOnly; }
    bool IsPictureOnly() const { return mbPictureOnly; }
    void RemoveFingerPointer();

    void update(float dt) override;

    /// Called with the drop when it ends, after its content was credited, before it leaves its parent.
    std::function<void(BonusDrop*)> mOnKilled;
    /// The scene collects its drops in the order they were made.
    CreationNumber mCreation;

protected:
    BonusDrop() = default;
    bool init(VillageDefinition* village, BonusDropData* data, bool showAmountLabel);

private:
    void Bounce();
    void Collect();
    void End();
    /// Pays the content to the profile or the village, then shows it arriving.
    void Credit();
    /// The counters and listeners told that the content arrived.
    void ShowLanding();
    void Kill();
    /// Where the flight ends, in world space.
    engine::Vec2 TargetWorldPosition() const;
    void PlaceTrail();

    engine::Sprite* mpIcon = nullptr;
    engine::Sprite* mpGlow = nullptr;
    engine::Node* mpDropFingerPointer = nullptr;
    BonusDropData* mpData = nullptr;
    int miResourceID = -1;
    float mfCollectTimeLeft = 0.f;
    bool mbShowAmountLabel = false;
    bool mbPictureOnly = false;
    BonusDropState meState = kBonusDropStateInitial;
    engine::Node* mpTrailParticle = nullptr;
    VillageDefinition* mpVillage = nullptr;
};
