#pragma once
// The store of the game's static data: every record read from the data files under "Config/" and
// the global tuning values. Two halves with different lives: the start-up half, loaded once and
// kept until exit, and the per-game half, emptied and reloaded whenever the player state is rebuilt.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/PuzzleInfo.h"
#include "core/gameactions/ActionDesc.h"
#include "data/BoardMode.h"
#include "data/BuildingStruct.h"
#include "data/LevelStruct.h"
#include "data/PuzzleID.h"

class AdRewardDefinition;
class BaseEntity;
class CaravanDefinition;
class CastleEntityDefinition;
class ChestDefinition;
class CollectionDefinition;
class ColorDefinition;
struct DailyRewardDefinition;
class DataFile;
class DataRow;
class DialogDefinition;
class EndlessDataCollection;
class EntityDefinition;
class EntityGraphicalRepresentation;
class KingdomLevelDefinition;
class LandDefinition;
class LandSpotDefinition;
class ResourceDefinition;
class RoyalQuestDefinition;
class VillageDefinition;
class InAppDefinition;
class InAppPromoDefinition;
class ToolsBoosterDefinition;
class TradeOfferDefinition;
class PuzzleDefinition;
class PuzzleTutorialDefinition;
class TreasureDefinition;
class PuzzleGroup;
struct LightInfo;
struct MorpherDefinition;
class WhatsNewDefinition;

namespace engine {
enum class LanguageType;
class Node;
}  // namespace engine

class Config {
public:
    static Config* GetInstance() { return spInstance; }
    /// Makes the instance when there is none; returns it.
    static Config* Create();
    /// Destroys the instance; nothing when there is none.
    static void Cleanup();

    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;

    // ---- the two halves ------------------------------------------------------------------------
    void LoadStaticConfigs();
    void LoadDynamicConfigs();
    void CleanupDynamicConfigs();
    /// Only the destructor calls it.
    void CleanupStaticConfigs();
    bool IsStaticConfigLoaded() const { return mbStaticConfigLoaded; }
    bool IsDynamicConfigLoaded() const { return mbDynamicConfigLoaded; }

    /// One step of a load: the loader's name, the file it reads and the loader itself. Steps whose
    /// loader is not built yet have none and are skipped.
    struct LoaderStep {
        const char* mpName;
        const char* mpFile;
        void (Config::*mpLoad)();
    };
    static const std::vector<LoaderStep>& GetStaticLoadOrder();
    static const std::vector<LoaderStep>& GetDynamicLoadOrder();

    // ---- refresh delays of the server client, in seconds (changed only by remote values) -------
    static int GetServerDataRefreshDelay() { return miServerDataRefreshDelay; }
    static int GetServerDataRefreshFriendsListDelay() { return miServerDataRefreshFriendsListDelay; }
    static int GetServerDataRefreshKingdomDataDelay() { return miServerDataRefreshKingdomDataDelay; }
    static int GetServerQueriesQueueRefreshDelay() { return miServerQueriesQueueRefreshDelay; }
    static int miServerDataRefreshDelay;
    static int miServerDataRefreshFriendsListDelay;
    static int miServerDataRefreshKingdomDataDelay;
    static int miServerQueriesQueueRefreshDelay;

    // ---- global tuning values ("Config/var_data.csv"), one per cell in file order --------------
    void LoadVarData();
    void LoadVarData(DataFile& file);

    int GetMagicFieldsEnterCost() const { return miMagicFieldsCost; }
    int GetMagicFieldsMovesMultiplier() const { return miMagicFieldsMovesMultiplier; }
    int GetAmbassadorsCount() const { return miAmbasadors; }
    int GetAmbassadorTimer() const { return miAmbasadorTimer; }
    float GetUniqueToolGiftWeight() const { return mfGiftWeight; }
    int GetMaximumQuestsPerDayCount() const { return miSocialQuestsMax; }
    int GetPriceForMoreQuestsPerDay() const { return miSocialQuestsBuy; }
    float GetMineRuneProbability() const { return mfMineRuneProbability; }
    /// How far above a touch point bubbles and hints stand.
    float GetFingerYOffset() const { return 38.f; }

