/*
 * Creates and tears down the game's singletons in stages and records finished stages in static
 * flags, which these steps and the application delegate test. StartupInitialization does the part
 * needed before the first scene and runs straight through. The save and terms steps may wait for
 * the platform or the player, so they carry on through a continuation instead of a return value.
 * The dynamic data can be torn down and built again while the static part stays; a full shutdown
 * removes the dynamic part first.
 */
#include "core/startup/Loading.h"

#include <sys/time.h>

#include <memory>
#include <set>

#include "challenges/AchievementManager.h"
#include "challenges/ChallengeManager.h"
#include "core/audio/AudioManager.h"
#include "core/effects/CustomShaderManager.h"
#include "core/effects/VRNParticleGenerator.h"
#include "core/events/VRNEventManager.h"
#include "core/gameactions/ActionConductor.h"
#include "core/localisation/LocalisationManager.h"
#include "core/scene/SRScene.h"
#include "core/time/TimeEventHandler.h"
#include "core/time/TimeManager.h"
#include "data/Config.h"
#include "engine/base/Application.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrameCache.h"
#include "notifications/PNManager.h"
#include "notifications/TutorialManager.h"
#include "online/ServerDataManager.h"
#include "online/ServerManager.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/TrackingManager.h"
#include "platform/device/TermsManager.h"
#include "platform/jni/AndroidWrapper.h"
#include "platform/notifications/SystemNotificationsManager.h"
#include "platform/share/ShareCommand.h"
#include "platform/social/InstagramManager.h"
#include "platform/social/SocialManager.h"
#include "platform/social/TwitterManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "profile/Settings.h"
#include "quests/GiftMessengerManager.h"
#include "shop/InApp.h"
#include "ui/popups/MessagePopup.h"

// Most of these go up when their step is done. The notification flag goes up as its step starts,
// and the save flag before the save's version is checked.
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
const char* const Loading::kAdditionalAtlases[11] = {
    "Atlases/tools.plist",           "Atlases/buildings.plist",          "Atlases/workers.plist",
    "Atlases/puzzles.plist",         "Atlases/Animations_Puzzles.plist", "Atlases/resources.plist",
    "Atlases/walkers.plist",         "Atlases/collections_field.plist",  "Atlases/collections_mine.plist",
    "Atlases/collections_sea.plist", "Atlases/coatOfArms.plist"};

const char* const Loading::kGameStorePageURL = "market://details?id=com.tallowfen.stonerill2";

namespace {
constexpr const char* kTag = "Loading";
constexpr const char* kSignInTimeoutKey = "Loading::InitializeSave.signIn";
// Only the address matters: with the key it names the sign-in timer to the scheduler, so that the
// timer can be found and removed.
int sSignInTimeoutTarget = 0;

// Elapsed wall-clock seconds as the step logs print them: seconds plus microseconds apart.
class StepTimer {
public:
    StepTimer() { gettimeofday(&mStart, nullptr); }
    float Elapsed() const {
        timeval end{};
        gettimeofday(&end, nullptr);
        // Seconds and microseconds are subtracted as integers first, because a float could not
        // hold a present-day clock value to the microsecond. The second part may be negative: from
        // 10.9 to 12.1 the sum is 2 - 0.8 = 1.2.
        return static_cast<float>(end.tv_sec - mStart.tv_sec) +
               static_cast<float>(end.tv_usec - mStart.tv_usec) / 1000000.0f;
    }

private:
    timeval mStart{};
};

// The format is a global default for textures loaded afterwards, so the atlas steps set it before
// they load.
void SetPixelFormat(engine::Texture2D::PixelFormat format) { engine::Texture2D::setDefaultAlphaPixelFormat(format); }
}  // namespace

