// The profile's collections and the almanac's marks: newly unlocked objects, the tabs' four flags
// and the badge counts per tab (the challenges tab counts per village).

#include <algorithm>
#include <array>
#include <cstdlib>
#include <numeric>
#include <random>

#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementManager.h"
#include "challenges/CollectionDefinition.h"
#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "data/Config.h"
#include "engine/base/Log.h"
#include "modes/scene/BoardScene.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/Profile.h"
#include "village/definition/VillageDefinition.h"

namespace {

constexpr const char* kTag = "Profile";
/// An achievement of this type with a score opens the tile tab.
constexpr int kTileTabAchievementType = 1045;

// The senders here use three states: 0 when a tab's badge count reaches zero, 1 when it leaves
// zero or is set to a new nonzero value, and 2 when its new or to-collect flag is written.
void sendTabState(int mode, int state) {
    sendEvent(
        new VRNEvent("AlmanacTabStateChanged", kVRNEventAlmanacTabStateChanged, new ActionIntIntData(mode, state)));
}

void sendAlmanacButton(bool on) {
    sendEvent(
        new VRNEvent("AlmanacButtonStateChanged", kVRNEventAlmanacButtonStateChanged, new VRNEventData<bool>(on)));
}

// The four methods that change or read one mode's badge count ask this first, so these two modes
// never get a counter entry from them and read as 0.
bool countsNoBadge(AlmanacMode mode) { return mode == kAlmanacModeOptions || mode == kAlmanacModeCount; }

}  // namespace

// ---- collections -------------------------------------------------------------------------------

void Profile::UnlockCollection(int collectionId) {
    // Only the first unlock marks the museum. After a lock and a second unlock the mark is added
    // again, but the badge rises only if the earlier mark has been removed meanwhile. The -1 has
    // no effect, because the museum's marks are not kept per village.
    if (UnlockedCollections.insert(collectionId).second)
        AddNewlyUnlockedObjectToMap(kAlmanacModeMuseum, collectionId, true, -1);
}

// Found items, the reward status and the museum's newly-unlocked mark all stay, so unlocking again
// resumes the earlier progress.
void Profile::LockCollection(int collectionId) { UnlockedCollections.erase(collectionId); }

bool Profile::IsCollectionUnlocked(int collectionId) const { return UnlockedCollections.count(collectionId) != 0; }

// Stores one of the five item flags, then checks the whole collection. Every call that leaves it
// complete announces the completion, including one that sets an item already found.
void Profile::SetCollectionItemFound(int collectionId, int item, bool found) {
    // The range check must come before the cast to size_t below, which would turn -1 into a huge
    // index.
    if (item < 0 || item > 4) return;
    auto it = FoundCollectionItems.find(collectionId);
    if (it == FoundCollectionItems.end()) {
        // Clearing an item of an unknown collection creates no entry; an absent entry already
        // reads as five items not found.
        if (!found) return;
        it = FoundCollectionItems.emplace(collectionId, std::array<bool, 5>{}).first;
    }
    it->second[static_cast<size_t>(item)] = found;
    // The check reads the stored flags, so it has to follow the write above; otherwise the fifth
    // item would not count.
    if (!IsCollectionComplete(collectionId)) return;
    const Config* config = Config::GetInstance();
    const CollectionDefinition* collection = config ? config->GetCollectionDefinition(collectionId) : nullptr;
    // For an id the configuration does not know, the found flag stays stored but no completion is
    // announced.
    if (!collection) return;
    sendEvent(new VRNEvent("CollectionCompleted", kVRNEventCollectionCompleted,
                           new ActionIntIntData(collectionId, collection->meBoardMode)));
    // Collections are completed on boards.
    if (const auto* board = dynamic_cast<BoardScene*>(SRScene::GetRunningSRScene())) {
        // This takes effect only if the museum has an entry among the tabs. Outside a board the
        // flag is not raised here; SetCollectionRewardTaken works it out again from all
        // collections.
        SetAlmanacTabAs(kAlmanacModeMuseum, kAlmanacFlagToCollect, true, true);
        Fuseboxx* analytics = Fuseboxx::GetInstance();
        // This leaves the whole method, so anything that must also happen without analytics
        // belongs above it.
        if (!Fuseboxx::IsSupported() || !analytics) return;
        const VillageDefinition* village = board->GetCurrentVillageDefinition();
        // States 3 and 4 are a finished village; a board without a village is a caravan's.
        const bool finished = village && (village->GetVillageState() == 3 || village->GetVillageState() == 4);
        const bool caravan = village == nullptr;
        const int started = GetStartedVillagesCount();
        analytics->SendFuseboxxEvent(
            new FuseboxxEventCollectionCompletedBoard(board->GetBoardName(), started, finished, caravan, Level));
        analytics->SendFuseboxxEvent(
            new FuseboxxEventCollectionCompletedName(collection->msName, started, finished, caravan, Level));
    } else
        engine::log(kTag, engine::LogLevel::Debug, "collection completed outside of BoardScene?");
}