    // Read straight from the store by their users; the remote overrides replace some of them.
    float mfBoardToolPriceMultiplier = 0.f;  // 0
    int miCaravanReservedValue = 0;          // 1: handed to every caravan definition, which ignores it
    float mfReservedValue2 = 1.f;            // 2
    float mfReservedValue3 = 1.f;            // 3
    int miGenericChallengesCount = 0;        // 4
    float mfScriptedTotal = 0.f;             // 5: raised by scripted action 46
    float mfSpeedUpSecondsPerRune = 0.f;     // 6
    int miSwapBuildingsPrice = 0;            // 7
    int miPaintPrice = 0;                    // 8
    std::vector<int> mvExemptedBuildings;    // 9
    int miMagicFieldsCost = 0;               // 10
    int miMagicFieldsMovesMultiplier = 1;    // 11
    int miPirateShotCoins = 0;               // 12
    int miReshufflePrice = 0;                // 13
    int miReshuffleCurrency = 2;             // 14: a CurrencyType, taken only when 0 to 3
    int miAmbasadors = 0;                    // 15
    int miAmbasadorTimer = 0;                // 16
                                             // 17 is not read
    int miObstacle264Cap = 0;                // 18
    int miPortalTarget = 0;                  // 19
    int miPortalWorkerPriceStep = 0;         // 20
    float mfGiftWeight = 0.f;                // 21
    int miSocialQuestsMax = 0;               // 22
    int miSocialQuestsBuy = 0;               // 23
    float mfMineRuneProbability = 0.f;       // 24
    int miLandDecoPriceRise = 0;             // 25
    int miCheckRq = 0;                       // 26
    int miSkipTradeOfferPrice = 0;           // 27
    int miSkipTradeOfferCurrency = -1;       // 28: a CurrencyType, taken only when 0 to 3
    int miTradeOfferWarningTime = 0;         // 29
    int miPirateCooldown = 0;                // 30
    std::vector<int> mvEnemySounds;          // 31
    std::vector<int> mvChangerSounds;        // 32
    int miReservedValue33 = 0;               // 33
    bool mbWinterHolidaysMode = false;       // 34
    float mfFriendXpBonus = 0.f;             // 35: percent per friend

    // ---- sound and music tables: rows go to the audio manager, nothing is kept here ------------
    struct AudioTableRow {
        int miID = 0;
        std::string msName;
        float mfVolume = 100.f;
    };
    void LoadSoundDefinitions();
    void LoadMusicDefinitions();
    /// The rows as they are handed on: a missing name or volume repeats the row before (volume 100
    /// before the first row).
    static std::vector<AudioTableRow> ReadAudioTable(DataFile& file);

    // ---- remote configuration and in-app products -------------------------------------------------
    /// Copies the remote values the ads and analytics SDK holds over the loaded tuning values and
    /// records; an empty value keeps the loaded one, and so does a value that is no number where a
    /// number is read or breaks its key's condition (logged). Always true.
    bool ApplyNewFuseboxxConfig();

    // ---- dialogs, what's new, credits ----------------------------------------------------------
    void LoadDialogs();
    void LoadDialogs(DataFile& file);
    DialogDefinition* GetDialogDefinition(int id) const;
    const std::map<int, DialogDefinition*>& GetDialogDefinitions() const { return mmDialogs; }

    void LoadWhatsNewDefinitions();
    void LoadWhatsNewDefinitions(DataFile& file);
    /// In ascending id.
    const std::map<int, WhatsNewDefinition*>& GetWhatsNewDefinitions() const { return mmWhatsNew; }

    void LoadCreditWorkers();
    void LoadCreditWorkers(DataFile& file);
    /// The worker picture for a credits key, or an empty text.
    std::string GetWorkerNameForCredits(const std::string& key) const;

