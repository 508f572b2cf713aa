#include "host/HostRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "core/helpers/DebugHelper.h"
#include "core/startup/StartHook.h"
#include "engine/base/Application.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"
#include "engine/input/Event.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/ui/EditBox.h"

namespace host {

namespace {
constexpr const char* kTag = "Host";
enum TouchPhase { kBegan = 0, kMoved = 1, kEnded = 2 };
}  // namespace

HostRunner::HostRunner(HostOptions options) : mOptions(std::move(options)) {}

HostRunner::~HostRunner() { Shutdown(); }

bool HostRunner::Prepare() {
    std::error_code ec;
    if (mOptions.assetsDir.empty()) mOptions.assetsDir = std::string(SR2_SOURCE_DIR) + "/assets";
    if (!std::filesystem::is_directory(mOptions.assetsDir, ec)) {
        engine::log(kTag, engine::LogLevel::Error, "assets directory %s not found", mOptions.assetsDir.c_str());
        return false;
    }
    if (mOptions.writableDir.empty()) {
        std::string pattern = std::filesystem::temp_directory_path(ec).string() + "/stonerill2-XXXXXX";
        char* made = ::mkdtemp(pattern.data());
        if (!made) {
            engine::log(kTag, engine::LogLevel::Error, "cannot create a temporary writable directory");
            return false;
        }
        mWritableDir = made;
        mOwnsWritableDir = true;
    } else {
        mWritableDir = mOptions.writableDir;
        std::filesystem::create_directories(mWritableDir, ec);
    }
    if (!mOptions.scriptPath.empty()) {
        std::string text = engine::FileUtils::getInstance()->getStringFromFile(
            std::filesystem::absolute(mOptions.scriptPath, ec).string());
        if (text.empty()) {
            engine::log(kTag, engine::LogLevel::Error, "input script %s is missing or empty",
                        mOptions.scriptPath.c_str());
            return false;
        }
        mEvents = ParseInputScript(text, mOptions.scriptPath);
    }

    auto* files = engine::FileUtils::getInstance();
    files->setSearchPaths({mOptions.assetsDir});
    files->setWritablePath(mWritableDir);
    engine::Application::setCurrentLanguage(engine::Application::languageFromCode(mOptions.language));
    DebugHelper::SetHostVersion(mOptions.versionName, mOptions.buildNumber);

    // The Android side creates the surface before the game launches; the frame size is its.
    auto* director = engine::Director::getInstance();
    director->setOpenGLView(engine::GLView::createWithRect(
        "Stonerill 2", engine::Rect(0.f, 0.f, mOptions.frameWidth, mOptions.frameHeight)));
    engine::log(kTag, engine::LogLevel::Info, "assets %s, writable %s, frame %.0fx%.0f", mOptions.assetsDir.c_str(),
                mWritableDir.c_str(), mOptions.frameWidth, mOptions.frameHeight);
    return true;
}

int HostRunner::Run() {
    if (!Prepare()) return 1;

    mApp = CreateApplicationDelegate();
    if (!mApp || !mApp->applicationDidFinishLaunching()) {
        engine::log(kTag, engine::LogLevel::Error, "launch failed");
        return 1;
    }

    auto* director = engine::Director::getInstance();
    size_t next = 0;
    double nextShot = mOptions.screenshotEvery;
    auto wallStart = std::chrono::steady_clock::now();
    while (!mQuit && mGameTime < mOptions.seconds && !director->isEnded()) {
        while (next < mEvents.size() && mEvents[next].time <= mGameTime) Deliver(mEvents[next++]);
        if (mQuit) break;
        float dt = director->getAnimationInterval();
        StepDrag(dt);
        director->mainLoop(dt);
        mGameTime += dt;
        if (mOptions.screenshotEvery > 0 && mGameTime >= nextShot) {
            char name[64];
            std::snprintf(name, sizeof name, "frame_%07.2f.png", mGameTime);
            TakeScreenshot(name);
            nextShot += mOptions.screenshotEvery;
        }
        if (mOptions.realtime) {
            std::this_thread::sleep_until(wallStart + std::chrono::duration<double>(mGameTime));
        }
    }
    engine::log(kTag, engine::LogLevel::Info, "t=%.2f end of run", mGameTime);
    Shutdown();
    return 0;
}

void HostRunner::Deliver(const InputEvent& event) {
    using Kind = InputEvent::Kind;
    switch (event.kind) {
        case Kind::Tap:
            engine::log(kTag, engine::LogLevel::Info, "t=%.2f tap %.0f %.0f", mGameTime, event.x1, event.y1);
            Touch(kBegan, {event.x1, event.y1});
            Touch(kEnded, {event.x1, event.y1});
            break;
        case Kind::Drag:
            engine::log(kTag, engine::LogLevel::Info, "t=%.2f drag %.0f %.0f -> %.0f %.0f", mGameTime, event.x1,
                        event.y1, event.x2, event.y2);
            mDrag.active = true;
            mDrag.event = event;
            mDrag.elapsed = 0.0;
            Touch(kBegan, {event.x1, event.y1});
            break;
        case Kind::Back:
            engine::log(kTag, engine::LogLevel::Info, "t=%.2f back key", mGameTime);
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
            break;
        case Kind::Type:
            engine::log(kTag, engine::LogLevel::Info, "t=%.2f type \"%s\"", mGameTime, event.name.c_str());
            if (!engine::EditBox::typeIntoEditingBox(event.name))
                engine::log(kTag, engine::LogLevel::Warning, "t=%.2f no edit box took the typed text", mGameTime);
            break;
        case Kind::Return:
            engine::log(kTag, engine::LogLevel::Info, "t=%.2f return key", mGameTime);
            engine::Director::getInstance()->getEventDispatcher()->handleKeyEvent(
                engine::EventKeyboard::KeyCode::KEY_ENTER, true);
            engine::Director::getInstance()->getEventDispatcher()->handleKeyEvent(
                engine::EventKeyboard::KeyCode::KEY_ENTER, false);
            break;
    }
}

void HostRunner::StepDrag(float dt) {
    if (!mDrag.active) return;
    mDrag.elapsed += dt;
    const InputEvent& e = mDrag.event;
    double t = e.duration > 0 ? std::min(1.0, mDrag.elapsed / e.duration) : 1.0;
    engine::Vec2 p(e.x1 + static_cast<float>((e.x2 - e.x1) * t), e.y1 + static_cast<float>((e.y2 - e.y1) * t));
    Touch(kMoved, p);
    if (t >= 1.0) {
        Touch(kEnded, p);
        mDrag.active = false;
    }
}

void HostRunner::Touch(int phase, const engine::Vec2& designPoint) {
    auto* director = engine::Director::getInstance();
    // Scripts speak design points; the Android side delivers frame pixels.
    engine::Vec2 frame = director->convertToUI(designPoint);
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

void HostRunner::TakeScreenshot(const std::string& name) {
    auto* director = engine::Director::getInstance();
    engine::Size size = director->getWinSize();
    if (size.width < 1.f || size.height < 1.f) size = engine::Size(mOptions.frameWidth, mOptions.frameHeight);
    const int width = static_cast<int>(std::lround(size.width)), height = static_cast<int>(std::lround(size.height));
    if (!mScreen || mScreen->getWidth() != width || mScreen->getHeight() != height)
        mScreen = std::make_unique<engine::SoftwareRenderer>(width, height);

    std::error_code ec;
    std::filesystem::create_directories(mOptions.outDir, ec);
    std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(mOptions.outDir) / name, ec);
    engine::Image::Format format = engine::Image::formatForPath(path.string());
    if (format == engine::Image::Format::UNKNOWN) {
        path += ".png";
        format = engine::Image::Format::PNG;
    }

    // One frame through the software renderer, then back to headless.
    engine::Renderer* previous = director->hasRenderer() ? director->getRenderer() : nullptr;
    director->setRenderer(mScreen.get());
    director->drawScene();
    director->setRenderer(previous);

    const std::vector<uint8_t> pixels = mScreen->copyPixelsTopDown();
    engine::Image image;
    const bool saved = image.initWithRawData(pixels.data(), pixels.size(), width, height, true) &&
                       image.saveToFile(path.string(), format, true);
    if (saved)
        engine::log(kTag, engine::LogLevel::Info, "t=%.2f screenshot %s (%dx%d)", mGameTime, path.c_str(), width,
                    height);
    else
        engine::log(kTag, engine::LogLevel::Error, "t=%.2f screenshot %s could not be written", mGameTime,
                    path.c_str());
}

void HostRunner::Shutdown() {
    if (mApp) {
        delete mApp;
        mApp = nullptr;
    }
    if (engine::Director::hasInstance()) engine::Director::destroyInstance();
    engine::FileUtils::destroyInstance();
    if (mOwnsWritableDir) {
        std::error_code ec;
        std::filesystem::remove_all(mWritableDir, ec);
        mOwnsWritableDir = false;
    }
}

}  // namespace host
