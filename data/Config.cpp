#include "data/Config.h"

#include "data/DailyRewardDefinition.h"
#include "data/DialogDefinition.h"
#include "data/PuzzleDefinition.h"
#include "data/WhatsNewDefinition.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandSave.h"

Config* Config::spInstance = nullptr;

int Config::miServerDataRefreshDelay = 600;
int Config::miServerDataRefreshFriendsListDelay = 600;
int Config::miServerDataRefreshKingdomDataDelay = 600;
int Config::miServerQueriesQueueRefreshDelay = 600;

Config* Config::Create() {
    if (!spInstance) spInstance = new Config();
    return spInstance;
}

void Config::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

// The level table always has its entry 0, so the lookups answer before the file is read.
Config::Config() : mvLevels(1) {}

Config::~Config() {
    CleanupStaticConfigs();
    CleanupDynamicConfigs();
    // Records the start-up cleanup leaves in place; the level list, credits, banned words and
    // tuning values are held by value and go with the members.
    for (auto& entry : mmWhatsNew) delete entry.second;
    mmWhatsNew.clear();
    CleanupRewards();
}

// The order matters: later files refer to records of earlier ones (presets need the tile kinds,
// villages need presets, resources and entities). A step without a loader is not built yet.
const std::vector<Config::LoaderStep>& Config::GetStaticLoadOrder() {
    static const std::vector<LoaderStep> kSteps = {
        {"LoadVarData", "Config/var_data.csv", &Config::LoadVarData},
        {"LoadSoundDefinitions", "Config/sound.csv", &Config::LoadSoundDefinitions},
        {"LoadMusicDefinitions", "Config/music.csv", &Config::LoadMusicDefinitions},
        {"LoadToolsBoostersDefinitions", "Config/boosters.csv", &Config::LoadToolsBoostersDefinitions},
        {"LoadLandDefinitions", "Config/land.csv", &Config::LoadLandDefinitions},
        {"LoadLandSlotsDefinitions", "Config/land_slots.csv", &Config::LoadLandSlotsDefinitions},
        {"LoadColors", "Config/colors.csv", &Config::LoadColors},
        {"LoadDialogs", "Config/dialogs.csv", &Config::LoadDialogs},
        {"LoadCoatOfArmsColors", "Config/coat_colors.csv", &Config::LoadCoatOfArmsColors},
        {"LoadKingdomLevels", "Config/kingdom_levels.csv", &Config::LoadKingdomLevels},
        {"LoadLevelsData", "Config/levels.csv", &Config::LoadLevelsData},
        {"LoadChestsDefinitions", "Config/chests.csv", &Config::LoadChestsDefinitions},
        {"LoadTreasuresDefinitions", "Config/treasures.csv", &Config::LoadTreasuresDefinitions},
        {"LoadCollections", "Config/collections.csv", &Config::LoadCollections},
        {"LoadCastleEntities", "Config/castle.csv", &Config::LoadCastleEntities},
        {"LoadInAppDefinitions", "Config/inapps.csv", &Config::LoadInAppDefinitions},
        {"LoadPromoDefinitions", "Config/promos.csv", &Config::LoadPromoDefinitions},
        {"LoadAdRewardDefinitions", "Config/ad_reward.csv", &Config::LoadAdRewardDefinitions},
        {"LoadWhatsNewDefinitions", "Config/updatepopup.csv", &Config::LoadWhatsNewDefinitions},
        {"LoadTradeOfferDefinitions", "Config/trade_port.csv", &Config::LoadTradeOfferDefinitions},
        {"LoadCreditWorkers", "Config/credits.csv", &Config::LoadCreditWorkers},
        {"LoadBlacklists", "Config/blacklist_*.csv", &Config::LoadBlacklists},
        {"LoadLightInfo", "Config/lights.csv", &Config::LoadLightInfo},
        {"LoadDailyRewardDefinitions", "Config/daily_rewards.csv", &Config::LoadDailyRewardDefinitions},
    };
    return kSteps;
}

