// Chain collection: the test of a released chain, chests and presents, free moves, next-level
// tiles and their experience, then the mode's own collection.

#include <algorithm>

#include "board/Board.h"
#include "board/BoardEvents.h"
#include "board/BoardRandom.h"
#include "board/ChalkLine.h"
#include "board/ConnectionInfo.h"
#include "board/GameRuleset.h"
#include "board/PuzzleFactory.h"
#include "challenges/CollectionDefinition.h"
#include "core/events/VRNEventManager.h"
#include "data/ChestDefinition.h"
#include "data/Config.h"
#include "data/MorpherDefinition.h"
#include "data/PuzzleDefinition.h"
#include "data/TreasureDefinition.h"
#include "modes/popups/ChestOpenedPopup.h"
#include "modes/scene/BoardScene.h"
#include "modes/scene/NextCollectibleBubble.h"
#include "profile/Profile.h"

// Settles a released chain and pays out what it earned, with CollectChain driving most of the
// other methods. It reads mvChain together with mbMapChain and mbMorpherChain, which must already
// describe the gesture, and a refused chain is emptied before any reward is touched. An accepted
// chain stays in mvChain through every reward step, because those steps look up its tiles, and is
// handed to ActualCollection last. mmPresents carries state between collections: one chain puts a
// present on the board, a later one opens it. ForceOpenChest and CollectAllNormalPuzzles reach
// ActualCollection without a chain.
bool Board::CollectChain() {
    bool valid;
    if (mbMapChain)
        valid = AreMapChainRequirementsMet();
    else if (mbMorpherChain)
        valid = AreMorpherChainRequirementsMet(mvChain);
    else
        valid = static_cast<int>(mvChain.size()) >= GetMinGroupForChain(mvChain);
    // A held single tile is a look, not a collection: the rest timer has run out.
    bool singleTileRule = mvChain.size() == 1 &&
                          ((mpScene && mpScene->GetCurrentNextCollectibleBubble()) || !IsNextCollectibleTimerRunning());
    // Reset before the test below, so the count starts from zero after a refused chain as well as
    // an accepted one.
    miIllegalPairs = 0;
    // A chain that is long enough is still refused when it was cut back to its start or falls
    // under the single-tile rule. Nothing has been paid or spent at this point, so clearing the
    // chain is enough to cancel.
    if (!valid || mbChainCutBackToStart || singleTileRule) {
        mvChain.clear();
        sendEvent(new VRNEventCollectCancelled());
        return false;
    }

    KeepBalancesChangedWhileWaiting();
    // This must come before mvChain is emptied and before ChestOpened clears mbMapPresent, since
    // CanChestBeOpened depends on that flag. Sea mode skips the chest even when a map chain is
    // valid.
    if (meMode != kBoardModeSea && CanChestBeOpened()) {
        ChangeState(BOARD_STATE_OPENING_CHEST);
        ChestOpened();
    }
    if (CanPresentBeOpened()) {
        ChangeState(BOARD_STATE_OPENING_PRESENT);
        PUZZLE_ID content = 0;
        // Finds the kind stored for the present by matching the tile pointer, because every
        // present shares the ID 245 and the ID alone can't tell two of them apart. The first chain
        // tile with an entry wins; content stays 0 if none has one.
        for (Puzzle* puzzle : mvChain) {
            if (puzzle->GetPuzzleID() != 245) continue;
            auto found = std::find_if(mmPresents.begin(), mmPresents.end(),
                                      [puzzle](const auto& entry) { return entry.second == puzzle; });
            if (found != mmPresents.end()) {
                content = found->first;
                break;
            }
        }
        PresentOpened(content);
    }

    // Holds the kinds whose free move this chain uses, with the count left afterwards. It is also
    // read at the very end, where being empty changes the second argument of ActualCollection, so
    // it must not be cleared in between.
    mmGestureFreeMoves.clear();
    for (Puzzle* puzzle : mvChain) {
        auto found = mmFreeMoves.find(puzzle->GetPuzzleID());
        // A kind is charged once per chain however many of its tiles are in it, and a count of 0
        // means no free move. With a count of 3 and five such tiles, the entry becomes 2, not -2.
        if (found == mmFreeMoves.end() || found->second == 0 || mmGestureFreeMoves.count(found->first)) continue;
        // The floor of -1 makes a negative count permanent: -1 goes to -2 and is raised back to
        // -1, so it never reaches 0 and never runs out.
        mmGestureFreeMoves[found->first] = std::max(found->second - 1, -1);
    }
    if (!mmGestureFreeMoves.empty()) {
        for (auto& entry : mmGestureFreeMoves) {
            // The key was copied from mmFreeMoves in the loop above, so this lookup finds an
            // existing entry and inserts none.
            int& count = mmFreeMoves[entry.first];
            count = std::max(count - 1, -1);
        }
        sendEvent(new VRNEventPuzzlesFreeMoveDone(new PuzzleFreeMoveDoneData(mmGestureFreeMoves, meMode, false)));
        if (!mvChain.front()->IsShip()) DecreaseCooldowns();
    }

    PUZZLE_ID kind = mvChain.front()->GetPuzzleID();
    // A chain of mixed kinds leaves next null, which skips next-level tiles, their experience and
    // the unlock progress altogether.
    bool oneKind =
        std::all_of(mvChain.begin(), mvChain.end(), [kind](const Puzzle* p) { return p->GetPuzzleID() == kind; });
    Config* config = Config::GetInstance();
    PuzzleDefinition* definition = config ? config->GetGlobalPuzzleDefinition(kind) : nullptr;
    PuzzleDefinition* next = oneKind && definition ? GetActualNextPuzzleForPuzzle(definition) : nullptr;
    if (next && mpRuleset && mpRuleset->IsNextSpawnUnlockedForMode(meMode) && CanSpawnNextLevelPuzzles()) {
        // Read before ResetDecreaseNextCount, because the count may include the pending reduction.
        // The reset then runs even if the chain proves too short to make a tile.
        int perTile = GetNextPuzzleCountForPuzzle(kind);
        ResetDecreaseNextCount();
        int length = static_cast<int>(mvChain.size());
        // A kind without a positive count per next-level tile makes none (no division by it).
        if (perTile > 0 && length >= perTile) {
            // Whole division drops the remainder: 11 tiles at 5 per next-level tile make 2, and
            // the odd tile adds nothing.
            int made = length / perTile;
            std::vector<int> positions(static_cast<size_t>(length));
            for (int i = 0; i < length; ++i) positions[static_cast<size_t>(i)] = i;
            // Shuffling the indices and then taking them in order picks random carriers without
            // repeats, so no chain tile is chosen twice.
            std::shuffle(positions.begin(), positions.end(), BoardRandom::Twister());
            Profile* profile = Profile::GetInstance();
            // A kind that can't be researched counts as researched. One that can needs a profile
            // that says so; without a profile it does not qualify.
            bool researched = !definition->CanBeResearched() ||
                              (profile && profile->GetPuzzleResearchStatus(kind) == kResearchStatusResearched);
            PUZZLE_ID unlocks = definition->GetUnlocksPuzzle();
            bool locked = unlocks != 0 && !(profile && profile->IsPuzzleUnlocked(unlocks));
            bool unlockedKindsOnly = mpRuleset->mbUnlockedKindsOnly;
            bool unlockDue = false;
            if (locked && unlockedKindsOnly && researched && profile) {
                // This chain's tiles are added before the question is asked, so the chain that
                // reaches the threshold earns the present itself. Saved at once, whether or not an
                // unlock is due.
                profile->AddLongChainToUnlockPuzzle(kind, made);
                unlockDue = profile->ShouldPuzzleUnlockSomethingFromLongChainsHistory(kind);
                profile->SaveProfile();
            }
            size_t position = 0;
            // The mmPresents check allows one present per unlockable kind at a time, so further
            // long chains don't add a second while the first is still waiting.
            if (researched && locked && !mmPresents.count(unlocks) && unlockDue && unlockedKindsOnly) {
                Puzzle* carrier = mvChain[static_cast<size_t>(positions[position++])];
                if (Puzzle* present = mpFactory->CreatePuzzle(carrier->GetColumn(), 245, true)) {
                    carrier->mbNextLevelMark = true;
                    // Keyed by the kind to be unlocked, with the tile as value. The present lookup
                    // in CollectChain and GetPresentContent both search this map backwards, from
                    // tile to kind.
                    mmPresents[unlocks] = present;
                }
            }
            // The present may already have used a carrier, so the positions can run out first.
            // Three tiles at 1 per next-level tile give made = 3, but with a present only 2
            // carriers remain and 2 tiles are created.
            for (int j = 0; j < made && position < positions.size(); ++j) {
                Puzzle* carrier = mvChain[static_cast<size_t>(positions[position++])];
                mpFactory->CreatePuzzle(carrier->GetColumn(), next->GetPuzzleID(), true);
                carrier->mbNextLevelMark = true;
            }
            int experience = definition->GetNextPuzzleExp();
            // Experience is per next-level tile: 20 with made = 2 adds 40. Rulesets that grant no
            // experience skip both the gain and the drops.
            if (mpRuleset->mbGrantsExperience && experience > 0 && mpScene) {
                mpScene->IncreaseExpGained(experience * made);
                if (mpChalkLine)
                    for (engine::Vec2 star : mpChalkLine->GetStarsWorldPositions())
                        mpScene->SpawnExpirienceDrop(experience, star - engine::Vec2(0.f, 30.f));
            }
        }
    }

    // The tiles are copied out so that mvChain is already empty while ActualCollection runs. The
    // list passed is a local, so its address is valid only during that call.
    std::vector<Puzzle*> chain = mvChain;
    mvChain.clear();
    ActualCollection(&chain, mmGestureFreeMoves.empty() ? 1 : 0, true);
    return true;
}

