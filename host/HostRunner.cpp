/*
 * Runs the game on a desktop in simulated time, feeds it scripted input and records which steps
 * failed. Prepare checks the folders, reads the script and makes the view; Run installs signal
 * handlers and clocks; RunFrames launches the game and steps it frame by frame. In each frame due
 * script events are delivered first, then the Java host, the drag and the chain move on, then the
 * game does. Finders turn a script's target into a world point that TapFound touches, while chains
 * are queued and traced once the board takes input. Failures collect until ReportSummary turns
 * them into the exit status.
 */
#include "host/HostRunner.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <set>
#include <sstream>
#include <thread>

#include "board/Board.h"
#include "board/GameRuleset.h"
#include "board/Puzzle.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/helpers/DebugHelper.h"
#include "core/helpers/Stopwatch.h"
#include "core/localisation/LocalisationManager.h"
#include "core/popups/PopupData.h"
#include "core/scene/SRScene.h"
#include "core/startup/AppDelegate.h"
#include "core/startup/Loading.h"
#include "core/startup/StartHook.h"
#include "core/time/TimeManager.h"
#include "core/transitions/TransitionDeferredLoad.h"
#include "data/CastleEntityDefinition.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/MineData.h"
#include "data/PuzzleDefinition.h"
#include "data/ResourceDefinition.h"
#include "data/SeaData.h"
#include "engine/base/Application.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/GLView.h"
#include "engine/base/HostLayer.h"
#include "engine/base/JniEnvironment.h"
#include "engine/base/Log.h"
#include "engine/input/Event.h"
#include "engine/input/EventDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/render/Image.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/scene/Menu.h"
#include "engine/ui/EditBox.h"
#include "host/JavaVirtualMachine.h"
#include "host/NodeFinder.h"
#include "kingdom/KingdomScene.h"
#include "kingdom/LandBarrier.h"
#include "kingdom/LandDecorSpot.h"
#include "kingdom/LandLayer.h"
#include "kingdom/LandSave.h"
#include "kingdom/LandSpot.h"
#include "kingdom/LandVillage.h"
#include "kingdom/PathCaravan.h"
#include "modes/scene/BoardScene.h"
#include "modes/scene/BoardSceneEvents.h"
#include "modes/scene/TimeFlowBar.h"
#include "modes/sea/SeaBoard.h"
#include "notifications/Notification.h"
#include "notifications/PNManager.h"
#include "notifications/TooltipsManager.h"
#include "notifications/TutorialManager.h"
#include "online/ServerManager.h"
#include "platform/cloud/CloudSaveImplementationAndroid.h"
#include "platform/games/PlayGamesImplementationAndroid.h"
#include "platform/share/AndroidShareManager.h"
#include "platform/social/FacebookImplementationAndroid.h"
#include "platform/store/InAppAndroid.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "shop/CastleEntityTableCell.h"
#include "shop/EntityTableCell.h"
#include "shop/ResourceEntityTableCell.h"
#include "shop/ResourceInfoNode.h"
#include "shop/ShopPopup.h"
#include "shop/ShopTableRow.h"
#include "ui/SRButton.h"
#include "ui/ScrollLayer.h"
#include "ui/popups/SRPopup.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/buildings/VillageBuildingMenu.h"
#include "village/definition/MapSlotDefinition.h"
#include "village/definition/VillageDefinition.h"
#include "village/scene/VillageEntry.h"
#include "village/scene/VillageScene.h"

