// Measuring labels: create + getContentSize of 1,000 forty-character labels per iteration.
// The per_label counter is the time of one label.
//
// Beside it the floor: the same strings measured straight with FreeType and the same cache the label
// has, by plain means: each glyph's index and advance kept in a hash map keyed by size and code
// point (loaded once), the kerning of each pair of neighbours asked of FreeType, advances and
// kerning added up. Goal: within 2x. And a drawing case: the same labels, every third one outlined
// and every fifth shadowed, measured and rasterised into their ink textures.

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchReporter.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/FontCache.h"
#include "engine/scene/Label.h"

namespace {

// main prints an iteration's milliseconds as microseconds per label, which is right only while
// this is 1000: 2 ms for 1000 labels is 2 us each.
constexpr int kLabels = 1000;

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "Zażółć" is 6 characters
// although it takes 10 bytes.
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
            // Unsigned arithmetic wraps on overflow, which the generator relies on. The word is
            // picked from bits 16 to 19, as the lowest bits repeat after a few steps.
            seed = seed * 1103515245u + 12345u;
            const std::string word = words[(seed >> 16) % 16];
            const size_t length = characterCount(word);
            // The 1 stands for the space before the word and is counted for the first word too. At
            // 33 characters a 6-letter word still fits (33 + 6 + 1 = 40), a 7-letter one ends the
            // text.
            if (characters + length + 1 > 40) break;
            text += (text.empty() ? "" : " ") + word;
            characters += length + (characters ? 1 : 0);
        }
        // characters never passes 40, so this unsigned subtraction cannot wrap; a text stopped at
        // 33 gets 7 dots.
        text.append(40 - characters, '.');
        texts.push_back(text);
    }
    return texts;
}

// The plain and the wrapped case differ only in maxLineWidth. The face and size picked per index
// must match those in BM_CachedMeasureFloor, or main's ratio compares different work.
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
        // No main loop runs here, so the pool is emptied by hand, or its objects would pile up
        // from one iteration to the next. Pausing keeps this cleanup out of the time.
        state.PauseTiming();
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
        state.ResumeTiming();
    }
    state.counters["per_label"] =
        benchmark::Counter(kLabels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    engine::Director::destroyInstance();
}

void BM_LabelMeasure(benchmark::State& state) { measure(state, 0.f); }

/// UTF-8 to code points (the texts are valid).
std::u32string decode(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 2, 3 or 4
        // bytes. For ż (C5 BC) that leaves 5, and the loop makes (5 << 6) | 0x3C = 0x17C.
        char32_t cp = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(length);
    }
    return out;
}

