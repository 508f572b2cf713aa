// The profile's currencies, experience and levels.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "board/GameRuleset.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "menus/TopBar.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "platform/games/GameCenterManager.h"
#include "platform/games/PlayGamesManager.h"
#include "profile/Profile.h"
#include "village/definition/VillageDefinition.h"

namespace {

// Wraps one notification in a new VRNEvent and passes the raw pointer straight to sendEvent, so
// the caller keeps nothing to free. The payload stays null for events that only say something
// changed, as SetRunes does.
void send(const char* name, VRNEventType type, IVRNEventData* payload = nullptr) {
    sendEvent(new VRNEvent(name, type, payload));
}

// Balances and pools stop at the ends of their types instead of wrapping around.
int32_t clampToInt(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }
// Takes 64 bits so that callers can add two 32-bit values before the limit applies: -20 becomes 0,
// and 5000000000 becomes 4294967295.
uint32_t clampToUint(int64_t value) { return static_cast<uint32_t>(std::clamp<int64_t>(value, 0, UINT32_MAX)); }

/// The spent or gained pair of one change: keyed by the current village, then by the target area the
/// caller passed. A change of 0 reports nothing.
void reportCurrencyChange(CurrencyType currency, int delta, int village, const std::string& targetArea) {
    // The sign of `delta` picks the route: gains go to one helper that takes the currency as an
    // argument, while spending needs a pair of event types per currency and so goes through the
    // switch below.
    if (delta == 0 || !Fuseboxx::IsSupported()) return;
    if (delta > 0) {
        FuseboxxHelper::SendCurrencyGainedFuseboxxEvent(currency, village, delta, targetArea);
        return;
    }
    Fuseboxx* fuseboxx = Fuseboxx::GetInstance();
    if (!fuseboxx) return;
    // Negated in 64 bits because the lowest int has no positive counterpart in 32: -2147483648 is
    // reported as 2147483647 spent.
    const int spent = clampToInt(-static_cast<int64_t>(delta));
    switch (currency) {
        case kCurrencyCoins:
            FuseboxxHelper::SendCurrencyPair<FuseboxxEventGoldSpentVillage, FuseboxxEventGoldSpentTargetArea>(
                *fuseboxx, village, spent, targetArea);
            break;
        case kCurrencyRunes:
            FuseboxxHelper::SendCurrencyPair<FuseboxxEventRunesSpentVillage, FuseboxxEventRunesSpentTargetArea>(
                *fuseboxx, village, spent, targetArea);
            break;
        case kCurrencyInfluence:
            FuseboxxHelper::SendCurrencyPair<FuseboxxEventInfluenceSpentVillage, FuseboxxEventInfluenceSpentTargetArea>(
                *fuseboxx, village, spent, targetArea);
            break;
        default:
            break;
    }
}

}  // namespace

// ---- currencies --------------------------------------------------------------------------------