bool Profile::IsCollectionItemFound(int collectionId, int item) const {
    auto it = FoundCollectionItems.find(collectionId);
    if (it == FoundCollectionItems.end() || item < 0 || item > 4) return false;
    return it->second[static_cast<size_t>(item)];
}

bool Profile::IsCollectionComplete(int collectionId) const {
    // Five is the size of the stored flag array. A collection without an entry counts 0 items and
    // is therefore incomplete.
    return GetNumberOfFoundCollectionItems(collectionId) == 5;
}

int Profile::GetNumberOfFoundCollectionItems(int collectionId) const {
    auto it = FoundCollectionItems.find(collectionId);
    if (it == FoundCollectionItems.end()) return 0;
    return static_cast<int>(std::count(it->second.begin(), it->second.end(), true));
}

// Locked collections count too, unlike in GetRandomIncompleteUnlockedCollection, so true here does
// not promise that a collection can be drawn there.
bool Profile::IsAnyCollectionIncomplete(int chestLevel, int boardMode) const {
    const Config* config = Config::GetInstance();
    if (!config) return false;
    for (const CollectionDefinition* collection :
         config->GetCollectionDefinitions(chestLevel, static_cast<BoardMode>(boardMode)))
        if (!IsCollectionComplete(collection->miID)) return true;
    return false;
}

// Draws evenly by position from the collections that are both unlocked and incomplete; null when
// none qualifies or there is no configuration.
CollectionDefinition* Profile::GetRandomIncompleteUnlockedCollection(int chestLevel, int boardMode) const {
    const Config* config = Config::GetInstance();
    if (!config) return nullptr;
    std::vector<CollectionDefinition*> candidates;
    for (CollectionDefinition* collection :
         config->GetCollectionDefinitions(chestLevel, static_cast<BoardMode>(boardMode)))
        if (IsCollectionUnlocked(collection->miID) && !IsCollectionComplete(collection->miID))
            candidates.push_back(collection);
    // Besides giving the null answer, this keeps the modulo below from dividing by zero.
    if (candidates.empty()) return nullptr;
    // In id order, so that the same draw gives the same collection on every run.
    std::sort(candidates.begin(), candidates.end(),
              [](const CollectionDefinition* a, const CollectionDefinition* b) { return a->miID < b->miID; });
    // lrand48 never returns a negative number, so the cast keeps its value. With three candidates
    // a draw of 7 gives index 1, the second lowest id.
    return candidates[static_cast<size_t>(lrand48()) % candidates.size()];
}

// Shuffles the item numbers 0 to 4 and returns the first one not yet found. With items 0, 2 and 4
// found, the order 2, 4, 3, 0, 1 gives 3. A complete collection gives -1, while an unknown one can
// give any item.
int Profile::GetRandomCollectionItemToCollect(int collectionId) const {
    // The shuffles of the game share one generator with its fixed default seed.
    static std::mt19937 shuffler;
    std::array<int, 5> items{};
    std::iota(items.begin(), items.end(), 0);
    // Every call advances the shared generator, even when the collection is complete, so an extra
    // call changes the items that later calls pick.
    std::shuffle(items.begin(), items.end(), shuffler);
    for (int item : items)
        if (!IsCollectionItemFound(collectionId, item)) return item;
    return -1;
}

bool Profile::IsCollectionRewardTaken(int collectionId) const {
    auto it = CollectionRewardStatus.find(collectionId);
    return it != CollectionRewardStatus.end() && it->second;
}

