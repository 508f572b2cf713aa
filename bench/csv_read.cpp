// Reading a generated 20 MB data file with the data-file rule, beside a plain read of the same file
// with a count of its line breaks; and the whole start-up half of the static data on the sample data.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "BenchReporter.h"
#include "data/Config.h"
#include "data/DataFile.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace {

// A lower bound of 20,971,520 bytes: rows are added until the text reaches it, so the file ends up
// to one row longer.
constexpr size_t kFileBytes = 20u * 1024u * 1024u;

// Both are set by WriteDataFile, which must run before any benchmark reads gPath.
std::string gDir;
std::string gPath;

// Rows shaped like the game's tables: ids, names, decimals, ";" lists, an empty cell, CR LF ends.
void WriteDataFile() {
    // mkdtemp replaces the six X characters in place, so it needs this writable buffer.
    std::string base = std::filesystem::temp_directory_path().string() + "/sr2-bench-XXXXXX";
    char* made = ::mkdtemp(base.data());
    gDir = made ? made : base;
    gPath = gDir + "/generated.csv";
    std::string text = "id,name,scale,list,empty,key,count,flag\r\n";
    // The extra 256 bytes hold the last row, at most 159 characters, so the text never reallocates
    // while it grows.
    text.reserve(kFileBytes + 256);
    // A fixed seed gives the same file on each run.
    unsigned seed = 12345;
    for (int i = 0; text.size() < kFileBytes; ++i) {
        // Unsigned arithmetic wraps by definition, which this generator relies on. The first step
        // gives 3554416254, so the first row is 0,building_370,4.54,26;31;11,,text_key_0_1,554,0.
        seed = seed * 1103515245u + 12345u;
        char line[160];
        std::snprintf(line, sizeof line, "%d,building_%u,%u.%02u,%u;%u;%u,,text_key_%d_%u,%u,%u\r\n", i, seed % 977,
                      seed % 7, seed % 100, seed % 31, (seed >> 5) % 97, (seed >> 9) % 13, i % 400, (seed >> 3) % 5,
                      (seed >> 11) % 1000, (seed >> 13) & 1u);
        text += line;
    }
    engine::FileUtils::getInstance()->writeStringToFile(text, gPath);
}

// The error_code overload reports failure without throwing, so a failed removal does not end the
// program.
void RemoveDataFile() {
    std::error_code ec;
    std::filesystem::remove_all(gDir, ec);
}

// The file is read again in each iteration, as in the two rule benchmarks, so the ratio compares
// whole reads and not just the splitting.
void BM_PlainReadAndCountBreaks(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = engine::FileUtils::getInstance()->getStringFromFile(gPath);
        size_t breaks = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
        benchmark::DoNotOptimize(breaks);
        bytes += text.size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_PlainReadAndCountBreaks)->Unit(benchmark::kMillisecond);

void BM_ReadingRule(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        // Constructed inside the loop, so loading the text is timed along with splitting it. The
        // row object is reused for all rows.
        DataFile file(gPath, CellRule::kCollapseRuns);
        DataRow row;
        size_t cells = 0;
        while (file.NextRow(row)) cells += row.GetCellCount();
        benchmark::DoNotOptimize(cells);
        bytes += file.GetText().size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ReadingRule)->Unit(benchmark::kMillisecond);

void BM_ReadingRuleKeepEmpty(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        // Each generated row has an empty cell between two commas, so the treatment of empty cells
        // comes into play on every data row.
        DataFile file(gPath, CellRule::kKeepEmpty);
        DataRow row;
        size_t cells = 0;
        while (file.NextRow(row)) cells += row.GetCellCount();
        benchmark::DoNotOptimize(cells);
        bytes += file.GetText().size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ReadingRuleKeepEmpty)->Unit(benchmark::kMillisecond);

void BM_StartupHalfOnSampleData(benchmark::State& state) {
    auto* files = engine::FileUtils::getInstance();
    // The search paths belong to a shared instance, so they are saved here and put back after the
    // loop.
    std::vector<std::string> saved = files->getSearchPaths();
    files->setSearchPaths({std::string(SR2_SOURCE_DIR) + "/assets/"});
    for (auto _ : state) {
        Config* config = Config::Create();
        config->LoadStaticConfigs();
        benchmark::DoNotOptimize(config);
        // Part of the timed work. It lets the next iteration create and load the configuration
        // afresh.
        Config::Cleanup();
    }
    files->setSearchPaths(saved);
}
BENCHMARK(BM_StartupHalfOnSampleData)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::setLogLevel(engine::LogLevel::Error);
    WriteDataFile();
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Read while the file still exists. Size over seconds gives the rate: 20 MB in 0.01 s is 2000
    // MB/s.
    const double mb = static_cast<double>(engine::FileUtils::getInstance()->getFileSize(gPath)) / (1024.0 * 1024.0);
    auto s = [&reporter](const char* name) { return reporter.seconds(name); };
    // Both times serve as divisors, so both must be positive. The ratio is of times, not rates: 10
    // ms plain and 25 ms for the rule print 2.50x.
    if (s("BM_PlainReadAndCountBreaks") > 0 && s("BM_ReadingRule") > 0) {
        double plain = s("BM_PlainReadAndCountBreaks");
        double rule = s("BM_ReadingRule");
        std::printf("\nplain read + line breaks: %8.1f MB/s\n", mb / plain);
        std::printf("reading rule:             %8.1f MB/s\n", mb / rule);
        std::printf("ratio: %.2fx (goal: within 3x)\n", rule / plain);
    }
    if (s("BM_StartupHalfOnSampleData") > 0)
        std::printf("start-up half on the sample data: %.3f ms\n", s("BM_StartupHalfOnSampleData") * 1000.0);
    // Must follow the benchmarks and the size query, since both need the file.
    RemoveDataFile();
    benchmark::Shutdown();
    return 0;
}