// Works out how many tiles a chain needs. A map at the front gives 0, since such chains are judged
// by their ends, and an empty chain gives -1. Otherwise the strictest tile decides: kinds needing
// 3 and 4 together need 4.
int Board::GetMinGroupForChain(const std::vector<Puzzle*>& chain) const {
    if (chain.empty()) return -1;
    if (chain.front()->GetDefinition() && chain.front()->GetDefinition()->IsMap()) return 0;
    if (mbMorpherChain) {
        for (const Puzzle* puzzle : chain) {
            if (!puzzle->GetDefinition() || !puzzle->GetDefinition()->IsMorpher()) continue;
            auto found = mmMorpherRegistry.find(puzzle->GetPuzzleID());
            // The extra 1 leaves room for the morpher itself: a required chain of 4 needs 5 tiles.
            // If the first morpher has no registry entry, the ordinary rule below applies, whereas
            // AreMorpherChainRequirementsMet refuses that chain.
            if (found != mmMorpherRegistry.end() && found->second) return found->second->miRequiredChain + 1;
            break;
        }
    }
    // One tile that connects to puzzle 36 or group 290 is enough for the whole chain, so this is
    // settled before the minimum is computed and does not depend on tile order.
    bool connector = false;
    for (const Puzzle* puzzle : chain) {
        const ConnectionInfo* info = puzzle->GetDefinition() ? puzzle->GetDefinition()->GetConnectionInfo() : nullptr;
        if (info && (info->GetPuzzleConnections().count(36) || info->GetGroupConnections().count(290))) {
            connector = true;
            break;
        }
    }
    int minimum = -1;
    bool activeGasAllowed = mpRuleset && mpRuleset->mbActiveGasAllowed;
    for (const Puzzle* puzzle : chain) {
        // Returning 1000 blocks the chain through the ordinary length test, without a separate
        // refusal path.
        if (puzzle->GetPuzzleID() == 36 && puzzle->IsActive() && !activeGasAllowed && !connector) return 1000;
        minimum = std::max(minimum, puzzle->GetMinGroup());
    }
    return minimum;
}

