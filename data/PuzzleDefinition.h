#pragma once
// One kind of tile (PuzzleDefinition) and one evolution line of kinds (PuzzleGroup). Config owns
// both: kinds live with the per-game data, groups with the start-up data, so a reload of the tiles
// finds its groups again with their active member.
//
// Fields marked "before research" apply while a researchable kind (research_time > 0) is not yet
// researched in the profile. Without a profile every kind counts as researched and experience has
// no bonus.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/audio/AudioManager.h"
#include "core/events/VRNEventType.h"
#include "core/gameactions/ActionDesc.h"
#include "core/helpers/StableOrder.h"
#include "data/BoardMode.h"
#include "data/KindBits.h"
#include "data/PuzzleID.h"

class ConnectionInfo;

namespace engine {
class Sprite;
}

/// 1, 2, 3 plant kinds, 4 animals; other values carry no fixed meaning.
using PuzzleType = int;

/// Bits of a kind's special properties, held together in one int.
enum SpecialProperty : int {
    RatAttractor = 1,
    WolfAttractor = 2,
    RatRepeller = 4,
    WolfRepeller = 8,
    kSpecialProperty16 = 16,   // made by a changer obstacle
    kSpecialProperty32 = 32,   // the swamp does not spread onto it
    kSpecialProperty64 = 64,   // counts twice as a collectible
    kSpecialProperty128 = 128  // looked at by the field's collection
};
inline int operator|(SpecialProperty a, SpecialProperty b) { return static_cast<int>(a) | static_cast<int>(b); }
inline int operator|(int a, SpecialProperty b) { return a | static_cast<int>(b); }
inline int operator&(int a, SpecialProperty b) { return a & static_cast<int>(b); }

class PuzzleDefinition {
public:
    PuzzleDefinition();
    ~PuzzleDefinition();
    PuzzleDefinition(const PuzzleDefinition& other);
    PuzzleDefinition& operator=(const PuzzleDefinition&) = delete;

    // ---- identity ------------------------------------------------------------------------------
    /// Also sets the id text: at least three digits (7 → "007").
    void SetPuzzleID(PUZZLE_ID id);
    PUZZLE_ID GetPuzzleID() const { return miId; }
    const std::string& GetPuzzleIDText() const { return msIdText; }

    // ---- id predicates -------------------------------------------------------------------------
    bool IsObstacle() const;
    bool IsObstacle_Changer() const;
    bool IsObstacle_Destroyer() const { return miId >= 79 && miId <= 81; }
    bool IsObstacle_Immovable() const { return miId == 263; }
    bool IsMap() const { return IsMapID(miId); }
    bool IsChest() const { return IsChestID(miId); }
    bool IsPirate() const { return miId >= 251 && miId <= 253; }
    bool IsPirateBoss() const { return miId == 253; }
    bool IsMorpher() const { return miId >= 254 && miId <= 262; }
    bool IsGas() const { return miId == 36; }
    bool IsShip() const { return miId == 38; }
    bool IsWater() const { return miId == 23 || miId == 28; }
    bool IsSwamp() const { return miId == 263; }
    bool CanBeBackgroundPuzzle() const { return miId == 263; }
    bool IsEatableByMole() const { return miId != 81 && miId != 264; }
    bool IsChangableByLava() const { return miId != 11 && miId != 37 && miId != 264; }
    bool IsChangableIntoBonusIsland() const { return miLevel == 1; }
    bool IsCoin() const { return miLevel == 6; }
    bool IsRune() const { return miLevel == 7; }
    bool IsCollectibleAtBoardFinish() const;
    PUZZLE_ID GetAssociatedChestID() const { return miId + 18; }
    PUZZLE_ID GetAssociatedMapID() const { return miId - 18; }
    static bool IsMapID(PUZZLE_ID id) { return id >= 85 && id <= 102; }
    static bool IsChestID(PUZZLE_ID id) { return (id >= 103 && id <= 120) || id == 266; }
    /// Chests 103 to 120 (266 is a chest but not one of these).
    static const std::set<PUZZLE_ID>& GetAllChestsIds();

