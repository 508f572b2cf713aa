// How the achievement manager turns bus events into score changes: which types each event scores,
// with which rule, value and filter. The handler keeps no state beyond what it logged already; the
// traced distance lives in the profile.

#include <algorithm>
#include <climits>
#include <vector>

#include "board/BoardEvents.h"
#include "board/Puzzle.h"
#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementEvents.h"
#include "challenges/AchievementManager.h"
#include "challenges/AchievementType.h"
#include "challenges/ChallengeManager.h"
#include "core/events/ActionIntIntData.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "data/ChallengeDefinition.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/PuzzleDefinition.h"
#include "data/TradeOfferDefinition.h"
#include "engine/base/Log.h"
#include "profile/Profile.h"
#include "village/scene/ResourceCountChangedData.h"
#include "village/trade/TradePort.h"

namespace {

constexpr const char* kTag = "AchievementManager";
// INT32_MIN stands for "no filter" because ordinary small numbers are real filters here: the
// unique tool case below passes -1 and means exactly -1.
constexpr int kAll = AchievementManager::kAnyParameter;
constexpr int kPortalWorkerID = 2012;
constexpr ChallengeMode kModeGeneric = 0;
constexpr ChallengeMode kModeStory = 1;
// Each tile added to, or taken back from, a chain of two or more lengthens the traced distance.
constexpr uint32_t kDistancePerChainStep = 2;
// The integer score moves once per 100 units, so at 2 units a step it takes 50 chain steps to gain
// one point.
constexpr uint32_t kDistancePerScorePoint = 100;

// Subscribed in this order, as the game always has.
constexpr VRNEventType kScoredEvents[] = {
    kVRNEventPuzzleWasUnlocked,
    kVRNEventPuzzleSelected,
    kVRNEventAchievementTick,
    kVRNEventChallengeCompleted,
    kVRNEventToolUsed,
    kVRNEventAchievementEventNewToolUnlocked,
    kVRNEventPuzzlesCollected,
    kVRNEventResourceGathered,
    kVRNEventAchievementEventNewMoneyValueIncreased,
    kVRNEventAchievementEventRunesValueIncreased,
    kVRNEventAchievementEventObstacleActivated,
    kVRNEventGainedExperienceOnBoard,
    kVRNEventPlayerLeveledUp,
    kVRNEventPuzzlesMoveDone,
    kVRNEventPuzzlesFreeMoveDone,
    kVRNEventEnteredPuzzleBoard,
    kVRNEventResearchComplete,
    kVRNEventCollectionCompleted,
    kVRNEventWorkerBoughtGold,
    kVRNEventWorkerBoughtResources,
    kVRNEventBuildingBuilt,
    kVRNEventResourceCountChanged,
    kVRNEventYearLengthChanged,
    kVRNEventGainedExperience,
    kVRNEventSeaMovesSet,
    kVRNEventUsedAllTypesOfFoodWhenEnteringMine,
    kVRNEventMineMovesSet,
    kVRNEventReachedMineTier,
    kVRNEventPuzzleChained,
    kVRNEventRunesCollectedFromTaxesOnKingdom,
    kVRNEventBonusExperienceValueChanged,
    kVRNEventBadgeRewardCollected,
    kVRNEventAchievementRewardCollected,
    kVRNEventInfluenceChanged,
    kVRNEventRoyalQuestFinished,
    kVRNEventAchievementOrBadgeChanged,
    kVRNEventAchievementSurferActivated,
    kVRNEventDefeatedPirate,
    kVRNEventBuyTradeOffer,
    kVRNEventUniqueToolGathered,
};

// The two manager calls take their ints in different orders: NormalProgressAchievement wants the
// filter before the value, SetAchievementsToGivenScore the value before the filter. A swap would
// compile without a word, so the cases below go through these two helpers, which both take value
// and then filter. Leaving the filter out reaches every record of the type.
void Increase(AchievementManager& manager, AchievementType type, int value, int filter = kAll) {
    manager.NormalProgressAchievement(static_cast<int>(type), filter, value);
}

// For events that carry a current total rather than a step: the value replaces the running count
// instead of being added to it, so receiving the same total twice does not count it twice.
void Set(AchievementManager& manager, AchievementType type, int value, int filter = kAll) {
    manager.SetAchievementsToGivenScore(static_cast<int>(type), value, filter);
}

// Reads the definition the tile itself holds, without asking Config, and answers false for a null
// tile or a tile without a definition. That lets the caller pass a pair pointer unchecked.
bool IsSwamp(const Puzzle* puzzle) {
    const PuzzleDefinition* kind = puzzle ? puzzle->GetDefinition() : nullptr;
    return kind && kind->IsSwamp();
}

}  // namespace