namespace host {

namespace {
constexpr const char* kTag = "Host";
/// Seconds a request to the game server may take in all before it fails.
constexpr float kServerReadTimeout = 10.f;
/// Seconds a frame waits for the game server before the log says so.
constexpr double kServerWaitNotice = 2.0;
// The fewest moves the mine lets a player in with.
constexpr int kMineEntryMoves = 10;
// The cargo of a sea voyage the host enters with when none is loaded.
constexpr int kSeaShipMoves = 10;
constexpr int kSeaIslandMoves = 5;
// The phases Touch takes; it delivers any value other than the first two as an end.
enum TouchPhase { kBegan = 0, kMoved = 1, kEnded = 2 };

// The signal that asked the run to end, 0 while none did. Only the handler writes it.
volatile std::sig_atomic_t gStopSignal = 0;

// Only stores the number, as little else is allowed in a signal handler. The frame loop and the
// server wait poll it, and the clean end runs in ordinary code. A second signal before the loop
// ends overwrites the first.
void onStopSignal(int signal) { gStopSignal = signal; }

// One absolute, normal form for every path the host hands on: a relative one would be resolved again
// against the search paths ("assets/assets/...").
std::string absolutePath(const std::string& path) {
    std::error_code ec;
    // Resolves against the current folder and does not need the path to exist; if even that fails,
    // the path goes on as it was given.
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) return path;
    // Works on the text alone: "./out/../shots/" under /home becomes "/home/shots/". The loop
    // after it takes off the trailing slash but keeps a lone "/".
    std::string text = absolute.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

// The temporary writable folder the host made, removed at exit too: the game ends the process itself
// on a fault it cannot go on from (a missing save seed), and that must not leave the folder behind.
std::string& ownedWritableDir() {
    static auto* dir = new std::string();  // never destroyed: the exit handler reads it last
    return *dir;
}

// Called by Shutdown and again at process exit. Clearing the name makes the second call do
// nothing, and an error while deleting is dropped.
void removeOwnedWritableDir() {
    std::string& dir = ownedWritableDir();
    if (dir.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    dir.clear();
}

void ownWritableDir(const std::string& dir) {
    // The static registers the handler once per process, however many runs make a folder; the
    // handler deletes the one named at that moment.
    static const bool registered = std::atexit(removeOwnedWritableDir) == 0;
    (void)registered;
    ownedWritableDir() = dir;
}

// Why `dir` cannot serve as the game's content, or empty when it can: checked before the launch,
// so the log names the folder and the reason rather than the errors that follow from it.
std::string assetsProblem(const std::string& dir) {
    // Each answer is the tail of the sentence Prepare logs, as in "assets directory /x is empty",
    // so a new reason has to fit that form.
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return "not found";
    std::filesystem::directory_iterator entries(dir, ec);
    if (ec) return "cannot be read: " + ec.message();
    // A default-built iterator is the end iterator, so equality means the folder has no entries.
    if (entries == std::filesystem::directory_iterator()) return "is empty";
    const std::string seed = dir + "/" + CloudSaveManager::kPassphraseAssetFile;
    // The one file asked for by name: a folder without it is turned down even when other content
    // is there.
    if (::access(seed.c_str(), R_OK) != 0)
        return std::string("has no readable ") + CloudSaveManager::kPassphraseAssetFile + " (" + std::strerror(errno) +
               "), which the saves need";
    return "";
}

// Whether a file can be made in `dir`: tried, since permissions alone do not tell (a read-only file
// system, or a root process, which permissions do not stop).
bool canWriteInto(const std::string& dir, std::string& why) {
    // mkstemp replaces the six X in place, so it needs a writable buffer, and it creates the file
    // only under a name not yet taken, so no existing file is overwritten.
    std::string probe = dir + "/.stonerill2-probe-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// A board that is, or is about to be, on screen: a chain line for it waits until it takes input.
bool BoardOnScreen() {
    // No current board counts as none on screen, and so does one that is set but not running.
    const Board* board = Board::GetCurrentBoard();
    return board && board->isRunning();
}
}  // namespace

HostRunner::HostRunner(HostOptions options) : mOptions(std::move(options)) {}

// Run has normally shut down by now, so Shutdown has to bear a second call: mApp is null by then
// and the owned folder is already given up.
HostRunner::~HostRunner() { Shutdown(); }

// Turns the options into surroundings the game can launch in. False makes Run clean up and return
// 1, so a refusal may leave things half set here.
bool HostRunner::Prepare() {
    std::error_code ec;
    // An empty option stands for the assets folder under SR2_SOURCE_DIR, which the build defines.
    if (mOptions.assetsDir.empty()) mOptions.assetsDir = std::string(SR2_SOURCE_DIR) + "/assets";
    mOptions.assetsDir = absolutePath(mOptions.assetsDir);
    mOptions.outDir = absolutePath(mOptions.outDir);
    if (!mOptions.scriptPath.empty()) mOptions.scriptPath = absolutePath(mOptions.scriptPath);
    if (const std::string problem = assetsProblem(mOptions.assetsDir); !problem.empty()) {
        engine::log(kTag, engine::LogLevel::Error, "assets directory %s %s", mOptions.assetsDir.c_str(),
                    problem.c_str());
        return false;
    }
    if (mOptions.writableDir.empty()) {
        const std::string root = std::filesystem::temp_directory_path(ec).string();
        // mkdtemp fills the six X in place and creates the folder, so the pattern has to be a
        // writable buffer that outlives `made`.
        std::string pattern = root + "/stonerill2-XXXXXX";
        // Without a temporary folder nothing is tried and `ec` holds the reason; when mkdtemp
        // itself fails, the reason is in errno. The message below chooses between the two in the
        // same way.
        char* made = ec ? nullptr : ::mkdtemp(pattern.data());
        if (!made) {
            const char* tmpdir = std::getenv("TMPDIR");
            engine::log(kTag, engine::LogLevel::Error,
                        "cannot create a temporary writable directory in %s (TMPDIR %s): %s; --writable DIR names one",
                        ec ? "the temporary folder" : root.c_str(), tmpdir ? tmpdir : "unset",
                        ec ? ec.message().c_str() : std::strerror(errno));
            return false;
        }
        mWritableDir = absolutePath(made);
        // Owning the folder means deleting it at Shutdown. A folder named with --writable does not
        // get this flag and is kept.
        mOwnsWritableDir = true;
        ownWritableDir(mWritableDir);
    } else {
        mWritableDir = absolutePath(mOptions.writableDir);
        // A plain file of that name is told apart first, so that the log says what stands in the
        // way.
        if (std::filesystem::exists(mWritableDir, ec) && !std::filesystem::is_directory(mWritableDir, ec)) {
            engine::log(kTag, engine::LogLevel::Error, "--writable %s is not a folder", mWritableDir.c_str());
            return false;
        }
        // Creates missing parents too, and a folder that already exists is no error.
        std::filesystem::create_directories(mWritableDir, ec);
        if (ec) {
            engine::log(kTag, engine::LogLevel::Error, "--writable %s cannot be created: %s", mWritableDir.c_str(),
                        ec.message().c_str());
            return false;
        }
        std::string why;
        // A folder that already exists passes the step above even when it is read-only, so writing
        // is tried as well.
        if (!canWriteInto(mWritableDir, why)) {
            engine::log(kTag, engine::LogLevel::Error, "--writable %s cannot be written: %s", mWritableDir.c_str(),
                        why.c_str());
            return false;
        }
    }
    if (!mOptions.scriptPath.empty()) {
        // An empty text comes from a missing file as well as from an empty one, so one message
        // names both.
        std::string text = engine::FileUtils::getInstance()->getStringFromFile(mOptions.scriptPath);
        if (text.empty()) {
            engine::log(kTag, engine::LogLevel::Error, "input script %s is missing or empty",
                        mOptions.scriptPath.c_str());
            return false;
        }
        // Lines the parser skips are counted and do not stop the run, but ReportSummary then gives
        // status 1.
        mEvents = ParseInputScript(text, mOptions.scriptPath, &mSkippedScriptLines);
    }

    auto* files = engine::FileUtils::getInstance();
    files->setSearchPaths({mOptions.assetsDir});
    files->setWritablePath(mWritableDir);
    // The device's own code: the engine's language has no value for every language the game knows.
    engine::Application::setDeviceLanguageCode(mOptions.language);
    DebugHelper::SetHostVersion(mOptions.versionName, mOptions.buildNumber);
    // Called with an empty address too, which means no server; only a refused address ends the
    // preparation.
    if (!ServerManager::SetServerAddress(mOptions.serverUrl)) return false;
    if (!mOptions.serverUrl.empty())
        engine::log(kTag, engine::LogLevel::Info, "game server %s", mOptions.serverUrl.c_str());

    // The Android side creates the surface before the game launches; the frame size is its.
    auto* director = engine::Director::getInstance();
    director->setOpenGLView(engine::GLView::createWithRect(
        "Stonerill 2", engine::Rect(0.f, 0.f, mOptions.frameWidth, mOptions.frameHeight)));
    engine::log(kTag, engine::LogLevel::Info, "assets %s, writable %s, frame %.0fx%.0f", mOptions.assetsDir.c_str(),
                mWritableDir.c_str(), mOptions.frameWidth, mOptions.frameHeight);
    // A server that takes a request and never answers would hold every frame for the client's own
    // limit; past this one the request fails as a cut connection does.
    if (!mOptions.serverUrl.empty()) engine::HttpClient::getInstance()->setTimeoutForRead(kServerReadTimeout);
    return true;
}

// Wraps RunFrames in the process-wide changes it needs (log level, signal handlers, clocks) and
// takes each back on the way out, so that a second run in the same process starts like the first.
int HostRunner::Run() {
    // The level is the process's: a process that runs the host again (the tests) gets its own back.
    struct LogLevelScope {
        engine::LogLevel before = engine::getLogLevel();
        ~LogLevelScope() { engine::setLogLevel(before); }
    } logLevelScope;
    engine::setLogLevel(mOptions.logLevel);
    if (!Prepare()) {
        // Prepare may have made the temporary folder and set the search paths before it failed, so
        // the cleanup is needed here too.
        Shutdown();
        return 1;
    }

    // SIGTERM, SIGINT and SIGHUP (the terminal closed) end the run between two frames, as a device
    // going away would.
    gStopSignal = 0;
    // The empty braces zero the whole struct, so sa_flags has no stray bits.
    struct sigaction stop {};
    stop.sa_handler = onStopSignal;
    sigemptyset(&stop.sa_mask);
    constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};
    // The handlers found here are kept by position and put back after the run, which matters to a
    // process that goes on afterwards.
    struct sigaction previous[std::size(kStopSignals)];
    for (size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &stop, &previous[i]);

    // The game's own clocks (the scroll layer's drag speed and double tap) run on the host's game
    // time, as a device's run in real time: a fast-forwarded run would otherwise see two taps a
    // game second apart as a double tap.
    Stopwatch::SetClock([this] { return static_cast<int64_t>(mGameTime * 1e9); });
    // So does the time manager's wall clock (taxes, bonuses, offers), from a fixed start when the
    // run is seeded: its timed events then fall due at the same game second however fast the host
    // runs the frames.
    const int32_t wallStart = mOptions.seeded ? kSeededWallClockStart : TimeManager::getTimestamp();
    // The lambda copies the start but reads mGameTime through `this`. The cast cuts the fraction,
    // so at 12.9 s the clock shows the start plus 12.
    TimeManager::SetWallClock([this, wallStart] { return wallStart + static_cast<int32_t>(mGameTime); });
    int status = RunFrames();
    // Both clocks call into this runner, so they are cleared before it can be destroyed. RunFrames
    // has shut the game down by then, so the game's teardown still ran on game time.
    TimeManager::SetWallClock({});
    Stopwatch::SetClock({});

    for (size_t i = 0; i < std::size(kStopSignals); ++i) sigaction(kStopSignals[i], &previous[i], nullptr);
    return status;
}

// Launches the game, steps it until something ends it and returns the exit status. Each way out
// calls Shutdown, so afterwards the application object is gone.
int HostRunner::RunFrames() {
    // The host layer's request to close the application ends the run, as a device closes the app.
    engine::HostLayer::setHandler([this](const std::string& method) {
        if (method != "finishApplication") return;
        engine::log(kTag, engine::LogLevel::Info, "t=%.2f the game asked to finish", mGameTime);
        // Sets only a flag: the request comes from inside the game's own code, so the teardown has
        // to wait until the loop has control again.
        mQuit = true;
    });
    // Set before the delegate exists, so that the launch already finds the seed.
    if (mOptions.seeded) AppDelegate::soRandomSeed = mOptions.seed;
    // Comes before the launch as well, because the game may ask the device for something while it
    // starts.
    if (mOptions.javaHost && !StartJavaHost()) {
        Shutdown();
        return 1;
    }
    mApp = CreateApplicationDelegate();
    // mApp keeps the delegate even when the launch fails, so that Shutdown can delete it.
    if (!mApp || !mApp->applicationDidFinishLaunching()) {
        engine::log(kTag, engine::LogLevel::Error, "launch failed");
        Shutdown();
        return 1;
    }

    auto* director = engine::Director::getInstance();
    // Index of the first event not yet delivered. Events go out strictly in list order, so one
    // with a late time holds back those behind it: the list has to be sorted by time.
    size_t next = 0;
    // The first periodic picture comes one period into the run, not at its start.
    double nextShot = mOptions.screenshotEvery;
    auto wallStart = std::chrono::steady_clock::now();
    // The loop ends when the game or the script asks for it, on a stop signal, when game time
    // reaches --seconds, or when the director has ended. FailLeftovers then judges what the script
    // still had to do.
    while (!mQuit && !gStopSignal && mGameTime < mOptions.seconds && !director->isEnded()) {
        while (next < mEvents.size() && mEvents[next].time <= mGameTime && !gStopSignal) Deliver(mEvents[next++]);
        if (mQuit || gStopSignal) break;
        // The order within a frame matters: script events are already in, then come the device's
        // clock and the touches in progress, then the server's replies, and last the game's own
        // step, which sees the lot.
        StepJavaHost();
        // The Java host may just have passed on a finish request; the frame is then not run.
        if (mQuit) break;
        // The director's nominal interval, not measured time, so game time moves alike on a fast
        // and a slow machine. At an interval of 1/60 s, ten game seconds take about 600 frames.
        float dt = director->getAnimationInterval();
        StepDrag(dt);
        StepChain(dt);
        WaitForServerReplies();
        director->mainLoop(dt);
        // Added after the frame, so that events timed at 0 reach the very first one.
        mGameTime += dt;
        // One picture per frame at most. The next target moves on by the period, not from the time
        // just reached, so the overshoot does not add up: with a period of 2 the targets stay 2,
        // 4, 6.
        if (mOptions.screenshotEvery > 0 && mGameTime >= nextShot) {
            char name[64];
            // Pads to seven characters, so 12.5 gives frame_0012.50.png and the files sort by
            // time.
            std::snprintf(name, sizeof name, "frame_%07.2f.png", mGameTime);
            TakeScreenshot(name);
            nextShot += mOptions.screenshotEvery;
        }
        if (mOptions.realtime) {
            // Waits for a point in time counted from the start, not for a length of time, so a
            // slow frame is made up for by shorter waits after it.
            std::this_thread::sleep_until(wallStart + std::chrono::duration<double>(mGameTime));
        }
    }
    // Read once, so that a signal arriving from here on changes neither the branch taken nor the
    // exit status.
    const int signal = gStopSignal;
    // A run stopped by a signal was cut short on purpose; any other end leaves nothing unsaid.
    if (!signal) FailLeftovers(next);
    if (signal) {
        // What the device does before it takes the process away: the game goes to the background,
        // which writes its save, and then ends as at the end of a run.
        engine::log(kTag, engine::LogLevel::Info, "t=%.2f %s: to the background, then shutdown", mGameTime,
                    signal == SIGINT   ? "SIGINT"
                    : signal == SIGHUP ? "SIGHUP"
                                       : "SIGTERM");
        // Has to come before Shutdown, which deletes the application.
        mApp->applicationDidEnterBackground();
    }
    engine::log(kTag, engine::LogLevel::Info, "t=%.2f end of run", mGameTime);
    Shutdown();
    // Can follow the shutdown because it reads only the runner's own tallies, which Shutdown
    // leaves alone.
    const int status = ReportSummary();
    // A signal outranks the summary: SIGINT, number 2, gives 130 even when steps failed.
    return signal ? 128 + signal : status;
}

// Gives 0 only when four tallies are empty: pictures not written, script lines skipped, steps
// failed and text findings. Anything that is to fail a run has to end up in one of them.
int HostRunner::ReportSummary() const {
    if (mScreenshotsWritten > 0)
        engine::log(kTag, engine::LogLevel::Info, "%d screenshots written to %s", mScreenshotsWritten,
                    mOptions.outDir.c_str());
    for (const std::string& step : mFailedSteps)
        engine::log(kTag, engine::LogLevel::Error, "failed step: %s", step.c_str());
    // Logged by itself, since the closing line below has no figure for it.
    if (mTextFindings > 0) engine::log(kTag, engine::LogLevel::Error, "check-text: %d findings", mTextFindings);
    if (mFailedScreenshots.empty() && mSkippedScriptLines == 0 && mFailedSteps.empty() && mTextFindings == 0) return 0;
    std::string failed;
    for (const std::string& name : mFailedScreenshots) failed += (failed.empty() ? "" : ", ") + name;
    engine::log(kTag, engine::LogLevel::Error,
                "the run had failures: %zu screenshots not written%s%s%s, %d script lines skipped, %zu steps failed",
                mFailedScreenshots.size(), failed.empty() ? "" : " (", failed.c_str(), failed.empty() ? "" : ")",
                mSkippedScriptLines, mFailedSteps.size());
    return 1;
}

// Carries out one script event at the current game time. Most kinds act at once; a drag or a held
// press only starts here and StepDrag moves it on, and a chain only joins a queue that StepChain
// works off. A step that cannot be done goes to FailStep and the run continues.
void HostRunner::Deliver(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
        case Kind::Tap: {
            const engine::Vec2 at = ScriptPoint(event, event.x1, event.y1);
            engine::log(kTag, engine::LogLevel::Info, "t=%.2f tap %.0f %.0f", mGameTime, at.x, at.y);
            // Press and release go out before the next frame runs, so the game sees a touch that
            // did not move.
            Touch(kBegan, at);
            Touch(kEnded, at);
            break;
        }
        case Kind::Drag: {
            const engine::Vec2 from = ScriptPoint(event, event.x1, event.y1);
            const engine::Vec2 to = ScriptPoint(event, event.x2, event.y2);
            engine::log(kTag, engine::LogLevel::Info, "t=%.2f drag %.0f %.0f -> %.0f %.0f", mGameTime, from.x, from.y,
                        to.x, to.y);
            StartDrag(event, from, to);
            // StartDrag clears both of these fields, so they are set after it. A held press leaves
            // them cleared, as it is not meant to move a map.
            mDrag.judged = true;
            mDrag.maps = MapPositions();
            break;
        }
        case Kind::PressFrame: {
            const auto point = FindFrame(engine::Director::getInstance()->getRunningScene(), event.name);
            if (!point) {
                FailStep(event, "press frame " + event.name + ": nothing visible shows it");
                break;
            }
            engine::log(kTag, engine::LogLevel::Info, "t=%.2f press frame %s at %.0f %.0f for %.2f s", mGameTime,
                        event.name.c_str(), point->x, point->y, event.duration);
            // Start and end are the same point: a drag of no length is a press held for the
            // event's duration.
            StartDrag(event, *point, *point);
            break;
        }
        case Kind::Back:
            engine::log(kTag, engine::LogLevel::Info, "t=%.2f back key", mGameTime);
            // Press and release go out one after the other, so that listeners for either of them
            // hear the key.
            engine::Director::getInstance()->getEventDispatcher()->handleKeyEvent(
                engine::EventKeyboard::KeyCode::KEY_BACK, true);
            engine::Director::getInstance()->getEventDispatcher()->handleKeyEvent(
                engine::EventKeyboard::KeyCode::KEY_BACK, false);
            break;
        case Kind::Background:
            engine::log(kTag, engine::LogLevel::Info, "t=%.2f to the background", mGameTime);
            if (mApp) mApp->applicationDidEnterBackground();
            break;
        case Kind::Foreground:
            engine::log(kTag, engine::LogLevel::Info, "t=%.2f to the foreground", mGameTime);
            if (mApp) mApp->applicationWillEnterForeground();
            break;
        case Kind::Screenshot:
            TakeScreenshot(event.name);
            break;
        case Kind::Quit:
            engine::log(kTag, engine::LogLevel::Info, "t=%.2f quit", mGameTime);
            mQuit = true;
            // mQuit alone does not tell who asked, as the game sets it too. Only after a quit line
            // may the rest of the script be left out without failing.
            mQuitLine = true;
            break;
        case Kind::Type:
            engine::log(kTag, engine::LogLevel::Info, "t=%.2f type \"%s\"", mGameTime, LogExcerpt(event.name).c_str());
            // Gives a warning only: text that no edit box takes does not fail the run, unlike a
            // tap without a target.
            if (!engine::EditBox::typeIntoEditingBox(event.name))
                engine::log(kTag, engine::LogLevel::Warning, "t=%.2f no edit box took the typed text", mGameTime);
            break;
        case Kind::TapText: {
            LocalisationManager* texts = LocalisationManager::GetInstance();
            // The script names a text by its key, and the label is then looked for by what the
            // player reads. Without a localisation manager the name itself is looked for.
            const std::string shown = texts ? texts->GetValue(event.name) : event.name;
            engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
            const auto point = FindLabelShowing(scene, shown);
            if (!point) {
                FailStep(event, "tap text " + event.name + ": no visible label shows \"" + shown + "\"");
                break;
            }
            TapFound(event, "text", event.name, point);
            break;
        }
        case Kind::TapFrame: {
            const auto point = FindFrame(engine::Director::getInstance()->getRunningScene(), event.name);
            if (!point) {
                FailStep(event, "tap frame " + event.name + ": nothing visible shows it");
                break;
            }
            TapFound(event, "frame", event.name, point);
            break;
        }
        case Kind::TapTooltip: {
            const TooltipsManager::Source* source =
                TooltipsManager::GetInstance()->GetTooltip(static_cast<TooltipSourceType>(event.value));
            if (!source) {
                FailStep(event, "tap tooltip " + std::to_string(event.value) + ": no such source is registered");
                break;
            }
            // The rectangle is used without any conversion, so it has to be registered in world
            // space.
            const engine::Rect& box = source->rect;
            TapFound(event, "tooltip", std::to_string(event.value),
                     engine::Vec2(box.origin.x + box.size.width / 2.f, box.origin.y + box.size.height / 2.f));
            break;
        }
        case Kind::BoardField:
            OpenBoard(event, kBoardModeField);
            break;
        case Kind::BoardMine:
            OpenBoard(event, kBoardModeMine);
            break;
        case Kind::BoardSea:
            OpenBoard(event, kBoardModeSea);
            break;
        case Kind::ChainShip:
            engine::log(kTag, engine::LogLevel::Info, "t=%.2f chain ship %d", mGameTime, event.value);
            if (!BoardOnScreen()) {
                FailStep(event, "chain ship: no board on screen");
                break;
            }
            // Queued with its script line, because a failure may be reported many frames later.
            mPendingShipChains.push_back({event.value, event.line});
            break;
        case Kind::Enter:
            OpenEntryPopup(event);
            break;
        case Kind::Chain:
            if (event.tile > 0)
                engine::log(kTag, engine::LogLevel::Info, "t=%.2f chain tile %d %d", mGameTime, event.tile,
                            event.value);
            else
                engine::log(kTag, engine::LogLevel::Info, "t=%.2f chain %d", mGameTime, event.value);
            // Having no board fails the step at once, while a board that is only busy does not:
            // the chain then waits in the queue.
            if (!BoardOnScreen()) {
                FailStep(event, std::string(event.tile > 0 ? "chain tile" : "chain") + ": no board on screen");
                break;
            }
            // `chain 3` queues three equal entries, each traced on its own, and `chain tile 7 2`
            // queues two that must start on kind 7. They share one script line, so three untraced
            // chains report it three times.
            mPendingChains.insert(mPendingChains.end(), static_cast<size_t>(event.value), {event.tile, event.line});
            break;
        case Kind::Tool:
            UseToolOnBoard(event);
            break;
        case Kind::GiveTool:
            GiveTool(event);
            break;
        case Kind::GiveAlmanacTab:
            GiveAlmanacTab(event);
            break;
        case Kind::ExpectPopup:
        case Kind::ExpectScene:
            Expect(event);
            break;
        case Kind::ExpectNotification:
            ExpectNotification(event);
            break;
        case Kind::ExpectTutorial:
            ExpectTutorial(event);
            break;
        case Kind::TapNotification: {
            SRScene* scene = SRScene::GetRunningSRScene();
            engine::Node* shown = scene ? scene->getChildByTag(PNManager::GetNotificationTag()) : nullptr;
            if (!shown) {
                FailStep(event, "tap notification: the scene shows no notification");
                break;
            }
            // The bounding box is in the parent's space, so it is the parent that converts its
            // middle. Taking the middle of the box, not the node's position, keeps the point right
            // for any anchor. The finders below do the same.
            const engine::Rect box = shown->getBoundingBox();
            const engine::Node* parent = shown->getParent();
            const engine::Vec2 centre = parent->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
            TapFound(event, "notification", "", centre);
            break;
        }
        case Kind::TapSpot: {
            const auto point = FindKingdomSpot(event.value);
            if (!point) {
                FailStep(event, "tap spot " + std::to_string(event.value) + ": the kingdom map shows no such spot");
                break;
            }
            TapFound(event, "spot", std::to_string(event.value), point);
            break;
        }
        case Kind::TapMarker: {
            const auto point = FindMarker(event.value);
            if (!point) {
                FailStep(event, "tap marker " + std::to_string(event.value) + ": no such marked slot");
                break;
            }
            TapFound(event, "marker", std::to_string(event.value), point);
            break;
        }
        case Kind::TapBuilding: {
            const auto point = FindBuilding(event.value);
            if (!point) {
                FailStep(event, "tap building " + std::to_string(event.value) + ": no building of that entity");
                break;
            }
            TapFound(event, "building", std::to_string(event.value), point);
            break;
        }
        case Kind::TapMenu: {
            const auto point = FindMenuButton(event.name);
            if (!point) {
                FailStep(event, "tap menu " + event.name + ": no open building menu shows that button");
                break;
            }
            TapFound(event, "menu", event.name, point);
            break;
        }
        case Kind::TapShop: {
            const auto point = FindShopCell(event.value);
            if (!point) {
                FailStep(event, "tap shop " + std::to_string(event.value) + ": no open shop shows it in a visible row");
                break;
            }
            TapFound(event, "shop", std::to_string(event.value), point);
            break;
        }
        case Kind::TapShopButton: {
            std::string why;
            const auto point = FindShopButton(event.name, why);
            if (!point) {
                FailStep(event, "tap shop " + event.name + ": " + why);
                break;
            }
            TapFound(event, "shop", event.name, point);
            break;
        }
        case Kind::BuyCastle:
            BuyCastle(event);
            break;
        case Kind::Buy:
            Buy(event);
            break;
        case Kind::TapCaravan:
            // Outside a village the caravan is looked for on the kingdom map. Inside one the case
            // falls through to TapIcon, whose code handles the village's caravan too.
            if (!dynamic_cast<VillageScene*>(engine::Director::getInstance()->getRunningScene())) {
                const auto point = FindKingdomCaravan();
                if (!point) {
                    FailStep(event, "tap caravan: the kingdom map shows no caravan");
                    break;
                }
                TapFound(event, "caravan", "", point);
                break;
            }
            [[fallthrough]];
        case Kind::TapIcon: {
            const bool icon = event.kind == Kind::TapIcon;
            // -1 asks for the caravan; any other number is the tag of an icon.
            const auto point = FindVillageNode(icon ? event.value : -1);
            const std::string what = icon ? "icon " + std::to_string(event.value) : "caravan";
            if (!point) {
                FailStep(event, "tap " + what + ": the village shows no such " + (icon ? "icon" : "caravan"));
                break;
            }
            TapFound(event, icon ? "icon" : "caravan", icon ? std::to_string(event.value) : "", point);
            break;
        }
        case Kind::Kingdom: {
            auto* village = dynamic_cast<VillageScene*>(engine::Director::getInstance()->getRunningScene());
            if (!village) {
                FailStep(event, "kingdom: the running scene is no village");
                break;
            }
            engine::log(kTag, engine::LogLevel::Info, "t=%.2f kingdom", mGameTime);
            village->LeaveVillageAndGoToAnotherScene(VillageScene::PrepareKingdomSceneForTransition);
            break;
        }
        case Kind::Village: {
            engine::log(kTag, engine::LogLevel::Info, "t=%.2f village %d", mGameTime, event.value);
            // From a village, by its one way out, so that its drops are collected and it is saved.
            auto* from = dynamic_cast<VillageScene*>(engine::Director::getInstance()->getRunningScene());
            if (!from) {
                // From any other scene the village is entered directly, without a way out to go
                // through.
                if (!VillageEntry::EnterVillage(event.value)) FailStep(event, "village: not entered");
                break;
            }
            // The target is checked before the way out is taken, because the transition is built
            // in a callback, where this step can no longer be failed.
            const int chosen = VillageEntry::ChooseVillage(event.value);
            const Config* config = Config::GetInstance();
            if (!config || !config->GetVillageDefinition(chosen)) {
                FailStep(event, "village: not entered");
                break;
            }
            // The number is captured by value, since the callback may run after this function has
            // returned.
            from->LeaveVillageAndGoToAnotherScene([chosen] { return VillageEntry::PrepareVillageTransition(chosen); });
            break;
        }
        case Kind::Popup: {
            SRScene* scene = SRScene::GetRunningSRScene();
            engine::log(kTag, engine::LogLevel::Info, "t=%.2f popup %d", mGameTime, event.value);
            if (!scene || !scene->TryToAddPopup(static_cast<SRPopupType>(event.value), nullptr, false))
                FailStep(event, "popup " + std::to_string(event.value) + ": refused");
            break;
        }
        case Kind::Return:
            engine::log(kTag, engine::LogLevel::Info, "t=%.2f return key", mGameTime);
            engine::Director::getInstance()->getEventDispatcher()->handleKeyEvent(
                engine::EventKeyboard::KeyCode::KEY_ENTER, true);
            engine::Director::getInstance()->getEventDispatcher()->handleKeyEvent(
                engine::EventKeyboard::KeyCode::KEY_ENTER, false);
            break;
    }
}

// The middle of spot N's village when it shows, else of its barrier, else of the spot, in world space.
std::optional<engine::Vec2> HostRunner::FindKingdomSpot(int spot) {
    auto* kingdom = dynamic_cast<KingdomScene*>(engine::Director::getInstance()->getRunningScene());
    LandLayer* layer = kingdom ? kingdom->GetLandLayer() : nullptr;
    if (!layer || !layer->mpMapNode) return std::nullopt;
    // A node that has faded out fully counts as hidden, and so does a null one.
    auto shows = [](const engine::Node* node) { return node && node->isVisible() && node->getOpacity() > 0; };
    engine::Node* target = nullptr;
    LandBarrier* barrier = layer->getLandBarrier(spot);
    // A barrier answers a tap only once the caravan waits at it; before, the player sets out by the
    // part of the spot the barrier leaves uncovered.
    const bool barrierTakesTap =
        shows(barrier) && layer->mpLandSave && layer->mpLandSave->getSpotState(spot) == kLandSpotStateActive;
    if (LandVillage* village = layer->getLandVillage(spot); shows(village)) {
        target = village;
    } else if (barrierTakesTap) {
        target = barrier;
    } else if (auto it = layer->mSpots.find(spot); it != layer->mSpots.end()) {
        // The spot is the last resort and is taken without the visibility test.
        target = it->second;
    }
    if (!target) return std::nullopt;
    const engine::Rect box = layer->MapRectOf(target);
    engine::Vec2 point(box.getMidX(), box.getMidY());
    // Unless the barrier is the target, the tap must not land on it. When it covers the middle,
    // the point moves to the middle of the strip left free at the low end, else at the high end: a
    // spot from y 0 to 100 with a barrier from 40 to 120 gets y 20. A barrier over the whole
    // height leaves the middle as it is.
    if (target != barrier && shows(barrier)) {
        const engine::Rect cover = layer->MapRectOf(barrier);
        if (cover.containsPoint(point) && cover.getMinY() > box.getMinY())
            point.y = (box.getMinY() + cover.getMinY()) / 2.f;
        else if (cover.containsPoint(point) && cover.getMaxY() < box.getMaxY())
            point.y = (cover.getMaxY() + box.getMaxY()) / 2.f;
    }
    // The rectangles are in the map node's space, so converting from there takes in how the map is
    // scrolled and scaled.
    return layer->mpMapNode->convertToWorldSpace(point);
}

// The middle of the kingdom caravan's box, in world space.
std::optional<engine::Vec2> HostRunner::FindKingdomCaravan() {
    auto* kingdom = dynamic_cast<KingdomScene*>(engine::Director::getInstance()->getRunningScene());
    LandLayer* layer = kingdom ? kingdom->GetLandLayer() : nullptr;
    if (!layer || !layer->mpMapNode || !layer->mpCaravan || !layer->mpCaravan->isVisible()) return std::nullopt;
    const engine::Rect box = layer->MapRectOf(layer->mpCaravan);
    return layer->mpMapNode->convertToWorldSpace({box.getMidX(), box.getMidY()});
}

// The N-th build-mode marker, in the order the markers were spawned (the entity's spots in layout
// order), in world space.
std::optional<engine::Vec2> HostRunner::FindKingdomMarker(int number) {
    auto* kingdom = dynamic_cast<KingdomScene*>(engine::Director::getInstance()->getRunningScene());
    LandLayer* layer = kingdom ? kingdom->GetLandLayer() : nullptr;
    if (!layer || !layer->mpBuildEntity || !layer->mpDecorMarkersLayer) return std::nullopt;
    int seen = 0;
    // Walks only the spots of the slot group that the entity being built belongs to.
    auto [from, to] = layer->mDecorSpotsByType.equal_range(layer->mpBuildEntity->miSlotGroup);
    for (auto it = from; it != to; ++it) {
        auto marker = layer->mDecorMarkers.find(it->second->id);
        // Spots without a marker are not counted: with markers on the first and third spot, number
        // 2 is the third spot. Numbers start at 1, so 0 matches nothing.
        if (marker == layer->mDecorMarkers.end() || ++seen != number) continue;
        const engine::Rect box = it->second->getTouchRect();
        return layer->mpMapNode->convertToWorldSpace({box.getMidX(), box.getMidY()});
    }
    return std::nullopt;
}

// The castle shop's checks, then event 113 as the shop's purchase sends it.
void HostRunner::BuyCastle(const InputEvent& event) {
    auto* kingdom = dynamic_cast<KingdomScene*>(engine::Director::getInstance()->getRunningScene());
    LandLayer* layer = kingdom ? kingdom->GetLandLayer() : nullptr;
    LandSave* save = layer ? layer->mpLandSave : nullptr;
    const Config* config = Config::GetInstance();
    CastleEntityDefinition* entity = config ? config->GetCastleDefinitionByID(event.value) : nullptr;
    const Profile* profile = Profile::GetInstance();
    const std::string what = "buy castle " + std::to_string(event.value);
    if (!save || !entity || !profile) {
        FailStep(event, what + ": no kingdom map or no such castle entity");
        return;
    }
    // Brought up to date first, as both the offer list and the build check below are read from the
    // save.
    save->Refresh();
    const auto& list = save->getCastleShopList();
    // Being listed is not enough: the entity must also be one that can be built now.
    if (std::find(list.begin(), list.end(), entity) == list.end() || !save->canBuildEntity(entity)) {
        FailStep(event, what + ": the castle shop does not offer it");
        return;
    }
    if (profile->GetCurrencyValue(entity->meCurrency) < entity->GetBuyNowPrice()) {
        FailStep(event, what + ": the balance does not cover its price");
        return;
    }
    engine::log(kTag, engine::LogLevel::Info, "t=%.2f %s", mGameTime, what.c_str());
    // The host takes no money and builds nothing itself; that is left to whatever handles the
    // event.
    sendEvent(new VRNEvent("VRNEventType::kVRNEventCastleBoughtInstant", kVRNEventCastleBoughtInstant,
                           new VRNEventData<CastleEntityDefinition*>(entity)));
}

std::optional<engine::Vec2> HostRunner::FindMarker(int index) {
    // The kingdom's castle markers, else the village's slot markers.
    if (dynamic_cast<KingdomScene*>(engine::Director::getInstance()->getRunningScene()))
        return FindKingdomMarker(index);
    auto* village = dynamic_cast<VillageScene*>(engine::Director::getInstance()->getRunningScene());
    if (!village || !village->GetMapSprite() || village->GetSpotMarkers().empty()) return std::nullopt;
    // The marked slots in the order the spots were marked: by spot type, in layout order.
    std::vector<MapSlotDefinition*> marked;
    EntityDefinition* entity = village->GetEntityToBuild();
    // The type has to match the one the village marked its slots with, or the list below would
    // hold other slots. It is upgrade for an entity built on others, build for the rest, and swap
    // in swap mode, where the entity is the one standing on the source slot.
    VillageMarkerType type = entity && !entity->mvBuildOnIDs.empty() ? kVillageMarkerUpgrade : kVillageMarkerBuild;
    if (MapSlotDefinition* source = village->GetSwapSourceSlot();
        source && village->GetMode() == kVillageSceneModeSwap) {
        const Config* config = Config::GetInstance();
        entity = config ? config->GetEntityDefinition(source->GetCurrentEntityID()) : nullptr;
        type = kVillageMarkerSwap;
    }
    // Slots without a marker are left out, so that the numbers match the markers the player sees.
    for (MapSlotDefinition* slot : village->GetSpotsForEntity(entity, type))
        if (village->GetSpotMarkers().count(slot)) marked.push_back(slot);
    // Markers count from 1: with three of them 1 to 3 pass, and 3 reads element 2.
    if (index < 1 || index > static_cast<int>(marked.size())) return std::nullopt;
    const engine::Rect box = marked[static_cast<size_t>(index - 1)]->GetTouchRect();
    return village->GetMapSprite()->convertToWorldSpace({box.getMidX(), box.getMidY()});
}

std::optional<engine::Vec2> HostRunner::FindBuilding(int entityId) {
    auto* village = dynamic_cast<VillageScene*>(engine::Director::getInstance()->getRunningScene());
    if (!village) return std::nullopt;
    for (const auto& [id, slot] : village->GetSlotsByID()) {
        (void)id;
        // When several buildings are of this entity, the first in the map's order is taken.
        if (!slot->HasBuilding() || slot->GetCurrentEntityID() != entityId || !slot->mpBuilding) continue;
        const engine::Node* node = slot->mpBuilding;
        // Without a parent there is no space to convert from, and the search ends here.
        if (!node->getParent()) return std::nullopt;
        const engine::Rect box = node->getBoundingBox();
        return node->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()});
    }
    return std::nullopt;
}