    // ---- banned words --------------------------------------------------------------------------
    /// The ten list codes in load order ("ENG" first); the file of a code is "Config/blacklist_<code>.csv".
    static const std::vector<std::string>& GetBlacklistCodes();
    /// The list code of a device language, or an empty text when the language has no list.
    static std::string GetBlacklistCodeForLanguage(engine::LanguageType language);
    /// The list code of a device language code as the platform reports it ("ja" gives "JP", "tr"
    /// "TU"), or an empty text when no list is for it. Japanese and Turkish have lists but no
    /// engine language (their texts fall back to English), so the choice reads the code.
    static std::string GetBlacklistCodeForDeviceLanguage(const std::string& code);
    void LoadBlacklists();
    /// Does nothing when the language already has a list.
    void LoadBlacklistForLanguage(const std::string& code);
    void LoadBlacklistForLanguage(const std::string& code, DataFile& file);
    /// Whole-name test in the device language, blanks and ASCII case ignored; the English list
    /// decides when the device language has no list or an empty one.
    bool IsWordBannedInCurrentLanguage(std::string name) const;
    /// The same test for a given list code.
    bool IsWordBannedInLanguage(std::string name, const std::string& code) const;
    /// Blanks removed and ASCII letters lowered, then hashed: how names and list words compare.
    static uint32_t HashBannedWord(std::string word);
    const std::map<std::string, std::vector<uint32_t>>& GetBannedWordLists() const { return mmBannedWords; }

    // ---- experience levels ---------------------------------------------------------------------
    void LoadLevelsData();
    void LoadLevelsData(DataFile& file);
    const std::vector<LevelStruct>& GetLevels() const { return mvLevels; }
    /// The lookups clamp an index past the table to its last entry.
    unsigned GetExpLevelValue(unsigned index) const;
    int GetCurrencyValueForLevel(unsigned index) const;
    int GetCurrencyTypeForLevel(unsigned index) const;
    int GetDifferenceBetweenLastTwoLimits() const;
    unsigned GetLastButOneLevelValue() const;

    // ---- lands, kingdom map spots and kingdom levels (start-up half) ---------------------------
    void LoadLandDefinitions();
    void LoadLandDefinitions(DataFile& file);
    void LoadLandSlotsDefinitions();
    void LoadLandSlotsDefinitions(DataFile& file);
    void LoadKingdomLevels();
    void LoadKingdomLevels(DataFile& file);
    LandDefinition* GetLandDefinition(int landId) const;
    const std::map<int, LandDefinition*>& GetLandDefinitions() const { return mmLands; }
    LandSpotDefinition* GetLandSpotDefinition(int definitionId) const;
    LandSpotDefinition* GetLandSpotDefinitionForSpot(int mapSpotId) const;
    /// -1 gives the first spot without a village, in file order.
    LandSpotDefinition* GetLandSpotDefinitionForVillage(int villageId) const;
    /// The text key of the village's default name on its spot; none when no spot holds the village.
    std::optional<std::string> GetDefaultVillageNameKey(int villageId) const;
    const std::map<int, LandSpotDefinition*>& GetLandSpotDefinitions() const { return mmLandSpots; }
    /// The definition with the greatest threshold not above the level; below every threshold, the
    /// one with the smallest; null only when the table is empty.
    KingdomLevelDefinition* GetKingdomLevelDefinitionForKingdomLevel(int level) const;

    // ---- building and coat-of-arms colours (start-up half) -------------------------------------
    void LoadColors();
    void LoadColors(DataFile& file);
    void LoadCoatOfArmsColors();
    void LoadCoatOfArmsColors(DataFile& file);
    ColorDefinition* GetColorDefinition(int id) const;
    ColorDefinition* GetCoatColorDefinition(int id) const;
    /// Sorted by display order; the caller must not change them.
    const std::vector<ColorDefinition*>& GetUnlockedBuildingColors() const { return mvUnlockedColors; }
    const std::vector<ColorDefinition*>& GetUnlockedCoatColors() const { return mvUnlockedCoatColors; }
    void UnlockBuildingsColorGroup(int group);
    void UnlockCoatOfArmsColorGroup(int group);
    /// Whether the group's lowest colour id is unlocked; false for a group without colours.
    bool BuildingColourGroupUnlocked(int group) const;
    bool CoatColourGroupUnlocked(int group) const;
    /// Null until a row marks one.
    ColorDefinition* GetDefaultWallsColor() const { return mpDefaultWallsColor; }
    ColorDefinition* GetDefaultRoofColor() const { return mpDefaultRoofColor; }
    ColorDefinition* GetDefaultCoatColor() const { return mpDefaultCoatColor; }