// Besides storing the status, this recomputes the museum's to-collect flag from all configured
// collections. If collections 3 and 8 are complete and 3 is taken, 8 still waits and the flag
// stays; taking 8 then clears it.
void Profile::SetCollectionRewardTaken(int collectionId, bool taken) {
    // The status has to be stored before the loop, which reads it back through
    // IsCollectionRewardTaken.
    CollectionRewardStatus[collectionId] = taken;
    bool waiting = false;
    if (const Config* config = Config::GetInstance()) {
        for (int id : config->GetCollectionsIDs())
            if (IsCollectionComplete(id) && !IsCollectionRewardTaken(id)) waiting = true;
    }
    // Without a configuration nothing counts as waiting, so the flag is cleared.
    SetAlmanacTabAs(kAlmanacModeMuseum, kAlmanacFlagToCollect, waiting, true);
}

// ---- newly unlocked objects --------------------------------------------------------------------

void Profile::AddNewlyUnlockedObjectToMap(AlmanacMode mode, int id, bool count, int villageId) {
    const bool challenges = mode == kAlmanacModeChallenges;
    // Challenge marks are keyed by village and all others by tab. The remove and lookup methods
    // build the same key, so the three must change together.
    const int key = challenges ? (villageId == -1 ? CurrentVillage : villageId) : mode;
    std::set<int32_t>& objects = challenges ? NewlyUnlockedChallenges[key] : NewlyUnlockedObjects[key];
    // An id already marked does not raise the badge again. With count false the mark is added
    // without touching the badge, so its removal should pass false as well to keep the two in
    // step.
    if (objects.insert(id).second && count) IncreaseRetainCountForAlmanacMode(mode, 1, key);
}

void Profile::RemoveNewlyUnlockedObjectFromMap(AlmanacMode mode, int id, bool count, int villageId) {
    const bool challenges = mode == kAlmanacModeChallenges;
    const int key = challenges ? (villageId == -1 ? CurrentVillage : villageId) : mode;
    auto& map = challenges ? NewlyUnlockedChallenges : NewlyUnlockedObjects;
    auto it = map.find(key);
    // Returning when nothing was erased keeps a repeated removal from lowering the badge twice for
    // one object.
    if (it == map.end() || it->second.erase(id) == 0) return;
    // The iterator is invalid after this erase, so the step below works from the key alone.
    if (it->second.empty()) map.erase(it);
    if (count) DecreaseRetainCountForAlmanacMode(mode, 1, key);
}

// Uses find, so asking about a tab or village without marks creates no empty entry.
bool Profile::IsObjectNewlyUnlocked(AlmanacMode mode, int id, int villageId) const {
    const bool challenges = mode == kAlmanacModeChallenges;
    const int key = challenges ? (villageId == -1 ? CurrentVillage : villageId) : mode;
    const auto& map = challenges ? NewlyUnlockedChallenges : NewlyUnlockedObjects;
    auto it = map.find(key);
    return it != map.end() && it->second.count(id) != 0;
}

// The village's active story and generic challenges come from the challenge hub once it exists.
void Profile::RemoveNewlyUnlockedActiveStoryAndGenericChallengesFromMap(int) {}

// ---- tab flags ---------------------------------------------------------------------------------

void Profile::SetAlmanacTabAs(AlmanacMode mode, AlmanacModeMapEnum flag, bool value, bool notify) {
    // A tab without an entry is not created here; the call then changes nothing and sends no
    // events.
    auto it = UnlockedAlmanacTabs.find(mode);
    if (it == UnlockedAlmanacTabs.end() || flag < 0 || flag >= kAlmanacFlagCount) return;
    it->second[static_cast<size_t>(flag)] = value;
    // The events go out for either value, and also when the flag already had it. State 2 carries
    // no value, so a listener has to read the flag itself.
    if (notify && (flag == kAlmanacFlagNew || flag == kAlmanacFlagToCollect)) {
        sendTabState(mode, 2);
        sendEvent(new VRNEvent("RefreshBottomMenuBar", kVRNEventRefreshBottomMenuBar));
    }
}

void Profile::SetAlmanacTabAs(AlmanacMode mode, const std::vector<AlmanacModeMapEnum>& flags, bool value, bool notify) {
    for (AlmanacModeMapEnum flag : flags) SetAlmanacTabAs(mode, flag, value, notify);
}

// Writes both flags directly, so one refresh goes out instead of one per flag, and no tab-state
// event is sent. The refresh is sent even when the tab has no entry.
void Profile::SetAlmanacTabAsUnlockedAndNew(AlmanacMode mode, bool unlocked, bool isNew) {
    auto it = UnlockedAlmanacTabs.find(mode);
    if (it != UnlockedAlmanacTabs.end()) {
        it->second[kAlmanacFlagUnlocked] = unlocked;
        it->second[kAlmanacFlagNew] = isNew;
    }
    sendEvent(new VRNEvent("RefreshBottomMenuBar", kVRNEventRefreshBottomMenuBar));
}