void Loading::StartupInitialization() {
    // Settings come first: the calls below use them, and the language functions set up in
    // InitializeStaticConfig answer -1 without them.
    Settings::Create();
    Settings::SetDevicePerformanceQuery(&AndroidWrapper::checkDevicePerformance);
    Settings::GetInstance()->DetectLowPerformance();
    LoadGlobalAtlases();
    InitializeStaticConfig();
    CustomShaderManager::Create();
    // The event bus has to exist before the debugging call at the end of this function.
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
    // Looks the settings up at each call instead of holding a pointer, so the function stays valid
    // when they are released; -1 then stands for no stored language.
    state.getStoredLanguage = [] { return Settings::GetInstance() ? Settings::GetInstance()->miCurrentLanguage : -1; };
    state.setStoredLanguage = [](int language) {
        if (Settings::GetInstance()) Settings::GetInstance()->miCurrentLanguage = language;
    };
    // The placeholder village names already given are the profile's, once it exists.
    state.getUsedVillageNameIDs = [] {
        // No profile exists yet when these functions are set. Until InitializeDynamicConfig
        // creates it, no name counts as used.
        return Profile::GetInstance() ? Profile::GetInstance()->GetUsedVillageNamesIDs() : std::set<int>();
    };
    // Without a profile the number is dropped silently, not kept for later.
    state.addUsedVillageNameID = [](int id) {
        if (Profile::GetInstance()) Profile::GetInstance()->AddUsedVillageNameID(id);
    };
    state.clearVillageNameIDs = [] {
        if (Profile::GetInstance()) Profile::GetInstance()->ClearVillageNamesIDs();
    };
    // Handed over before the manager is created, so it has the stored language and names at hand
    // from the start.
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
    // RGB565 takes 16 bits a pixel, half of RGBA8888, and has no alpha. It is meant for the
    // background only, so the full format is put back before the other atlases load; otherwise
    // they would lose their transparency.
    SetPixelFormat(engine::Texture2D::PixelFormat::RGB565);
    frames->addSpriteFramesWithFile(kBackgroundAtlas);
    SetPixelFormat(engine::Texture2D::PixelFormat::RGBA8888);
    for (const char* atlas : kAdditionalAtlases) frames->addSpriteFramesWithFile(atlas);
    engine::log(kTag, engine::LogLevel::Info, "Loading::LoadAdditionalAtlases  time: %f", timer.Elapsed());
    sbAdditionalAtlasesLoaded = true;
}

void Loading::UnloadAdditionalAtlases() {
    engine::log(kTag, engine::LogLevel::Info, "Loading::UnloadAdditionalAtlases");
    // A second unload, or one without a load before it, ends here after its log line.
    if (!sbAdditionalAtlasesLoaded) return;
    StepTimer timer;
    auto* frames = engine::SpriteFrameCache::getInstance();
    // The background atlas stays loaded.
    for (const char* atlas : kAdditionalAtlases) frames->removeSpriteFramesFromFile(atlas);
    engine::log(kTag, engine::LogLevel::Info, "Loading::UnloadAdditionalAtlases  time: %f", timer.Elapsed());
    sbAdditionalAtlasesLoaded = false;
}

void Loading::CleanupAllDynamics() {
    VRNEventManager::DeleteWaitingOneShots();
    AchievementManager::Cleanup();
    PNManager::Cleanup();
    ChallengeManager::Cleanup();
    VRNParticleGenerator::Cleanup();
    // Only the dynamic configs go; the Config object and its static part last until
    // CleanupAllStatics.
    if (Config* config = Config::GetInstance()) config->CleanupDynamicConfigs();
    GiftMessengerManager::Cleanup();
    TimeManager::Cleanup();
    TimeEventHandler::Cleanup();
    Profile::Cleanup();
    TutorialManager::Cleanup();
    SocialManager::Cleanup();
    InApp::Cleanup();
    // The bus goes after the managers above and is replaced at once, so code that runs after this
    // teardown still finds one.
    VRNEventManager::Cleanup();
    VRNEventManager::Create();
    // The conductor lives on across the teardown: without it the friends refresh would stop.
    ActionConductor::JoinCurrentBus();
    // The terms, tracking and notification flags stay up on purpose of their guards: those steps
    // are not repeated when the dynamic data is loaded again.
    sbDynamicConfigInitialized = false;
    sbSocialInitialized = false;
    sbSaveInitialized = false;
}