    // ---- resources, village entities and castles ------------------------------------------------
    void LoadResourceDefinitions();
    void LoadResourceDefinitions(DataFile& file);
    void LoadEntityDefinitions();
    void LoadEntityDefinitions(DataFile& file);
    void LoadCastleEntities();
    void LoadCastleEntities(DataFile& file);
    /// Gives each resource the group of the lowest tile kind that produces it.
    void PreprocessPuzzlesAndResourceDefinitions();
    /// One link of that walk: the first group a resource is linked to stays.
    void LinkResourceToProducingGroup(int resourceId, int groupId);

    ResourceDefinition* GetResourceDefinition(int id) const;
    const std::map<int, ResourceDefinition*>& GetResourceDefinitions() const { return mmResources; }
    /// Every resource of that board mode, by id; the caller owns the map, not the records.
    std::map<int, ResourceDefinition*> GetResourceDefinitionsForMode(BoardMode mode) const;
    EntityDefinition* GetEntityDefinition(int id) const;
    /// From the buildings (1), workers (2) or tools (3) index; null for any other type.
    EntityDefinition* GetEntityDefinition(int type, int id) const;
    EntityDefinition* GetBuildingDefinition(int id) const;
    EntityDefinition* GetWorkerDefinition(int id) const;
    EntityDefinition* GetToolDefinition(int id) const;
    const std::map<int, EntityDefinition*>& GetEntityDefinitions() const { return mmEntities; }
    const std::map<int, EntityDefinition*>& GetToolDefinitions() const { return mmTools; }
    /// The buildings of a slot group in file order.
    std::vector<EntityDefinition*> GetBuildingDefinitionsForSlotGroup(int group) const;
    /// Always empty: the tool lists are built from the tools index instead.
    std::vector<int> GetAllToolsIDs() const { return {}; }
    CastleEntityDefinition* GetCastleDefinitionByID(int id) const;
    /// The land's castle entities in file order; null when no row named the land.
    const std::vector<CastleEntityDefinition*>* GetCastleDefinitionsForLand(int land) const;
    const std::map<int, CastleEntityDefinition*>& GetCastleDefinitions() const { return mmCastles; }

    // ---- building layouts ("Buildings_xml/") ----------------------------------------------------
    /// Reads the layout of a record drawn from one (graphic kind 2) into the castle or the entity
    /// layouts; a missing file stores nothing, a malformed one is logged with its line.
    void LoadBuildingXML(BaseEntity* entity, bool castle);
    /// Parses a layout document; false (logged with the file and line) when it is no XML or has no
    /// "object" element.
    static bool ParseBuildingXML(const std::string& text, const std::string& path, BuildingStruct& out);
    /// The entity layouts first, then the castle layouts; null when neither has the name.
    const BuildingStruct* GetBuildingStruct(const std::string& name) const;
    /// The entity's drawable node, animating when asked; the engine owns it.
    EntityGraphicalRepresentation* GenerateBuildingFromStruct(BaseEntity* entity, bool animate) const;
    /// The same drawing as a plain node, for the widgets below the village.
    engine::Node* GenerateBuildingNode(BaseEntity* entity, bool animate) const;

    // ---- tile lookups (over the maps of the tile loaders below) ----------------------------------
    /// Null when the kind or its group is missing.
    PuzzleGroup* GetPuzzleGroupForPuzzle(PUZZLE_ID id) const;
    /// -1 when the kind is missing.
    int GetPuzzleGroupIdForPuzzle(PUZZLE_ID id) const;
    /// Ascending id.
    std::vector<PuzzleDefinition*> GetAllPuzzleDefinitionsFromGroup(int group) const;
    std::vector<PuzzleDefinition*> GetAllPuzzleDefinitionsByType(int type) const;
    /// The kinds of that mode and those of any mode.
    std::map<PUZZLE_ID, PuzzleDefinition*> GetPuzzleDefinitionsForMode(BoardMode mode) const;
    /// Ascending morpher id.
    std::vector<MorpherDefinition*> GetMorpherDefinitionsForTier(int tier) const;
    /// The worker's first action of type 17 (next-level count) or 18 (tiles per resource) as
    /// (tile group, amount), each cut toward zero; (-1, 0) when it has none.
    std::pair<int, int> GetPuzzleNumberModifiedByWorker(int entity) const;
    std::pair<int, int> GetPuzzleResourceNumberModifiedByWorker(int entity) const;

