/*
 * Takes the application through launch, background, foreground and shutdown. Launch registers the
 * subsystems, fits a design resolution to the frame, runs Loading::StartupInitialization and
 * starts the first scene. The later loading stages run after that, so the foreground handler asks
 * Loading's flags which services are ready before it wakes them. Shutdown, run by the destructor,
 * ends the running scene before it releases the singletons, dynamic ones before static ones.
 */
#include "core/startup/AppDelegate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "challenges/AchievementManager.h"
#include "core/effects/CustomShaderManager.h"
#include "core/gameactions/ActionConductor.h"
#include "core/localisation/LocalisationManager.h"
#include "core/startup/GameRegistrations.h"
#include "core/startup/Loading.h"
#include "core/startup/SplashScreenScene.h"
#include "core/time/TimeManager.h"
#include "engine/anim/AnimationDefinitionManager.h"
#include "engine/anim/AnimationSpriteManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/HostLayer.h"
#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"
#include "menus/MainMenuScene.h"
#include "notifications/TooltipsManager.h"
#include "platform/device/TermsManager.h"
#include "platform/notifications/SystemNotificationsManager.h"
#include "platform/social/SocialManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "profile/Settings.h"
#include "village/paths/PathWalker.h"

using namespace engine;

namespace {
constexpr const char* kTag = "AppDelegate";
// These two limits only feed the launch warning; IsAspectRatioSupported compares with its own
// numbers, so a new range has to be entered in both places.
constexpr float kMinAspect = 1.333f;
constexpr float kMaxAspect = 1.7778f;
}  // namespace

bool AppDelegate::IsAspectRatioSupported(float aspectRatio) {
    // Both ends belong to the range: 4:3 (1.3333) and 16:9 (1.77777) pass, 2:1 does not.
    double ratio = aspectRatio;
    return !(ratio < 1.333 || ratio > 1.7778);
}

Size AppDelegate::ComputeDesignResolution(const Size& frameSize) {
    const float aspect = frameSize.width / frameSize.height;
    float height = aspect < 1.4165f ? 768.f : 640.f;
    // A 1024x768 frame has the ratio 1.3333, so it gets height 768 and width 1024. A 1920x1080
    // frame gets height 640 and 1137.8 rounded up to 1138. A 2:1 frame would need 1280 and is held
    // at 1138.
    float width = std::ceil(std::clamp(aspect * height, 960.f, 1138.f));
    height = std::ceil(std::clamp(height, 640.f, 768.f));
    return {width, height};
}

bool AppDelegate::applicationDidFinishLaunching() {
    RegisterSubsystemsWithCore();
    // The same seed gives the same sequence from the drand48 family, which makes a run repeatable.
    srand48(soRandomSeed ? *soRandomSeed : static_cast<long>(time(nullptr)));

    Director* director = Director::getInstance();
    // A view that is already set on the director is kept.
    if (!director->getOpenGLView()) director->setOpenGLView(GLView::create("Stonerill 2"));
    GLView* view = director->getOpenGLView();

    const Size frame = view->getFrameSize();
    const float aspect = frame.width / frame.height;
    // An unsupported ratio is only logged; the launch goes on with the clamped resolution.
    if (!IsAspectRatioSupported(aspect)) {
        log(kTag, LogLevel::Warning,
            "Aspect ratio (%f) is outside supported range [%f, %f]! May lead to some display issues!",
            static_cast<double>(aspect), static_cast<double>(kMinAspect), static_cast<double>(kMaxAspect));
    }
    const Size design = ComputeDesignResolution(frame);
    log(kTag, LogLevel::Info, "DeviceResolution (%f, %f) DeviceAspect (%f)", static_cast<double>(frame.width),
        static_cast<double>(frame.height), static_cast<double>(aspect));
    log(kTag, LogLevel::Info, "DesignResolutionSize (%f, %f) DesignResolutionAspect (%f)",
        static_cast<double>(design.width), static_cast<double>(design.height),
        static_cast<double>(design.width / design.height));
    view->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::SHOW_ALL);

    // Has to run before the frame rate is chosen, because it creates the settings read there.
    Loading::StartupInitialization();

    director->setDisplayStats(false);
    // Battery mode 2 runs at 30 frames a second, other modes at 60.
    director->setAnimationInterval(Settings::GetInstance()->meBatteryMode == 2 ? 1.0f / 30.0f : 1.0f / 60.0f);

    Scene* first = SplashScreenScene::create();
    if (!first) {
        // The game cannot show its splash without the publisher's logo; it goes on to the menu.
        log(kTag, LogLevel::Error, "SplashScreenScene could not be created (missing %s); starting at the main menu",
            SplashScreenScene::kPublisherLogo);
        first = MainMenuScene::create(true);
    }
    if (first) director->runWithScene(first);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    HostLayer::callStaticVoidMethod("gameStopped");
    AudioEngine::getInstance()->pauseAllEffects();
    Director::getInstance()->stopAnimation();
    if (CloudSaveManager* saves = CloudSaveManager::GetInstance()) saves->appDidEnterBackground();
}

void AppDelegate::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    // Raised at the end of InitializeDynamicConfig. A return to the foreground while the game
    // still loads skips the time, profile and achievement work.
    if (Loading::sbDynamicConfigInitialized) {
        if (TimeManager* time = TimeManager::getInstance()) time->appWillEnterForeground();
        if (Profile::GetLoaded()) {
            Profile::GetInstance()->SendDistanceToGamecenter();
            Profile::GetInstance()->SendExpToGamecenter();
            if (AchievementManager* achievements = AchievementManager::GetInstance())
                achievements->ReportAllAchievementsToServices();
        }
    }
    if (Loading::sbSocialInitialized) {
        if (SocialManager* social = SocialManager::GetInstance())
            social->performSocialServerAuthentication(true, true, kSecondarySocialAny);
    }
    // Stays false while the cloud sign-in is unanswered, so the save manager is not woken in the
    // middle of that step.
    if (Loading::sbSaveInitialized) {
        if (CloudSaveManager* saves = CloudSaveManager::GetInstance()) saves->appWillEnterForeground();
    }
    if (Loading::sbNotificationsInitialized) {
        if (SystemNotificationsManager* notifications = SystemNotificationsManager::GetInstance())
            notifications->tryToSchedulePlayReminderNotifications();
    }
    AudioEngine::getInstance()->resumeAllEffects();
    HostLayer::callStaticVoidMethod("gameResumed");
}

AppDelegate::~AppDelegate() { Cleanup(); }

void AppDelegate::Cleanup() {
    // The running scene goes first: a board's tiles and rules belong to data cleaned up below.
    Director* director = Director::getInstance();
    director->end();
    // end() asks for the shutdown and this extra turn of the loop carries it out, so the scene is
    // gone before its data is.
    director->mainLoop();
    ActionConductor::Cleanup();
    CustomShaderManager::Cleanup();
    PathWalker::cleanupStatics();
    AnimationSpriteManager::destroyInstance();
    AnimationDefinitionManager::destroyInstance();
    SpriteFrameCache::destroyInstance();
    // Must precede the static cleanup: it still uses Config and puts up a fresh event bus, both of
    // which CleanupAllStatics then removes.
    Loading::CleanupAllDynamics();
    Loading::CleanupAllStatics();
    // The launch also made these; nothing later in the order releases them.
    LocalisationManager::Cleanup();
    SystemNotificationsManager::Cleanup();
    TermsManager::Cleanup();
    Settings::Cleanup();
    Director::destroyInstance();
    // After the scenes: a top bar leaving takes its sources out of the manager.
    TooltipsManager::Cleanup();
}