// Call it after CleanupAllDynamics, which still needs Config. The bus created there is removed
// here without a replacement, so no events can be sent afterwards until a new one is created.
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

// Prints five of the nine flags; social, notifications, terms and tracking are left out.
void Loading::PrintStatus() {
    engine::log(kTag, engine::LogLevel::Info, "Loading::PrintStatus");
    engine::log(kTag, engine::LogLevel::Info, "  sbGlobalAtlasesLoaded      %d", sbGlobalAtlasesLoaded ? 1 : 0);
    engine::log(kTag, engine::LogLevel::Info, "  sbAdditionalAtlasesLoaded  %d", sbAdditionalAtlasesLoaded ? 1 : 0);
    engine::log(kTag, engine::LogLevel::Info, "  sbStaticConfigInitialized  %d", sbStaticConfigInitialized ? 1 : 0);
    engine::log(kTag, engine::LogLevel::Info, "  sbSaveInitialized          %d", sbSaveInitialized ? 1 : 0);
    engine::log(kTag, engine::LogLevel::Info, "  sbDynamicConfigInitialized %d", sbDynamicConfigInitialized ? 1 : 0);
}

// Lowers the flags and touches no singleton. Steps guarded by a flag will run in full again at
// their next call.
void Loading::ResetFlags() {
    sbGlobalAtlasesLoaded = sbAdditionalAtlasesLoaded = sbStaticConfigInitialized = false;
    sbSaveInitialized = sbDynamicConfigInitialized = sbSocialInitialized = false;
    sbNotificationsInitialized = sbTermsInitialized = sbTrackingInitialized = false;
}

// ---- the dynamic steps ---------------------------------------------------------------------------------

namespace {

// True when the message is shown or waits in the scene's queue.
bool RequestPopup(SRPopupType type, PopupData* payload) {
    SRScene* scene = SRScene::GetRunningSRScene();
    // TryToAddPopup also returns false for a request it has queued, so the queue is asked before
    // the message counts as lost. The scene owns the payload from this call on.
    if (scene && (scene->TryToAddPopup(type, payload, true) || scene->HasPopupInQueue(type))) return true;
    // With no scene nobody has taken the payload, so it is freed here.
    if (!scene) delete payload;
    engine::log(kTag, engine::LogLevel::Error, "Loading::InitializeSave - popup %d could not be shown",
                static_cast<int>(type));
    return false;
}

// Each way through InitializeSave that goes on ends here: no cloud, a sign-in answer, the
// time-out, or the message about the missing cloud.
void FinishSaveStep(const std::function<void()>& continuation) {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    engine::log(kTag, engine::LogLevel::Info,
                "Loading::InitializeSave - CloudEnabledForDevice=%d, CloudEnabledForApp=%d, WillUseCloudOrLocal=%s",
                store->isCloudTurnedOnForDevice() ? 1 : 0, store->isCloudTurnedOnForApp() ? 1 : 0,
                store->isCloudStorageInUse() ? "Cloud" : "Local");
    // Raised before the continuation runs, so the steps in it already see the save as ready.
    Loading::sbSaveInitialized = true;
    // With game version 4, a save of version 5 stops the chain, while versions 4 and 3 go on.
    if (store->getSaveVRNFileVersion() > CloudSaveManager::GetCurrentVRNFileVersion()) {
        // A save from a newer game: the chain stops at this message, which stays open.
        RequestPopup(kSRPopupTypeUpdateGame, new MessagePopupData([] {
                         engine::log(kTag, engine::LogLevel::Info, "update game clicked");
                         if (engine::Application* app = engine::Application::getInstance())
                             app->openURL(Loading::kGameStorePageURL);
                     }));
        // The continuation is dropped, not postponed: the update message holds no copy of it, so
        // no later loading step runs on a save this game is too old for.
        return;
    }
    if (continuation) continuation();
}

void ApplyCloudSignIn() {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    Settings* settings = Settings::GetInstance();
    // A choice of 0 becomes 2 at the first successful sign-in and is saved, so later starts take
    // the second branch. Values other than 0 and 2 leave the storage alone.
    if (settings->meSelectedSaveStorage == 0) {
        settings->meSelectedSaveStorage = 2;
        store->switchToCloudSave(false);
        settings->Save();
    } else if (settings->meSelectedSaveStorage == 2 && !store->isAnySaveAlreadyInCloud()) {
        store->switchToCloudSave(false);
    }
    // The setting is read again because the branch above may just have made it 2; a conflict is
    // then settled in the same start.
    if (settings->meSelectedSaveStorage == 2 && store->isCloudSaveInConflict()) {
        if (store->resolveCloudSaveConflicts())
            engine::log(kTag, engine::LogLevel::Info,
                        "Loading::InitializeSave - Save was in conflict and WAS replaced with better version.");
        else
            engine::log(kTag, engine::LogLevel::Info,
                        "Loading::InitializeSave - Save was in conflict but WAS NOT replaced with other version.");
    }
}

}  // namespace