    // ---- chests, treasures and collections (start-up half) -------------------------------------
    void LoadChestsDefinitions();
    void LoadChestsDefinitions(DataFile& file);
    void LoadTreasuresDefinitions();
    void LoadTreasuresDefinitions(DataFile& file);
    void LoadCollections();
    void LoadCollections(DataFile& file);
    ChestDefinition* GetChestDefinition(int id) const;
    /// Every chest listed under the pair, a repeated id's row included.
    std::set<ChestDefinition*, ByCreation> GetChestDefinitions(int chestLevel, BoardMode mode) const;
    TreasureDefinition* GetTreasureDefinition(int id) const;
    std::set<TreasureDefinition*, ByCreation> GetTreasureDefinitions(int chestLevel, BoardMode mode) const;
    CollectionDefinition* GetCollectionDefinition(int id) const;
    std::set<CollectionDefinition*, ByCreation> GetCollectionDefinitions(int chestLevel, BoardMode mode) const;
    /// Ascending id.
    std::vector<int> GetCollectionsIDs() const;
    /// Every collection row, by museum order.
    const std::vector<CollectionDefinition*>& GetMuseumCollections() const { return mvMuseumCollections; }
    /// One fresh entry per treasure id with its base chance; the caller owns the entries.
    TreasurePreset GetTreasurePreset() const;
    /// Every treasure's current chance back to its base chance.
    void ResetTreasuresProbabilities();

    // ---- villages, their endless presets and entity counts (per-game half) ------------------------
    void LoadVillageDefinitions();
    void LoadVillageDefinitions(DataFile& file);
    void LoadFinishedVillageBoardDefinitions();
    void LoadFinishedVillageBoardDefinitions(DataFile& file);
    void LoadVillageEntityDefinitions();
    void LoadVillageEntityDefinitions(DataFile& file);
    VillageDefinition* GetVillageDefinition(int id) const;
    const std::map<int, VillageDefinition*>& GetVillageDefinitions() const { return mmVillages; }
    /// The village a new game starts in.
    int GetFirstVillageId() const { return 1; }
    /// Ascending collection id; the records stay Config's.
    std::vector<EndlessDataCollection*> GetEndlessDataCollectionsForVillage(int village) const;
    EndlessDataCollection* GetEndlessDataCollectionByID(int id) const;
    /// Every village's resource map, in ascending village id.
    void PrepareResourceMapsForVillages();
    /// New village records from the village file; entity counts and endless presets are not read again.
    void ReloadVillageDefinitions();

    // ---- store data: in-app offers, promotions and tools boosters (start-up half) ---------------
    void LoadInAppDefinitions();
    void LoadInAppDefinitions(DataFile& file);
    void LoadPromoDefinitions();
    void LoadPromoDefinitions(DataFile& file);
    void LoadToolsBoostersDefinitions();
    void LoadToolsBoostersDefinitions(DataFile& file);
    /// The offer of that id among the available ones (offered in a village the player reached).
    InAppDefinition* GetInAppsDefinition(int id) const;
    /// Every offer, available or not, by id.
    const std::map<int, InAppDefinition*>& GetAllInAppDefinitions() const { return mmAllInApps; }
    const std::map<int, InAppDefinition*>& GetAvailableInAppDefinitions() const { return mmAvailableInApps; }
    /// Adds the offers of one village to the available ones.
    void UnlockInAppsForVillageID(int village);
    /// The available offers become those of the given villages.
    void UnlockInAppsForVillageIDs(const std::vector<int>& villages);
    /// Whether an available offer among the ids is of that category.
    bool ContainsIAPType(const std::vector<int>& ids, int mode) const;
    /// The colour groups sold by permanent unlocks, in order of first appearance; both palettes
    /// share them.
    std::vector<int> GetIAPBuildingColourGroups() const;
    std::vector<int> GetIAPCoatColourGroups() const;
    InAppPromoDefinition* GetPromoDefinitionForVillageAndLevel(int village, int level) const;
    ToolsBoosterDefinition* GetToolsBoosterDefinition(int id) const;
    /// In id order.
    std::vector<ToolsBoosterDefinition*> GetToolsBoostersForVillage(int village) const;
    std::vector<ToolsBoosterDefinition*> GetToolsBoostersForVillages(const std::vector<int>& villages) const;
    void ResetToolsBoostersProbabilities();