// A new case in HandleEvent also needs its kind in kScoredEvents, since this loop is where the
// manager subscribes to the kinds it scores. A kind listed without a case falls to the default
// branch and passes on unscored.
void AchievementManager::RegisterEvents() {
    for (VRNEventType type : kScoredEvents) registerListener(this, type);
}

// The insert doubles as the test: its second member is false when the kind is in the set already.
// Kinds are remembered without their reason, so after a missing payload has been logged for a
// kind, a payload of another class under that same kind stays silent.
void AchievementManager::LogUnreadable(int kind, const char* what) {
    if (!msUnreadableEvents.insert(kind).second) return;
    engine::log(kTag, engine::LogLevel::Warning, "event %d: %s; nothing scored (logged once per event kind)", kind,
                what);
}

// The header only declares this template, so its uses belong in this source file, where the body
// is visible. The event must not be null; HandleEvent checks that first. The result points at the
// event's own payload and is meant for use while the event is being handled.
template <typename Payload>
const Payload* AchievementManager::PayloadOf(const VRNEvent* event) {
    // A null here covers both failures, a missing payload and one of another class; GetData is
    // asked afterwards only to choose the wording of the log line.
    const auto* payload = event->GetDataAs<Payload>();
    if (!payload)
        LogUnreadable(event->GetType(),
                      event->GetData() ? "the payload is of another class" : "the payload is missing");
    return payload;
}