// Often returns before the step is done. Work that needs the save belongs in the continuation,
// which may run during this call or much later, and does not run at all for a save from a newer
// game.
void Loading::InitializeSave(std::function<void()> continuation) {
    engine::log(kTag, engine::LogLevel::Info, "Loading::InitializeSave");
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    Settings* settings = Settings::Create();  // the existing settings; made only when a test starts here
    if (CloudSaveManager::IsCloudSupported() && store->isCloudTurnedOnForDevice()) {
        // One answer only: the sign-in's, or the time-out's when the platform never answers.
        auto answered = std::make_shared<bool>(false);
        auto* scheduler = engine::Director::getInstance()->getScheduler();
        // Repeat 0 with a delay makes this fire once. It is scheduled before the sign-in is asked
        // for, so even an answer given at once finds a timer to remove.
        scheduler->schedule(
            [answered, continuation](float) {
                if (*answered) return;
                *answered = true;
                engine::log(kTag, engine::LogLevel::Warning,
                            "Loading::InitializeSave - cloud sign-in gave no answer in %.0f s, going on without it",
                            static_cast<double>(kCloudSignInTimeout));
                FinishSaveStep(continuation);
            },
            &sSignInTimeoutTarget, 0.f, 0, kCloudSignInTimeout, false, kSignInTimeoutKey);
        store->authenticateCloud([answered, continuation](bool signedIn) {
            // An answer after the time-out is ignored completely. Applying it would switch the
            // save storage under loading steps that have already started.
            if (*answered) return;
            *answered = true;
            engine::Director::getInstance()->getScheduler()->unschedule(kSignInTimeoutKey, &sSignInTimeoutTarget);
            // A refused sign-in leaves the storage choice as it is and still finishes the step.
            if (signedIn) ApplyCloudSignIn();
            FinishSaveStep(continuation);
        });
        return;
    }
    // The player's saves are set to the cloud but it can't be used now, so the message comes first
    // and its callback finishes the step.
    if (settings->meSelectedSaveStorage == 2) {
        RequestPopup(kSRPopupTypeCloudTurnedOff,
                     new MessagePopupData([continuation] { FinishSaveStep(continuation); }));
        return;
    }
    FinishSaveStep(continuation);
}

void Loading::InitializeTerms(std::function<void()> continuation) {
    // Where there is nothing to ask, the step counts as done and the continuation runs at once;
    // the stored mode is not touched.
    if (sbTermsInitialized || !TermsManager::IsSupported() || !TermsManager::GetInstance()) {
        sbTermsInitialized = true;
        if (continuation) continuation();
        return;
    }
    TermsManager::GetInstance()->showTerms([continuation](bool normalMode) {
        if (Settings* settings = Settings::GetInstance()) {
            // The answer is stored as 1 for normal mode, else 2. InitializeNotifications reads it
            // later and skips remote notifications for 2, so the terms step should come before it.
            settings->meCoppaMode = normalMode ? 1 : 2;
            settings->Save();
        }
        sbTermsInitialized = true;
        if (continuation) continuation();
    });
}