    // ---- loader setters ------------------------------------------------------------------------
    void SetMinGroup(int minGroup) { miMinGroup = minGroup; }
    /// Also sets the long chains needed: ceil(1 / chance); a chance of 0 never unlocks.
    void SetChanceToUnlockPuzzle(float chance);
    void AddConnectionToPuzzle(PUZZLE_ID id);
    void AddConnectionToPuzzle(const std::set<PUZZLE_ID>& ids);
    void AddConnectionToGroup(int group);
    void AddConnectionToGroup(const std::set<int>& groups);
    void AddBackgroundSoundName(SoundName sound);
    void AddUnlockedBy(PUZZLE_ID id);
    /// The first price of a resource stays.
    void AddResearchPrice(int resource, int quantity) { mmResearchPrices.emplace(resource, quantity); }
    void AddDescription(const std::string& key) { mvDescriptions.push_back(key); }
    /// Refused (the set stays) when it would hold an attractor and its repeller together.
    void AddSpecialProperty(SpecialProperty property);
    /// Empties the permanent connections; temporary ones stay.
    void ClearConnections();
    void ChangeMinGroupModifier(int delta) { miMinGroupModifier += delta; }

    // ---- values that depend on research or the player's bonus ----------------------------------
    int GetMinGroup() const;
    int GetNextPuzzleCount() const;
    int GetResourceCount() const;
    int GetExp() const;
    int GetNextPuzzleExp() const;
    /// A profile exists, the kind is researchable and its research is not finished.
    bool IsNotResearched() const;

    // ---- plain getters -------------------------------------------------------------------------
    int GetResearchThreshold() const { return miResearchTime; }
    bool CanBeResearched() const { return miResearchTime > 0; }
    float GetChanceToUnlockPuzzle() const { return mfChanceToUnlockPuzzle; }
    int GetLongChainsToUnlock() const { return miLongChainsToUnlock; }
    int GetUnlockCurrencyType() const { return miUnlockType; }
    int GetUnlockValue() const { return miUnlockValue; }
    std::vector<int> GetSpecialPropertiesAsVector() const;
    bool HasSpecialProperty(SpecialProperty property) const { return (miSpecialProperties & property) != 0; }
    bool HasSpecialProperty(int properties) const { return (miSpecialProperties & properties) != 0; }
    int GetSpecialProperties() const { return miSpecialProperties; }
    void SetSpecialProperties(int properties) { miSpecialProperties = properties; }