// Each case reads its payload, then raises or sets the types that the event concerns. The return
// value steers the bus, not the scoring: false lets later listeners have the event even when
// something was scored, and true stops it even when nothing was.
bool AchievementManager::HandleEvent(const VRNEvent* event) {
    if (!event) return false;
    AchievementManager& self = *this;
    // May be null. The tool and tile unlock cases test it before looking anything up, and the
    // other cases in this switch do not use it.
    const Config* config = Config::GetInstance();
    using T = AchievementType;
    switch (event->GetType()) {
        case kVRNEventPuzzlesCollected:
            if (const auto* collected = PayloadOf<PuzzlesCollectedData>(event)) ScorePuzzlesCollected(*collected);
            return false;
        case kVRNEventPuzzleChained:
            if (const auto* chained = PayloadOf<PuzzleChainedData>(event)) ScoreChainStep(chained->mbLongerThanOne);
            return false;
        case kVRNEventPuzzleSelected:
            // The int in the payload serves as the filter, not as an amount. With a value of 3,
            // records of VillageFinished whose filter is 3 gain 1, and so does every
            // VillagesFinished record.
            if (const auto* village = PayloadOf<VRNEventData<int>>(event)) {
                Increase(self, T::VillageFinished, 1, village->value);
                Increase(self, T::VillagesFinished, 1);
            }
            // Outside the payload test on purpose of the claim: the event stops here even when its
            // payload could not be read.
            return true;
        case kVRNEventAchievementTick:
            Increase(self, T::Event149Received, 1);
            return true;
        case kVRNEventAchievementEventNewToolUnlocked: {
            // No tool record (a tool id the data does not know) scores nothing.
            const auto* tool = PayloadOf<VRNEventData<EntityDefinition*>>(event);
            if (tool && tool->value) {
                // A unique tool counts in both types: once under its board mode and once more
                // among the unique tools.
                Increase(self, T::ToolsUnlockedForMode, 1, static_cast<int>(tool->value->meBoardMode));
                if (tool->value->IsUniqueTool()) Increase(self, T::UniqueToolsUnlocked, 1);
            }
            return true;
        }
        case kVRNEventChallengeCompleted: {
            const auto* id = PayloadOf<VRNEventData<int>>(event);
            const ChallengeManager* hub = ChallengeManager::GetInstance();
            // The id is read only when both the payload and the hub exist. An id the hub does not
            // know ends in the null test below and scores nothing, as does a challenge whose mode
            // is neither of the two compared.
            const ChallengeDefinition* challenge = id && hub ? hub->GetChallenge(id->value) : nullptr;
            if (!challenge) return false;
            if (challenge->meChallengeMode == kModeGeneric) Increase(self, T::GenericChallengesCompleted, 1);
            if (challenge->meChallengeMode == kModeStory) Increase(self, T::StoryChallengesCompleted, 1);
            return false;
        }
        case kVRNEventToolUsed: {
            const auto* used = PayloadOf<ActionIntIntData>(event);
            if (!used) return false;
            // These two count before the tool is looked up, so a use of a tool id that Config does
            // not know still raises them. The types filtered by tool id and by board kind need a
            // known definition.
            Increase(self, T::ToolsUsed, 1);
            Increase(self, T::ToolsUsedInVillage, 1);
            if (config && config->GetEntityDefinition(used->miFirst)) {
                Increase(self, T::ToolOfKindUsed, 1, used->miFirst);
                Increase(self, T::ToolsUsedOnBoardKind, 1, used->miSecond);
            }
            return false;
        }
        case kVRNEventPuzzleWasUnlocked: {
            const auto* unlocked = PayloadOf<VRNEventData<PUZZLE_ID>>(event);
            // The condition groups as (unlocked && config), so either one missing gives a null
            // kind. Tiles outside the almanac are turned away below, before any of the three types
            // is raised.
            const PuzzleDefinition* kind =
                unlocked && config ? config->GetGlobalPuzzleDefinition(unlocked->value) : nullptr;
            if (!kind || !kind->IsInAlmanac()) return false;
            Increase(self, T::TileUnlocked, 1, kind->GetPuzzleID());
            Increase(self, T::TilesOfGroupUnlocked, 1, kind->GetGroup());
            Increase(self, T::TilesUnlocked, 1);
            return false;
        }
        case kVRNEventResourceGathered:
            if (const auto* gathered = PayloadOf<ActionIntIntData>(event))
                Increase(self, T::ResourceUnitsGathered, gathered->miSecond);
            return false;
        case kVRNEventAchievementEventNewMoneyValueIncreased:
            if (const auto* coins = PayloadOf<VRNEventData<int>>(event)) Increase(self, T::CoinsGained, coins->value);
            return false;
        case kVRNEventAchievementEventRunesValueIncreased:
            if (const auto* runes = PayloadOf<VRNEventData<int>>(event)) Increase(self, T::RunesGained, runes->value);
            return false;
        case kVRNEventRunesCollectedFromTaxesOnKingdom:
            if (const auto* runes = PayloadOf<VRNEventData<int>>(event))
                Increase(self, T::KingdomTaxRunesCollected, runes->value);
            return false;
        case kVRNEventAchievementEventObstacleActivated:
            if (const auto* obstacle = PayloadOf<VRNEventData<PUZZLE_ID>>(event))
                Increase(self, T::ObstacleActivated, 1, obstacle->value);
            return false;
        case kVRNEventGainedExperienceOnBoard:
            if (const auto* gained = PayloadOf<ActionIntIntData>(event)) {
                // Both calls add the same amount; only the filter differs. For a payload of 40 and
                // 2, ExperienceOnBoard gains 40, and ExperienceOnBoardKind gains 40 on the records
                // with filter 2.
                Increase(self, T::ExperienceOnBoard, gained->miFirst);
                Increase(self, T::ExperienceOnBoardKind, gained->miFirst, gained->miSecond);
            }
            return false;
        case kVRNEventPlayerLeveledUp:
            if (const auto* level = PayloadOf<VRNEventData<int>>(event)) Set(self, T::PlayerLevel, level->value);
            return false;
        case kVRNEventPuzzlesMoveDone:
            // Moves on an island are left out. Free moves, handled in the next case, raise this
            // same type with the same kind of filter, so a record for a mode counts both sorts
            // together.
            if (const auto* move = PayloadOf<PuzzlesMoveDoneData>(event); move && !move->mbIsland)
                Increase(self, T::MovesMade, 1, static_cast<int>(move->meMode));
            return false;
        case kVRNEventPuzzlesFreeMoveDone:
            if (const auto* move = PayloadOf<PuzzleFreeMoveDoneData>(event))
                Increase(self, T::MovesMade, 1, static_cast<int>(move->meMode));
            return false;
        case kVRNEventEnteredPuzzleBoard:
            if (const auto* mode = PayloadOf<VRNEventData<int>>(event)) {
                Increase(self, T::BoardsEntered, 1, mode->value);
                Increase(self, T::BoardsEnteredInVillage, 1, mode->value);
            }
            return false;
        case kVRNEventResearchComplete:
            Increase(self, T::TilesResearched, 1);
            return false;
        case kVRNEventCollectionCompleted:
            if (const auto* collection = PayloadOf<ActionIntIntData>(event)) {
                Increase(self, T::CollectionCompleted, 1, collection->miFirst);
                Increase(self, T::CollectionsCompleted, 1);
                Increase(self, T::CollectionsOfModeCompleted, 1, collection->miSecond);
            }
            return false;
        case kVRNEventWorkerBoughtGold:
        case kVRNEventWorkerBoughtResources: {
            const auto* worker = PayloadOf<VRNEventData<EntityDefinition*>>(event);
            // The portal's worker is paid for otherwise and is not one the player hired.
            if (worker && worker->value && worker->value->miID != kPortalWorkerID) Increase(self, T::WorkersBought, 1);
            return false;
        }
        case kVRNEventBuildingBuilt: {
            const auto* building = PayloadOf<VRNEventData<EntityDefinition*>>(event);
            if (!building || !building->value) return false;
            Increase(self, T::BuildingsBuilt, 1);
            Increase(self, T::BuildingsOfKindBuilt, 1, building->value->miID);
            Increase(self, T::BuildingsBuiltInVillage, 1);
            return false;
        }
        case kVRNEventResourceCountChanged:
            // The score follows the quantity held now: an open record falls with it.
            if (const auto* resource = PayloadOf<ResourceCountChangedData>(event)) {
                // The reset has to come before the set: run the other way round, it would wipe the
                // amount just stored. When a quantity falls from 120 to 80, an open record for
                // that resource first goes to score 0 and best score 0, then takes 80. Records
                // that are done keep their score through the reset, unless they are badges that go
                // on counting.
                ResetUnfinishedAchievementsOfType(static_cast<int>(T::ResourceHeld), resource->miResourceID, true);
                Set(self, T::ResourceHeld, resource->miNewAmount, resource->miResourceID);
            }
            return false;
        case kVRNEventYearLengthChanged:
            if (const auto* length = PayloadOf<VRNEventData<int>>(event)) Set(self, T::YearLength, length->value);
            return false;
        case kVRNEventGainedExperience:
            // The low 32 bits of the total, as the games service's counters hold them.
            if (const auto* total = PayloadOf<VRNEventData<long long>>(event))
                Set(self, T::TotalExperience, static_cast<int>(static_cast<uint32_t>(total->value)));
            return false;
        case kVRNEventSeaMovesSet:
            if (const auto* moves = PayloadOf<ActionIntIntData>(event)) {
                Set(self, T::SeaShipMoves, moves->miFirst);
                Set(self, T::SeaIslandMoves, moves->miSecond);
            }
            return false;
        case kVRNEventUsedAllTypesOfFoodWhenEnteringMine:
            Increase(self, T::AllFoodUsedForMine, 1);
            return false;
        case kVRNEventMineMovesSet:
            if (const auto* moves = PayloadOf<VRNEventData<int>>(event)) Set(self, T::MineMoves, moves->value);
            return false;
        case kVRNEventReachedMineTier:
            if (const auto* tier = PayloadOf<VRNEventData<int>>(event))
                for (int reached = 1; reached <= tier->value; ++reached) Set(self, T::MineTierReached, 1, reached);
            return false;
        case kVRNEventBonusExperienceValueChanged:
            if (const auto* bonus = PayloadOf<VRNEventData<int>>(event)) Set(self, T::ExperienceBonus, bonus->value);
            return false;
        case kVRNEventAchievementRewardCollected:
            ScoreRewardCollected(false);
            return false;
        case kVRNEventBadgeRewardCollected:
            ScoreRewardCollected(true);
            return false;
        case kVRNEventInfluenceChanged:
            // The amount comes from the profile, not from the event, so the profile must be up to
            // date before the event is sent. The cap keeps the conversion to int in range:
            // 3000000000 is scored as 2147483647.
            if (const Profile* profile = Profile::GetInstance())
                Set(self, T::Influence, static_cast<int>(std::min<uint32_t>(profile->Influence, INT32_MAX)));
            return false;
        case kVRNEventRoyalQuestFinished:
            // A finished quest counts only when the second number is above 0; any other ending
            // scores nothing.
            if (const auto* quest = PayloadOf<ActionIntIntData>(event); quest && quest->miSecond > 0)
                Increase(self, T::RoyalQuestsSucceeded, 1);
            return false;
        case kVRNEventAchievementOrBadgeChanged: {
            // Only a record in this manager's lists is reported; any other is left alone.
            const auto* changed = PayloadOf<VRNEventData<AchievementDefinition*>>(event);
            const AchievementDefinition* record = changed ? changed->value : nullptr;
            if (!record || !IsListed(record)) return false;
            // This case changes no score; it only passes the record on for reporting. Badges are
            // left out of it.
            if (!record->mbIsBadge) AchievementProgressChanged(record);
            return false;
        }
        case kVRNEventAchievementSurferActivated:
            Increase(self, T::SurferActivated, 1);
            return false;
        case kVRNEventDefeatedPirate:
            // ScorePuzzlesCollected raises these same two types for pirates found among collected
            // tiles. A defeat should therefore arrive by one of the two routes, or it counts
            // twice.
            if (const auto* pirate = PayloadOf<VRNEventData<PUZZLE_ID>>(event)) {
                Increase(self, T::PiratesOfKindDefeated, 1, pirate->value);
                Increase(self, T::PiratesDefeated, 1);
            }
            return false;
        case kVRNEventBuyTradeOffer: {
            Increase(self, T::TradeOffersBought, 1);
            // Without a payload the purchase still counts; only the offer's own type needs it.
            const auto* trade = event->GetDataAs<TradeOfferData>();
            if (trade && trade->mpOffer) Increase(self, T::TradeOfferOfKindBought, 1, trade->mpOffer->miID);
            return false;
        }
        case kVRNEventUniqueToolGathered:
            // -1 is a plain filter here: only records whose filter is -1 take it.
            if (const auto* gathered = PayloadOf<ActionIntIntData>(event))
                Increase(self, T::UniqueToolsGathered, gathered->miSecond, -1);
            return false;
        default:
            return false;
    }
}