bool Board::AreMapChainRequirementsMet() const { return AreMapChainRequirementsMetForChain(mvChain); }

bool Board::AreMapChainRequirementsMetForChain(const std::vector<Puzzle*>& chain) const {
    if (chain.empty()) return false;
    const PuzzleDefinition* first = chain.front()->GetDefinition();
    const PuzzleDefinition* last = chain.back()->GetDefinition();
    int required = mpChest ? mpChest->miChainExtra : 0;
    // The 2 stands for the map at the front and the chest at the back; miChainExtra counts the
    // tiles between them. With an extra of 3, the chain needs 5 tiles.
    return first && first->IsMap() && last && last->IsChest() && static_cast<int>(chain.size()) >= required + 2;
}

bool Board::AreMorpherChainRequirementsMet(const std::vector<Puzzle*>& chain) const {
    if (!mbMorpherChain) return false;
    for (const Puzzle* puzzle : chain) {
        if (!puzzle->GetDefinition() || !puzzle->GetDefinition()->IsMorpher()) continue;
        auto found = mmMorpherRegistry.find(puzzle->GetPuzzleID());
        if (found == mmMorpherRegistry.end() || !found->second) return false;
        return static_cast<int>(chain.size()) >= found->second->miRequiredChain + 1;
    }
    return false;
}

