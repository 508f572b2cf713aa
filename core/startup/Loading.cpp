#include "core/startup/Loading.h"

#include <sys/time.h>

#include <set>

#include "challenges/AchievementManager.h"
#include "core/audio/AudioManager.h"
#include "core/effects/CustomShaderManager.h"
#include "core/effects/VRNParticleGenerator.h"
#include "core/events/VRNEventManager.h"
#include "core/gameactions/ActionConductor.h"
#include "core/localisation/LocalisationManager.h"
#include "core/time/TimeEventHandler.h"
#include "core/time/TimeManager.h"
#include "data/Config.h"
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrameCache.h"
#include "online/ServerDataManager.h"
#include "online/ServerManager.h"
#include "platform/Fuseboxx.h"
#include "platform/FuseboxxHelper.h"
#include "platform/InstagramManager.h"
#include "platform/ShareCommand.h"
#include "platform/SystemNotificationsManager.h"
#include "platform/TermsManager.h"
#include "platform/TwitterManager.h"
#include "profile/Profile.h"
#include "profile/Settings.h"

bool Loading::sbGlobalAtlasesLoaded = false;
bool Loading::sbAdditionalAtlasesLoaded = false;
bool Loading::sbStaticConfigInitialized = false;
bool Loading::sbSaveInitialized = false;
bool Loading::sbDynamicConfigInitialized = false;
bool Loading::sbSocialInitialized = false;
bool Loading::sbNotificationsInitialized = false;
bool Loading::sbTermsInitialized = false;
bool Loading::sbTrackingInitialized = false;

const char* const Loading::kGlobalAtlases[4] = {"Atlases/gui.plist", "Atlases/Animations_Shine.plist",
                                                "Atlases/Animations_Village.plist", "Atlases/buildings.plist"};
const char* const Loading::kBackgroundAtlas = "Atlases/background.plist";
const char* const Loading::kAdditionalAtlases[10] = {"Atlases/tools.plist",
                                                     "Atlases/workers.plist",
                                                     "Atlases/puzzles.plist",
                                                     "Atlases/Animations_Puzzles.plist",
                                                     "Atlases/resources.plist",
                                                     "Atlases/walkers.plist",
                                                     "Atlases/collections_field.plist",
                                                     "Atlases/collections_mine.plist",
                                                     "Atlases/collections_sea.plist",
                                                     "Atlases/coatOfArms.plist"};

namespace {
constexpr const char* kTag = "Loading";

// Elapsed wall-clock seconds as the step logs print them: seconds plus microseconds apart.
class StepTimer {
public:
    StepTimer() { gettimeofday(&mStart, nullptr); }
    float Elapsed() const {
        timeval end{};
        gettimeofday(&end, nullptr);
        return static_cast<float>(end.tv_sec - mStart.tv_sec) +
               static_cast<float>(end.tv_usec - mStart.tv_usec) / 1000000.0f;
    }

private:
    timeval mStart{};
};

void SetPixelFormat(engine::Texture2D::PixelFormat format) { engine::Texture2D::setDefaultAlphaPixelFormat(format); }
}  // namespace

void Loading::StartupInitialization() {
    Settings::Create();
    Settings::GetInstance()->DetectLowPerformance();
    LoadGlobalAtlases();
    InitializeStaticConfig();
    CustomShaderManager::Create();
    VRNEventManager::Create();
    SystemNotificationsManager::Create();
    TermsManager::Create();
    TermsManager::GetInstance()->initialize();
    Fuseboxx::Create();
    FuseboxxHelper::Create();
    VRNEventManager::Manager()->SetDebuggingEnabled(false);
}

void Loading::LoadGlobalAtlases() {
    engine::log(kTag, engine::LogLevel::Info, "Loading::LoadGlobalAtlases");
    StepTimer timer;
    SetPixelFormat(engine::Texture2D::PixelFormat::RGBA8888);
    auto* frames = engine::SpriteFrameCache::getInstance();
    for (const char* atlas : kGlobalAtlases) frames->addSpriteFramesWithFile(atlas);
    engine::log(kTag, engine::LogLevel::Info, "Loading::LoadGlobalAtlases  time: %f", timer.Elapsed());
    sbGlobalAtlasesLoaded = true;
}