    // ---- ad rewards, trade-port offers and daily rewards (start-up half) ---------------------------
    void LoadAdRewardDefinitions();
    void LoadAdRewardDefinitions(DataFile& file);
    void LoadTradeOfferDefinitions();
    void LoadTradeOfferDefinitions(DataFile& file);
    void LoadDailyRewardDefinitions();
    void LoadDailyRewardDefinitions(DataFile& file);
    AdRewardDefinition* GetAdRewardDefinition(int id) const;
    const std::map<int, AdRewardDefinition*>& GetAdRewardDefinitions() const { return mmAdRewards; }
    TradeOfferDefinition* GetTradeOfferDefinitionByID(int id) const;
    /// Every offer, in ascending id.
    const std::map<int, TradeOfferDefinition*>& GetTradeOfferDefinitions() const { return mmTradeOffers; }
    /// In id order.
    std::vector<TradeOfferDefinition*> GetTradeOfferDefinitionsForTiers(const std::vector<int>& tiers) const;
    DailyRewardDefinition* GetDailyRewardDefinition(int id) const;
    /// Ascending day; rewards of one day in id order.
    std::vector<DailyRewardDefinition*> GetDailyRewardsSortedByDay() const;
    /// The herald of the notifications, in its winter dress while the holidays mode is on.
    std::string GetHeraldAnimationPath() const;

    // ---- caravans and royal quests (per-game half) -------------------------------------------------
    void LoadCaravanDefinitions();
    void LoadCaravanDefinitions(DataFile& file);
    void LoadRoyalQuestsDefinitions();
    void LoadRoyalQuestsDefinitions(DataFile& file);
    CaravanDefinition* GetCaravanDefinition(int id) const;
    RoyalQuestDefinition* GetRoyalQuestDefinitionByID(int id) const;
    /// The first quest of the tier.
    RoyalQuestDefinition* GetRoyalQuestByChallengeTier(int tier) const;
    /// A copy of the level's list, in file order.
    std::vector<RoyalQuestDefinition*> GetRoyalQuestsByLevel(int level) const;
    const std::map<int, std::vector<RoyalQuestDefinition*>>& GetRoyalQuestsByLevelMap() const {
        return mmRoyalQuestsByLevel;
    }

    // ---- challenges and achievements (per-game; handed to their owners, not kept here) ----------
    void LoadChallangesDefinitions();
    void LoadChallangesDefinitions(DataFile& file);
    void LoadAchievementsDefinitions();
    void LoadAchievementsDefinitions(DataFile& file);

    // ---- board presets and tutorial scripts --------------------------------------------------------
    /// Each row expands into one entry for every member of its tile's group; rows naming a tile
    /// without a kind or group are logged and add nothing.
    void LoadFarmPresets();
    void LoadFarmPresets(DataFile& file);
    void LoadMinePresets();
    void LoadMinePresets(DataFile& file);
    void LoadSeaPresets();
    void LoadSeaPresets(DataFile& file);
    /// Fresh copies of the preset's entries, owned by the caller; empty for an unknown id.
    PuzzlePreset GetFarmBoardPresetByID(int id) const;
    PuzzlePreset GetMineBoardPresetByID(int id) const;
    PuzzlePreset GetSeaBoardPresetByID(int id) const;
    /// The stored entries (not copies) of every preset for a group.
    PuzzlePreset GetPuzzleInfoForGroup(int group) const;
    /// Not part of either load: runs only when called.
    void LoadTutorialPuzzles();
    void LoadTutorialPuzzles(DataFile& file);
    PuzzleTutorialDefinition* GetPuzzleTutorialDefinition(int id) const;