bool Board::CanChestBeOpened() const { return mbMapChain && mbMapPresent; }

// Pays the treasure and clears the map and chest flags. The flags change before any early return,
// so CanChestBeOpened turns false even when there is no treasure or profile to pay with.
void Board::ChestOpened() {
    mbPopupOrResearchPending = true;
    mbMapPresent = false;
    mbChestPresent = false;
    if (mpFactory) mpFactory->SetMapEnabled(true, true);
    if (!mpTreasure) return;
    Profile* profile = Profile::GetInstance();
    if (!profile) return;
    const int count = mpTreasure->getRewardCount();
    const int id = mpTreasure->miRewardID;
    int item = -1;
    switch (mpTreasure->meRewardType) {
        case 1:
            profile->IncreaseCurrencyBy(id, count, "chest reward");
            break;
        case 2:
            // Outside rulesets with village resources the reward becomes a fixed amount of
            // currency 1, and the treasure's own id and count are not used.
            if (mpRuleset && mpRuleset->mbVillageResources) {
                profile->AddUnlockedResource(id, false);
                sendEvent(new VRNEventResourceFound(new ResourceFoundData(id, count)));
            } else {
                profile->IncreaseCurrencyBy(1, ChestDefinition::GOLD_FOR_EXPERIENCE_CHEST, "chest reward");
            }
            break;
        case 3:
            profile->UnlockTool(id);
            profile->ChangeToolQuantity(id, count);
            break;
        // Where experience isn't granted, a tenth is paid as currency 1, rounded towards zero: 255
        // becomes 25 and 9 becomes 0. A negative count is raised to 0 before the unsigned cast,
        // which would otherwise turn it into a huge gain.
        case 4:
            if (mpRuleset && mpRuleset->mbGrantsExperience)
                profile->IncreaseExp(static_cast<uint32_t>(std::max(count, 0)));
            else
                profile->IncreaseCurrencyBy(1, static_cast<int>(count * 0.1), "chest reward");
            break;
        case 5:
            // Collection items need the collection records, which are not loaded yet.
            return;
        // An unknown reward type pays nothing and shows no popup, and mpChestPuzzle keeps its
        // value.
        default:
            return;
    }
    mpChestPuzzle = nullptr;
    if (mpScene)
        mpScene->TryToAddPopup(kSRPopupTypeChestOpened,
                               new ChestOpenedPopupData(mpTreasure, mpCollection, item,
                                                        mpRuleset ? mpRuleset->GetRulesetType() : kRulesetVillage),
                               true);
    // Not saved alone: the board's next state save commits the reward with the opened chest, so a
    // restart before it finds the chest unopened and unpaid rather than opened twice.
}

bool Board::CanPresentBeOpened() const {
    return std::any_of(mvChain.begin(), mvChain.end(), [](const Puzzle* p) { return p->GetPuzzleID() == 245; });
}

PUZZLE_ID Board::GetPresentContent() const {
    for (const Puzzle* puzzle : mvChain)
        for (const auto& entry : mmPresents)
            if (entry.second == puzzle) return entry.first;
    return 0;
}

void Board::PresentOpened(PUZZLE_ID id) {
    mbPopupOrResearchPending = true;
    // The event carries the kind itself, so it does not depend on the entry erased next. Once that
    // entry is gone, CollectChain may create a present for the same kind again. An id of 0 erases
    // nothing, as CollectChain stores no present under 0.
    sendEvent(new VRNEventPresentOpened(id));
    mmPresents.erase(id);
}

