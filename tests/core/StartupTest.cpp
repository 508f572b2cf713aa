/*
 * Runs the application's launch, splash, background switch and shutdown inside one test process
 * and checks the state they leave behind. Most tests build a GameProcess, which sets up the paths
 * and the view; Launch then runs the delegate, and RunFor drives the director frame by frame
 * through the splash to the main menu. The managers and the flags of Loading are process-wide, so
 * each GameProcess resets the flags and shuts the application down when it ends. Tests that need
 * saved settings write them after building the GameProcess and before calling Launch. The design
 * resolution rule is tested on its own, without a process.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "challenges/AchievementManager.h"
#include "challenges/ChallengeManager.h"
#include "core/audio/AudioManager.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "core/startup/AppDelegate.h"
#include "core/startup/Loading.h"
#include "core/startup/SplashScreenScene.h"
#include "core/startup/StartHook.h"
#include "core/time/TimeManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/GLView.h"
#include "engine/base/HostLayer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "harness/EngineHarness.h"
#include "harness/LogCapture.h"
#include "menus/MainMenuScene.h"
#include "notifications/PNManager.h"
#include "notifications/TutorialManager.h"
#include "platform/social/SocialManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "profile/Settings.h"

namespace {

// A process as the Android side starts it: assets, writable directory, a view of the frame size,
// then the start hook and the launch handler.
class GameProcess {
public:
    // Everything set here has to be in place before Launch, because the launch handler already
    // reads assets and settings and sizes the view. The flags and the recorded host calls are
    // static, so they are cleared of what an earlier test left.
    explicit GameProcess(engine::Size frame = {2048.f, 1536.f}, std::string assets = testsupport::assetsDir())
        : mAssets(std::move(assets)) {
        Loading::ResetFlags();
        engine::HostLayer::clearCalls();
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({mAssets});
        // Each GameProcess has its own temporary directory, so settings saved in one test are not
        // found by the next.
        files->setWritablePath(mWritable.path());
        engine::Director::getInstance()->setOpenGLView(
            engine::GLView::createWithRect("Stonerill 2", engine::Rect(0.f, 0.f, frame.width, frame.height)));
    }
    // The application goes first, while the file utilities still exist. These are then destroyed
    // because their paths belong to this object; mWritable itself is destroyed only after this
    // body.
    ~GameProcess() {
        Shutdown();
        engine::FileUtils::destroyInstance();
    }
    bool Launch() {
        // The factory returns a raw pointer, and mApp takes ownership of it.
        mApp.reset(CreateApplicationDelegate());
        return mApp->applicationDidFinishLaunching();
    }
    // Can be called more than once: resetting an empty pointer does nothing, so a test may shut
    // down early and the destructor repeats it. App() is null before Launch and after this call.
    void Shutdown() { mApp.reset(); }
    engine::Application* App() const { return mApp.get(); }
    // Steps whole frames at the director's interval until `seconds` of game time passed.
    void RunFor(double seconds) {
        auto* director = engine::Director::getInstance();
        const float dt = director->getAnimationInterval();
        // Adding 0.5 rounds to the nearest frame. As a float, 1/60 is slightly too large, so 0.5 s
        // divided by it falls just short of 30 and plain truncation would run 29 frames.
        int frames = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) director->mainLoop(dt);
    }
    const std::string& Writable() const { return mWritable.path(); }

private:
    std::string mAssets;
    testsupport::TempDir mWritable;
    std::unique_ptr<engine::Application> mApp;
};

// Gives the bare file name of the logo on screen. The result is also empty when the running scene
// is no splash, or when its logo has no texture.
std::string RunningSceneLogo() {
    auto* splash = dynamic_cast<SplashScreenScene*>(engine::Director::getInstance()->getRunningScene());
    if (!splash || !splash->GetLogo() || !splash->GetLogo()->getTexture()) return "";
    return std::filesystem::path(splash->GetLogo()->getTexture()->getName()).filename().string();
}

// A copy of the bundled assets without `omit`, for the missing-logo cases.
std::string AssetsWithout(const testsupport::TempDir& dir, const std::string& omit) {
    namespace fs = std::filesystem;
    fs::copy(testsupport::assetsDir(), dir.path(), fs::copy_options::recursive);
    // The path and the name are joined as plain text, so the path has to end in a separator.
    // Removing a file that does not exist raises no error and would leave the copy complete.
    fs::remove(dir.path() + omit);
    return dir.path();
}

}  // namespace

// Narrow screens get a height of 768, and screens from an aspect of 1.4165 upwards get 640. The
// width is the height times the aspect, rounded up and kept within 960 and 1138: 1400 x 1000 gives
// 768 x 1.4 = 1075.2, so 1076, while 2000 x 1000 gives 1280, cut to 1138.
TEST(DesignResolution, FollowsTheAspectRatioRule) {
    struct Case {
        float w, h, designW, designH;
        bool warns;
    } cases[] = {
        {2048, 1536, 1024, 768, false},
        {1920, 1080, 1138, 640, false},
        {1280, 800, 1024, 640, false},
        {2400, 1080, 1138, 640, true},
        {800, 640, 960, 768, true},
        {1400, 1000, 1076, 768, false},
        {1500, 1000, 960, 640, false},
        {1000, 600, 1067, 640, false},
        {2000, 1000, 1138, 640, true},
        // Exactly the boundary: height 640, and the width rises to the lower limit.
        {14165, 10000, 960, 640, false},
    };
    for (const auto& c : cases) {
        engine::Size design = AppDelegate::ComputeDesignResolution({c.w, c.h});
        EXPECT_EQ(design.width, c.designW) << c.w << "x" << c.h;
        EXPECT_EQ(design.height, c.designH) << c.w << "x" << c.h;
        // The warning depends on the device aspect alone. A frame of 800 x 640 has 1.25 and warns,
        // although its width of 960 comes out without any clamping.
        EXPECT_EQ(!AppDelegate::IsAspectRatioSupported(c.w / c.h), c.warns) << c.w << "x" << c.h;
    }
}

TEST(Launch, SetsTheViewLogsAndRunsTheStaticSteps) {
    testsupport::LogCapture log;
    GameProcess game({2400.f, 1080.f});
    ASSERT_TRUE(game.Launch());
    auto* view = engine::Director::getInstance()->getOpenGLView();
    EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(1138.f, 640.f));
    EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::SHOW_ALL);
    EXPECT_TRUE(log.contains("Aspect ratio (2.222222) is outside supported range [1.333000, 1.777800]!"));
    EXPECT_TRUE(log.contains("DeviceResolution (2400.000000, 1080.000000) DeviceAspect (2.222222)"));
    // The width is capped at 1138, so the design aspect is 1138 / 640 = 1.778125 and not the
    // 2.222222 of the device.
    EXPECT_TRUE(log.contains("DesignResolutionSize (1138.000000, 640.000000) DesignResolutionAspect (1.778125)"));

    // The static steps ran in order, each with its timing line.
    int atlases = log.indexOf("Loading::LoadGlobalAtlases");
    // The start line is a prefix of the timing line. Had only the timing line been logged, both
    // searches would give the same index and the strict comparison below would fail.
    int atlasesTime = log.indexOf("Loading::LoadGlobalAtlases  time: ");
    int config = log.indexOf("Loading::InitializeStaticConfig");
    int configTime = log.indexOf("Loading::InitializeStaticConfig  time: ");
    // Only the first index is checked for being found, since the strictly rising chain puts the
    // others above it.
    ASSERT_GE(atlases, 0);
    EXPECT_LT(atlases, atlasesTime);
    EXPECT_LT(atlasesTime, config);
    EXPECT_LT(config, configTime);
    EXPECT_TRUE(Loading::sbGlobalAtlasesLoaded);
    EXPECT_TRUE(Loading::sbStaticConfigInitialized);
    // Launch runs just the two static steps; the flags from here on belong to steps that have not
    // run yet.
    EXPECT_FALSE(Loading::sbAdditionalAtlasesLoaded);
    EXPECT_FALSE(Loading::sbSaveInitialized);
    EXPECT_FALSE(Loading::sbDynamicConfigInitialized);
    EXPECT_FALSE(Loading::sbSocialInitialized);
    EXPECT_FALSE(Loading::sbNotificationsInitialized);
    EXPECT_FALSE(Loading::sbTermsInitialized);
    EXPECT_FALSE(Loading::sbTrackingInitialized);
    EXPECT_NE(Settings::GetInstance(), nullptr);
    // No frame has been stepped, so the splash is still the next scene and not the running one.
    EXPECT_NE(dynamic_cast<SplashScreenScene*>(engine::Director::getInstance()->getNextScene()), nullptr);
}

TEST(Launch, FrameRateFollowsTheSavedBatteryMode) {
    for (int mode : {0, 1, 2}) {
        GameProcess game;
        // A previous run left the battery mode in the settings container.
        Settings::Create()->meBatteryMode = mode;
        Settings::GetInstance()->Save();
        // Dropping the instance after saving forces the launch to read the battery mode back from
        // storage. Modes 0 and 1 give 60 frames a second, mode 2 gives 30.
        Settings::Cleanup();
        ASSERT_TRUE(game.Launch());
        EXPECT_FLOAT_EQ(engine::Director::getInstance()->getAnimationInterval(), mode == 2 ? 1.f / 30.f : 1.f / 60.f)
            << "battery mode " << mode;
    }
}

TEST(Splash, ShowsBothLogosThenTheMainMenuAt2point4Seconds) {
    GameProcess game;
    ASSERT_TRUE(game.Launch());
    game.RunFor(0.5);
    EXPECT_EQ(RunningSceneLogo(), SplashScreenScene::kPublisherLogo);
    game.RunFor(0.6);  // 1.1 s
    EXPECT_EQ(RunningSceneLogo(), SplashScreenScene::kMakerLogo);
    game.RunFor(1.2);  // 2.3 s
    // At 2.3 s the splash must still be running; together with the check at 2.45 s this brackets
    // the change at 2.4 s.
    EXPECT_NE(dynamic_cast<SplashScreenScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
    game.RunFor(0.15);  // 2.45 s: the replacement has taken effect
    auto* menu = dynamic_cast<MainMenuScene*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->GetLaunchFlag());
}

TEST(Splash, MissingMakerLogoStillReachesTheMenuOnTime) {
    testsupport::TempDir assets;
    // The directory is declared before the game, so it is destroyed after it and the assets stay
    // available through the shutdown.
    GameProcess game({2048.f, 1536.f}, AssetsWithout(assets, SplashScreenScene::kMakerLogo));
    ASSERT_TRUE(game.Launch());
    game.RunFor(1.5);
    EXPECT_EQ(RunningSceneLogo(), "");
    // The total is the same 2.45 s as with both logos, so a missing second logo does not shorten
    // the splash.
    game.RunFor(0.95);  // 2.45 s
    EXPECT_NE(dynamic_cast<MainMenuScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
}

TEST(Splash, MissingPublisherLogoGoesStraightToTheMenu) {
    testsupport::LogCapture log;
    testsupport::TempDir assets;
    GameProcess game({2048.f, 1536.f}, AssetsWithout(assets, SplashScreenScene::kPublisherLogo));
    // The call works before Launch because the constructor has already set the search path to the
    // reduced assets. Without its first logo the splash cannot be created at all.
    EXPECT_EQ(SplashScreenScene::create(), nullptr);
    ASSERT_TRUE(game.Launch());
    game.RunFor(0.1);
    // After 0.1 s, far less than the 2.4 s of a full splash, the menu is already running.
    EXPECT_NE(dynamic_cast<MainMenuScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_TRUE(log.contains("SplashScreenScene could not be created"));
}

TEST(Lifecycle, BackgroundAndForegroundBeforeTheDynamicSteps) {
    GameProcess game;
    ASSERT_TRUE(game.Launch());
    // At 0.2 s the splash is still up, so both handlers have to work without the managers that the
    // start-up chain of the menu creates later.
    game.RunFor(0.2);
    auto* audio = engine::AudioEngine::getInstance();
    int effect = audio->playEffect("Sfx/test.aac", true, 1.f, 0.f, 1.f);
    // The id is used for lookups whose result is dereferenced, so the test stops here if the
    // effect did not start.
    ASSERT_GT(effect, 0);

    game.App()->applicationDidEnterBackground();
    auto* director = engine::Director::getInstance();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_EQ(audio->getEffect(effect)->state, engine::AudioEngine::State::PAUSED);
    unsigned int frames = director->getTotalFrames();
    // RunFor still calls the main loop here; the stopped director must not count any of these
    // calls as a frame.
    game.RunFor(0.5);
    EXPECT_EQ(director->getTotalFrames(), frames) << "no frames while in the background";

    game.App()->applicationWillEnterForeground();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_EQ(audio->getEffect(effect)->state, engine::AudioEngine::State::PLAYING);
    // The whole list is compared, and the constructor cleared it, so the launch itself must not
    // have made any host call.
    EXPECT_EQ(engine::HostLayer::getCalls(), (std::vector<std::string>{"gameStopped", "gameResumed"}));
    game.RunFor(0.1);
    EXPECT_GT(director->getTotalFrames(), frames);
}

TEST(Lifecycle, ShutdownReleasesEverythingAndASecondLaunchWorks) {
    // The second run starts in the same process, so it only works if the first shutdown left no
    // stale singleton behind.
    for (int run = 0; run < 2; ++run) {
        GameProcess game;
        ASSERT_TRUE(game.Launch()) << "run " << run;
        game.RunFor(2.5);
        EXPECT_NE(dynamic_cast<MainMenuScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
        game.Shutdown();
        EXPECT_EQ(Settings::GetInstance(), nullptr);
        EXPECT_FALSE(engine::Director::hasInstance());
        // Checked before the next GameProcess resets the flags, so it is the shutdown that has
        // cleared this one.
        EXPECT_FALSE(Loading::sbStaticConfigInitialized);
    }
}

TEST(Lifecycle, ShutdownAfterTheStartUpChainTearsDownItsManagersWithoutErrors) {
    GameProcess game;
    ASSERT_TRUE(game.Launch());
    game.RunFor(4.0);  // the splash, then the menu's start-up chain behind its loading popup
    ASSERT_TRUE(Loading::sbDynamicConfigInitialized) << "the chain has created the player-state managers";
    // Each entry asks for the instance anew when called, and the common const void* lets managers
    // of different types share one table. The same table serves before and after the shutdown.
    const std::pair<const char*, std::function<const void*()>> managers[] = {
        {"profile", [] { return Profile::GetInstance(); }},
        {"time", [] { return TimeManager::getInstance(); }},
        {"achievements", [] { return AchievementManager::GetInstance(); }},
        {"challenges", [] { return ChallengeManager::GetInstance(); }},
        {"tutorials", [] { return TutorialManager::GetInstance(); }},
        {"notifications", [] { return PNManager::GetInstance(); }},
        {"social", [] { return SocialManager::GetInstance(); }},
    };
    // Without this check, a manager that was never created would pass the null test after the
    // shutdown.
    for (const auto& [name, instance] : managers) ASSERT_NE(instance(), nullptr) << name;

    // The capture begins only now, so warnings logged during launch and start-up do not count
    // against the shutdown.
    testsupport::LogCapture log(testsupport::LogTag::Prefix, engine::LogLevel::Warning);
    game.Shutdown();
    for (const auto& [name, instance] : managers) EXPECT_EQ(instance(), nullptr) << name;
    EXPECT_FALSE(Loading::sbDynamicConfigInitialized);
    EXPECT_FALSE(Loading::sbSaveInitialized);
    EXPECT_FALSE(Loading::sbSocialInitialized);
    EXPECT_FALSE(Loading::sbStaticConfigInitialized);
    EXPECT_TRUE(Loading::sbNotificationsInitialized) << "the notifications flag stays";
    EXPECT_EQ(VRNEventManager::Manager(), nullptr);
    EXPECT_FALSE(CloudSaveManager::GetInstance()->isSceneTransitionTransactionInProgress())
        << "taking the last scene down is no scene change";
    EXPECT_TRUE(log.lines().empty()) << "a clean shutdown warns of nothing:\n" << log.all();
    // The shutdown leaves the notifications flag set, so it is cleared here for whatever test runs
    // next in this process.
    Loading::ResetFlags();
}

TEST(Launch, StaticStepsTakeTheSettings) {
    GameProcess game;
    // The settings are saved after the GameProcess has set its writable directory, so the launch
    // finds them there. The instance is then dropped so that the values have to come from the
    // save.
    Settings* saved = Settings::Create();
    saved->mfMusicLevel = 0.25f;
    saved->mfSfxLevel = 0.f;
    saved->miCurrentLanguage = 1;
    saved->Save();
    Settings::Cleanup();
    ASSERT_TRUE(game.Launch());
    EXPECT_FLOAT_EQ(AudioManager::GetInstance()->GetGlobalMusicVolumeModifier(), 0.25f);
    // There is no separate switch for sound in the saved settings of this test: an effects level
    // of 0 is enough to turn it off.
    EXPECT_FALSE(AudioManager::GetInstance()->IsSoundEnabled());
    EXPECT_EQ(Settings::GetInstance()->miCurrentLanguage, 1);
    EXPECT_EQ(static_cast<int>(LocalisationManager::GetInstance()->GetCurrentLanguage()), 1);
}