// Works in two passes. The first sorts the tiles into counts per kind and tallies totals; the
// second raises each type once per kind with the whole count. Four tiles of one kind thus give one
// call with 4, not four calls with 1.
void AchievementManager::ScorePuzzlesCollected(const PuzzlesCollectedData& collected) {
    using T = AchievementType;
    const Config* config = Config::GetInstance();
    struct KindCount {
        const PuzzleDefinition* kind;
        int count;
    };
    // Kinds in ascending id, so that completions of one chain come in the same order every run.
    std::vector<KindCount> kinds;
    // Counts every tile of a known kind, ships included, while the kinds list leaves ships out.
    // Five tiles with one ship among them give a total of 5 and kind counts that add up to 4.
    int total = 0;
    int swamps = 0;
    for (const Puzzle* puzzle : collected.mvPuzzles) {
        if (!puzzle) continue;
        // The data's own kind: a tile restored from a damaged board save may name one that is gone.
        const PuzzleDefinition* kind = config ? config->GetGlobalPuzzleDefinition(puzzle->GetPuzzleID()) : nullptr;
        if (!kind) {
            // The set is keyed by tile kind, so a long chain of one unknown kind logs a single
            // line, and a second unknown kind still gets its own.
            if (msUnknownPuzzles.insert(puzzle->GetPuzzleID()).second)
                engine::log(kTag, engine::LogLevel::Warning,
                            "event 83: tile kind %d is not in the static data; its tiles score nothing",
                            puzzle->GetPuzzleID());
            continue;
        }
        ++total;
        // A tile and its pair count as one swamp when either of them is a swamp, even if both are.
        // A tile without a pair adds nothing here. The test stands before the ship check, so a
        // ship paired with a swamp is counted too.
        if (puzzle->mpPairedPuzzle && (kind->IsSwamp() || IsSwamp(puzzle->mpPairedPuzzle))) ++swamps;
        if (kind->IsShip()) continue;
        // Finds the first entry whose id is not below this one: either the kind itself or the
        // place where it belongs. Tiles with ids 5, 3, 5, 9 end as 3 once, 5 twice and 9 once.
        // Inserting anywhere else would break the sorted order that the next search relies on.
        auto at = std::lower_bound(kinds.begin(), kinds.end(), kind->GetPuzzleID(),
                                   [](const KindCount& entry, PUZZLE_ID id) { return entry.kind->GetPuzzleID() < id; });
        // The end test must come first, because a kind larger than all those stored, or the first
        // kind of all, yields end, which must not be dereferenced.
        if (at != kinds.end() && at->kind->GetPuzzleID() == kind->GetPuzzleID())
            ++at->count;
        else
            kinds.insert(at, KindCount{kind, 1});
    }

    // The return below also drops the swamp count, the total and the pirates of an island chain.
    if (collected.mbSeaFlag) {
        // An island chain counts only where any board counts.
        for (const KindCount& entry : kinds)
            Increase(*this, T::TilesOfKindCollectedAnyBoard, entry.count, entry.kind->GetPuzzleID());
        return;
    }
    // This call is made with 0 as well when no swamp was cleared, as are the two totals at the end
    // for an empty chain, so the increase rule has to cope with a value of 0.
    Increase(*this, T::SwampsCleared, swamps);
    for (const KindCount& entry : kinds) {
        const PuzzleDefinition& kind = *entry.kind;
        const int id = kind.GetPuzzleID();
        Increase(*this, T::TilesOfKindCollected, entry.count, id);
        Increase(*this, T::TilesOfGroupCollected, entry.count, kind.GetGroup());
        Increase(*this, T::TilesOfKindCollectedOnBoard, entry.count, id);
        Increase(*this, T::TilesOfModeCollectedOnBoard, entry.count, static_cast<int>(kind.GetBoardMode()));
        Increase(*this, T::TilesOfTypeCollected, entry.count, static_cast<int>(kind.GetPuzzleType()));
        Increase(*this, T::TilesOfKindCollectedAnyBoard, entry.count, id);
        // Raised only for collections flagged as a chain, unlike the lines above. The count
        // arrives in a single call, so the rule sees the size of the whole collection at once.
        if (collected.mbChainCollection) Increase(*this, T::TilesOfKindInOneMove, entry.count, id);
        if (kind.IsPirate()) {
            Increase(*this, T::PiratesOfKindDefeated, entry.count, id);
            Increase(*this, T::PiratesDefeated, entry.count);
        }
    }
    // These two use the total, so ships count here although they have no entry of their own in the
    // loop above.
    Increase(*this, T::TilesCollectedOnBoard, total);
    Increase(*this, T::TilesCollected, total);
}

