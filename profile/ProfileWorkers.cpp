// The profile's workers, their scripted actions on the tile kinds, and the tools.

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/PuzzleDefinition.h"
#include "engine/base/Log.h"
#include "profile/Profile.h"
#include "village/definition/VillageDefinition.h"

namespace {

// Counts workers per kind, applies their scripted actions to groups of tiles and keeps the
// player's tools. Hiring runs from AddWorkers into RunActionByIDWithParameters, which changes the
// tile definitions themselves and, through ConvertCollectedTiles, the stock of the current
// village. Tools are held in two places: the Tools set says which are unlocked and ToolMap how
// many there are, and ClaimToolReward updates both. Sums of counts are made in 64 bits and held to
// the int range, so a huge count sticks at the limit instead of wrapping round.
int clampedSum(int a, int b) { return static_cast<int>(std::clamp<int64_t>(int64_t{a} + b, INT32_MIN, INT32_MAX)); }

}  // namespace

// Presence in the map decides, not the number: AddWorkers creates the entry before it adds, so a
// kind with a count of 0 is unlocked as well.
bool Profile::IsWorkerUnlocked(int kind) const { return Workers.count(kind) != 0; }

int Profile::GetNumberOfWorkersEmployed(int kind) const {
    auto it = Workers.find(kind);
    return it == Workers.end() ? 0 : it->second;
}

int Profile::GetTotalNumberOfWorkersEmployed() const {
    int total = 0;
    for (const auto& w : Workers) total = clampedSum(total, w.second);
    return total;
}

void Profile::AddWorkers(int kind, int count) {
    const Config* config = Config::GetInstance();
    const EntityDefinition* worker = config ? config->GetEntityDefinition(kind) : nullptr;
    // Leaves before the map access below, which would create an entry and make an undefined kind
    // look unlocked.
    if (!worker) return;
    int32_t& employed = Workers[kind];
    // The kind's count stays within its bound, and only what it really grows by takes effect.
    const int32_t before = std::clamp(employed, 0, kMaxWorkersOfAKind);
    // If the bound were 100, 95 workers and 10 more would end at 100 and the actions would run for
    // 5, not 10.
    const int32_t after = std::clamp(clampedSum(before, count), 0, kMaxWorkersOfAKind);
    if (after != clampedSum(employed, count))
        ENGINE_ERROR("Profile", "Profile::AddWorkers %d workers of kind %d held to %d", clampedSum(employed, count),
                     kind, after);
    employed = after;
    const int added = after - before;
    // A negative count lowers the number employed but runs no action, so what those workers
    // changed on the tiles stays.
    if (added < 1) return;
    // Each action once, for all the new workers at once: the actions' changes add up (the chain
    // length and tile counts keep their floors), so a large count costs no more than one worker.
    for (const ActionDesc& action : worker->mvActions) {
        // Action 39 unlocks a collection, which does not grow with the number of workers, so its
        // second parameter is passed unscaled. For the others a parameter of -1 and three new
        // workers give -3.
        if (action.miType == 39)
            RunActionByIDWithParameters(action.miType, action.mfParam1, action.mfParam2);
        else
            RunActionByIDWithParameters(action.miType, action.mfParam1,
                                        static_cast<float>(static_cast<double>(action.mfParam2) * added));
    }
}

int Profile::GetCurrentPriceForWorkerFromPortal() const {
    const Config* config = Config::GetInstance();
    const EntityDefinition* worker = config ? config->GetEntityDefinition(2012) : nullptr;
    if (!worker) return 0;
    // A step of 0 or less would divide by zero: the price then stays at its base.
    const int step = config->miPortalWorkerPriceStep;
    // With a base price of 100, a step of 5 and 12 workers from the portal the price is 100 + 12 /
    // 5 = 102; the integer division raises it by one for each full step.
    return clampedSum(worker->GetBuyNowPrice(), step > 0 ? WorkersFromPortalCount / step : 0);
}

bool Profile::RunActionByIDWithParameters(int action, float first, float second) {
    const Config* config = Config::GetInstance();
    // The first parameter is looked up as a tile group for the cases that need one. Actions 39 and
    // 51 read the same number as a collection id and a resource id, so a null group is no obstacle
    // there.
    const int groupId = static_cast<int>(first);
    const int amount = static_cast<int>(second);
    PuzzleGroup* group = config ? config->GetPuzzleGroupByID(groupId) : nullptr;
    auto eachMember = [&](auto f) {
        if (!group) return;
        for (PUZZLE_ID id : group->GetPuzzles())
            if (PuzzleDefinition* puzzle = config->GetGlobalPuzzleDefinition(id)) f(*puzzle);
    };
    switch (action) {
        case 7:  // minimum chain length, never below 1
            // True means that the action is known, not that something changed; an unknown action
            // id gives false.
            if (second == 0.f || !group || group->GetPuzzles().empty()) return true;
            group->SetWorkerChangedMark(true);
            eachMember([&](PuzzleDefinition& puzzle) {
                const int length = puzzle.GetMinGroup();
                // For a length of 3 and a change of -5 the modifier moves by 1 - 3 = -2, which
                // stops the chain at 1 instead of -2.
                puzzle.ChangeMinGroupModifier(length + amount < 1 ? 1 - length : amount);
            });
            return true;
        case 17:  // tiles needed for the next-level tile, at least 1
            eachMember([&](PuzzleDefinition& puzzle) {
                // The change is added as a float and the sum is cut afterwards, so fractions
                // count: 5 and -0.5 give 4. A change of -7 on 5 gives -2 and is lifted to 1 by the
                // next line, which leaves the count alone when the change is 0.
                puzzle.SetNextPuzzleCount(static_cast<int>(static_cast<float>(puzzle.GetNextPuzzleCount()) + second));
                if (second != 0.f && puzzle.GetNextPuzzleCount() <= 0) puzzle.SetNextPuzzleCount(1);
            });
            if (group) group->SetWorkerChangedMark(true);
            return true;
        case 18:  // collected tiles per resource
            eachMember([&](PuzzleDefinition& puzzle) {
                // The new rate has to be in place before the conversion, which reads it back from
                // the tile. If 5 tiles are held and the rate drops from 6 to 5, they become one
                // resource right away.
                puzzle.SetResourceCount(static_cast<int>(static_cast<float>(puzzle.GetResourceCount()) + second));
                ConvertCollectedTiles(puzzle);
            });
            if (group) group->SetWorkerChangedMark(true);
            return true;
        case 39:
            if (!IsCollectionUnlocked(groupId)) UnlockCollection(groupId);
            return true;
        case 51:
            if (CurrentVillageDefinition) CurrentVillageDefinition->ChangeResourceQuantity(groupId, amount, true);
            return true;
        default:
            return false;
    }
}

