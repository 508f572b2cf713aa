// One event 83 of a ten-tile chain, three of them on swamps, through the bus to the challenge hub's
// four managers, one of them active (it appends the swamps and counts the tiles), beside a plain
// loop making the same list, the same extension and the same one call on four plain structs.
// Goal: within 2x.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "BenchReporter.h"
#include "board/BoardEvents.h"
#include "board/Puzzle.h"
#include "challenges/CaravanChallengeManager.h"
#include "challenges/ChallengeEvents.h"
#include "challenges/ChallengeManager.h"
#include "challenges/EndlessChallengeManager.h"
#include "challenges/VillageChallengeManager.h"
#include "core/events/VRNEventManager.h"
#include "data/PuzzleDefinition.h"
#include "quests/RoyalQuestsManager.h"

namespace {

constexpr int kChainLength = 10;
constexpr int kOnSwamps = 3;

// Each bench manager counts the tiles of the collections that reach its own handling.
template <typename Base>
class CountingManager : public Base {
public:
    // Events carrying other data are ignored. The size is taken on arrival, so a count of 13 shows
    // that the swamps were already appended to the ten tiles.
    bool HandleCommonEvent(const VRNEvent* event) override {
        if (const auto* collected = event->GetDataAs<PuzzlesCollectedData>())
            miCounted += static_cast<int>(collected->mvPuzzles.size());
        return false;
    }
    // Does not call the base version, so this override registers for the collection event alone.
    void RegisterCommonEvents() override { registerListener(this, kVRNEventPuzzlesCollected); }
    int miCounted = 0;
};

// Owns the tiles and swamps through unique_ptr, while chain holds plain pointers to the same
// tiles. It must outlive every event built from it.
struct Chain {
    Chain() {
        wheat.SetPuzzleID(1);
        swamp.SetPuzzleID(263);
        for (int i = 0; i < kChainLength; ++i) {
            auto* tile = new Puzzle(&wheat);
            // The indices 0, 3, 6 and 9 pass the first test, but three swamps exist by the time 9
            // is reached, so only tiles 0, 3 and 6 are paired.
            if (i % 3 == 0 && swamps.size() < kOnSwamps) {
                swamps.push_back(std::make_unique<Puzzle>(&swamp));
                // The pointer stays valid as the vector grows, because growth moves the unique_ptr
                // and not the Puzzle it owns.
                tile->mpPairedPuzzle = swamps.back().get();
            }
            tiles.emplace_back(tile);
            chain.push_back(tile);
        }
    }
    // Members are destroyed in reverse order, so the tiles go first, then the swamps they point
    // to, and the two definitions last.
    PuzzleDefinition wheat;
    PuzzleDefinition swamp;
    std::vector<std::unique_ptr<Puzzle>> swamps;
    std::vector<std::unique_ptr<Puzzle>> tiles;
    std::vector<Puzzle*> chain;
};

void BM_CollectedThroughTheHub(benchmark::State& state) {
    VRNEventManager::Create();
    Chain chain;
    ChallengeManager::Managers managers;
    auto village = std::make_unique<CountingManager<VillageChallengeManager>>();
    // Taken before ownership moves into managers, as the counter is read through it later. It must
    // not be used after the hub's cleanup.
    CountingManager<VillageChallengeManager>* active = village.get();
    managers.village = std::move(village);
    // The other three managers count as well, but their totals are not read; the check covers the
    // village manager alone.
    managers.endless = std::make_unique<CountingManager<EndlessChallengeManager>>();
    managers.caravan = std::make_unique<CountingManager<CaravanChallengeManager>>();
    managers.royalQuests = std::make_unique<CountingManager<RoyalQuestsManager>>();
    ChallengeManager::Create(std::move(managers));
    sendEvent(new VRNEventActivateGivenChallengeManager(kChallengeManagerVillage));
    for (auto _ : state) sendEvent(new VRNEventPuzzlesCollected(new PuzzlesCollectedData(chain.chain, true, false)));
    // Each event must add 10 + 3 tiles, so 1000 iterations give 13000. The read has to come before
    // Cleanup.
    if (active->miCounted != static_cast<int>(state.iterations()) * (kChainLength + kOnSwamps))
        state.SkipWithError("the active manager did not see the extended chain");
    ChallengeManager::Cleanup();
    VRNEventManager::Cleanup();
}
BENCHMARK(BM_CollectedThroughTheHub);

struct PlainManager {
    bool active = false;
    int counted = 0;
};

// Needs neither bus nor hub: the data is made, extended and counted directly.
void BM_PlainExtensionAndCall(benchmark::State& state) {
    Chain chain;
    std::vector<PlainManager> managers(4);
    managers[0].active = true;
    for (auto _ : state) {
        auto data = std::make_unique<PuzzlesCollectedData>(chain.chain, true, false);
        // Collected apart and appended afterwards, because pushing into mvPuzzles during the range
        // loop could reallocate it and invalidate the iterators. The list is new in each
        // iteration, so its allocations are timed too.
        std::vector<Puzzle*> backgrounds;
        for (const Puzzle* tile : data->mvPuzzles)
            if (!tile->GetDefinition()->CanBeBackgroundPuzzle() && tile->mpPairedPuzzle)
                backgrounds.push_back(tile->mpPairedPuzzle);
        data->mvPuzzles.insert(data->mvPuzzles.end(), backgrounds.begin(), backgrounds.end());
        // Three of the four cost only the test of their flag; the first adds 13.
        for (PlainManager& manager : managers)
            if (manager.active) manager.counted += static_cast<int>(data->mvPuzzles.size());
        benchmark::DoNotOptimize(data.get());
    }
    // Keeps the total observable, so the compiler cannot drop the counting as unused.
    benchmark::DoNotOptimize(managers[0].counted);
}
BENCHMARK(BM_PlainExtensionAndCall);

}  // namespace

int main(int argc, char** argv) {
    if (!InitializeInterleaved(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Times are looked up by benchmark name, so these strings must change together with the
    // functions they name.
    const double hub = reporter.time("BM_CollectedThroughTheHub");
    const double plain = reporter.time("BM_PlainExtensionAndCall");
    if (plain > 0.0) {
        std::printf("event 83 through the hub: %.1f ns, plain extension and call: %.1f ns\n", hub, plain);
        std::printf("ratio %.2f (goal: within 2x)\n", hub / plain);
    }
    benchmark::Shutdown();
    return 0;
}