    // ---- tile kinds, groups, almanac lists, morphers and lights -----------------------------------
    /// "Config/puzzle_def.csv": one kind per row; groups and almanac lists are built on the way.
    void NewLoadPuzzleDefinitions();
    void NewLoadPuzzleDefinitions(DataFile& file);
    /// Reads one row; a second row of an id already held is dropped.
    void ParseSinglePuzzleDefinition(const DataRow& row);
    /// "Config/minerals.csv".
    void LoadMorpherDefinitions();
    void LoadMorpherDefinitions(DataFile& file);
    /// "Config/lights.csv"; rows flagged for fast devices load only at performance level 4.
    void LoadLightInfo();
    void LoadLightInfo(DataFile& file);

    const std::map<PUZZLE_ID, PuzzleDefinition*>& GetPuzzleDefinitions() const { return mmPuzzleDefinitions; }
    const std::map<int, PuzzleGroup*>& GetPuzzleGroups() const { return mmPuzzleGroups; }
    /// Per group, its almanac kinds in almanac order.
    const std::map<int, std::vector<PuzzleDefinition*>>& GetAlmanacPuzzleLists() const { return mmAlmanacPuzzles; }
    const std::map<int, MorpherDefinition*>& GetMorpherDefinitions() const { return mmMorphers; }
    const std::map<PUZZLE_ID, LightInfo*>& GetLightInfos() const { return mmLights; }
    PuzzleDefinition* GetGlobalPuzzleDefinition(PUZZLE_ID id) const;
    PuzzleGroup* GetPuzzleGroupByID(int group) const;
    /// The group's active kind; null when the group is missing or has no active kind yet.
    PuzzleDefinition* GetGlobalPuzzleDefinitionFromGroup(int group) const;
    MorpherDefinition* GetMorpherDefinitionByID(int id) const;
    LightInfo* GetLightInfoForPuzzle(PUZZLE_ID id) const;
    /// Before a preset is applied: every kind's probabilities to 0, its permanent connections emptied.
    void ResetAllPuzzleProbabilitiesAndConnections();

private:
    void CleanupPuzzleDefinitions();
    void CleanupMorpherDefinitions();
    void CleanupPuzzleGroups();
    void CleanupLightInfo();

    std::map<PUZZLE_ID, PuzzleDefinition*> mmPuzzleDefinitions;
    std::map<int, PuzzleGroup*> mmPuzzleGroups;
    // The same entries by id for the ids from 0 below kFlatIdRange, looked up on every touch move.
    static constexpr int kFlatIdRange = 4096;
    std::vector<PuzzleDefinition*> mvPuzzleDefinitionsById;
    std::vector<PuzzleGroup*> mvPuzzleGroupsById;
    std::map<int, std::vector<PuzzleDefinition*>> mmAlmanacPuzzles;
    std::map<int, MorpherDefinition*> mmMorphers;
    std::map<PUZZLE_ID, LightInfo*> mmLights;

private:
    Config();
    ~Config();

    // Reads a ";" list of actions in groups of three (type, two parameters); empty or -1 for none.
    static bool ReadLandActions(const DataRow& row, size_t cell, std::vector<ActionDesc>& out, const char* where);
    void LoadColorTable(DataFile& file, bool coat);
    void CleanupLandsAndKingdom();
    void CleanupColors();
    void CleanupCastles();
    void CleanupEntitiesAndResources();
    void LoadPresetFile(DataFile& file, BoardMode mode);
    void CleanupPresets();
    void CleanupTutorialPuzzles();
    void CleanupChestsTreasuresAndCollections();
    void CleanupVillages();
    void CleanupStore();
    void CleanupRewards();
    void CleanupDailyRewards();
    void CleanupRoyalQuests();
    void CleanupCaravans();
    void CleanupEndlessCollections();

    const LevelStruct& LevelAt(unsigned index) const;
    // The one place where table rows reach the audio manager.
    static void FeedAudioRows(bool music, const std::vector<AudioTableRow>& rows);

    static Config* spInstance;

    bool mbStaticConfigLoaded = false;
    bool mbDynamicConfigLoaded = false;

    std::map<int, DialogDefinition*> mmDialogs;
    std::map<int, WhatsNewDefinition*> mmWhatsNew;
    std::map<uint32_t, std::string> mmCreditWorkers;
    std::map<std::string, std::vector<uint32_t>> mmBannedWords;
    std::vector<LevelStruct> mvLevels;

