#pragma once
// The opened chest of a board (popup type 19). The board grants the treasure first; the popup only
// shows it: the chest opens over a turning ray, the treasure's icon rises out of it, and the reward
// counts up in steps of a power of ten while copies of the icon fly from the chest into the counter;
// a collection item instead shows its collection's name and how many of its items were found.
// A touch while counting jumps to the end, a touch after the end closes the popup.
//
// States: 2 built, 1 opening (input off until the treasure has risen), 3 counting, 4 done.

#include <cstdint>
#include <vector>

#include "core/popups/PopupData.h"
#include "ui/popups/SRPopup.h"

class CollectionDefinition;
class RotatingRay;
class SRCounter;
class TreasureDefinition;
enum RulesetType : int32_t;

namespace engine {
class AnimationNode;
class Sprite;
}  // namespace engine

class ChestOpenedPopupData : public PopupData {
public:
    ChestOpenedPopupData(TreasureDefinition* treasure, CollectionDefinition* collection, int32_t count,
                         RulesetType ruleset)
        : mpTreasure(treasure), mpCollection(collection), miCount(count), meRulesetType(ruleset) {}
    TreasureDefinition* mpTreasure;
    CollectionDefinition* mpCollection;
    /// The collection item's index, -1 for other rewards.
    int32_t miCount;
    RulesetType meRulesetType;
};

class ChestOpenedPopup : public SRPopup {
public:
    enum State : int { kStateOpening = 1, kStateCreated = 2, kStateCounting = 3, kStateDone = 4 };
    static constexpr float kTreasureMoveY = 200.f;
    static constexpr float kFlightSeconds = 0.2f;
    static constexpr float kFlightGap = 0.3f;
    static constexpr int kOpeningSound = 117;
    static constexpr int kCollectionSound = 118;
    static constexpr int kRewardSound = 122;
    static constexpr int kCloseSound = 89;

    /// Null when the treasure is missing, or a collection item's index names no item.
    static ChestOpenedPopup* create(SRScene* scene, TreasureDefinition* treasure, CollectionDefinition* collection,
                                    int itemIndex, RulesetType rulesetType);

    void ShowPopup(float duration) override;
    void SetInputEnabled(bool enabled) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    /// 123 coins, 124 runes and influence, 0 another currency; 119 every other reward.
    int GetCountSoundForCurrentTreasure() const;
    void startCountAnimation();
    void ShowNextStep(engine::Sprite* copy);

    int GetState() const { return miState; }
    /// The value shown at the end (R), and the counting's step and number of steps.
    int GetRewardShown() const { return miReward; }
    int GetStep() const { return miStep; }
    int GetStepCount() const { return miStepCount; }
    SRCounter* GetCounter() const { return mpCounter; }
    engine::Sprite* GetIcon() const { return mpIcon; }
    engine::Node* GetRewardNode() const { return mpRewardNode; }
    engine::Node* GetCollectionLabel() const { return mpCollectionLabel; }
    /// One slot per copy; a copy that has arrived leaves its slot null.
    const std::vector<engine::Sprite*>& GetCopies() const { return mvCopies; }
    RotatingRay* GetRay() const { return mpRay; }

    /// The step of a reward R: 1 below 16, else the smallest 10^k (k >= 1) with R < 16 x 10^k;
    /// a count below 3 shows R at once.
    static void StepsFor(int reward, int& step, int& count);

private:
    explicit ChestOpenedPopup(SRScene* scene);
    bool init(TreasureDefinition* treasure, CollectionDefinition* collection, int itemIndex, RulesetType rulesetType);
    void Rise();
    void Arrive();
    void FlyCurrentCopy();
    bool IsCollectionItem() const;

    int miState = kStateCreated;
    RulesetType meRulesetType;
    TreasureDefinition* mpTreasure = nullptr;
    CollectionDefinition* mpCollection = nullptr;
    int miItemIndex = -1;
    engine::Node* mpCollectionLabel = nullptr;
    engine::Node* mpRewardNode = nullptr;
    engine::Sprite* mpIcon = nullptr;
    SRCounter* mpCounter = nullptr;
    engine::AnimationNode* mpBackAnimation = nullptr;
    engine::AnimationNode* mpFrontAnimation = nullptr;
    RotatingRay* mpRay = nullptr;
    int miStep = 1;
    int miStepCount = 1;
    int miCurrentCopy = 0;
    std::vector<engine::Sprite*> mvCopies;
    bool mbSkipped = false;
    int miReward = 0;
};
