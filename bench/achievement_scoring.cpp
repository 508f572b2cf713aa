// One event 83 of a ten-tile chain of three kinds (one tile on a swamp) to an achievement manager
// holding 300 records spread over every achievement type, with event 238 going to a counting
// listener (no games service is supported without our Java host layer, so neither side reports);
// beside the same score and done-rule updates in a plain map from (type, filter) to vectors of
// structs, with a direct call to a counter and the same log line for each grown best score. Goal:
// within 3x.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchReporter.h"
#include "BenchSaveSupport.h"
#include "ChallengeChain.h"
#include "board/BoardEvents.h"
#include "board/Puzzle.h"
#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementManager.h"
#include "core/events/VRNEventListener.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "data/PuzzleDefinition.h"
#include "engine/base/Log.h"
#include "platform/games/GameCenterManager.h"
#include "platform/games/PlayGamesManager.h"
#include "platform/social/SocialManager.h"

namespace {

using benchchain::BenchTile;

constexpr int kAll = AchievementManager::kAnyParameter;
constexpr int kRecords = 300;
// A target of 2^30 keeps the records from completing during a run, so every positive increase can
// go on raising a best score.
constexpr int kUnreachable = 1 << 30;
constexpr PUZZLE_ID kKinds[] = {1, 2, 3};
constexpr PUZZLE_ID kSwamp = 263;
constexpr PUZZLE_ID kShip = 38;
// The bridge records every report; it is emptied between batches, outside the timing.
constexpr int kBatch = 256;

// Gives 61 types: the 63 values from 1000 to 1062 less the two left out. World spreads its records
// over this count.
std::vector<int> AllTypes() {
    std::vector<int> types;
    for (int type = 1000; type <= 1062; ++type)
        if (type != 1027 && type != 1040) types.push_back(type);
    return types;
}

/// What a record of the type selects for the j-th of its records: match-all, the kind, group, mode
/// or tile type of one of the chain's kinds for the types a chain scores by kind, and a value no
/// event carries.
int FilterFor(const Config& config, int type, int j) {
    // The values 0 and 4 must be handled before the lookup below, which leaves j at 1 to 3 and so
    // keeps j - 1 inside the three entries of kKinds.
    if (j == 0) return kAll;
    if (j == 4) return 12345;
    const PuzzleDefinition* kind = config.GetGlobalPuzzleDefinition(kKinds[j - 1]);
    switch (type) {
        case 1009:
        case 1010:
        case 1018:
        case 1057:
        case 1058:
            return kind->GetPuzzleID();
        case 1011:
            return kind->GetGroup();
        case 1013:
            return static_cast<int>(kind->GetBoardMode());
        case 1049:
            return static_cast<int>(kind->GetPuzzleType());
        default:
            return j;
    }
}

struct Counter : VRNEventListener {
    // The call resolves to this class's own RegisterEvents, so a counter listens from the moment
    // it is built.
    Counter() { RegisterEvents(); }
    bool HandleEvent(const VRNEvent*) override {
        ++count;
        return false;
    }
    void RegisterEvents() override { registerListener(this, kVRNEventAchievementOrBadgeChanged); }
    long long count = 0;
};

// The launched state both benchmarks share. The folder is a base class, so it exists before the
// managers are created and is removed only after the destructor below has taken them down.
struct World : savebench::WritableFolder {
    Config* config = nullptr;
    std::vector<std::unique_ptr<BenchTile>> tiles;
    std::vector<Puzzle*> chain;
    std::unique_ptr<Counter> counter;

