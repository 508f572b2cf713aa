// Cost of building an analytics report: a type-41 "Currency gained" event (sixteen variables) and a
// type-50 pair, each with its variable map and texts, beside making the same three texts of each event
// and filling a map with the same keys and values directly. Goal: within 2x.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "BenchReporter.h"
#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/FuseboxxEvent.h"

namespace {

using VariableMap = std::map<std::string, int32_t>;

int gVillage = 7;  // read through a global so that the compiler cannot fold the texts

void Consume(const FuseboxxEvent& event, const VariableMap& variables) {
    benchmark::DoNotOptimize(event.GetName().size());
    benchmark::DoNotOptimize(event.GetParameterName().size());
    benchmark::DoNotOptimize(event.GetParameterValue().size());
    benchmark::DoNotOptimize(variables.size());
}

void BM_CatalogueEvents(benchmark::State& state) {
    for (auto _ : state) {
        int amounts[FuseboxxCurrencyGainedData::kSourceCount] = {};
        amounts[FuseboxxCurrencyGainedData::kPuzzlesSource] = gVillage;
        {
            const std::unique_ptr<FuseboxxEvent> gained(
                new FuseboxxEventCurrencyGained(FuseboxxHelper::ConvertCurrencyTypeToString(kCurrencyCoins), amounts));
            Consume(*gained, FuseboxxHelper::GetVariableDataMapForEvent(gained.get()));
        }
        {
            const std::unique_ptr<FuseboxxEvent> village(new FuseboxxEventGoldSpentVillage(gVillage, 30));
            Consume(*village, FuseboxxHelper::GetVariableDataMapForEvent(village.get()));
        }
        {
            const std::unique_ptr<FuseboxxEvent> area(
                new FuseboxxEventGoldSpentTargetArea(FuseboxxHelper::TARGET_AREA_TRADE_PORT, 30));
            Consume(*area, FuseboxxHelper::GetVariableDataMapForEvent(area.get()));
        }
    }
}
BENCHMARK(BM_CatalogueEvents);

void ConsumeTexts(const std::string& group, const std::string& parameter, const std::string& value,
                  const VariableMap& variables) {
    benchmark::DoNotOptimize(group.size());
    benchmark::DoNotOptimize(parameter.size());
    benchmark::DoNotOptimize(value.size());
    benchmark::DoNotOptimize(variables.size());
}

std::string VillageText(int village) {
    char text[16];
    std::snprintf(text, sizeof text, "%i", village);
    return text;
}

// The floor: the same texts and the same keys and values, with no event and no catalogue in between.
void BM_PlainTextsAndMaps(benchmark::State& state) {
    for (auto _ : state) {
        {
            VariableMap variables;
            for (int i = 0; i < FuseboxxCurrencyGainedData::kSourceCount; ++i)
                variables.emplace(FuseboxxCurrencyGainedData::kSourceNames[i], i == 8 ? gVillage : 0);
            ConsumeTexts("Currency gained", "Currency type", "Gold", variables);
        }
        {
            VariableMap variables;
            variables.emplace("Currency spent", 30);
            ConsumeTexts("Gold spent", "Village ID", VillageText(gVillage), variables);
        }
        {
            VariableMap variables;
            variables.emplace("Currency spent", 30);
            ConsumeTexts("Gold spent", "Target area", FuseboxxHelper::TARGET_AREA_TRADE_PORT, variables);
        }
    }
}
BENCHMARK(BM_PlainTextsAndMaps);

}  // namespace

int main(int argc, char** argv) {
    if (!InitializeInterleaved(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double catalogue = reporter.time("BM_CatalogueEvents");
    const double plain = reporter.time("BM_PlainTextsAndMaps");
    if (plain > 0.0) {
        std::printf("a type-41 event and a type-50 pair with their maps: %.1f ns, the same texts and maps: %.1f ns\n",
                    catalogue, plain);
        std::printf("ratio %.2f (goal: within 2x)\n", catalogue / plain);
    }
    benchmark::Shutdown();
    return 0;
}