// Adds to the running distance in the profile and scores the whole points it holds. The score is
// set, not increased, because the distance is already a total. Starting from 0, 149 steps make 298
// units and a score of 2; the 150th makes 300 and a score of 3. Without a profile nothing is added
// or scored.
void AchievementManager::ScoreChainStep(bool chainOfTwoOrMore) {
    Profile* profile = Profile::GetInstance();
    if (!chainOfTwoOrMore || !profile) return;
    profile->TotalDistanceTraced += kDistancePerChainStep;
    Set(*this, AchievementType::DistanceTraced,
        static_cast<int>(profile->TotalDistanceTraced / kDistancePerScorePoint));
}

// Raises no score, whatever its name says: it takes down the almanac tab's "to collect" mark once
// the last reward of its sort is gone. The reward just taken must already be recorded as collected
// when the event arrives, or it still counts as left and the mark stays.
void AchievementManager::ScoreRewardCollected(bool badge) {
    const bool left = badge ? HasBadgeRewardToCollect() : HasAchievementRewardToCollect();
    if (left) return;
    const AlmanacMode tab = badge ? kAlmanacModeBadges : kAlmanacModeAchievements;
    if (Profile* profile = Profile::GetInstance()) {
        profile->SetAlmanacTabAs(tab, kAlmanacFlagToCollect, false, true);
        // Only the badge path saves the profile here; for achievements the changed flag stays in
        // memory as far as this method goes.
        if (badge) profile->SaveProfile();
    }
    // Sent after the flag is cleared, so a listener that reads the profile in response finds the
    // new state. Both events go out even without a profile.
    sendEvent(new VRNEventAlmanacTabStateChanged(tab, kAlmanacFlagToCollect));
    sendEvent(new VRNEvent("RefreshBottomMenuBar", kVRNEventRefreshBottomMenuBar));
}