    World() : WritableFolder("achievements-") {
        VRNEventManager::Create();
        config = Config::Create();
        config->LoadStaticConfigs();
        config->LoadDynamicConfigs();  // before the manager: the sample rows go nowhere
        AchievementManager* manager = AchievementManager::Create();
        const std::vector<int> types = AllTypes();
        for (int i = 0; i < kRecords; ++i) {
            const int type = types[static_cast<size_t>(i) % types.size()];
            // The round over the type list: with 61 types, records 0 to 60 get j = 0 and records
            // 244 to 299 get j = 4, so the last five types have four records instead of five.
            // Record 70 is type 1009 with j = 1, which filters on kind 1.
            const int j = i / static_cast<int>(types.size());
            const bool badge = i % 10 == 9;
            manager->AddAchievement(new AchievementDefinition(
                i + 1, "name_" + std::to_string(i + 1), "text", badge ? 1 : 1 + i % 6, 1, 10, false, kUnreachable,
                FilterFor(*config, type, j), type, badge ? i + 1 : i, "svc_" + std::to_string(i + 1), badge));
        }
        manager->PostprocessAchievements();
        counter = std::make_unique<Counter>();
        // Four wheat, three grass, two flowers, one wheat on a swamp.
        Puzzle* swamp = Add(kSwamp);
        // Eight tiles here, the paired one and the ship make ten. The swamp itself is owned by
        // `tiles` but is not part of the chain; it is reached only through mpPairedPuzzle.
        for (PUZZLE_ID id : {1, 1, 1, 2, 2, 2, 3, 3}) chain.push_back(Add(id));
        chain.push_back(Add(1));
        chain.back()->mpPairedPuzzle = swamp;
        chain.push_back(Add(kShip));
    }
    ~World() {
        // The listener goes first, while the event manager it registered with still exists.
        counter.reset();
        AchievementManager::Cleanup();
        Config::Cleanup();
        VRNEventManager::Cleanup();
        PlayGamesManager::ResetReportedProgress();
    }
    Puzzle* Add(PUZZLE_ID id) {
        // Each tile is a separate heap object, so the raw pointers kept in `chain` and
        // mpPairedPuzzle stay valid when this vector grows.
        tiles.push_back(std::make_unique<BenchTile>(config->GetGlobalPuzzleDefinition(id)));
        return tiles.back().get();
    }
};

World* gWorld = nullptr;
// Built on first use and kept across benchmark calls, so the setup happens once; main deletes it.
World& world() {
    if (!gWorld) gWorld = new World();
    return *gWorld;
}

// Called once per event by both benchmarks, so that the two sides pause equally often: after
// events 256, 512 and so on. The caller keeps `sent`, which starts at zero in each benchmark call.
void EmptyBridge(benchmark::State& state, int& sent) {
    if (++sent % kBatch != 0) return;
    state.PauseTiming();
    PlayGamesManager::ResetReportedProgress();
    state.ResumeTiming();
}

void BM_AchievementScoring(benchmark::State& state) {
    World& w = world();
    int sent = 0;
    // The world outlives a single benchmark call, so the counter may already hold changes from
    // earlier calls; only the difference belongs to this one.
    const long long before = w.counter->count;
    for (auto _ : state) {
        sendEvent(new VRNEventPuzzlesCollected(new PuzzlesCollectedData(w.chain, true, false)));
        EmptyBridge(state, sent);
    }
    // Guards against timing an event that reached no record or no listener. RecordingReporter
    // leaves out a run marked with an error.
    if (w.counter->count == before) state.SkipWithError("no best score grew");
    state.counters["changes_per_event"] =
        static_cast<double>(w.counter->count - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AchievementScoring);

struct PlainRecord {
    int id;
    std::string name;
    std::string service;
    bool badge;
    int target;
    int current = 0;
    int best = 0;
    bool done = false;
};

void BM_PlainMapScoring(benchmark::State& state) {
    World& w = world();
    // The same records, keyed by (type, filter).
    std::map<std::pair<int, int>, std::vector<PlainRecord>> records;
    // Copied before the timed loop, with scores starting at zero. Records that share a type and
    // filter, such as two kinds of one group, end up in the same vector.
    for (const auto& [id, a] : AchievementManager::GetInstance()->GetAchievements())
        records[{a->meType, a->miTypeParameter}].push_back(
            PlainRecord{a->miID, a->msNameKey, a->msGamesServiceID, a->mbIsBadge, a->miTargetScore});
    long long grown = 0;
    const auto count = [&grown] { ++grown; };
    // Adds to the running score and counts a change only when it passes the earlier best: from 8
    // and 8, adding 4 gives a best of 12 and one change, while adding 0 changes nothing.
    const auto apply = [&](PlainRecord& r, int value) {
        const int bestBefore = r.best;
        r.current += value;
        r.best = std::max(r.best, r.current);
        if (!r.done)
            r.done = r.target > 0 ? std::min(static_cast<float>(r.best) / static_cast<float>(r.target), 1.f) >= 1.f
                                  : r.best > 0;
        if (r.current <= bestBefore) return;
        count();
        // A badge's growth is counted, but it is neither logged nor reported.
        if (r.badge) return;
        // A zero target counts as full progress, which also avoids dividing by zero.
        const float progress = r.target == 0 ? 1.f : std::min(static_cast<float>(r.best) / r.target, 1.f);
        engine::log("AchievementManager", engine::LogLevel::Info,
                    "AchievementManager::AchievementProgressChanged name:%s GAMECENTERID:%s id:%d progress:%f",
                    r.name.c_str(), r.service.c_str(), r.id, static_cast<double>(progress));
        if (!SocialManager::IsAnySocialSupported() || r.service.empty()) return;
        GameCenterManager::GetInstance()->reportAchievementProgress(r.service, progress);
        PlayGamesManager::GetInstance()->reportAchievementProgress(r.service, progress);
    };
    // A concrete filter reaches just the records under that exact key, not the match-all ones. The
    // match-all value instead walks every filter of the type, so a chain total also reaches the
    // records filtered on 12345.
    const auto increase = [&](int type, int value, int filter) {
        if (filter != kAll) {
            auto it = records.find({type, filter});
            if (it != records.end())
                for (PlainRecord& r : it->second) apply(r, value);
            return;
        }
        // INT_MIN is the smallest possible filter, so the walk starts at the type's first key and
        // stops at the next type.
        for (auto it = records.lower_bound({type, INT_MIN}); it != records.end() && it->first.first == type; ++it)
            for (PlainRecord& r : it->second) apply(r, value);
    };
    int sent = 0;
    for (auto _ : state) {
        auto data = std::make_unique<PuzzlesCollectedData>(w.chain, true, false);
        // Tiles are grouped first so that each kind is scored once with its count: here 4 of kind
        // 1, 3 of kind 2 and 2 of kind 3.
        std::map<PUZZLE_ID, std::pair<const PuzzleDefinition*, int>> kinds;
        int total = 0, swamps = 0;
        for (const Puzzle* tile : data->mvPuzzles) {
            const PuzzleDefinition* kind = w.config->GetGlobalPuzzleDefinition(tile->GetPuzzleID());
            if (!kind) continue;
            // Counted before the ship is skipped below, so the total is 10 while the kinds add up
            // to 9.
            ++total;
            if (tile->mpPairedPuzzle && (kind->IsSwamp() || tile->mpPairedPuzzle->GetDefinition()->IsSwamp())) ++swamps;
            if (kind->IsShip()) continue;
            auto& entry = kinds[kind->GetPuzzleID()];
            entry.first = kind;
            ++entry.second;
        }
        // One tile is paired with a swamp, so this adds 1 to all five records of the type.
        increase(1055, swamps, kAll);
        for (const auto& [id, entry] : kinds) {
            const PuzzleDefinition* kind = entry.first;
            // For kind 1 this adds 4 to the record keyed (1009, 1). The calls that follow add the
            // same count under the kind's id, group, mode or tile type.
            increase(1009, entry.second, id);
            increase(1011, entry.second, kind->GetGroup());
            increase(1010, entry.second, id);
            increase(1013, entry.second, static_cast<int>(kind->GetBoardMode()));
            increase(1049, entry.second, static_cast<int>(kind->GetPuzzleType()));
            increase(1058, entry.second, id);
            increase(1018, entry.second, id);
        }
        increase(1012, total, kAll);
        increase(1014, total, kAll);
        benchmark::DoNotOptimize(data.get());
        EmptyBridge(state, sent);
    }
    state.counters["changes_per_event"] = static_cast<double>(grown) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlainMapScoring);

}  // namespace

int main(int argc, char** argv) {
    if (!InitializeInterleaved(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double manager = reporter.time("BM_AchievementScoring");
    const double plain = reporter.time("BM_PlainMapScoring");
    // The time is 0 when a command-line filter left the floor out, and then there is no ratio to
    // print. Times are in nanoseconds, the default unit, hence the division by 1e3 for
    // microseconds.
    if (plain > 0.0) {
        std::printf("event 83 through the achievement manager: %.2f us, plain map updates: %.2f us\n", manager / 1e3,
                    plain / 1e3);
        std::printf("ratio %.2f (goal: within 3x)\n", manager / plain);
    }
    // Deleted explicitly because a raw pointer would not run the teardown that removes the
    // temporary folder; it is null, and the delete does nothing, when no benchmark ran.
    delete gWorld;
    benchmark::Shutdown();
    return 0;
}
