// The static side of start-up on the bundled content: from the start hook to the first frame
// of the splash scene, and each static loading step's own time as its log line reports it.
// Goal: under 100 ms for the whole static side.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "core/startup/StartHook.h"
#include "engine/base/Application.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"

namespace {

std::map<std::string, double> gStepSeconds;
int gRuns = 0;

void Prepare(const std::string& writable) {
    auto* files = engine::FileUtils::getInstance();
    files->setSearchPaths({std::string(SR2_SOURCE_DIR) + "/assets/"});
    files->setWritablePath(writable);
    engine::Director::getInstance()->setOpenGLView(
        engine::GLView::createWithRect("Stonerill 2", engine::Rect(0.f, 0.f, 2048.f, 1536.f)));
}

void BM_StartHookToFirstSplashFrame(benchmark::State& state) {
    char base[] = "/tmp/sr2-bench-startup-XXXXXX";
    std::string writable = std::string(::mkdtemp(base)) + "/";
    engine::setLogSink([](const char*, engine::LogLevel, const std::string& text) {
        // "Loading::<Step>  time: <seconds>"
        size_t at = text.find("  time: ");
        if (at != std::string::npos) gStepSeconds[text.substr(0, at)] += std::atof(text.c_str() + at + 8);
    });
    for (auto _ : state) {
        state.PauseTiming();
        Prepare(writable);
        state.ResumeTiming();
        std::unique_ptr<engine::Application> app(CreateApplicationDelegate());
        app->applicationDidFinishLaunching();
        engine::Director::getInstance()->mainLoop();  // the splash scene's first frame
        state.PauseTiming();
        app.reset();
        engine::FileUtils::destroyInstance();
        ++gRuns;
        state.ResumeTiming();
    }
    engine::setLogSink(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(writable, ec);
}
BENCHMARK(BM_StartHookToFirstSplashFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [step, seconds] : gStepSeconds)
        std::printf("%-36s %8.3f ms on average\n", step.c_str(), seconds / gRuns * 1000.0);
    std::printf("goal: the whole static side under 100 ms\n");
    return 0;
}