    std::map<int, LandDefinition*> mmLands;
    // The first map owns the spots; the other two are indexes.
    std::map<int, LandSpotDefinition*> mmLandSpots;
    std::map<int, LandSpotDefinition*> mmLandSpotsForSpot;
    std::map<int, LandSpotDefinition*> mmLandSpotsForVillage;
    std::map<int, KingdomLevelDefinition*> mmKingdomLevels;

    std::map<int, ColorDefinition*> mmColors;
    std::vector<ColorDefinition*> mvUnlockedColors;
    std::map<int, ColorDefinition*> mmCoatColors;
    std::vector<ColorDefinition*> mvUnlockedCoatColors;
    ColorDefinition* mpDefaultWallsColor = nullptr;
    ColorDefinition* mpDefaultRoofColor = nullptr;
    ColorDefinition* mpDefaultCoatColor = nullptr;

    // Every castle row's record, in file order: the owner. A row whose id is taken still joins its
    // land's list, so the id map alone cannot own them.
    std::vector<CastleEntityDefinition*> mvCastleRecords;
    std::map<int, CastleEntityDefinition*> mmCastles;
    std::map<int, std::vector<CastleEntityDefinition*>> mmCastlesForLand;
    std::map<std::string, BuildingStruct> mmCastleLayouts;

    std::map<int, ResourceDefinition*> mmResources;
    // The all-entities map owns; the four indexes never do.
    std::map<int, EntityDefinition*> mmEntities;
    std::map<int, EntityDefinition*> mmBuildings;
    std::map<int, EntityDefinition*> mmWorkers;
    std::map<int, EntityDefinition*> mmTools;
    std::multimap<int, EntityDefinition*> mmBuildingsForSlotGroup;
    std::map<std::string, BuildingStruct> mmEntityLayouts;

    // Each entry sits in one preset set; the group index owns them.
    std::map<int, PuzzlePreset> mmFarmPresets;
    std::map<int, PuzzlePreset> mmMinePresets;
    std::map<int, PuzzlePreset> mmSeaPresets;
    std::multimap<int, PuzzleInfo*> mmPuzzleInfoForGroup;
    std::map<int, PuzzleTutorialDefinition*> mmTutorialPuzzles;
    std::map<int, VillageDefinition*> mmVillages;
    std::map<int, EndlessDataCollection*> mmEndlessCollections;
    std::map<int, CaravanDefinition*> mmCaravans;
    std::map<int, InAppDefinition*> mmAllInApps;
    std::map<int, InAppDefinition*> mmAvailableInApps;
    std::map<int, std::map<int, InAppPromoDefinition*>> mmPromos;
    std::map<int, ToolsBoosterDefinition*> mmToolsBoosters;
    std::map<int, AdRewardDefinition*> mmAdRewards;
    std::map<int, TradeOfferDefinition*> mmTradeOffers;
    std::map<int, DailyRewardDefinition*> mmDailyRewards;
    // The list of all rows owns the quests; a repeated id stays filed under its tier and level.
    std::vector<RoyalQuestDefinition*> mvRoyalQuestRecords;
    std::map<int, RoyalQuestDefinition*> mmRoyalQuests;
    std::map<int, RoyalQuestDefinition*> mmRoyalQuestsByTier;
    std::map<int, std::vector<RoyalQuestDefinition*>> mmRoyalQuestsByLevel;

    // Each list of all rows owns its records; a repeated id stays listed under its pair.
    std::vector<ChestDefinition*> mvChestRecords;
    std::map<int, ChestDefinition*> mmChests;
    std::multimap<std::pair<int, int>, ChestDefinition*> mmChestsForLevel;
    std::vector<TreasureDefinition*> mvTreasureRecords;
    std::map<int, TreasureDefinition*> mmTreasures;
    std::multimap<std::pair<int, int>, TreasureDefinition*> mmTreasuresForLevel;
    std::vector<CollectionDefinition*> mvMuseumCollections;
    std::map<int, CollectionDefinition*> mmCollections;
    std::multimap<std::pair<int, int>, CollectionDefinition*> mmCollectionsForLevel;
};