std::optional<engine::Vec2> HostRunner::FindMenuButton(const std::string& button) {
    auto* village = dynamic_cast<VillageScene*>(engine::Director::getInstance()->getRunningScene());
    auto* menu = village ? dynamic_cast<VillageBuildingMenu*>(village->GetBuildingMenu()) : nullptr;
    if (!menu) return std::nullopt;
    // Any name other than "paint" means the swap button. The casts bring the two getters to one
    // type, which the conditional operator needs.
    const engine::Node* node = button == "paint" ? static_cast<const engine::Node*>(menu->GetPaintButtonNode())
                                                 : static_cast<const engine::Node*>(menu->GetSwapButtonNode());
    if (!node || !node->isVisible() || !node->getParent()) return std::nullopt;
    const engine::Rect box = node->getBoundingBox();
    return node->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()});
}

namespace {
// Null when no game scene runs, when no shop is among the open popups, or when the popup found is
// of another class; both shop finders test for it.
ShopPopup* OpenShop() {
    SRScene* scene = SRScene::GetRunningSRScene();
    return scene ? dynamic_cast<ShopPopup*>(scene->GetPopupFromStack(kSRPopupTypeVillageShop)) : nullptr;
}

// A node shows only when its ancestors are visible too, so the walk goes up to the root. Null
// gives true, so it has to be ruled out before the call.
bool ShownOnScreen(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// Works in the node's own space, from 0 to its content size, so unlike the bounding box it needs
// no parent.
engine::Vec2 WorldCentre(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
}
}  // namespace

std::optional<engine::Vec2> HostRunner::FindShopCell(int id) {
    ShopPopup* shop = OpenShop();
    engine::TableView* table = shop ? shop->GetTableView() : nullptr;
    if (!table) return std::nullopt;
    const engine::Size view = table->getViewSize();
    // These two corners of the list's view, in world space, decide later whether a cell can be
    // reached.
    const engine::Vec2 low = table->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Vec2 high = table->convertToWorldSpace({view.width, view.height});
    // Only the rows the table now holds are searched. It keeps none for rows scrolled out of view,
    // so an item further down is not found until the script scrolls to it.
    for (engine::TableViewCell* used : table->getCellsUsed()) {
        auto* row = dynamic_cast<ShopTableRow*>(used);
        if (!row) continue;
        for (TableCell* cell : row->GetCells()) {
            // Stays -1 for a cell of another kind or one without a definition, so it matches no
            // real id.
            int shown = -1;
            if (auto* entity = dynamic_cast<EntityTableCell*>(cell))
                shown = entity->GetEntityDefinition() ? entity->GetEntityDefinition()->miID : -1;
            else if (auto* resource = dynamic_cast<ResourceEntityTableCell*>(cell))
                shown = resource->GetResourceDefinition() ? resource->GetResourceDefinition()->miResourceID : -1;
            else if (auto* castle = dynamic_cast<CastleEntityTableCell*>(cell))
                shown = castle->GetEntity() ? castle->GetEntity()->miID : -1;
            if (shown != id || !ShownOnScreen(cell)) continue;
            const engine::Vec2 centre = WorldCentre(cell);
            // A row scrolled out of the list's view cannot be touched.
            if (centre.x < low.x || centre.y < low.y || centre.x > high.x || centre.y > high.y) return std::nullopt;
            return centre;
        }
    }
    return std::nullopt;
}

std::optional<engine::Vec2> HostRunner::FindShopButton(const std::string& button, std::string& why) {
    ShopPopup* shop = OpenShop();
    InfoNode* pane = shop ? shop->GetInfoNode() : nullptr;
    // Each refusal puts its own reason into `why`, so that the failed step tells a missing button
    // from a hidden or a disabled one.
    if (!pane) {
        why = "no open shop";
        return std::nullopt;
    }
    // Any name other than "build" and "buy" means the sell button, which only the resource pane
    // has; on another pane `found` stays null.
    SRButton* found = nullptr;
    if (button == "build")
        found = pane->GetBuildButton();
    else if (button == "buy")
        found = pane->GetBuyButton();
    else if (auto* market = dynamic_cast<ResourceInfoNode*>(pane))
        found = market->GetSellButton();
    if (!found) {
        why = "the pane has no such button";
        return std::nullopt;
    }
    if (!ShownOnScreen(found)) {
        why = "the button is hidden";
        return std::nullopt;
    }
    if (!found->isEnabled()) {
        why = "the button is disabled";
        return std::nullopt;
    }
    return WorldCentre(found);
}

std::optional<engine::Vec2> HostRunner::FindVillageNode(int iconTag) {
    auto* village = dynamic_cast<VillageScene*>(engine::Director::getInstance()->getRunningScene());
    if (!village) return std::nullopt;
    engine::Node* node = nullptr;
    if (iconTag == -1)
        node = village->GetCaravan();
    else if (village->GetIconsMenu())
        node = village->GetIconsMenu()->getChildByTag(iconTag);
    if (!node || !node->isVisible() || !node->getParent()) return std::nullopt;
    const engine::Rect box = node->getBoundingBox();
    return node->getParent()->convertToWorldSpace({box.getMidX(), box.getMidY()});
}

// Checks the village and the entity, then the offer, then the payment. The first check that fails
// ends the step before any event is sent, so a refused purchase changes nothing.
void HostRunner::Buy(const InputEvent& event) {
    auto* village = dynamic_cast<VillageScene*>(engine::Director::getInstance()->getRunningScene());
    VillageDefinition* definition = village ? village->GetCurrentVillageDefinition() : nullptr;
    Config* config = Config::GetInstance();
    EntityDefinition* entity = config ? config->GetEntityDefinition(event.value) : nullptr;
    const std::string what = "buy " + std::to_string(event.value) + (event.gold ? " gold" : "");
    if (!definition || !entity) {
        FailStep(event, what + ": " + (definition ? "no such entity" : "the running scene is no village"));
        return;
    }
    // The shop's own checks: offered now and payable the chosen way.
    std::set<int> offered;
    definition->GetNumberOfEntitiesThanCanBeBuild(entity->meEntityType, &offered);
    if (!offered.count(entity->miID)) {
        const Profile* profile = Profile::GetInstance();
        // The lines below only explain the refusal: a level too low is named first, then missing
        // resources. When neither applies, the plain reason stands.
        std::string why = "the shop does not offer it now";
        if (profile && profile->Level < definition->GetLevelRequiredForEntityWithOffset(entity))
            why += " (level " + std::to_string(profile->Level) + " of " +
                   std::to_string(definition->GetLevelRequiredForEntityWithOffset(entity)) + ")";
        else if (!definition->CheckIfHaveEnoughResourcesForEntity(entity))
            why += " (resources short)";
        FailStep(event, what + ": " + why);
        return;
    }
    if (!village->CanPayForEntity(entity, event.gold)) {
        FailStep(event, what + ": it cannot be paid that way");
        return;
    }
    engine::log(kTag, engine::LogLevel::Info, "t=%.2f %s", mGameTime, what.c_str());
    // Buildings and workers have events of their own, and any other type is bought as a tool.
    // `gold` chooses between the two events of each kind.
    switch (entity->meEntityType) {
        case kEntityTypeBuilding:
            sendEvent(new VRNEvent(
                "buy building", event.gold ? kVRNEventBuildingBoughtGold : kVRNEventRequestedBuyingBuildingForResources,
                new VRNEventData<EntityDefinition*>(entity)));
            break;
        case kEntityTypeWorker:
            sendEvent(new VRNEvent("buy worker",
                                   event.gold ? kVRNEventWorkerBoughtGold : kVRNEventWorkerBoughtResources,
                                   new VRNEventData<EntityDefinition*>(entity)));
            break;
        default:
            sendEvent(new VRNEvent("buy tool", event.gold ? kVRNEventToolBoughtGold : kVRNEventToolBought,
                                   new ToolBoughtData(entity, false)));
            break;
    }
}

// The common end of the tap steps that look for a target. `point` has to hold a value: the callers
// fail the step themselves when their search finds nothing.
void HostRunner::TapFound(const InputEvent& event, const char* what, const std::string& name,
                          const std::optional<engine::Vec2>& point) {
    // What lies beyond the screen's edge a player cannot touch: the script scrolls it in first.
    const auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    // The edges themselves still count as on screen: with a visible width of 1024 from 0, x = 1024
    // is touched and 1025 fails the step.
    if (point->x < origin.x || point->y < origin.y || point->x > origin.x + visible.width ||
        point->y > origin.y + visible.height) {
        char where[64];
        std::snprintf(where, sizeof where, "%.0f %.0f", point->x, point->y);
        FailStep(event,
                 std::string("tap ") + what + (name.empty() ? "" : " ") + name + ": at " + where + ", off the screen");
        return;
    }
    engine::log(kTag, engine::LogLevel::Info, "t=%.2f tap %s %s at %.0f %.0f", mGameTime, what, name.c_str(), point->x,
                point->y);
    Touch(kBegan, *point);
    Touch(kEnded, *point);
}

// Serves both the popup and the scene check. A popup may stand anywhere in the stack for the step
// to hold, while the failure message names only the topmost one.
void HostRunner::Expect(const InputEvent& event) {
    const bool popup = event.kind == InputEvent::Kind::ExpectPopup;
    SRScene* scene = SRScene::GetRunningSRScene();
    const char* what = popup ? "popup" : "scene";
    if (popup ? scene && scene->GetPopupFromStack(static_cast<SRPopupType>(event.value))
              : scene && scene->GetSceneType() == static_cast<SceneType>(event.value)) {
        engine::log(kTag, engine::LogLevel::Info, "t=%.2f expect %s %d: holds", mGameTime, what, event.value);
        return;
    }
    std::string found = "no game scene runs";
    if (scene && popup) {
        SRPopup* top = scene->GetTopmostPopup();
        found = top ? "the top popup is " + std::to_string(static_cast<int>(top->mePopupType)) : "no popup is open";
    } else if (scene) {
        found = "the scene is " + std::to_string(static_cast<int>(scene->GetSceneType()));
    }
    FailStep(event, std::string("expect ") + what + " " + std::to_string(event.value) + ": " + found);
}

void HostRunner::ExpectNotification(const InputEvent& event) {
    const PNManager* notifications = PNManager::GetInstance();
    SRScene* scene = SRScene::GetRunningSRScene();
    const auto* shown =
        dynamic_cast<const Notification*>(scene ? scene->getChildByTag(PNManager::GetNotificationTag()) : nullptr);
    // -1 means that none is shown, so an event value of -1 holds on a scene without a notification
    // and one comparison serves both cases.
    const int type = shown ? static_cast<int>(shown->GetType()) : -1;
    const std::string expected = event.value < 0 ? "none" : std::to_string(event.value);
    if (type == event.value) {
        engine::log(kTag, engine::LogLevel::Info, "t=%.2f expect notification %s: holds", mGameTime, expected.c_str());
        return;
    }
    const std::string found = !notifications ? "no notification queue"
                              : shown        ? "the scene shows " + std::to_string(type)
                                             : "the scene shows none";
    FailStep(event, "expect notification " + expected + ": " + found);
}

void HostRunner::ExpectTutorial(const InputEvent& event) {
    const TutorialManager* tutorials = TutorialManager::GetInstance();
    const int current = tutorials ? static_cast<int>(tutorials->GetCurrentTutorial()) : -1;
    // Without a manager the step fails whatever was expected, so the -1 used above cannot match by
    // accident.
    if (tutorials && current == event.value) {
        engine::log(kTag, engine::LogLevel::Info, "t=%.2f expect tutorial %d: holds", mGameTime, event.value);
        return;
    }
    FailStep(event, "expect tutorial " + std::to_string(event.value) + ": " +
                        (tutorials ? "the current tutorial is " + std::to_string(current) : "no tutorial manager"));
}

void HostRunner::FailStep(const InputEvent& event, const std::string& why) { FailStep(event.line, why); }

// Logs the failure where it happens and keeps its text, because ReportSummary lists the failed
// steps again at the end and takes the exit status from them.
void HostRunner::FailStep(int line, const std::string& why) {
    engine::log(kTag, engine::LogLevel::Error, "t=%.2f line %d: %s", mGameTime, line, why.c_str());
    mFailedSteps.push_back("line " + std::to_string(line) + ": " + why);
}

// Called when the loop ended without a stop signal. Events from `nextEvent` on become failed
// steps, so that a script longer than the run cannot pass as done.
void HostRunner::FailLeftovers(size_t nextEvent) {
    // A quit line ends the script where it stands; what follows it was left out on purpose.
    if (mQuitLine && nextEvent < mEvents.size()) {
        engine::log(kTag, engine::LogLevel::Warning, "t=%.2f %zu script line(s) after the quit not run", mGameTime,
                    mEvents.size() - nextEvent);
        nextEvent = mEvents.size();
    }
    // Game time tells the cases apart: at or past --seconds the time ran out, below it something
    // ended the game early.
    const char* why = mGameTime >= mOptions.seconds ? "--seconds ran out" : "the game ended";
    for (size_t i = nextEvent; i < mEvents.size(); ++i) {
        char text[128];
        std::snprintf(text, sizeof text, "not run: timed at %.2f s, and %s at %.2f s", mEvents[i].time, why, mGameTime);
        FailStep(mEvents[i], text);
    }
    // Runs after a quit line as well: a chain asked for before the quit still had to be traced.
    FailPendingChains("the board did not wait for it before the run ended");
}

// Fails both queues under their own script lines and empties them, so that no chain is reported
// twice or carried over to another board.
void HostRunner::FailPendingChains(const std::string& why) {
    for (const PendingChain& chain : mPendingShipChains) FailStep(chain.line, "chain ship: never traced, " + why);
    for (const PendingChain& chain : mPendingChains) FailStep(chain.line, "chain: never traced, " + why);
    mPendingShipChains.clear();
    mPendingChains.clear();
}

// Opens a board from whatever scene runs, preparing by hand what the player's way in would have
// prepared. The checks come before any write, so a refused step leaves the game's data as it was.
void HostRunner::OpenBoard(const InputEvent& event, BoardMode mode) {
    const bool mine = mode == kBoardModeMine;
    const std::string step = mine ? "board mine" : (mode == kBoardModeSea ? "board sea" : "board field");
    Profile* profile = Profile::GetInstance();
    Config* config = Config::GetInstance();
    if (!profile || !config) {
        FailStep(event, step + ": no profile yet to open a board for");
        return;
    }
    // The village asked for, else the player's current one, else 1: an event value of 0 with
    // CurrentVillage at 3 opens village 3.
    const int id = event.value >= 1 ? event.value : (profile->CurrentVillage >= 1 ? profile->CurrentVillage : 1);
    VillageDefinition* village = config->GetVillageDefinition(id);
    if (!village) {
        FailStep(event, step + ": no village " + std::to_string(id));
        return;
    }
    if (mine) {
        // What the entry popup writes once its bar holds the ten moves that let the player in.
        MineData* data = village->GetGameRuleset() ? village->GetGameRuleset()->mpMineData : nullptr;
        if (!data || data->miMoves < kMineEntryMoves) {
            FailStep(event, step + ": village " + std::to_string(id) + " has no mine of 10 moves");
            return;
        }
        // Exactly ten moves from tier 0, also for a mine that allows more.
        data->miEntryMoves = kMineEntryMoves;
        data->miStartingTier = 0;
    }
    if (mode == kBoardModeSea) {
        // What the entry popup writes once cargo is loaded; a village without a sea is refused.
        SeaData* data = village->GetGameRuleset() ? village->GetGameRuleset()->mpSeaData : nullptr;
        if (!data || data->miPresetID < 0) {
            FailStep(event, step + ": village " + std::to_string(id) + " has no sea");
            return;
        }
        // Cargo already loaded is kept; only a count of zero or less is replaced, by 10 ship moves
        // or 5 island moves.
        if (data->miShipMoves <= 0) data->miShipMoves = kSeaShipMoves;
        if (data->miIslandMoves <= 0) data->miIslandMoves = kSeaIslandMoves;
    }
    engine::log(kTag, engine::LogLevel::Info, "t=%.2f %s of village %d", mGameTime, step.c_str(), id);
    // What the way through the village does before a board is entered: the board's atlases are
    // loaded and the village's tiles become the active ones.
    if (!Loading::sbAdditionalAtlasesLoaded) Loading::LoadAdditionalAtlases();
    village->SetActivePuzzlesFromPreset();
    auto* transition =
        TransitionDefferedFade::create(0.6f, engine::Color3B(0, 0, 0), [village, mode]() -> engine::Scene* {
            // Made inside the transition's callback, so village and mode are captured by value:
            // the callback may run after this function has returned.
            return BoardScene::sceneWithVillage(mode, kSceneTypeNone, village, -1);
        });
    engine::Director::getInstance()->replaceScene(transition);
}

void HostRunner::OpenEntryPopup(const InputEvent& event) {
    Profile* profile = Profile::GetInstance();
    Config* config = Config::GetInstance();
    SRScene* scene = SRScene::GetRunningSRScene();
    const std::string what = "enter " + event.name;
    if (!profile || !config || !scene) {
        FailStep(event, what + ": no game scene with a profile yet");
        return;
    }
    // Chooses the village in the same way as OpenBoard.
    const int id = event.value >= 1 ? event.value : (profile->CurrentVillage >= 1 ? profile->CurrentVillage : 1);
    VillageDefinition* village = config->GetVillageDefinition(id);
    if (!village) {
        FailStep(event, what + ": no village " + std::to_string(id));
        return;
    }
    // Any name other than the first three opens the sea popup, so the names have to be checked
    // before they get here.
    const SRPopupType type = event.name == "field"  ? kSRPopupTypeEnterField
                             : event.name == "cave" ? kSRPopupTypeEnterCave
                             : event.name == "mine" ? kSRPopupTypeEnterMine
                                                    : kSRPopupTypeEnterSea;
    engine::log(kTag, engine::LogLevel::Info, "t=%.2f %s of village %d", mGameTime, what.c_str(), id);
    // The popup shows the board's resources and tools: asked for before play left the menu, it
    // needs the atlases the way through the village has loaded.
    if (!Loading::sbAdditionalAtlasesLoaded) Loading::LoadAdditionalAtlases();
    if (!scene->TryToAddPopup(type, new VillagePopupData(0, village, false), false))
        FailStep(event, what + ": the scene did not open popup " + std::to_string(static_cast<int>(type)));
}

void HostRunner::UseToolOnBoard(const InputEvent& event) {
    auto* scene = dynamic_cast<BoardScene*>(engine::Director::getInstance()->getRunningScene());
    Config* config = Config::GetInstance();
    EntityDefinition* tool = config ? config->GetToolDefinition(event.value) : nullptr;
    Profile* profile = Profile::GetInstance();
    const std::string name = "tool " + std::to_string(event.value);
    if (!scene || !scene->GetBoard() || !tool || !profile) {
        FailStep(event, name + ": no board scene runs, or no such tool");
        return;
    }
    // Asked before a tool is handed out, so that a refused step leaves the player's tools as they
    // were.
    if (!scene->CanUseTool(tool, true)) {
        FailStep(event, name + ": the board cannot use it now");
        return;
    }
    // A player who holds none is given one, so that the step does not depend on what earlier play
    // has earned.
    if (profile->GetToolQuantity(tool->miID) < 1) {
        profile->UnlockTool(tool->miID);
        profile->ChangeToolQuantity(tool->miID, 1);
    }
    engine::log(kTag, engine::LogLevel::Info, "t=%.2f tool %d", mGameTime, event.value);
    scene->UseTool(tool, engine::Vec2::ZERO);
}

void HostRunner::GiveTool(const InputEvent& event) {
    Config* config = Config::GetInstance();
    // For this event `tile` carries the tool's id and `value` the amount.
    EntityDefinition* tool = config ? config->GetToolDefinition(event.tile) : nullptr;
    Profile* profile = Profile::GetInstance();
    const std::string name = "give tool " + std::to_string(event.tile);
    if (!tool || !profile) {
        FailStep(event, name + ": no profile yet, or no such tool");
        return;
    }
    profile->UnlockTool(tool->miID);
    profile->ChangeToolQuantity(tool->miID, event.value);
    // Reads the quantity back, so the log shows the total held and not the amount given.
    engine::log(kTag, engine::LogLevel::Info, "t=%.2f %s: the player holds %d", mGameTime, name.c_str(),
                profile->GetToolQuantity(tool->miID));
}

void HostRunner::GiveAlmanacTab(const InputEvent& event) {
    Profile* profile = Profile::GetInstance();
    const std::string name = "give almanac " + std::to_string(event.value);
    if (!profile) {
        FailStep(event, name + ": no profile yet");
        return;
    }
    // Unlocked and new, as the first badge, achievement or collection marks its tab.
    profile->SetAlmanacTabAsUnlockedAndNew(static_cast<AlmanacMode>(event.value), true, true);
    engine::log(kTag, engine::LogLevel::Info, "t=%.2f %s: the tab is unlocked", mGameTime, name.c_str());
}

namespace {

// The shortest valid chain of selectable tiles: chains grow through the board's legal moves, and a
// chain counts once it is as long as the board's minimum for it. While the board collects its free
// tiles at its end, a single tile is a chain of its own. A `kind` above 0 is the kind the chain starts on.
std::vector<Puzzle*> ShortestChain(const Board& board, int kind) {
    const size_t shortest = board.GetState() == BOARD_STATE_COLLECTING_FREE_PUZZLES ? 1 : 2;
    const auto* sea = dynamic_cast<const SeaBoard*>(&board);
    // The board's minimum is asked for the chain at hand, as it may depend on the tiles in it.
    // With a floor of 2 and a minimum of 3, a pair is refused and three tiles pass.
    auto valid = [&board, shortest](const std::vector<Puzzle*>& chain) {
        return static_cast<int>(chain.size()) >= std::max(static_cast<int>(shortest), board.GetMinGroupForChain(chain));
    };
    std::vector<Puzzle*> chain;
    // Searches depth first: adds a legal tile, goes deeper, and takes it off again when no valid
    // chain of the wanted length follows. It is a std::function because a plain lambda cannot call
    // itself by name.
    std::function<bool(size_t)> grow = [&](size_t length) {
        if (chain.size() == length) return valid(chain);
        for (const auto& move : board.GetAllLegalMovesForChain(chain)) {
            // Only the first tile of a move is added, and an empty move is passed over.
            Puzzle* next = move.empty() ? nullptr : move.front();
            if (!next || next->GetTouchState() != kTouchStateNormal) continue;
            // Keeps a tile from being used twice; otherwise two neighbours could be joined back
            // and forth to any length.
            if (std::find(chain.begin(), chain.end(), next) != chain.end()) continue;
            chain.push_back(next);
            if (grow(length)) return true;
            chain.pop_back();
        }
        return false;
    };
    // Searches the whole board for one length before trying the next, so the first hit is a
    // shortest chain. The cap of 8 bounds the search on a board without a valid chain, and a chain
    // that would need nine tiles is not found.
    for (size_t length = shortest; length <= 8; ++length)
        for (int column = 0; column < board.GetColumnsCount(); ++column)
            for (int row = 0; row < board.GetRowsCount(); ++row) {
                Puzzle* start = board.GetPuzzle(column, row);
                // On a sea board a chain from the ship is a voyage, which `chain ship` traces, and an
                // island chain needs the island moves the board would take it with.
                if (!start || start->GetTouchState() != kTouchStateNormal || start->IsShip()) continue;
                if (sea && !sea->TakesIslandChainFrom(start)) continue;
                if (kind > 0 && start->GetPuzzleID() != kind) continue;
                chain = {start};
                if (grow(length)) return chain;
            }
    // Empty means that no chain exists; the caller has to test for it before it reads the first
    // tile.
    return {};
}

// From the sea board's ship, the first run of `steps` tiles it may sail: each step an unchained
// neighbour that the board would leave selectable after the chain so far (within the range, legal
// after the head), searched depth first in column-then-row order.
std::vector<Puzzle*> ShipChain(SeaBoard& sea, int steps) {
    Puzzle* ship = sea.GetShip();
    if (!ship) return {};
    // The search below changes the board's real chain in order to ask its questions, so the chain
    // found here is put back at the end whether or not the search succeeds.
    const std::vector<Puzzle*> kept = sea.GetChain();
    std::vector<Puzzle*> chain = {ship};
    std::function<bool()> grow = [&]() {
        // The ship itself is the first entry, so three steps make a chain of four tiles.
        if (static_cast<int>(chain.size()) == steps + 1) return true;
        Puzzle* head = chain.back();
        // Goes through the 3 by 3 block around the head. The test inside drops the head itself,
        // the ship, places without a tile and tiles in rows beyond the board's row count.
        for (int dc = -1; dc <= 1; ++dc)
            for (int dr = -1; dr <= 1; ++dr) {
                Puzzle* next = sea.GetPuzzle(head->GetColumn() + dc, head->GetRow() + dr);
                if (!next || next == head || next->IsShip() || next->GetRow() >= sea.GetRowsCount()) continue;
                if (std::find(chain.begin(), chain.end(), next) != chain.end()) continue;
                // The board judges the distance by the chain it holds, so it is given the chain so
                // far before each candidate: a deeper call that failed has left a longer one
                // there.
                sea.SetChain(chain);
                const bool legal = sea.CheckDistanceFromShip(next) &&
                                   (head->IsLegalPuzzle(next) || sea.CheckIfLegalWhileMovingShip(head, next));
                if (!legal) continue;
                chain.push_back(next);
                if (grow()) return true;
                chain.pop_back();
            }
        return false;
    };
    const bool found = grow();
    sea.SetChain(kept);
    return found ? chain : std::vector<Puzzle*>();
}

// Tracing gives each step from tile to tile 0.1 s and holds the last tile for 0.3 s, so a chain of
// four takes 3 * 0.1 + 0.3 = 0.6 s of game time.
constexpr double kChainSecondsPerTile = 0.1;
constexpr double kChainHold = 0.3;
constexpr double kNotificationWaitSeconds = 10.0;

}  // namespace

// Called once per frame, it either moves on the chain being traced or, when there is none, starts
// the next queued one if the board is ready. It starts one chain per call at most, and the rest
// wait until that one has been lifted.
void HostRunner::StepChain(float dt) {
    if (mChain.active) {
        mChain.elapsed += dt;
        // Index of the tile the finger has reached, held at the last one: 0.25 s gives tile 2. The
        // finger jumps from tile to tile, so no frame may last longer than the 0.1 s a tile gets,
        // or a tile is passed over.
        const size_t reached =
            std::min(mChain.points.size() - 1, static_cast<size_t>(mChain.elapsed / kChainSecondsPerTile));
        Touch(kMoved, mChain.points[reached]);
        const double end = kChainSecondsPerTile * static_cast<double>(mChain.points.size() - 1) + kChainHold;
        if (mChain.elapsed >= end) {
            Touch(kEnded, mChain.points.back());
            mChain.active = false;
        }
        return;
    }
    if (mPendingChains.empty() && mPendingShipChains.empty()) return;
    if (!BoardOnScreen()) {
        // The board they were asked for has gone: the next board must not take them.
        FailPendingChains("the board was left first");
        return;
    }
    // Scripted touches share one finger, so a chain waits until the drag has been released.
    if (mDrag.active) return;
    Board* board = Board::GetCurrentBoard();
    if (board && board->GetState() == BOARD_STATE_FINISHED) {
        // The board has played out: the chains asked for beyond its end are not owed.
        engine::log(kTag, engine::LogLevel::Info, "t=%.2f the board has finished; %d chain(s) left untraced", mGameTime,
                    static_cast<int>(mPendingChains.size() + mPendingShipChains.size()));
        mPendingChains.clear();
        mPendingShipChains.clear();
        return;
    }
    const bool waiting = board && (board->GetState() == BOARD_STATE_WAITING_FOR_INPUT ||
                                   board->GetState() == BOARD_STATE_COLLECTING_FREE_PUZZLES);
    // A board that is not ready is no failure: the chains stay queued and the question is asked
    // again in the next frame.
    if (!waiting || !board->IsInputEnabled()) return;
    // A chain waits for the notifications on screen or due to finish, ten seconds at most.
    if (const PNManager* notifications = PNManager::GetInstance();
        notifications && !notifications->IsNotificationQueueFinished()) {
        // A negative value means that no wait has begun. The wait counts from the first frame in
        // which notifications held a chain back, not from the moment the chain was queued.
        if (mNotificationWaitSince < 0.0) mNotificationWaitSince = mGameTime;
        if (mGameTime - mNotificationWaitSince <= kNotificationWaitSeconds) return;
        mNotificationWaitSince = -1.0;
        FailPendingChains("the notifications did not finish within 10 s");
        return;
    }
    // The notifications are done, so the next wait starts counting afresh.
    mNotificationWaitSince = -1.0;
    std::vector<Puzzle*> chain;
    // Ship chains go before tile chains, whatever order the script asked for them in.
    if (!mPendingShipChains.empty()) {
        // Both values are copied out because the erase below destroys the entry.
        const int steps = mPendingShipChains.front().value;
        const int line = mPendingShipChains.front().line;
        mPendingShipChains.erase(mPendingShipChains.begin());
        auto* sea = dynamic_cast<SeaBoard*>(board);
        // A board drawn so that the ship cannot make all the steps sails the most it can.
        for (int tried = steps; sea && chain.empty() && tried >= 1; --tried) {
            // Tries the full number of steps first and then fewer: when 5 are asked for and 3 are
            // possible, it tries 5, 4 and 3 and logs a warning.
            chain = ShipChain(*sea, tried);
            if (!chain.empty() && tried < steps)
                engine::log(kTag, engine::LogLevel::Warning, "t=%.2f chain ship: the ship can sail %d of %d step(s)",
                            mGameTime, tried, steps);
        }
        // Also empty when this is no sea board, as the loop then did not run; the message tells
        // the two cases apart.
        if (chain.empty()) {
            FailStep(line, sea ? "chain ship: the ship cannot sail " + std::to_string(steps) + " step(s)"
                               : std::string("chain ship: not a sea board"));
            return;
        }
    } else {
        const int kind = mPendingChains.front().value;
        const int line = mPendingChains.front().line;
        mPendingChains.erase(mPendingChains.begin());
        // Searched only now, on the board as it stands, since each chain taken before may have
        // changed the tiles.
        chain = ShortestChain(*board, kind);
        if (chain.empty()) {
            const auto* sea = dynamic_cast<const SeaBoard*>(board);
            // Used only to explain the failure: without island moves the sea board takes no island
            // chain, however well the tiles match.
            const bool spent = sea && TimeFlowBar::mpInstance && TimeFlowBar::mpInstance->GetIslandMovesLeft() < 1;
            FailStep(line, (kind > 0 ? "chain tile " + std::to_string(kind) + ": no valid chain of that kind"
                                     : std::string("chain: no valid chain on the board")) +
                               (spent ? " (the island moves are spent)" : ""));
            return;
        }
    }
    mChain.points.clear();
    // The points are worked out once, before the press, so the tiles are expected to stay in place
    // while the chain is traced.
    for (Puzzle* tile : chain) mChain.points.push_back(board->convertToWorldSpace(tile->GetTruePosition()));
    engine::log(kTag, engine::LogLevel::Info, "t=%.2f tracing a chain of %zu tiles from a tile of kind %d", mGameTime,
                chain.size(), chain.front()->GetPuzzleID());
    mChain.active = true;
    mChain.elapsed = 0.0;
    // The press lands on the first tile in this frame; the moves begin with the next call.
    Touch(kBegan, mChain.points.front());
}

engine::Vec2 HostRunner::ScriptPoint(const InputEvent& event, float x, float y) const {
    // Points counted from the centre suit any frame shape: with a visible area of 1024x640 at
    // origin 0, (-100, 50) becomes (412, 370).
    if (!event.fromCentre) return {x, y};
    const auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    return director->getVisibleOrigin() + engine::Vec2(visible.width / 2.f + x, visible.height / 2.f + y);
}

// Sets the state of the drag anew and presses at once; StepDrag then does the moves and the
// release. The script line is kept because a failure shows only at the end of the drag.
void HostRunner::StartDrag(const InputEvent& event, const engine::Vec2& from, const engine::Vec2& to) {
    mDrag.active = true;
    mDrag.from = from;
    mDrag.to = to;
    mDrag.duration = event.duration;
    mDrag.elapsed = 0.0;
    mDrag.line = event.line;
    mDrag.judged = false;
    mDrag.maps.clear();
    Touch(kBegan, from);
}

void HostRunner::StepDrag(float dt) {
    if (!mDrag.active) return;
    mDrag.elapsed += dt;
    // The share of the way covered, held at 1: half a second into a two-second drag gives 0.25. A
    // duration of 0 counts as finished at once, which also avoids dividing by zero.
    const double t = mDrag.duration > 0 ? std::min(1.0, mDrag.elapsed / mDrag.duration) : 1.0;
    const engine::Vec2 p = mDrag.from + (mDrag.to - mDrag.from) * static_cast<float>(t);
    // At t = 1 this sends the end point, still as a move; the release follows below in the same
    // frame.
    Touch(kMoved, p);
    if (t >= 1.0) {
        // Judged before the lift: a quick release glides on, a map at its edge never moved.
        if (mDrag.judged && !mDrag.maps.empty() && MapPositions() == mDrag.maps)
            FailStep(mDrag.line, "drag moved nothing: every map on screen stands at its edge");
        Touch(kEnded, p);
        mDrag.active = false;
    }
}

// Collects the content position of each visible scroll layer. A hidden node is skipped together
// with its children. The walk takes an unchanged tree in the same order, so StepDrag can compare
// two results element by element, and a different number of maps counts as a difference too.
std::vector<engine::Vec2> HostRunner::MapPositions() const {
    std::vector<engine::Vec2> positions;
    std::vector<const engine::Node*> open{engine::Director::getInstance()->getRunningScene()};
    while (!open.empty()) {
        const engine::Node* node = open.back();
        open.pop_back();
        if (!node || !node->isVisible()) continue;
        if (const auto* map = dynamic_cast<const ScrollLayer*>(node); map && map->getContent())
            positions.push_back(map->getContent()->getPosition());
        for (const engine::Node* child : node->getChildren()) open.push_back(child);
    }
    return positions;
}

void HostRunner::Touch(int phase, const engine::Vec2& designPoint) {
    auto* director = engine::Director::getInstance();
    // Scripts speak design points; the Android side delivers frame pixels.
    engine::Vec2 frame = director->convertToUI(designPoint);
    // One finger id for all scripted touches, so that a press, its moves and its release are taken
    // as one touch.
    const int id = 0;
    auto* dispatcher = director->getEventDispatcher();
    switch (phase) {
        case kBegan:
            dispatcher->handleTouchesBegin(1, &id, &frame.x, &frame.y);
            break;
        case kMoved:
            dispatcher->handleTouchesMove(1, &id, &frame.x, &frame.y);
            break;
        default:
            dispatcher->handleTouchesEnd(1, &id, &frame.x, &frame.y);
            break;
    }
}

// Draws the current scene once into a software renderer and writes the picture. Game time does not
// move, and a picture that cannot be written is noted for the summary while the run goes on.
void HostRunner::TakeScreenshot(const std::string& name) {
    auto* director = engine::Director::getInstance();
    engine::Size size = director->getWinSize();
    // A window size below one pixel cannot be drawn to, so the frame size takes its place.
    if (size.width < 1.f || size.height < 1.f) size = engine::Size(mOptions.frameWidth, mOptions.frameHeight);
    const int width = static_cast<int>(std::lround(size.width)), height = static_cast<int>(std::lround(size.height));
    // The renderer is kept between pictures and made anew only when the size changes.
    if (!mScreen || mScreen->getWidth() != width || mScreen->getHeight() != height)
        mScreen = std::make_unique<engine::SoftwareRenderer>(width, height);

    std::error_code ec;
    std::filesystem::create_directories(mOptions.outDir, ec);
    std::filesystem::path path = std::filesystem::path(mOptions.outDir) / name;
    // The ending of the name chooses the format. A name without a known one gets ".png" added, so
    // "menu" is written as menu.png.
    engine::Image::Format format = engine::Image::formatForPath(path.string());
    if (format == engine::Image::Format::UNKNOWN) {
        path += ".png";
        format = engine::Image::Format::PNG;
    }

    // One frame through the software renderer, then back to headless.
    engine::Renderer* previous = director->hasRenderer() ? director->getRenderer() : nullptr;
    director->setRenderer(mScreen.get());
    mScreen->setTextCheck(mOptions.checkText ? &mTextCheck : nullptr);
    director->drawScene();
    // The director must not keep mScreen after this draw, because a later picture of another size
    // destroys that renderer.
    director->setRenderer(previous);
    if (mOptions.checkText) {
        for (const engine::TextCheck::Finding& finding : mTextCheck.getFindings()) {
            // Each finding makes the run fail at the end, but the picture is still written, so
            // that the spot can be looked at.
            ++mTextFindings;
            engine::log(kTag, engine::LogLevel::Error, "check-text: %s: %s", name.c_str(),
                        engine::TextCheck::describe(finding).c_str());
        }
    }

    const std::vector<uint8_t> pixels = mScreen->copyPixelsTopDown();
    engine::Image image;
    const bool saved = image.initWithRawData(pixels.data(), pixels.size(), width, height, true) &&
                       image.saveToFile(path.string(), format, true);
    if (saved) {
        ++mScreenshotsWritten;
        engine::log(kTag, engine::LogLevel::Info, "t=%.2f screenshot %s (%dx%d)", mGameTime, path.c_str(), width,
                    height);
    } else {
        mFailedScreenshots.push_back(path.filename().string());
        engine::log(kTag, engine::LogLevel::Error, "t=%.2f screenshot %s could not be written", mGameTime,
                    path.c_str());
    }
}

// Starts the VM, hands it to the engine and gives the host layer its answers, before the game
// launches and can ask for them. False ends the run with status 1.
bool HostRunner::StartJavaHost() {
    JavaVM* vm = JavaVirtualMachine::Start(SR2_HOST_JAR);
    if (!vm) return false;
    engine::JniEnvironment::SetJavaVM(vm);
    using engine::JniEnvironment;
    const char* record = "org/hostlayer/HostRecord";
    const char* setAnswer = "(Ljava/lang/String;Ljava/lang/String;)V";
    // Joined with &&, so the first failing call stops the rest. The classes are reset first
    // because the VM outlives a run and may still hold the answers of the last one.
    const bool ready = JavaVirtualMachine::ResetHostClasses() &&
                       JniEnvironment::CallStaticVoidMethod(record, "setEcho", "(Z)V", {true}) &&
                       JniEnvironment::CallStaticVoidMethod("org/hostlayer/HostClock", "useGameTime", "(Z)V", {true}) &&
                       JniEnvironment::CallStaticVoidMethod(record, "setAnswer", setAnswer,
                                                            {std::string("version.name"), mOptions.versionName}) &&
                       JniEnvironment::CallStaticVoidMethod(record, "setAnswer", setAnswer,
                                                            {std::string("version.build"), mOptions.buildNumber}) &&
                       JniEnvironment::CallStaticVoidMethod(
                           record, "setAnswer", setAnswer, {std::string("facebook.name"), mOptions.socialPlayerName}) &&
                       JniEnvironment::CallStaticVoidMethod(record, "setAnswer", setAnswer,
                                                            {std::string("facebook.id"), mOptions.socialPlayerId}) &&
                       JniEnvironment::CallStaticVoidMethod(
                           record, "setAnswer", setAnswer, {std::string("facebook.friends"), mOptions.socialFriendIds});
    if (!ready) {
        engine::log(kTag, engine::LogLevel::Error, "--java-host: the host layer's classes are not in %s", SR2_HOST_JAR);
        // Takes the VM away again, so that the engine does not go on calling a host layer that is
        // not there.
        JniEnvironment::SetJavaVM(nullptr);
        return false;
    }
    // As the device's load hook: the host may call these natives before the game asks anything.
    InAppAndroid::BindNatives();
    FacebookImplementationAndroid::BindNatives();
    PlayGamesImplementationAndroid::BindNatives();
    CloudSaveImplementationAndroid::BindNatives();
    AndroidShareManager::BindNatives();
    // Our host's cloud and store keep their folders in the game's writable folder.
    auto answer = [&](const char* key, const std::string& value) {
        JniEnvironment::CallStaticVoidMethod(record, "setAnswer", setAnswer, {std::string(key), value});
    };
    answer("cloudsave.root", mWritableDir);
    answer("inapps.root", mWritableDir);
    // Turns the word of --store into the host layer's own; anything other than "grants" is a
    // refusal.
    answer("inapps.payment", mOptions.deviceStore == "grants" ? "bought" : "refused");
    if (mOptions.gamesServiceSignsIn) {
        answer("playgames.silent", "true");
        answer("playgames.name", mOptions.gamesPlayerName);
        answer("playgames.id", mOptions.gamesPlayerId);
    }
    // Its store prices each product as the offers table does, in the device's format ("4.99 $"
    // reads "4,99 €"), so that a sale's old and new prices differ as on a device.
    std::istringstream offers(engine::FileUtils::getInstance()->getStringFromFile("Config/inapps.csv"));
    // Both count from 0, so they are the sixth and the nineteenth cell of a row; a change to the
    // table's columns has to be followed here.
    constexpr size_t kPriceColumn = 5, kShopIdColumn = 18;
    std::string row;
    std::getline(offers, row);  // the header
    while (std::getline(offers, row)) {
        // Starts with one empty cell and opens another at each comma, so "a,,b" gives three cells
        // with the middle one empty. Quotes have no special meaning.
        std::vector<std::string> cells(1);
        for (char c : row) {
            if (c == ',')
                cells.emplace_back();
            else
                cells.back().push_back(c);
        }
        // A row that names no product is skipped. The length test also makes sure that the price
        // cell read next exists.
        if (cells.size() <= kShopIdColumn || cells[kShopIdColumn].empty() || cells[kShopIdColumn] == "-") continue;
        // Takes the text before the first blank: "4.99 $" gives "4.99". Without a blank the whole
        // cell is taken, since substr then runs to the end.
        std::string price = cells[kPriceColumn].substr(0, cells[kPriceColumn].find(' '));
        // Only digits and dots may go on; a row with any other price text sets no price.
        if (price.empty() || price.find_first_not_of("0123456789.") != std::string::npos) continue;
        std::replace(price.begin(), price.end(), '.', ',');
        answer(("inapps.price." + cells[kShopIdColumn]).c_str(), price + " \u20ac");
    }
    engine::log(kTag, engine::LogLevel::Info, "--java-host: our Java host layer plays the device");
    return true;
}

void HostRunner::StepJavaHost() {
    using engine::JniEnvironment;
    if (!mOptions.javaHost || !JniEnvironment::HasJavaVM()) return;
    // The device's clock is set to the game time itself and not moved by a step, so the two cannot
    // drift apart.
    JniEnvironment::CallStaticVoidMethod("org/hostlayer/HostClock", "advanceTo", "(D)V", {mGameTime});
    // Done before the finish request is read: no further call follows such a request, and pictures
    // shared just before it would stay behind.
    CopySharedPictures();
    if (JniEnvironment::CallStaticBooleanMethod("org/hostlayer/AppActivity", "takeFinishRequest", "()Z", false)) {
        engine::log(kTag, engine::LogLevel::Info, "t=%.2f the game asked to finish", mGameTime);
        mQuit = true;
    }
}

void HostRunner::CopySharedPictures() const {
    using engine::JniEnvironment;
    const std::vector<std::string> pictures = JniEnvironment::CallStaticStringArrayMethod(
        "org/hostlayer/ShareAppLifecycleListener", "takeSharedPictures", "()[Ljava/lang/String;");
    for (const std::string& picture : pictures) {
        // The game names its pictures by bare file names under the writable path; anything else is
        // not one of them and is left where it is.
        const std::filesystem::path name(picture);
        // A path with a folder in it differs from its own file name: "a/b.png" against "b.png".
        // "." and ".." equal theirs, so they need a test of their own.
        if (name.empty() || name != name.filename() || picture == "." || picture == "..") {
            engine::log(kTag, engine::LogLevel::Error, "t=%.2f shared picture \"%s\" is no file name", mGameTime,
                        picture.c_str());
            continue;
        }
        const std::filesystem::path from =
            std::filesystem::path(engine::FileUtils::getInstance()->getWritablePath()) / name;
        std::error_code ec;
        std::filesystem::create_directories(mOptions.outDir, ec);
        // An existing file is overwritten, so of two pictures shared under one name the later one
        // remains.
        std::filesystem::copy_file(from, std::filesystem::path(mOptions.outDir) / name,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        // A copy that fails shows in the log only; it does not change the run's status.
        if (ec) {
            engine::log(kTag, engine::LogLevel::Error, "t=%.2f shared picture %s could not be copied: %s", mGameTime,
                        from.c_str(), ec.message().c_str());
        } else {
            engine::log(kTag, engine::LogLevel::Info, "t=%.2f shared picture %s", mGameTime, name.c_str());
        }
    }
}

void HostRunner::WaitForServerReplies() const {
    // How long the server takes must not decide in which frame a reply arrives: the frame waits
    // until every request sent has its reply queued (the client's read limit bounds the wait).
    if (mOptions.serverUrl.empty() || !engine::HttpClient::hasInstance()) return;
    engine::HttpClient* client = engine::HttpClient::getInstance();
    // Re-applied each frame: a client made anew (after a purge) starts from its own default.
    client->setTimeoutForRead(kServerReadTimeout);
    const auto start = std::chrono::steady_clock::now();
    auto waited = [&start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    bool said = false;
    // The stop signal is tested here too, so that a silent server does not hold up the end of the
    // run.
    while (client->getUnfinishedRequestCount() > 0 && !gStopSignal) {
        // A short sleep between two looks spares the processor while adding little to the length
        // of a frame.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        // Said once per waiting frame; the line after the loop then gives the full time.
        if (!said && waited() > kServerWaitNotice) {
            engine::log(kTag, engine::LogLevel::Warning,
                        "t=%.2f the frame has waited %.1f s for the game server %s (%zu requests unfinished)",
                        mGameTime, waited(), mOptions.serverUrl.c_str(), client->getUnfinishedRequestCount());
            said = true;
        }
    }
    if (said)
        engine::log(kTag, engine::LogLevel::Warning, "t=%.2f the frame waited %.1f s in all for the game server %s",
                    mGameTime, waited(), mOptions.serverUrl.c_str());
}

// Takes the run down so that the process could start another. The application goes before the
// director, and the temporary folder goes last, since the game may still write to it while it is
// being taken down.
void HostRunner::Shutdown() {
    // The handler holds a pointer to this runner, so it goes before anything else can call it.
    engine::HostLayer::setHandler(nullptr);
    if (mApp) {
        delete mApp;
        mApp = nullptr;
    }
    // A run that failed early may have no director yet, and then there is nothing to destroy.
    if (engine::Director::hasInstance()) engine::Director::destroyInstance();
    // The store and the loading flags outlive the run in a process that runs the host again (the
    // tests): the next run reads the saves of its own writable folder and loads the atlases its
    // cleanup let go, as a new process would.
    CloudSaveManager::GetInstance()->forgetArchivesInMemory();
    Loading::ResetFlags();
    // The VM stays (one per process); the engine lets go of it.
    if (mOptions.javaHost) engine::JniEnvironment::SetJavaVM(nullptr);
    engine::FileUtils::destroyInstance();
    ServerManager::SetServerAddress(std::string());
    if (mOwnsWritableDir) {
        removeOwnedWritableDir();
        mOwnsWritableDir = false;
    }
}

}  // namespace host