// Tries the regular next group first and the alternative second, and takes the first that belongs
// to the mode's active set. Null means the kind has no next level here.
PuzzleDefinition* Board::GetActualNextPuzzleForPuzzle(PuzzleDefinition* kind) const {
    Config* config = Config::GetInstance();
    if (!kind || !mpRuleset || !config) return nullptr;
    auto active = mpRuleset->GetActivePuzzleDefinitionsForMode(meMode);
    for (int group : {kind->GetNextGroup(), kind->GetAltNextGroup()})
        if (IsNextPuzzleGroupInPreset(group, active)) return config->GetGlobalPuzzleDefinitionFromGroup(group);
    return nullptr;
}

// Gives the chain tiles needed per next-level tile, or -1 when there is no such tile. CollectChain
// must test for a positive value before dividing by it.
int Board::GetNextPuzzleCountForPuzzle(PUZZLE_ID id) const {
    Config* config = Config::GetInstance();
    if (id == 0 || !config) return -1;
    PuzzleDefinition* kind = config->GetGlobalPuzzleDefinition(id);
    if (!kind) return -1;
    int group = kind->GetAltNextGroup();
    if (mpRuleset &&
        IsNextPuzzleGroupInPreset(kind->GetNextGroup(), mpRuleset->GetActivePuzzleDefinitionsForMode(meMode)))
        group = kind->GetNextGroup();
    if (!config->GetGlobalPuzzleDefinitionFromGroup(group)) return -1;
    if (mbNextCountReductionUsed || miNextCountReductionKind != id) return kind->GetNextPuzzleCount();
    // The reduction applies to one kind until it is used, and never takes the count below the
    // kind's minimum group. With a count of 6 and a minimum of 3, a reduction of 2 gives 4 and a
    // reduction of 5 gives 3.
    return std::max(kind->GetMinGroup(), kind->GetNextPuzzleCount() - miNextCountReduction);
}

void Board::PlayPuzzleSound(Puzzle* puzzle) {
    if (puzzle && puzzle->GetDefinition()) puzzle->GetDefinition()->PlayPuzzleSound();
}

void Board::CollectAllNormalPuzzles() {
    std::vector<Puzzle*> tiles;
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row) {
            Puzzle* tile = GetPuzzle(column, row);
            const PuzzleDefinition* kind = tile ? tile->GetDefinition() : nullptr;
            // Empty cells and tiles without a definition are skipped too, along with the special
            // kinds, which stay on the board.
            if (!kind || kind->IsMap() || kind->IsChest() || kind->IsShip() || kind->IsMorpher()) continue;
            tiles.push_back(tile);
        }
    ActualCollection(&tiles, 0, false);
}

// Opens the chest without asking CanChestBeOpened, so the caller decides when that is allowed.
// Afterwards it removes one pooled map and every chest and map still on the board.
void Board::ForceOpenChest() {
    ChangeState(BOARD_STATE_OPENING_CHEST);
    ChestOpened();
    if (mpFactory)
        for (Puzzle* pooled : mpFactory->GetPool())
            if (pooled->GetDefinition() && pooled->GetDefinition()->IsMap()) {
                // Taken out of the pool before release, so the pool never holds a released tile.
                // The loop stops right after, so it does not keep iterating over a pool it has
                // just changed.
                mpFactory->TakeFromPool(pooled);
                pooled->release();
                break;
            }
    // The board's chain is left empty: the tiles collected here are leaving the board.
    mvChain.clear();
    std::vector<Puzzle*> chestsAndMaps;
    for (int column = 0; column < GetColumnsCount(); ++column)
        for (int row = 0; row < GetRowsCount(); ++row)
            if (Puzzle* puzzle = GetPuzzle(column, row))
                if (puzzle->GetDefinition() && (puzzle->GetDefinition()->IsChest() || puzzle->GetDefinition()->IsMap()))
                    chestsAndMaps.push_back(puzzle);
    ActualCollection(&chestsAndMaps, 0, false);
}

// This getter and the three below return -1 when the definition is not set, so callers can ask
// without checking for a chest, treasure or collection first.
int Board::GetChestLevel() const { return mpChest ? mpChest->miChestLevel : -1; }

int Board::GetChestDefinitionId() const { return mpChest ? mpChest->miID : -1; }

int Board::GetTreasureDefinitionId() const { return mpTreasure ? mpTreasure->miID : -1; }

int Board::GetCollectionDefinitionId() const { return mpCollection ? mpCollection->miID : -1; }