void Profile::ConvertCollectedTiles(const PuzzleDefinition& puzzle) {
    VillageDefinition* village = CurrentVillageDefinition;
    const int perUnit = puzzle.GetResourceCount();
    // A rate of 0 or less would never use up the tiles: nothing is converted.
    if (!village || perUnit <= 0 || puzzle.GetResource() == -1) return;
    const int collected = village->GetCollectibleQuantity(puzzle.GetPuzzleID());
    if (collected < perUnit) return;
    // With 17 tiles collected and 5 per unit, 3 units go to the resource and 2 tiles stay for the
    // next conversion. Fewer tiles than one unit returned above, so no event is sent for 0 units.
    const int units = collected / perUnit;
    village->SetCollectibleQuantity(puzzle.GetPuzzleID(), collected - units * perUnit);
    const int resources = clampedSum(village->GetResourceQuantity(puzzle.GetResource()), units);
    village->SetResourceQuantity(puzzle.GetResource(), resources, true, true);
    sendEvent(
        new VRNEvent("ResourceGathered", kVRNEventResourceGathered, new ActionIntIntData(puzzle.GetResource(), units)));
}

bool Profile::UnlockTool(int toolId) {
    // The event below goes out once per tool. The tool is recorded even if its definition is not
    // found, and the event then carries a null pointer.
    if (!Tools.insert(toolId).second) return false;
    const Config* config = Config::GetInstance();
    EntityDefinition* tool = config ? config->GetEntityDefinition(toolId) : nullptr;
    sendEvent(new VRNEvent("VRNAchievementEventNewToolUnlocked", kVRNEventAchievementEventNewToolUnlocked,
                           new VRNEventData<EntityDefinition*>(tool)));
    return true;
}

bool Profile::IsToolUnlocked(int toolId) const { return Tools.count(toolId) != 0; }

int Profile::GetToolQuantity(int toolId) const {
    auto it = ToolMap.find(toolId);
    return it == ToolMap.end() ? 0 : it->second;
}

int Profile::GetToolsCount() const {
    int total = 0;
    for (const auto& t : ToolMap) total = clampedSum(total, t.second);
    return total;
}

void Profile::ChangeToolQuantity(int toolId, int delta) {
    int32_t& count = ToolMap[toolId];
    // The quantity stops at 0: taking 5 from 2 leaves 0. Losses and zero changes end at the next
    // line, so the event for unique tools is sent for gains alone.
    count = std::max(0, clampedSum(count, delta));
    if (delta < 1) return;
    const Config* config = Config::GetInstance();
    const EntityDefinition* tool = config ? config->GetEntityDefinition(toolId) : nullptr;
    if (tool && tool->IsUniqueTool())
        sendEvent(new VRNEvent("UniqueToolGathered", kVRNEventUniqueToolGathered, new ActionIntIntData(toolId, delta)));
}

// Writes the number as given: unlike ChangeToolQuantity it applies no floor at 0 and sends no
// event, and the tool is not added to the unlocked set.
void Profile::SetToolQuantity(int toolId, int count) { ToolMap[toolId] = count; }

// Replaces the whole map, so a tool missing from the argument afterwards counts as 0.
void Profile::SetToolsQuantities(const std::map<int32_t, int32_t>& tools) { ToolMap = tools; }

void Profile::ClaimToolReward(int toolId, int amount, bool force) {
    // What the current village's ruleset still allows; without a village nothing is allowed.
    const int cap = GetRemainingToolAvailability(toolId);
    // With 5 offered and 2 still allowed, 2 are granted, or 5 when forced. A result of 0 or less
    // skips the unlocking and the quantity, but the event at the end is sent all the same.
    const int granted = force ? amount : std::min(amount, cap);
    if (granted > 0) {
        UnlockTool(toolId);
        ChangeToolQuantity(toolId, granted);
    }
    sendEvent(new VRNEvent("ToolCollectedFromBonus", kVRNEventToolCollectedFromBonus));
}

int Profile::GetEntityGlobalMaxQuantity(int entityId) const {
    auto it = EntityGlobalMaxQuantities.find(entityId);
    return it == EntityGlobalMaxQuantities.end() ? 0 : it->second;
}

void Profile::SetEntityGlobalMaxQuantity(int entityId, int count) {
    // The first count for an entity is stored as it is, and later ones can raise it but not lower
    // it: 3, then 5, then 2 leaves 5.
    auto result = EntityGlobalMaxQuantities.emplace(entityId, count);
    if (!result.second) result.first->second = std::max(result.first->second, count);
}
