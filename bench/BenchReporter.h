#pragma once
// The console report of Google Benchmark, keeping each benchmark's real time per iteration so that
// main can print the figure beside its floor as "ratio N": in the benchmark's own unit, or in seconds.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "BenchMachine.h"

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            // "BM_Name", or "BM_Name/arg" for a benchmark run with arguments.
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            Record* record = nullptr;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                record = &medians[name];
            else if (run.run_type == Run::RT_Iteration)
                record = &times[name];
            if (!record) continue;
            record->inUnit = run.GetAdjustedRealTime();
            record->seconds = run.iterations > 0 ? run.real_accumulated_time / static_cast<double>(run.iterations) : 0.;
            record->cpuSeconds =
                run.iterations > 0 ? run.cpu_accumulated_time / static_cast<double>(run.iterations) : 0.;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    /// The median of the repetitions when there are several, else the single run; 0 when it did not run.
    double time(const std::string& name) const { return find(name).inUnit; }
    /// The same figure in seconds, whatever the benchmark's unit.
    double seconds(const std::string& name) const { return find(name).seconds; }
    /// The benchmark thread's CPU time per iteration in seconds (time blocked in the kernel, as in
    /// a disk sync, does not count).
    double cpuSeconds(const std::string& name) const { return find(name).cpuSeconds; }

private:
    struct Record {
        double inUnit = 0.;
        double seconds = 0.;
        double cpuSeconds = 0.;
    };
    Record find(const std::string& name) const {
        if (auto it = medians.find(name); it != medians.end()) return it->second;
        auto it = times.find(name);
        return it == times.end() ? Record{} : it->second;
    }
    std::map<std::string, Record> times;
    std::map<std::string, Record> medians;
};

/// benchmark::Initialize with the repetitions of every benchmark run in random turns, so that a
/// passing load on the shared machine weighs on a figure and on its floor alike. False when an
/// argument is not understood (it has been reported).
inline bool InitializeInterleaved(int argc, char** argv) {
    static std::string interleave = "--benchmark_enable_random_interleaving=true";
    static std::vector<char*> args;
    args.assign(argv, argv + argc);
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    return !benchmark::ReportUnrecognizedArguments(count, args.data());
}

/// Runs every benchmark asked for, repetitions in turns (see InitializeInterleaved), into
/// `reporter`; false when an argument is not understood.
inline bool RunInterleaved(int argc, char** argv, RecordingReporter& reporter) {
    if (!InitializeInterleaved(argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}