bool Profile::IsAlmanacTabSetAs(AlmanacMode mode, AlmanacModeMapEnum flag) const {
    auto it = UnlockedAlmanacTabs.find(mode);
    if (it == UnlockedAlmanacTabs.end() || flag < 0 || flag >= kAlmanacFlagCount) return false;
    return it->second[static_cast<size_t>(flag)];
}

bool Profile::IsAnyAlmanacTabMarkedAs(AlmanacModeMapEnum flag) const {
    // IsAlmanacTabSetAs also checks the flag's range, so an invalid flag answers false instead of
    // reading outside the array.
    for (const auto& tab : UnlockedAlmanacTabs)
        if (IsAlmanacTabSetAs(static_cast<AlmanacMode>(tab.first), flag)) return true;
    return false;
}

// Brings the tab flags in line with achievements and collections. It only raises flags and never
// clears one; a missing manager or configuration just skips the tabs that depend on it.
void Profile::UnlockAndValidateAlmanacTabs() {
    const AchievementManager* achievements = AchievementManager::GetInstance();
    const Config* config = Config::GetInstance();
    // SetAlmanacTabAs changes values inside existing entries and inserts none, so calling it in
    // the loop leaves the iteration valid.
    for (const auto& tab : UnlockedAlmanacTabs) {
        const auto mode = static_cast<AlmanacMode>(tab.first);
        // Read before any flag of this tab changes, so a tab that is already open is not given the
        // unlocked flag again.
        const bool unlocked = tab.second[kAlmanacFlagUnlocked];
        std::vector<AlmanacModeMapEnum> flags;
        if (mode == kAlmanacModeEncyclopedia && !unlocked && achievements) {
            for (const auto& entry : achievements->GetAchievements())
                if (entry.second->meType == kTileTabAchievementType && entry.second->miCurrentScore > 0) {
                    flags.push_back(kAlmanacFlagUnlocked);
                    break;
                }
        } else if ((mode == kAlmanacModeBadges || mode == kAlmanacModeAchievements) && achievements) {
            const bool badges = mode == kAlmanacModeBadges;
            for (const auto& entry : achievements->GetAchievements()) {
                const AchievementDefinition* a = entry.second;
                // Badges and achievements share one list, split by mbIsBadge. A finished entry
                // opens its tab, and one whose reward is not taken also raises to-collect.
                if (a->mbIsBadge != badges || !a->mbIsDone) continue;
                if (!unlocked) flags.push_back(kAlmanacFlagUnlocked);
                if (!a->mbRewardTaken) flags.push_back(kAlmanacFlagToCollect);
            }
        } else if (mode == kAlmanacModeMuseum && !unlocked && config) {
            for (int id : config->GetCollectionsIDs())
                if (IsCollectionUnlocked(id)) {
                    flags.push_back(kAlmanacFlagUnlocked);
                    break;
                }
        }
        if (!flags.empty()) SetAlmanacTabAs(mode, flags, true, true);
    }
}

// On the kingdom map only achievements and badges are candidates; elsewhere three more tabs
// follow. Locked ones are then dropped, and the order of the rest is kept.
std::vector<AlmanacMode> Profile::GetCurrentlyVisibleAlmanacTabs() const {
    std::vector<AlmanacMode> tabs = {kAlmanacModeAchievements, kAlmanacModeBadges};
    if (!PlayerOnKingdom)
        tabs.insert(tabs.end(), {kAlmanacModeChallenges, kAlmanacModeMuseum, kAlmanacModeEncyclopedia});
    tabs.erase(std::remove_if(tabs.begin(), tabs.end(),
                              [this](AlmanacMode mode) {
                                  auto it = UnlockedAlmanacTabs.find(mode);
                                  // A tab without an entry stays visible, although
                                  // IsAlmanacTabSetAs answers false for its unlocked flag.
                                  return it != UnlockedAlmanacTabs.end() && !it->second[kAlmanacFlagUnlocked];
                              }),
               tabs.end());
    return tabs;
}

// ---- badge counts ------------------------------------------------------------------------------

