// Measuring labels: create + getContentSize of 1,000 forty-character labels per iteration.
// The per_label counter is the time of one label.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/scene/FontCache.h"
#include "engine/scene/Label.h"

namespace {

constexpr int kLabels = 1000;

size_t characterCount(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

/// Forty characters each, words drawn by a fixed generator so every run measures the same texts.
std::vector<std::string> makeTexts() {
    const char* words[] = {"gold",   "mill",  "village", "harvest",  "stone",  "acorn",   "market", "quest",
                           "bridge", "tower", "runes",   "festival", "Zażółć", "orchard", "well",   "bakery"};
    std::vector<std::string> texts;
    unsigned seed = 12345;
    for (int i = 0; i < kLabels; ++i) {
        std::string text;
        size_t characters = 0;
        while (true) {
            seed = seed * 1103515245u + 12345u;
            const std::string word = words[(seed >> 16) % 16];
            const size_t length = characterCount(word);
            if (characters + length + 1 > 40) break;
            text += (text.empty() ? "" : " ") + word;
            characters += length + (characters ? 1 : 0);
        }
        text.append(40 - characters, '.');
        texts.push_back(text);
    }
    return texts;
}

void measure(benchmark::State& state, float maxLineWidth) {
    const std::vector<std::string> texts = makeTexts();
    engine::Director::getInstance();
    for (auto _ : state) {
        for (int i = 0; i < kLabels; ++i) {
            const bool bold = (i % 3) == 0;
            auto* label = engine::Label::createWithSystemFont(texts[i], bold ? "bold" : "regular",
                                                              static_cast<float>(18 + (i % 4) * 6));
            label->setMaxLineWidth(maxLineWidth);
            benchmark::DoNotOptimize(label->getContentSize());
        }
        state.PauseTiming();
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
        state.ResumeTiming();
    }
    state.counters["per_label"] =
        benchmark::Counter(kLabels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    engine::Director::destroyInstance();
}

void BM_LabelMeasure(benchmark::State& state) { measure(state, 0.f); }
void BM_LabelMeasureWrapped(benchmark::State& state) { measure(state, 150.f); }

// Includes loading both faces and their glyphs from nothing, once per 1,000 labels.
void BM_LabelMeasureColdCache(benchmark::State& state) {
    const std::vector<std::string> texts = makeTexts();
    engine::Director::getInstance();
    for (auto _ : state) {
        engine::FontCache::destroyInstance();
        for (int i = 0; i < kLabels; ++i) {
            auto* label = engine::Label::createWithSystemFont(texts[i], (i % 3) == 0 ? "bold" : "regular", 24.f);
            benchmark::DoNotOptimize(label->getContentSize());
        }
        state.PauseTiming();
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
        state.ResumeTiming();
    }
    state.counters["per_label"] =
        benchmark::Counter(kLabels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    engine::Director::destroyInstance();
}

}  // namespace

BENCHMARK(BM_LabelMeasure)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelMeasureWrapped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelMeasureColdCache)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