void Loading::InitializeTracking() {
    if (sbTrackingInitialized) return;
    TrackingManager::GetInstance()->initialize();
    sbTrackingInitialized = true;
}

void Loading::InitializeSocial() {
    if (sbSocialInitialized) return;
    SocialManager::Create()->performSocialServerAuthentication(true, SocialManager::IsPlayGamesSupported(),
                                                               kSecondarySocialAny);
    // From here on the online cache resends its saved quest requests and follows the scene changes.
    ServerDataManager::GetInstance();
    // Says that the sign-in was asked for, not that it succeeded; its purpose is to keep a second
    // call from asking again.
    sbSocialInitialized = true;
}

void Loading::InitializeDynamicConfig() {
    StepTimer timer;
    // Unlike the social and tracking steps this one has no guard, since it is run again after
    // CleanupAllDynamics. The managers are created first, then the dynamic configs are loaded, and
    // only then come achievements, profile follow-up and challenges.
    AchievementManager::Create();
    // From here on the village name functions given to LocalisationManager have a profile to work
    // on.
    Profile::Create();
    ChallengeManager::Create();
    TimeManager::Create();
    TutorialManager::Create();
    PNManager::Create();
    GiftMessengerManager::Create();
    if (Config* config = Config::GetInstance()) config->LoadDynamicConfigs();
    if (AchievementManager* achievements = AchievementManager::GetInstance()) achievements->LoadAchievements();
    PNManager::GetInstance()->TestNotifications();
    if (Profile* profile = Profile::GetInstance()) profile->PostloadProcess();
    if (InApp::IsSupported()) InApp::InitializeInApps(true, nullptr);
    ChallengeManager* challenges = ChallengeManager::GetInstance();
    challenges->LoadEndlessChallenges();
    challenges->LoadCaravanChallenges();
    challenges->LoadRoyalQuests();
    engine::log(kTag, engine::LogLevel::Info, "Loading::InitializeDynamicConfig  time: %f", timer.Elapsed());
    // Must stay last: on a return to the foreground this flag lets the application delegate use
    // the time manager and the profile.
    sbDynamicConfigInitialized = true;
}

void Loading::InitializeNotifications() {
    if (sbNotificationsInitialized) return;
    // Raised before the outcome is known, so a missing manager or a refused permission also counts
    // as done and the player is not asked twice.
    sbNotificationsInitialized = true;
    SystemNotificationsManager* notifications = SystemNotificationsManager::GetInstance();
    if (!notifications) return;
    notifications->registerForLocalNotifications([](bool allowed) {
        // The answer may come much later, so both singletons are looked up again and checked
        // instead of being captured.
        Settings* settings = Settings::GetInstance();
        SystemNotificationsManager* manager = SystemNotificationsManager::GetInstance();
        // Only a reminder setting of 0 is changed to 1; another stored value is kept, even when
        // permission is given.
        if (allowed && settings && settings->meNotificationPlayReminder == 0) {
            settings->meNotificationPlayReminder = 1;
            if (manager) manager->tryToSchedulePlayReminderNotifications();
            settings->Save();
        }
        // Mode 2 from the terms step ends it here, after the local reminders have been dealt with.
        if (settings && settings->meCoppaMode == 2) return;
        // Remote registration does not depend on the answer for local notifications; it is tried
        // after a refusal too.
        if (manager)
            manager->registerForRemoteNotifications([](bool registered) {
                if (registered)
                    ServerManager::GetInstance()->onSocialFrameworkStatusChanged(std::function<void(bool)>());
            });
    });
}