    ConnectionInfo* GetConnectionInfo() const { return mpConnections; }
    float GetCurrentProbability() const { return mfCurrentProbability; }
    void SetCurrentProbability(float probability) { mfCurrentProbability = probability; }
    float GetSeasonProbability(int season) const;
    /// Season 1 to 4; other seasons change nothing.
    void SetSeasonProbability(int season, float probability);
    BoardMode GetBoardMode() const { return meBoardMode; }
    const std::string& GetPngName() const { return msPng; }
    const std::vector<std::string>& GetParticles() const { return mvParticles; }
    bool HasParticles() const { return mbHasParticles; }
    SoundName GetSoundName() const { return meSound; }
    const std::vector<SoundName>& GetBackgroundSoundNames() const { return mvBackgroundSounds; }
    PuzzleType GetPuzzleType() const { return miType; }
    int GetGroup() const { return miGroup; }
    const std::string& GetName() const { return msName; }
    int GetNextGroup() const { return miNextGroup; }
    int GetAltNextGroup() const { return miAltNextGroup; }
    int GetBaseMinGroup() const { return miMinGroup; }
    int GetMinGroupBeforeResearch() const { return miMinGroupBeforeResearch; }
    int GetMinGroupModifier() const { return miMinGroupModifier; }
    int GetLevel() const { return miLevel; }
    int GetResource() const { return miResource; }
    int GetGold() const { return miGold; }
    void SetGold(int gold) { miGold = gold; }
    int GetRunes() const { return miRunes; }
    int GetChestLevelField() const { return miChestLevel; }
    float GetJumpProbability() const { return mfJumpProbability; }
    void SetJumpProbability(float probability) { mfJumpProbability = probability; }
    int GetAlmanacOrder() const { return miAlmanacOrder; }
    int GetFreeCollections() const { return miFreeCollections; }
    void SetFreeCollections(int count) { miFreeCollections = count; }
    bool HasSeasonalGraphics() const { return mbSeasonalGraphics; }
    int GetRare() const { return miRare; }
    PUZZLE_ID GetUnlocksPuzzle() const { return miUnlocksPuzzle; }
    bool IsInAlmanac() const { return mbInAlmanac; }
    int GetSpeedUpPrice() const { return miSpeedUpPrice; }
    const std::map<int, int>& GetResearchPrices() const { return mmResearchPrices; }
    const std::vector<PUZZLE_ID>& GetUnlockedBy() const { return mvUnlockedBy; }
    const std::vector<ActionDesc>& GetUnlockActions() const { return mvUnlockActions; }
    const std::vector<std::string>& GetDescriptions() const { return mvDescriptions; }
    int GetAnimation() const { return miAnimation; }
    int GetUnlockMethod() const { return miUnlockMethod; }
    bool IsNavigable() const { return mbNavigable; }

    // Remote overrides change these.
    void SetUnlockCurrencyType(int type) { miUnlockType = type; }
    void SetUnlockValue(int value) { miUnlockValue = value; }
    void SetResearchThreshold(int time) { miResearchTime = time; }
    void SetSpeedUpPrice(int runes) { miSpeedUpPrice = runes; }
    void SetUnlockMethod(int method) { miUnlockMethod = method; }
    // Worker actions change these.
    void SetNextPuzzleCount(int count) { miNextCount = count; }
    void SetResourceCount(int count) { miResourceCount = count; }

    // ---- graphics ------------------------------------------------------------------------------
    /// png, or for seasonal kinds its "_2" variant.
    std::string GetPngNameForDefaultGraphic() const;
    /// png with "_small" before its first dot.
    std::string GetPngNameForSmallGraphic() const;
    /// A new autoreleased sprite; null when the frame is missing.
    engine::Sprite* CreateThisPuzzleSprite(bool withQuestionMark, bool hideLocked, bool small) const;
    static bool ShouldShowQuestionMark(const PuzzleDefinition* definition);
    std::string GetOpenedChestPngName() const;
    /// A map answers for its chest (id + 18); -1 when that chest kind does not exist.
    int GetChestLevel() const;
    bool DoesRequireDarkOutline() const { return (miId >= 12 && miId <= 19) || miId == 37; }

    // ---- sounds --------------------------------------------------------------------------------
    void PlayPuzzleSound() const;
    static SoundName GetPuzzleLoopedSoundName(PUZZLE_ID id);

    // ---- obstacles -----------------------------------------------------------------------------
    int GetObstaclePriority() const;
    int GetMaxNumberOfPuzzlesWithSameGroupOnBoard() const { return IsPirate() ? 1 : -1; }
    static bool ArePuzzlesSimilar(const PuzzleDefinition* a, const PuzzleDefinition* b);
    bool CanBeTargetOfToolAction(VRNEventType action) const;

    // ---- evolution -----------------------------------------------------------------------------
    bool HasDerivationOfPuzzleID(PUZZLE_ID target) const;
    bool IsDeepWaterBased() const;
    bool IsLowWaterBased() const;

    /// Takes the season probability of the running board's season (season 1 without a bar).
    void ResetCurrentProbability();

private:
    friend class Config;  // the tile loader fills the fields