const std::vector<Config::LoaderStep>& Config::GetDynamicLoadOrder() {
    static const std::vector<LoaderStep> kSteps = {
        {"NewLoadPuzzleDefinitions", "Config/puzzle_def.csv", &Config::NewLoadPuzzleDefinitions},
        {"LoadMorpherDefinitions", "Config/minerals.csv", &Config::LoadMorpherDefinitions},
        {"LoadResourceDefinitions", "Config/resource_def.csv", &Config::LoadResourceDefinitions},
        {"LoadEntityDefinitions", "Config/entities.csv", &Config::LoadEntityDefinitions},
        {"LoadFarmPresets", "Config/farm.csv", &Config::LoadFarmPresets},
        {"LoadMinePresets", "Config/mine.csv", &Config::LoadMinePresets},
        {"LoadSeaPresets", "Config/sea.csv", &Config::LoadSeaPresets},
        {"LoadVillageDefinitions", "Config/village.csv", &Config::LoadVillageDefinitions},
        {"LoadFinishedVillageBoardDefinitions", "Config/finished_villages.csv",
         &Config::LoadFinishedVillageBoardDefinitions},
        {"LoadVillageEntityDefinitions", "Config/villages_def.csv", &Config::LoadVillageEntityDefinitions},
        {"LoadRoyalQuestsDefinitions", "Config/social_quests.csv", &Config::LoadRoyalQuestsDefinitions},
        {"LoadChallangesDefinitions", "Config/challenges.csv", &Config::LoadChallangesDefinitions},
        {"LoadAchievementsDefinitions", "Config/achievements_def.csv", &Config::LoadAchievementsDefinitions},
        {"LoadCaravanDefinitions", "Config/caravan.csv", &Config::LoadCaravanDefinitions},
    };
    return kSteps;
}

void Config::LoadStaticConfigs() {
    for (const LoaderStep& step : GetStaticLoadOrder()) {
        if (step.mpLoad) (this->*step.mpLoad)();
    }
    mbStaticConfigLoaded = true;
}

void Config::LoadDynamicConfigs() {
    for (const LoaderStep& step : GetDynamicLoadOrder()) {
        if (step.mpLoad) (this->*step.mpLoad)();
    }
    PreprocessPuzzlesAndResourceDefinitions();
    PrepareResourceMapsForVillages();
    mbDynamicConfigLoaded = true;
}

void Config::CleanupDynamicConfigs() {
    // In this order: tile kinds and almanac lists; morphers, then resources; entities and their
    // four indexes; the entities' building layouts; per-group tile infos and the three preset maps;
    // villages, then endless collections; royal quests and their two indexes; caravans; then every
    // land's saved state. The tile groups survive (they go with the start-up half). Records whose
    // loaders are not built yet join here as they arrive.
    CleanupPuzzleDefinitions();
    CleanupMorpherDefinitions();
    CleanupEntitiesAndResources();
    CleanupPresets();
    CleanupVillages();
    CleanupEndlessCollections();
    CleanupRoyalQuests();
    CleanupCaravans();
    // A rebuilt profile starts with no land progress.
    for (auto& entry : mmLands) entry.second->GetLandSave()->Clear();
    mbDynamicConfigLoaded = false;
}

void Config::CleanupStaticConfigs() {
    CleanupPuzzleGroups();
    CleanupColors();
    CleanupStore();
    for (auto& entry : mmDialogs) delete entry.second;
    mmDialogs.clear();
    CleanupTutorialPuzzles();
    CleanupChestsTreasuresAndCollections();
    CleanupLandsAndKingdom();
    CleanupCastles();
    CleanupLightInfo();
    // The daily rewards go here; the ad rewards and trade offers are left to the destructor.
    CleanupDailyRewards();
    mbStaticConfigLoaded = false;
}

void Config::PreprocessPuzzlesAndResourceDefinitions() {
    // In ascending tile id, so the lowest kind producing a resource decides its group.
    for (const auto& entry : mmPuzzleDefinitions) {
        LinkResourceToProducingGroup(entry.second->GetResource(), entry.second->GetGroup());
    }
}