void Loading::InitializeStaticConfig() {
    engine::log(kTag, engine::LogLevel::Info, "Loading::InitializeStaticConfig");
    StepTimer timer;
    // The language choice lives in the settings (in memory; whoever changes it saves them).
    LocalisationManager::PlayerState state;
    state.getStoredLanguage = [] { return Settings::GetInstance() ? Settings::GetInstance()->miCurrentLanguage : -1; };
    state.setStoredLanguage = [](int language) {
        if (Settings::GetInstance()) Settings::GetInstance()->miCurrentLanguage = language;
    };
    // The placeholder village names already given are the profile's, once it exists.
    state.getUsedVillageNameIDs = [] {
        return Profile::GetInstance() ? Profile::GetInstance()->GetUsedVillageNamesIDs() : std::set<int>();
    };
    state.addUsedVillageNameID = [](int id) {
        if (Profile::GetInstance()) Profile::GetInstance()->AddUsedVillageNameID(id);
    };
    state.clearVillageNameIDs = [] {
        if (Profile::GetInstance()) Profile::GetInstance()->ClearVillageNamesIDs();
    };
    LocalisationManager::SetPlayerState(std::move(state));
    LocalisationManager::Create();
    AudioManager::Create();
    Config::Create()->LoadStaticConfigs();
    engine::log(kTag, engine::LogLevel::Info, "Loading::InitializeStaticConfig  time: %f", timer.Elapsed());
    sbStaticConfigInitialized = true;
}

void Loading::LoadAdditionalAtlases() {
    engine::log(kTag, engine::LogLevel::Info, "Loading::LoadAdditionalAtlases");
    StepTimer timer;
    auto* frames = engine::SpriteFrameCache::getInstance();
    SetPixelFormat(engine::Texture2D::PixelFormat::RGB565);
    frames->addSpriteFramesWithFile(kBackgroundAtlas);
    SetPixelFormat(engine::Texture2D::PixelFormat::RGBA8888);
    for (const char* atlas : kAdditionalAtlases) frames->addSpriteFramesWithFile(atlas);
    engine::log(kTag, engine::LogLevel::Info, "Loading::LoadAdditionalAtlases  time: %f", timer.Elapsed());
    sbAdditionalAtlasesLoaded = true;
}

void Loading::UnloadAdditionalAtlases() {
    engine::log(kTag, engine::LogLevel::Info, "Loading::UnloadAdditionalAtlases");
    if (!sbAdditionalAtlasesLoaded) return;
    StepTimer timer;
    auto* frames = engine::SpriteFrameCache::getInstance();
    // The background atlas stays loaded.
    for (const char* atlas : kAdditionalAtlases) frames->removeSpriteFramesFromFile(atlas);
    engine::log(kTag, engine::LogLevel::Info, "Loading::UnloadAdditionalAtlases  time: %f", timer.Elapsed());
    sbAdditionalAtlasesLoaded = false;
}

void Loading::CleanupAllDynamics() {
    // The player-state managers join this order as they are built.
    AchievementManager::Cleanup();
    VRNParticleGenerator::Cleanup();
    if (Config* config = Config::GetInstance()) config->CleanupDynamicConfigs();
    TimeManager::Cleanup();
    TimeEventHandler::Cleanup();
    Profile::Cleanup();
    VRNEventManager::Cleanup();
    VRNEventManager::Create();
    // The conductor lives on across the teardown: without it the friends refresh would stop.
    ActionConductor::JoinCurrentBus();
    sbDynamicConfigInitialized = false;
    sbSocialInitialized = false;
    sbSaveInitialized = false;
}

void Loading::CleanupAllStatics() {
    AudioManager::Cleanup();
    Config::Cleanup();
    Fuseboxx::Cleanup();
    FuseboxxHelper::Cleanup();
    ServerManager::Cleanup();
    ServerDataManager::Cleanup();
    TwitterManager::Cleanup();
    InstagramManager::Cleanup();
    ShareCommand::Cleanup();
    VRNEventManager::Cleanup();
    sbStaticConfigInitialized = false;
}

void Loading::PrintStatus() {
    engine::log(kTag, engine::LogLevel::Info, "Loading::PrintStatus");
    engine::log(kTag, engine::LogLevel::Info, "  sbGlobalAtlasesLoaded      %d", sbGlobalAtlasesLoaded ? 1 : 0);
    engine::log(kTag, engine::LogLevel::Info, "  sbAdditionalAtlasesLoaded  %d", sbAdditionalAtlasesLoaded ? 1 : 0);
    engine::log(kTag, engine::LogLevel::Info, "  sbStaticConfigInitialized  %d", sbStaticConfigInitialized ? 1 : 0);
    engine::log(kTag, engine::LogLevel::Info, "  sbSaveInitialized          %d", sbSaveInitialized ? 1 : 0);
    engine::log(kTag, engine::LogLevel::Info, "  sbDynamicConfigInitialized %d", sbDynamicConfigInitialized ? 1 : 0);
}

void Loading::ResetFlags() {
    sbGlobalAtlasesLoaded = sbAdditionalAtlasesLoaded = sbStaticConfigInitialized = false;
    sbSaveInitialized = sbDynamicConfigInitialized = sbSocialInitialized = false;
    sbNotificationsInitialized = sbTermsInitialized = sbTrackingInitialized = false;
}
