// The profile's currencies, experience and levels.

#include <algorithm>
#include <cmath>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "profile/Profile.h"

namespace {

void send(const char* name, VRNEventType type, IVRNEventData* payload = nullptr) {
    sendEvent(new VRNEvent(name, type, payload));
}

}  // namespace

// ---- currencies --------------------------------------------------------------------------------

void Profile::IncreaseCurrencyBy(int currencyType, int amount, const std::string& source) {
    switch (currencyType) {
        case 1:
            IncreaseGoldBy(amount, source);
            break;
        case 2:
            IncreaseRunesBy(amount, source);
            break;
        case 3:
            ChangeInfluencePoints(amount, false, source);
            break;
        default:
            break;
    }
}

void Profile::IncreaseGoldBy(int amount, const std::string&) {
    if (amount > 0)
        send("VRNAchievementEventMoneyValueIncreased", kVRNEventAchievementEventNewMoneyValueIncreased,
             new VRNEventData<int>(amount));
    Gold += amount;
    GoldUnlocked = GoldUnlocked || Gold != 0;
}

void Profile::IncreaseRunesBy(int amount, const std::string&) {
    if (amount > 0)
        send("VRNAchievementEventRunesValueIncreased", kVRNEventAchievementEventRunesValueIncreased,
             new VRNEventData<int>(amount));
    SetRunes(Runes + amount);
}

void Profile::SetGold(int gold) {
    Gold = gold;
    GoldUnlocked = GoldUnlocked || gold != 0;
}

void Profile::SetRunes(int runes) {
    Runes = runes;
    RunesUnlocked = RunesUnlocked || runes != 0;
    send("RuneTotalChanged", kVRNEventRuneTotalChanged);
}

void Profile::ChangeInfluencePoints(int delta, bool deferred, const std::string&) {
    if (deferred) {
        DelayedInfluence += static_cast<uint32_t>(delta);
        return;
    }
    const int64_t sum = static_cast<int64_t>(Influence) + delta;
    Influence = sum >= 1 ? static_cast<uint32_t>(sum) : 0;
    if (Influence > MaxInfluence) MaxInfluence = Influence;
    if (delta != 0) send("influenceGained", kVRNEventInfluenceChanged, new VRNEventData<int>(delta));
    InfluenceUnlocked = InfluenceUnlocked || Influence != 0;
}

bool Profile::AddDelayedInfluencePoints() {
    if (DelayedInfluence == 0) return false;
    ChangeInfluencePoints(static_cast<int>(DelayedInfluence), false, "");
    DelayedInfluence = 0;
    return true;
}

int Profile::GetCurrencyValue(int currencyType) const {
    switch (currencyType) {
        case 1:
            return Gold + PendingGoldChange;
        case 2:
            return Runes + PendingRunesChange;
        case 3:
            return static_cast<int>(Influence);
        default:
            return 0;
    }
}

int Profile::GetCurrencyValueForEntity(BaseEntity*) const { return 0; }

bool Profile::ChargeCurrency(int currencyType, int amount, const std::string& source) {
    if (GetCurrencyValue(currencyType) < amount) return false;
    switch (currencyType) {
        case 3:
            ChangeInfluencePoints(-amount, false, source);
            break;
        case 2:
            IncreaseRunesBy(-amount, source);
            break;
        case 1:
            IncreaseGoldBy(-amount, source);
            break;
        default:
            break;
    }
    return true;
}

bool Profile::ChargeCurrencyForEntityPurchase(EntityDefinition*, int, const std::string&) { return false; }

// ---- experience and levels ---------------------------------------------------------------------

void Profile::IncreaseExp(uint32_t amount) {
    if (!CurrentVillageDefinition) return;
    ExpPool += amount;
    ExpTotal += amount;
    send("GainedExperience", kVRNEventGainedExperience, new VRNEventData<long long>(static_cast<long long>(ExpTotal)));
    SendExpToGamecenter();
}

ExpUpdateResult Profile::UpdateExp(float seconds) {
    if (ExpPool == 0) return kExpUpdateNothingPending;
    auto step = static_cast<uint32_t>(static_cast<float>(ExpPool * 10) * seconds);
    step = std::min(std::max(step, 1u), ExpPool);
    ExpPool -= step;
    ExpCurrent += step;
    if (NextLevelExpLimit - 1 >= ExpCurrent) return kExpUpdateMoved;
    ExpPool += ExpCurrent - NextLevelExpLimit;
    ExpCurrent = NextLevelExpLimit;
    ++Level;
    CalculateXP();
    return kExpUpdateLevelUp;
}

void Profile::CalculateXP() {}

int Profile::GetLocalLevel() const { return Level - ActiveVillageLevelIncrease; }

int Profile::GetActiveVillageStartingLevel() const { return 0; }

void Profile::IncreaseExpBonus(double delta) {
    ExpBonus += delta;
    send("BonusExperienceValueChanged", kVRNEventBonusExperienceValueChanged,
         new VRNEventData<int>(static_cast<int>(GetExpBonus() * 100)));
}

double Profile::GetExpBonus() const { return ExpBonus + (CanShowLeaderboardsIcon ? GetXPBonusFromFriends() : 0.0); }

double Profile::GetXPBonusFromFriends() const {
    const Config* config = Config::GetInstance();
    const float perFriend = config ? config->mfFriendXpBonus : 0.f;
    return static_cast<double>(static_cast<float>(FriendList.size()) * perFriend / 10.f / 10.f);
}

// The games services come with the platform bridges; until then there is nothing to report to.
void Profile::SendExpToGamecenter() {}

void Profile::SendDistanceToGamecenter() {}