void Profile::IncreaseCurrencyBy(int currencyType, int amount, const std::string& source) {
    // The numbers 1 coins, 2 runes and 3 influence are shared with GetCurrencyValue and
    // ChargeCurrency and must stay in step with them. Another number changes no balance and
    // reports nothing.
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

// Serves spending too: ChargeCurrency passes a negative amount, which skips the achievement event
// but still moves the balance and is reported as spent. There is no floor at zero here; the check
// that the player can pay belongs to the caller.
void Profile::IncreaseGoldBy(int amount, const std::string& source) {
    if (amount > 0)
        send("VRNAchievementEventMoneyValueIncreased", kVRNEventAchievementEventNewMoneyValueIncreased,
             new VRNEventData<int>(amount));
    // The sum is made in 64 bits, so 2147483600 coins plus 100 stop at 2147483647. The report
    // below still carries the 100 that was asked for.
    SetGold(clampToInt(static_cast<int64_t>(Gold) + amount));
    reportCurrencyChange(kCurrencyCoins, amount, CurrentVillage, source);
}

// Follows the same path as IncreaseGoldBy. The achievement payload is the amount added, not the
// resulting balance.
void Profile::IncreaseRunesBy(int amount, const std::string& source) {
    if (amount > 0)
        send("VRNAchievementEventRunesValueIncreased", kVRNEventAchievementEventRunesValueIncreased,
             new VRNEventData<int>(amount));
    SetRunes(clampToInt(static_cast<int64_t>(Runes) + amount));
    reportCurrencyChange(kCurrencyRunes, amount, CurrentVillage, source);
}

// The balances reach the analytics SDK in its currency slots: 1 runes, 3 coins.
void Profile::SetGold(int gold) {
    Gold = gold;
    // A latch: the first balance other than 0 sets it, and spending back down to 0 does not clear
    // it.
    GoldUnlocked = GoldUnlocked || gold != 0;
    if (Fuseboxx::IsSupported()) Fuseboxx::GetInstance()->SetFuseboxxCurrency(3, gold);
}

void Profile::SetRunes(int runes) {
    Runes = runes;
    RunesUnlocked = RunesUnlocked || runes != 0;
    if (Fuseboxx::IsSupported()) Fuseboxx::GetInstance()->SetFuseboxxCurrency(1, runes);
    // Sent on each call, even when the new total equals the old one, and without a payload, so a
    // listener has to read the total itself.
    send("RuneTotalChanged", kVRNEventRuneTotalChanged);
}

// Influence held back is reported when it is granted, with the place that granted it; its later
// transfer is no new gain.
void Profile::ChangeInfluencePoints(int delta, bool deferred, const std::string& source) {
    // Reporting comes before the split, so both ways count once. A deferred 50 is reported now and
    // added to DelayedInfluence; AddDelayedInfluencePoints later moves it through
    // ApplyInfluenceChange, which reports nothing.
    reportCurrencyChange(kCurrencyInfluence, delta, CurrentVillage, source);
    if (deferred) {
        DelayedInfluence = clampToUint(static_cast<int64_t>(DelayedInfluence) + delta);
        return;
    }
    ApplyInfluenceChange(delta);
}

// Changes the usable influence without analytics, which is why the delayed transfer can share it
// with ChangeInfluencePoints.
void Profile::ApplyInfluenceChange(int delta) {
    const int64_t sum = static_cast<int64_t>(Influence) + delta;
    // Influence is unsigned, so the sum is checked in signed 64 bits first: 30 with a change of
    // -50 gives -20 and is stored as 0 instead of wrapping.
    Influence = sum >= 1 ? clampToUint(sum) : 0;
    // MaxInfluence is a high-water mark that spending does not lower. With a mark of 100 and 80 in
    // hand, a gain of 10 unlocks nothing, while a gain of 30 raises the mark to 110 and lets the
    // village unlock buildings.
    if (Influence > MaxInfluence) {
        MaxInfluence = Influence;
        if (CurrentVillageDefinition) CurrentVillageDefinition->UnlockBuildingsBasedOnMaxInfluence(true);
    }
    if (delta != 0) send("influenceGained", kVRNEventInfluenceChanged, new VRNEventData<int>(delta));
    InfluenceUnlocked = InfluenceUnlocked || Influence != 0;
}

bool Profile::AddDelayedInfluencePoints() {
    if (DelayedInfluence == 0) return false;
    ApplyInfluenceChange(static_cast<int>(DelayedInfluence));
    // Emptied once applied, so a second call finds 0, returns false and cannot grant the same
    // points again.
    DelayedInfluence = 0;
    return true;
}

// Coins and runes include their pending change, so with 100 coins and -30 pending the answer is
// 70. ChargeCurrency compares against this figure, which keeps an amount already promised from
// being spent twice. Influence has no pending part.
int Profile::GetCurrencyValue(int currencyType) const {
    switch (currencyType) {
        case 1:
            return clampToInt(static_cast<int64_t>(Gold) + PendingGoldChange);
        case 2:
            return clampToInt(static_cast<int64_t>(Runes) + PendingRunesChange);
        case 3:
            return static_cast<int>(Influence);
        default:
            return 0;
    }
}

int Profile::GetCurrencyValueForEntity(BaseEntity* entity) const {
    return entity ? GetCurrencyValue(entity->meCurrency) : 0;
}

// Compares first and leaves everything untouched when it returns false, so a caller can treat the
// result as "paid". The amount is given as a positive price and negated for the change functions.
bool Profile::ChargeCurrency(int currencyType, int amount, const std::string& source) {
    if (GetCurrencyValue(currencyType) < amount) return false;
    int part = kTopBarPartsNone;
    switch (currencyType) {
        case 3:
            ChangeInfluencePoints(-amount, false, source);
            part = kTopBarPartInfluence;
            break;
        case 2:
            IncreaseRunesBy(-amount, source);
            part = kTopBarPartRunes;
            break;
        case 1:
            IncreaseGoldBy(-amount, source);
            part = kTopBarPartCoins;
            break;
        default:
            break;
    }
    // The top bar is refreshed after the balance has changed. Without a running scene or a bar the
    // payment stands all the same; just the display update is skipped.
    const SRScene* scene = SRScene::GetRunningSRScene();
    if (TopBar* bar = scene ? scene->GetTopBar() : nullptr; bar && part != kTopBarPartsNone)
        bar->UpdateParts(part, true);
    return true;
}

// The entity chooses the currency and the caller the price. A null entity counts as not paid.
bool Profile::ChargeCurrencyForEntityPurchase(EntityDefinition* entity, int amount, const std::string& source) {
    return entity && ChargeCurrency(entity->meCurrency, amount, source);
}

// ---- experience and levels ---------------------------------------------------------------------

bool Profile::CurrentVillageGrantsExperience() const {
    const GameRuleset* ruleset = CurrentVillageDefinition ? CurrentVillageDefinition->GetGameRuleset() : nullptr;
    return ruleset && ruleset->mbGrantsExperience;
}

// ExpPool holds what still has to be moved into the level, while ExpTotal is the running sum that
// goes to the event and the leaderboard. A village whose ruleset grants no experience changes
// neither.
void Profile::IncreaseExp(uint32_t amount) {
    if (!CurrentVillageGrantsExperience()) return;
    ExpPool = clampToUint(static_cast<int64_t>(ExpPool) + amount);
    ExpTotal += amount;
    send("GainedExperience", kVRNEventGainedExperience, new VRNEventData<long long>(static_cast<long long>(ExpTotal)));
    SendExpToGamecenter();
}

// Apart from the step (UpdateExp), which runs every frame while experience is pending.
ExpUpdateResult Profile::ReachNextLevel() {
    // Expects ExpCurrent to have reached the limit, since the difference is unsigned. With 130
    // against a limit of 100, 30 points return to the pool and ExpCurrent rests at 100; it is not
    // reset to 0, because the limits count on from level to level.
    ExpPool = clampToUint(static_cast<int64_t>(ExpPool) + (ExpCurrent - NextLevelExpLimit));
    ExpCurrent = NextLevelExpLimit;
    // The level stops at the bound a load holds it to, so that what is saved loads as it was.
    if (Level < kMaxLevel) ++Level;
    // Must follow the level change, as the new limits are worked out from Level.
    CalculateXP();
    if (const Config* config = Config::GetInstance()) {
        // The reward row is the level just reached. The floor at 0 keeps a negative level from
        // turning into a huge unsigned row.
        const auto row = static_cast<unsigned>(std::max(Level, 0));
        const int currency = config->GetCurrencyTypeForLevel(row);
        const int value = config->GetCurrencyValueForLevel(row);
        IncreaseCurrencyBy(currency, value, "level up");
        // The level's reward is reported whenever the wrapper exists, supported or not.
        if (Fuseboxx* fuseboxx = Fuseboxx::GetInstance()) {
            int amounts[FuseboxxCurrencyGainedData::kSourceCount] = {};
            amounts[FuseboxxCurrencyGainedData::kLevelUpSource] = value;
            fuseboxx->SendFuseboxxEvent(new FuseboxxEventCurrencyGained(
                FuseboxxHelper::ConvertCurrencyTypeToString(static_cast<CurrencyType>(currency)), amounts));
        }
    }
    ApplyLevelUpPromotion();
    return kExpUpdateLevelUp;
}

void Profile::FitExperienceToLevel() {
    RaiseExperienceToLevelStart();
    // A limit of 0 would make the subtraction below wrap around, so it leaves the experience
    // alone.
    if (NextLevelExpLimit == 0 || ExpCurrent < NextLevelExpLimit) return;
    // What reached the next level goes back to the pool but one point, so that the bar's conversion
    // levels up in play, with its popup and reward, one level at a time.
    const uint32_t kept = NextLevelExpLimit - 1;
    // With a limit of 100 and 250 points, 99 stay and 151 go back to the pool.
    ExpPool = clampToUint(static_cast<int64_t>(ExpPool) + (ExpCurrent - kept));
    ExpCurrent = kept;
}

// Sets the experience at which the current level starts and the one at which the next begins.
// Without a Config both keep their former values.
void Profile::CalculateXP() {
    const Config* config = Config::GetInstance();
    if (!config) return;
    // An increase above 1 is taken off, less one, to find the table row: level 12 with an increase
    // of 10 reads row 3. An increase of 1 or less reads the row of Level itself.
    int32_t level =
        ActiveVillageLevelIncrease > 1
            ? clampToInt(static_cast<int64_t>(Level) - (static_cast<int64_t>(ActiveVillageLevelIncrease) - 1))
            : Level;
    if (level <= 1) level = 1;
    const auto row = static_cast<unsigned>(level);
    uint32_t next = config->GetExpLevelValue(row + 1);
    uint32_t start = config->GetExpLevelValue(row);
    if (next == start) {
        // Past the table each level is one step of its last two limits further on. The limits follow
        // from the level alone, so reckoning them again (on every change of village) moves nothing.
        const int64_t lastLevel = std::max<int64_t>(static_cast<int64_t>(config->GetLevels().size()) - 1, 0);
        // At least 1, since a step of 0 would leave start and next equal again.
        const int64_t step = std::max(config->GetDifferenceBetweenLastTwoLimits(), 1);
        const int64_t last = config->GetExpLevelValue(static_cast<unsigned>(lastLevel));
        // If the last row is 49 with a limit of 10000 and the step is 500, level 51 lies 2 beyond:
        // it starts at 11000 and ends at 11500.
        const int64_t beyond = std::max<int64_t>(level - lastLevel, 0);
        start = clampToUint(last + beyond * step);
        next = clampToUint(last + (beyond + 1) * step);
    }
    NextLevelExpLimit = next;
    LevelStartExpLimit = start;
}

int Profile::GetLocalLevel() const { return clampToInt(static_cast<int64_t>(Level) - ActiveVillageLevelIncrease); }

int Profile::GetActiveVillageStartingLevel() const { return GetVillageStartingLevel(LastActiveVillageID); }

// Listeners receive the whole bonus in percent, friends' share included, not the change: a total
// of 0.25 is sent as 25.
void Profile::IncreaseExpBonus(double delta) {
    ExpBonus += delta;
    send("BonusExperienceValueChanged", kVRNEventBonusExperienceValueChanged,
         new VRNEventData<int>(static_cast<int>(GetExpBonus() * 100)));
}

// The friends' share counts only while CanShowLeaderboardsIcon is set; the stored ExpBonus does
// not contain it.
double Profile::GetExpBonus() const { return ExpBonus + (CanShowLeaderboardsIcon ? GetXPBonusFromFriends() : 0.0); }

double Profile::GetXPBonusFromFriends() const {
    const Config* config = Config::GetInstance();
    const float perFriend = config ? config->mfFriendXpBonus : 0.f;
    // The configured value is in percent per friend, hence the two divisions by ten: 5 friends at
    // 2 give 0.1.
    return static_cast<double>(static_cast<float>(FriendList.size()) * perFriend / 10.f / 10.f);
}

namespace {
// Both games services, each where this platform supports it; they keep the best score themselves.
void reportToLeaderboards(const char* leaderboardId, int64_t score) {
    // The two checks are independent, so a platform without either service simply reports nothing.
    if (GameCenterManager::IsSupported()) GameCenterManager::GetInstance()->reportScore(leaderboardId, score);
    if (PlayGamesManager::IsSupported()) PlayGamesManager::GetInstance()->reportScore(leaderboardId, score);
}
}  // namespace

void Profile::SendExpToGamecenter() { reportToLeaderboards(kExperienceLeaderboardID, static_cast<int64_t>(ExpTotal)); }

// Profile::Load calls this once it has read a stored distance.
void Profile::SendDistanceToGamecenter() {
    reportToLeaderboards(kDistanceLeaderboardID, static_cast<int64_t>(TotalDistanceTraced));
}
