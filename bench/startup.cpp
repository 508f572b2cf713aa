// The static side of start-up on the bundled content: from the start hook to the first frame
// of the splash scene, and each static loading step's own time as its log line reports it,
// beside a floor that only reads the same files (each one the run read, as often, whole into
// memory). Goal: under 100 ms for the whole static side.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "core/startup/StartHook.h"
#include "engine/base/Application.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"

namespace {

std::map<std::string, double> gStepSeconds;
int gRuns = 0;
std::vector<std::string> gFilesRead;  // by the first run, in order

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
        if (gRuns == 0)
            engine::FileUtils::getInstance()->setReadObserver(
                [](const std::string& path) { gFilesRead.push_back(path); });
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

void BM_ReadTheSameFiles(benchmark::State& state) {
    if (gFilesRead.empty()) {
        state.SkipWithError("the start-up run read no file");
        return;
    }
    std::vector<char> buffer;
    for (auto _ : state) {
        for (const std::string& path : gFilesRead) {
            std::ifstream in(path, std::ios::binary);
            in.seekg(0, std::ios::end);
            buffer.resize(static_cast<size_t>(in.tellg()));
            in.seekg(0, std::ios::beg);
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    state.counters["files"] = static_cast<double>(gFilesRead.size());
}
BENCHMARK(BM_ReadTheSameFiles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    for (const auto& [step, seconds] : gStepSeconds)
        std::printf("%-36s %8.3f ms on average\n", step.c_str(), seconds / gRuns * 1000.0);
    const double startup = reporter.time("BM_StartHookToFirstSplashFrame");
    const double floor = reporter.time("BM_ReadTheSameFiles");
    if (startup > 0. && floor > 0.)
        std::printf("static side %.2f ms, reading its %zu files alone %.2f ms, ratio %.1f\n", startup,
                    gFilesRead.size(), floor, startup / floor);
    std::printf("goal: the whole static side under 100 ms\n");
    return 0;
}