void BM_CachedMeasureFloor(benchmark::State& state) {
    const std::vector<std::string> texts = makeTexts();
    std::vector<std::u32string> codepoints;
    for (const std::string& text : texts) codepoints.push_back(decode(text));
    FT_Library library = nullptr;
    FT_Face faces[2] = {nullptr, nullptr};
    if (FT_Init_FreeType(&library) != 0 ||
        FT_New_Face(library, engine::FontCache::getFontPath("regular").c_str(), 0, &faces[0]) != 0 ||
        FT_New_Face(library, engine::FontCache::getFontPath("bold").c_str(), 0, &faces[1]) != 0) {
        state.SkipWithError("the label fonts do not load");
        return;
    }
    struct Glyph {
        FT_UInt index;
        // In pixels. It stays 0 when the glyph does not load, and the entry is cached all the
        // same, so a failed load is not tried again.
        float advance;
    };
    // Per face: (size in 26.6 << 32 | code point) -> glyph.
    std::unordered_map<uint64_t, Glyph> cache[2];
    // The cache outlives the iterations: the first one loads the glyphs, later ones find them all,
    // as the texts and sizes do not change.
    for (auto _ : state) {
        for (int i = 0; i < kLabels; ++i) {
            const int which = (i % 3) == 0 ? 1 : 0;
            FT_Face face = faces[which];
            const long size = (18 + (i % 4) * 6) * 64;
            // Kerning arrives in font units and needs this scale: at size 24 with 1000 units per
            // em it is 0.024, so a kerning of -50 narrows the text by 1.2 pixels.
            const float unitsToPixels = static_cast<float>(size) / 64.f / static_cast<float>(face->units_per_EM);
            float width = 0.f;
            // Index 0 is FreeType's missing glyph; as the start value it also means there is no
            // neighbour yet, so the first glyph gets no kerning.
            FT_UInt previous = 0;
            for (char32_t cp : codepoints[static_cast<size_t>(i)]) {
                const uint64_t key = static_cast<uint64_t>(size) << 32 | cp;
                auto found = cache[which].find(key);
                if (found == cache[which].end()) {
                    Glyph glyph{FT_Get_Char_Index(face, cp), 0.f};
                    // The four sizes share one face object, so the size is set before each load;
                    // the last load may have left another. At 72 dpi a point is a pixel.
                    FT_Set_Char_Size(face, 0, size, 72, 72);
                    // linearHoriAdvance is the unhinted advance in 16.16 fixed point, hence the
                    // division: a raw 786432 is 12 pixels.
                    if (FT_Load_Glyph(face, glyph.index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0)
                        glyph.advance = static_cast<float>(face->glyph->linearHoriAdvance) / 65536.f;
                    found = cache[which].emplace(key, glyph).first;
                }
                FT_Vector kerning{0, 0};
                // Unscaled kerning does not depend on the size set on the face, which matters
                // because a cache hit leaves the face at the size of an earlier load.
                if (previous && found->second.index && FT_HAS_KERNING(face) &&
                    FT_Get_Kerning(face, previous, found->second.index, FT_KERNING_UNSCALED, &kerning) == 0)
                    width += static_cast<float>(kerning.x) * unitsToPixels;
                width += found->second.advance;
                previous = found->second.index;
            }
            benchmark::DoNotOptimize(width);
        }
    }
    state.counters["per_label"] =
        benchmark::Counter(kLabels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Faces go before the library: FT_Done_FreeType frees the faces still open, and a later
    // FT_Done_Face would touch freed memory.
    FT_Done_Face(faces[0]);
    FT_Done_Face(faces[1]);
    FT_Done_FreeType(library);
}

void BM_LabelDraw(benchmark::State& state) {
    const std::vector<std::string> texts = makeTexts();
    engine::Director::getInstance();
    for (auto _ : state) {
        for (int i = 0; i < kLabels; ++i) {
            auto* label = engine::Label::createWithSystemFont(texts[i], (i % 3) == 0 ? "bold" : "regular",
                                                              static_cast<float>(18 + (i % 4) * 6));
            // The outlined labels are exactly the bold ones; every fifteenth, starting with label
            // 0, has both effects.
            if (i % 3 == 0) label->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
            if (i % 5 == 0) label->enableShadow(engine::Color4B(0, 0, 0, 128), engine::Size(2.f, -2.f), 0);
            benchmark::DoNotOptimize(label->getInkTexture());
        }
        state.PauseTiming();
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
        state.ResumeTiming();
    }
    state.counters["per_label"] =
        benchmark::Counter(kLabels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    engine::Director::destroyInstance();
}
void BM_LabelMeasureWrapped(benchmark::State& state) { measure(state, 150.f); }

// Includes loading both faces and their glyphs from nothing, once per 1,000 labels.
void BM_LabelMeasureColdCache(benchmark::State& state) {
    const std::vector<std::string> texts = makeTexts();
    engine::Director::getInstance();
    for (auto _ : state) {
        // Inside the timed part, so dropping the old cache counts too. The pool was emptied at the
        // end of the previous iteration, before the cache goes.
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

// Medians of repetitions taken in turns (see InitializeInterleaved).
BENCHMARK(BM_LabelMeasure)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_CachedMeasureFloor)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_LabelMeasureWrapped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelMeasureColdCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LabelDraw)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (!InitializeInterleaved(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Times are milliseconds per 1,000 labels, so microseconds per label.
    const double labels = reporter.time("BM_LabelMeasure"), floor = reporter.time("BM_CachedMeasureFloor");
    // The ratio needs both times, and the test on floor keeps the division from zero.
    if (labels > 0. && floor > 0.)
        std::printf(
            "label measure %.2f us, cached FreeType measuring %.2f us per label, ratio %.2f (goal: within 2x)\n",
            labels, floor, labels / floor);
    if (const double draw = reporter.time("BM_LabelDraw"); draw > 0.)
        std::printf("label measured and drawn %.2f us per label\n", draw);
    return 0;
}