void Profile::IncreaseRetainCountForAlmanacMode(AlmanacMode mode, uint32_t count, int villageId) {
    if (countsNoBadge(mode)) return;
    auto& counters = mode == kAlmanacModeChallenges ? VillageRetainCounts : RetainCounts;
    const int key = mode == kAlmanacModeChallenges ? (villageId == -1 ? CurrentVillage : villageId) : mode;
    auto it = counters.find(key);
    // Taken before the count changes, because the events below mark only the step away from zero:
    // going from 0 to 1 sends them, going from 1 to 2 does not.
    const bool wasZero = it == counters.end() || it->second == 0;
    if (it == counters.end())
        counters.emplace(key, 1);
    else
        it->second = it->second > UINT32_MAX - count ? UINT32_MAX : it->second + count;
    if (wasZero) {
        sendTabState(mode, 1);
        sendAlmanacButton(true);
    }
}

void Profile::DecreaseRetainCountForAlmanacMode(AlmanacMode mode, uint32_t count, int villageId) {
    if (countsNoBadge(mode)) return;
    auto& counters = mode == kAlmanacModeChallenges ? VillageRetainCounts : RetainCounts;
    const int key = mode == kAlmanacModeChallenges ? (villageId == -1 ? CurrentVillage : villageId) : mode;
    auto it = counters.find(key);
    // A tab that never had a count ends here, without events.
    if (it == counters.end()) return;
    // Counts stop at zero for every tab: an unsigned count taken below it would wrap to billions.
    const bool wasCounting = it->second != 0;
    // Takes away no more than is there: 3 lowered by 5 gives 0.
    it->second -= std::min(count, it->second);
    const bool reachedZero = wasCounting && it->second == 0;
    if (reachedZero) sendTabState(mode, 0);
    int total = 0;
    // The total covers only the tabs visible now and the challenges of the current village, even
    // when the count just lowered belongs to another village.
    for (AlmanacMode visible : GetCurrentlyVisibleAlmanacTabs())
        total += GetRetainCountForAlmanacMode(visible, CurrentVillage);
    if (total == 0) sendAlmanacButton(!reachedZero);
}

void Profile::SetRetainCountForAlmanacMode(AlmanacMode mode, uint32_t count, int villageId) {
    if (countsNoBadge(mode)) return;
    auto& counters = mode == kAlmanacModeChallenges ? VillageRetainCounts : RetainCounts;
    const int key = mode == kAlmanacModeChallenges ? (villageId == -1 ? CurrentVillage : villageId) : mode;
    auto it = counters.find(key);
    bool changed = false;
    if (it == counters.end()) {
        counters.emplace(key, count);
        changed = true;
    } else if (it->second != count) {
        it->second = count;
        changed = true;
    }
    // A count set to zero is stored but sends no events here, unlike one that
    // DecreaseRetainCountForAlmanacMode brings to zero. Setting the value already stored is silent
    // as well.
    if (count == 0 || !changed) return;
    sendTabState(mode, 1);
    if (GetRetainCount(CurrentVillage) == 0) sendAlmanacButton(false);
}

int Profile::GetRetainCountForAlmanacMode(AlmanacMode mode, int villageId) const {
    if (countsNoBadge(mode)) return 0;
    if (mode == kAlmanacModeChallenges) {
        auto it = VillageRetainCounts.find(villageId == -1 ? CurrentVillage : villageId);
        // Counts are unsigned and can exceed an int, so the answer is capped: 4000000000 is
        // returned as 2147483647.
        return it == VillageRetainCounts.end() ? 0 : static_cast<int>(std::min<uint32_t>(it->second, INT32_MAX));
    }
    auto it = RetainCounts.find(mode);
    return it == RetainCounts.end() ? 0 : static_cast<int>(std::min<uint32_t>(it->second, INT32_MAX));
}

int Profile::GetRetainCountForAlmanacMode(const std::vector<AlmanacMode>& modes, int villageId) const {
    // Each term can be as large as INT32_MAX, so two of them could overflow an int; the sum is
    // kept in 64 bits and capped at the end.
    int64_t total = 0;
    for (AlmanacMode mode : modes) total += GetRetainCountForAlmanacMode(mode, villageId);
    return static_cast<int>(std::min<int64_t>(total, INT32_MAX));
}

// Adds every tab's count, visible or not, to the challenge count of one village. Challenge counts
// live in their own map, so none is counted twice, and other villages' challenges are left out.
int Profile::GetRetainCount(int villageId) const {
    int64_t total = 0;
    for (const auto& count : RetainCounts) total += count.second;
    total += GetRetainCountForAlmanacMode(kAlmanacModeChallenges, villageId);
    return static_cast<int>(std::min<int64_t>(total, INT32_MAX));
}
