#pragma once
// The button that shows what the player is about to receive (+50 with a coin icon, a building) and
// pays it out when pressed: every reward is credited at the press, and leaves as a picture-only
// bonus drop that flies to its counter on the top bar (a tool to the bottom bar); without that
// counter on screen a floating +N rises from the button instead. A tap runs the click, the paying
// out, then the owner's function, all inside one save transaction with the profile saved at its
// end: the owner's record of the claim and the payment reach the disk together.
//
// Rules a caller must know:
// - The button owns its RewardData records. A list holds at most one reward of each kind.
// - It pays once: a second press (or call) pays nothing more; the owner's function still runs.
// - The multiplier scales what is paid (truncated), and the amounts shown are the amounts paid.
// - RewardButtonCallback alone credits and saves nothing: an owner calling it itself records its
//   claim and saves the profile in one transaction around it.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/CurrencyType.h"
#include "ui/RewardData.h"
#include "ui/SRButton.h"

class BonusDrop;
class ChallengeDefinition;
class EntityDefinition;

class SRRewardButton : public SRButton {
public:
    static constexpr float kRowHeight = 46.f;
    static constexpr float kMaxIconHeight = 95.f;

    static SRRewardButton* create(ButtonBGColor color, const std::vector<RewardData*>& rewards,
                                  const Callback& callback, std::string targetArea, float width, float multiplier,
                                  bool darkText, bool showZero);
    /// One reward of a currency and amount (an achievement's).
    static SRRewardButton* create(ButtonBGColor color, CurrencyType rewardCurrency, int rewardAmount,
                                  const Callback& callback, std::string targetArea, float width, float multiplier,
                                  bool darkText);
    /// One reward per entry of the challenge's rewards; an experience amount a becomes
    /// a + ceil(a x the profile's experience bonus).
    static SRRewardButton* create(ButtonBGColor color, ChallengeDefinition* challenge, const Callback& callback,
                                  std::string targetArea, float width, float multiplier, bool darkText);
    /// One entity granted as a tool, amount 1.
    static SRRewardButton* create(ButtonBGColor color, EntityDefinition* entity, const Callback& callback,
                                  std::string targetArea, float width, bool forced);
    ~SRRewardButton() override;

    /// 1 coins → 1, 2 runes → 2, 3 influence → 4, anything else → 6 (none).
    static RewardDataType GetRewardDataTypeForCurrency(CurrencyType currency);

    /// Activates the button as a tap would (only while it is enabled).
    void CollectReward();
    /// Enables or disables the button and shows or hides its bars; the reward row stays.
    void SetButtonVisibility(bool visible);
    /// Credits the rewards to the profile and starts their pictures, once; saves nothing.
    void RewardButtonCallback();
    engine::Node* GetVisualisationForReward(const RewardData& reward);
    engine::Node* CreateRewardNode(const std::vector<RewardData*>& rewards, float multiplier, bool darkText,
                                   bool showZero);
    Callback CallbackWrapper(const Callback& callback);

    const std::vector<RewardData*>& GetRewards() const { return mvRewards; }
    /// The icon standing for a kind (0 to 5) on the button, or null.
    engine::Node* GetRewardIcon(int kind) const;
    bool IsPaid() const { return mbPaid; }

    /// Called when the picture of the paying out is over: with the last drop when it ends, at once
    /// with null when no drop flies. What was paid is saved already.
    std::function<void(BonusDrop*)> mDropFinishedCallback;

protected:
    SRRewardButton() = default;
    bool initWithRewards(ButtonBGColor color, const std::vector<RewardData*>& rewards, const Callback& callback,
                         const std::string& targetArea, float width, float multiplier, bool darkText, bool showZero);

private:
public:
    /// What a reward pays, and the number its row shows: its amount times the multiplier,
    /// truncated (a tile's id as it is).
    static int PaidAmount(const RewardData& reward, float multiplier);

private:
    void ClaimAtOnce(const RewardData& reward);

    float mfRewardMultiplier = 1.f;
    std::string msTargetArea;
    std::vector<RewardData*> mvRewards;
    std::array<engine::Node*, 6> mpRewardIcons{};
    bool mbPaid = false;
};