    float mfCurrentProbability = 0.f;
    ConnectionInfo* mpConnections = nullptr;
    float mvSeasonProbabilities[4] = {0.f, 0.f, 0.f, 0.f};
    BoardMode meBoardMode = kBoardModeAny;
    std::string msPng;
    std::vector<std::string> mvParticles;
    SoundName meSound = kSoundNone;
    std::vector<SoundName> mvBackgroundSounds;
    PUZZLE_ID miId = 0;
    PuzzleType miType = 0;
    int miGroup = 0;
    std::string msName;
    std::string msIdText;
    int miNextGroup = -1;
    int miNextCountBeforeResearch = 0;
    int miNextCount = 0;
    int miMinGroupBeforeResearch = 0;
    int miMinGroup = -1;
    int miMinGroupModifier = 0;
    int miLevel = -1;
    int miResource = -1;
    int miResourceCount = -1;
    int miResourceCountBeforeResearch = 0;
    int miGold = 0;
    int miRunes = 0;
    int miNextExp = 0;
    int miExp = 0;
    int miChestLevel = -1;
    float mfJumpProbability = 0.f;
    int miAlmanacOrder = 0;
    int miFreeCollections = 0;
    bool mbSeasonalGraphics = false;
    int miRare = 0;
    float mfChanceToUnlockPuzzle = 0.f;
    PUZZLE_ID miUnlocksPuzzle = 0;
    bool mbInAlmanac = false;
    int miUnlockType = 1;
    int miUnlockValue = 0;
    int miSpeedUpPrice = 0;
    std::map<int, int> mmResearchPrices;
    std::vector<PUZZLE_ID> mvUnlockedBy;
    std::vector<ActionDesc> mvUnlockActions;
    std::vector<std::string> mvDescriptions;
    int miSpecialProperties = 0;
    int miAnimation = 0;
    bool mbHasParticles = false;
    int miResearchTime = 0;
    int miLongChainsToUnlock = 0;
    int miAltNextGroup = 0;
    int miUnlockMethod = -1;
    bool mbNavigable = false;
};

/// Sets and maps keyed by kinds iterate in id order, the same on every run.
using ByPuzzleID = ByKey<&PuzzleDefinition::GetPuzzleID>;

/// The almanac order: both exist and a stands before b.
bool PuzzleSort(const PuzzleDefinition* a, const PuzzleDefinition* b);

/// Whether any kind of `kinds` belongs to `group`.
bool IsNextPuzzleGroupInPreset(int group, const std::map<PUZZLE_ID, PuzzleDefinition*>& kinds);

class PuzzleGroup {
public:
    explicit PuzzleGroup(int id) : miId(id) {}

    int GetGroupID() const { return miId; }
    void AddPuzzleToGroup(PUZZLE_ID id) {
        msMembers.insert(id);
        mMemberBits.Set(id);
    }
    const std::set<PUZZLE_ID>& GetPuzzles() const { return msMembers; }
    const KindBits& GetPuzzleBits() const { return mMemberBits; }
    PUZZLE_ID GetActivePuzzle() const { return miActive; }
    /// Sends kVRNEventActivePuzzleInGroupChanged (group, tile) when the member changes.
    void SetActivePuzzle(PUZZLE_ID id);
    bool GetWorkerChangedMark() const { return mbWorkerChangedMark; }
    void SetWorkerChangedMark(bool mark) { mbWorkerChangedMark = mark; }

    /// Groups 100-104 start with tiles 1-5, groups 110-114 with tiles 6-10; others 0.
    static PUZZLE_ID GetBasePuzzleID(PuzzleGroupID group);

private:
    int miId;
    std::set<PUZZLE_ID> msMembers;
    KindBits mMemberBits;
    PUZZLE_ID miActive = 0;
    bool mbWorkerChangedMark = false;
};
