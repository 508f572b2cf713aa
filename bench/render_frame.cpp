// One 1138 x 640 frame through the software renderer: 500 sprites (64 x 64, rotated and tinted)
// and 50 labels, as the director draws it (clear, visit, render). Half the sprites show atlas
// placeholders with a look (a shape and a mark), which are painted once into their texture.
//
// Beside it the fill-rate floor: for as many destination pixels as the renderer painted in that
// frame (it counts them, overdraw included), read one texel (nearest, untransformed) and blend it
// source-over into the frame. Goal: the static frame within 3x of the floor, under 8 ms on one core.
//
// The same frame with anti-aliased sprite textures (bilinear samples, soft edges), beside its own
// floor: for as many pixels as that frame painted, one bilinear texel read (four texels and their
// weights) and one blend, eight pixels at a time where the renderer paints eight at a time.
// Goals: within 3x of that floor, and within 2.5x of the nearest-texel frame.
//
// Then a dynamic scene: the same frame with 20 clipping nodes, 10 labels whose text changes every
// frame and a popup scaling in and out, beside the same scene with nothing changing between
// frames. Goal: within 1.5x. The clipping nodes' own cost: the still scene beside the same scene
// with plain nodes in their place (the same sprites, drawn unclipped).

#include <benchmark/benchmark.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/PlaceholderArt.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"

namespace {

constexpr int kWidth = 1138;
constexpr int kHeight = 640;
constexpr int kSprites = 500;
constexpr int kLabels = 50;
constexpr int kSpriteSide = 64;

/// A game-like picture: an opaque rounded body, a soft anti-aliased rim, transparent corners.
engine::Texture2D* makeSpriteTexture(int variant, bool smooth = false) {
    std::vector<uint8_t> rgba(static_cast<size_t>(kSpriteSide) * kSpriteSide * 4);
    const float centre = kSpriteSide / 2.f, radius = kSpriteSide / 2.f - 1.f;
    for (int y = 0; y < kSpriteSide; ++y) {
        for (int x = 0; x < kSpriteSide; ++x) {
            const float dx = (x + 0.5f - centre) / radius, dy = (y + 0.5f - centre) / radius;
            const float d = std::pow(std::pow(std::fabs(dx), 4.f) + std::pow(std::fabs(dy), 4.f), 0.25f);
            const float coverage = std::clamp((1.f - d) * radius, 0.f, 1.f);
            const auto a = static_cast<uint8_t>(coverage * 255.f);
            uint8_t* p = &rgba[(static_cast<size_t>(y) * kSpriteSide + x) * 4];
            p[0] = static_cast<uint8_t>(((x * 4 + variant * 40) & 0xFF) * a / 255);
            p[1] = static_cast<uint8_t>(((y * 4) & 0xFF) * a / 255);
            p[2] = static_cast<uint8_t>((((x ^ y) * 8) & 0xFF) * a / 255);
            p[3] = a;
        }
    }
    auto* texture = new engine::Texture2D();
    texture->initWithData(rgba.data(), kSpriteSide, kSpriteSide, true);
    if (smooth) texture->setAntiAliasTexParameters();
    texture->autorelease();
    return texture;
}

/// An atlas placeholder with a shape, a colour and a mark, as the sample atlases give their frames.
engine::Texture2D* makePlaceholderTexture(int variant, bool smooth) {
    engine::PlaceholderArt::Look look;
    look.shape = variant % 2 ? engine::PlaceholderArt::Shape::Star : engine::PlaceholderArt::Shape::Shield;
    look.hasColor = true;
    look.color = variant % 2 ? engine::Color4B(240, 140, 40, 255) : engine::Color4B(63, 95, 200, 255);
    look.mark = variant % 2 ? "x2" : "Key";
    const engine::Size side(static_cast<float>(kSpriteSide), static_cast<float>(kSpriteSide));
    engine::SpriteFrame* frame =
        engine::SpriteFrame::createPlaceholder("bench_look_" + std::to_string(variant), side, side, engine::Vec2::ZERO,
                                               engine::Texture2D::PlaceholderStyle::Framed, look);
    engine::Texture2D* texture = frame->getTexture();
    if (!smooth) texture->setAliasTexParameters();
    texture->getPixelData();  // painted here, once, as a frame's first draw would
    return texture;
}

constexpr int kClips = 20;
constexpr int kChangingLabels = 10;

/// Pixels the renderer painted for one static frame, nearest and smooth; measured for the floors.
uint64_t gPixelsPerFrame = 0;
uint64_t gSmoothPixelsPerFrame = 0;

struct Options {
    bool dynamicParts = false;
    bool smooth = false;  ///< anti-aliased sprite textures
    bool clips = true;    ///< the dynamic scene's windows clip (else plain nodes)
};

struct Frame {
    engine::Scene* scene = nullptr;
    engine::SoftwareRenderer renderer{kWidth, kHeight};
    std::vector<engine::Label*> changing;
    engine::Node* popup = nullptr;
    int tick = 0;

    explicit Frame(Options options = {}) {
        auto* director = engine::Director::getInstance();
        auto* view = engine::GLView::createWithRect("bench", engine::Rect(0, 0, kWidth, kHeight));
        view->setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::SHOW_ALL);
        director->setOpenGLView(view);
        scene = engine::Scene::create();
        scene->retain();
        engine::Texture2D* textures[4] = {makeSpriteTexture(0, options.smooth), makeSpriteTexture(1, options.smooth),
                                          makePlaceholderTexture(2, options.smooth),
                                          makePlaceholderTexture(3, options.smooth)};
        unsigned seed = 2024;
        auto next = [&](unsigned range) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % range;
        };
        for (int i = 0; i < kSprites; ++i) {
            auto* sprite = engine::Sprite::createWithTexture(textures[i % 4]);
            sprite->setPosition(static_cast<float>(next(kWidth)), static_cast<float>(next(kHeight)));
            sprite->setRotation(static_cast<float>(next(360)));
            sprite->setColor(engine::Color3B(static_cast<uint8_t>(128 + next(128)),
                                             static_cast<uint8_t>(128 + next(128)),
                                             static_cast<uint8_t>(128 + next(128))));
            scene->addChild(sprite);
        }
        const char* words[] = {"Harvest festival", "Gold 1250", "Level 17", "Stone mill", "Quest: the old well"};
        for (int i = 0; i < kLabels; ++i) {
            auto* label =
                engine::Label::createWithSystemFont(words[i % 5] + std::string(" ") + std::to_string(i),
                                                    i % 3 ? "regular" : "bold", static_cast<float>(18 + i % 4 * 6));
            label->setPosition(static_cast<float>(next(kWidth)), static_cast<float>(next(kHeight)));
            if (i % 5 == 0) label->enableShadow();
            scene->addChild(label, 1);
        }
        if (options.dynamicParts) addDynamicParts(textures, next, options.clips);
        director->runWithScene(scene);
        director->setRenderer(&renderer);
        director->mainLoop(0.f);  // enters the scene and lays the labels out
    }

    template <typename Next>
    void addDynamicParts(engine::Texture2D* const* textures, Next& next, bool clips) {
        // Windows onto scrolling lists: a rectangle stencil over a few sprites each.
        for (int i = 0; i < kClips; ++i) {
            const float x = static_cast<float>(40 + (i % 5) * 210), y = static_cast<float>(40 + (i / 5) * 150);
            auto* stencil = engine::DrawNode::create();
            stencil->drawSolidRect(engine::Vec2(x, y), engine::Vec2(x + 180.f, y + 120.f),
                                   engine::Color4F(1.f, 1.f, 1.f, 1.f));
            engine::Node* clip = clips ? engine::ClippingNode::create(stencil) : engine::Node::create();
            for (int k = 0; k < 6; ++k) {
                auto* sprite = engine::Sprite::createWithTexture(textures[(i + k) % 4]);
                sprite->setPosition(x + static_cast<float>(next(200)), y + static_cast<float>(next(140)));
                clip->addChild(sprite);
            }
            scene->addChild(clip, 2);
        }
        for (int i = 0; i < kChangingLabels; ++i) {
            auto* label = engine::Label::createWithSystemFont("Gold 0", "bold", 24.f);
            label->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
            label->setPosition(static_cast<float>(next(kWidth)), static_cast<float>(next(kHeight)));
            scene->addChild(label, 3);
            changing.push_back(label);
        }
        popup = engine::LayerColor::create(engine::Color4B(40, 30, 20, 230), 500.f, 300.f);
        popup->setIgnoreAnchorPointForPosition(false);
        popup->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        popup->setPosition(kWidth / 2.f, kHeight / 2.f);
        for (int k = 0; k < 8; ++k) {
            auto* sprite = engine::Sprite::createWithTexture(textures[k % 4]);
            sprite->setPosition(static_cast<float>(40 + k * 60), 150.f);
            popup->addChild(sprite);
        }
        auto* title = engine::Label::createWithSystemFont("Harvest festival", "bold", 30.f);
        title->setPosition(250.f, 260.f);
        popup->addChild(title);
        scene->addChild(popup, 4);
    }

    /// What changes between two frames of the dynamic scene.
    void change() {
        ++tick;
        for (size_t i = 0; i < changing.size(); ++i)
            changing[i]->setString("Gold " + std::to_string((tick * 7 + static_cast<int>(i) * 13) % 10000));
        popup->setScale(0.8f + 0.2f * std::sin(static_cast<float>(tick) * 0.1f));
    }
    ~Frame() {
        engine::Director::getInstance()->setRenderer(nullptr);
        scene->release();
        engine::Director::destroyInstance();
    }
};

uint64_t measurePixelsPerFrame(Frame& frame) {
    frame.renderer.resetPixelsWritten();
    engine::Director::getInstance()->drawScene();
    return frame.renderer.getPixelsWritten();
}

void renderStaticFrame(benchmark::State& state, bool smooth, uint64_t* pixels) {
    Frame frame(Options{false, smooth});
    auto* director = engine::Director::getInstance();
    *pixels = measurePixelsPerFrame(frame);
    for (auto _ : state) {
        director->drawScene();
        benchmark::DoNotOptimize(frame.renderer.getPixels().data());
    }
    state.counters["sprites"] = kSprites;
    state.counters["labels"] = kLabels;
    state.counters["pixels"] = static_cast<double>(*pixels);
}

void BM_RenderFrame(benchmark::State& state) { renderStaticFrame(state, false, &gPixelsPerFrame); }
// Medians of repetitions taken in turns (see InitializeInterleaved): single runs on the shared
// machine swing by a third.
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);

void BM_RenderFrameSmooth(benchmark::State& state) { renderStaticFrame(state, true, &gSmoothPixelsPerFrame); }
BENCHMARK(BM_RenderFrameSmooth)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);

/// Every channel of a packed pixel times f / 255, two channels per multiplication.
inline uint32_t scalePixel(uint32_t p, uint32_t f) {
    uint32_t rb = (p & 0x00FF00FFu) * f + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((p >> 8) & 0x00FF00FFu) * f + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

/// What the floors paint with: the first sprite texture's texels and a frame of their own.
struct FloorCanvas {
    std::vector<uint32_t> texels = std::vector<uint32_t>(static_cast<size_t>(kSpriteSide) * kSpriteSide);
    std::vector<uint32_t> frame = std::vector<uint32_t>(static_cast<size_t>(kWidth) * kHeight, 0x20202020u);

    FloorCanvas() {
        engine::Texture2D* texture = makeSpriteTexture(0);
        std::memcpy(texels.data(), texture->getPixelData().data(), texels.size() * 4);
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }

    /// `pixels` premultiplied source-over blends, row by row over the frame (wrapping round it),
    /// with the shortcuts any blender takes: opaque texels are copied, transparent ones skipped.
    /// `rowSource(y)` gives the texel source of a row, asked for each x in turn.
    template <typename RowSource>
    void blend(uint64_t pixels, RowSource rowSource) {
        uint64_t left = pixels;
        int y = 0;
        while (left > 0) {
            const int n = static_cast<int>(std::min<uint64_t>(left, kWidth));
            uint32_t* d = frame.data() + static_cast<size_t>(y) * kWidth;
            auto texel = rowSource(y);
            for (int x = 0; x < n; ++x) {
                const uint32_t t = texel(x);
                const uint32_t a = t >> 24;
                if (a == 255)
                    d[x] = t;
                else if (t != 0)
                    d[x] = t + scalePixel(d[x], 255 - a);
            }
            left -= static_cast<uint64_t>(n);
            y = (y + 1) % kHeight;
        }
        benchmark::DoNotOptimize(frame.data());
        benchmark::ClobberMemory();
    }
};

/// One texel read (nearest, untransformed) and one blend per painted pixel.
void BM_FillRateFloor(benchmark::State& state) {
    if (gPixelsPerFrame == 0) {
        Frame frame;
        gPixelsPerFrame = measurePixelsPerFrame(frame);
    }
    FloorCanvas canvas;
    for (auto _ : state) {
        canvas.blend(gPixelsPerFrame, [&](int y) {
            const uint32_t* row = canvas.texels.data() + static_cast<size_t>(y % kSpriteSide) * kSpriteSide;
            return [row](int x) { return row[x & (kSpriteSide - 1)]; };
        });
    }
    state.counters["pixels"] = static_cast<double>(gPixelsPerFrame);
}
BENCHMARK(BM_FillRateFloor)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);

/// One bilinear read and one blend per pixel the smooth frame painted: the four texels around a
/// sample point that moves by a fraction of a texel each pixel, 8-bit weights, the weighted sum per
/// channel.
/// The four texels around 8.8 fixed-point (u, v), weighted by its fractions, per channel.
inline uint32_t bilinearTexel(const uint32_t* texels, uint32_t u, uint32_t v) {
    constexpr uint32_t kLast = kSpriteSide - 1;
    const uint32_t x0 = (u >> 8) & kLast, y0 = (v >> 8) & kLast;
    const uint32_t x1 = std::min(x0 + 1, kLast), y1 = std::min(y0 + 1, kLast);
    const uint32_t fx = u & 0xFFu, fy = v & 0xFFu;
    const uint32_t t00 = texels[y0 * kSpriteSide + x0], t10 = texels[y0 * kSpriteSide + x1];
    const uint32_t t01 = texels[y1 * kSpriteSide + x0], t11 = texels[y1 * kSpriteSide + x1];
    const uint32_t w00 = (256 - fx) * (256 - fy), w10 = fx * (256 - fy), w01 = (256 - fx) * fy, w11 = fx * fy;
    uint32_t t = 0;
    for (int c = 0; c < 32; c += 8) {
        const uint32_t sum = ((t00 >> c) & 0xFFu) * w00 + ((t10 >> c) & 0xFFu) * w10 + ((t01 >> c) & 0xFFu) * w01 +
                             ((t11 >> c) & 0xFFu) * w11 + 32768u;
        t |= (sum >> 16) << c;
    }
    return t;
}

#if defined(__x86_64__)
#define SR2_BENCH_AVX2 gnu::target("avx2"), gnu::always_inline

/// lerp of 16-bit lanes: a + (b - a) * w / 32768, rounded.
[[SR2_BENCH_AVX2]] inline __m256i lerp16(__m256i a, __m256i b, __m256i w) {
    return _mm256_add_epi16(a, _mm256_mulhrs_epi16(_mm256_sub_epi16(b, a), w));
}
/// Each pixel's 32-bit lane of weights as 16-bit lanes beside its four unpacked channels.
[[SR2_BENCH_AVX2]] inline __m256i lowWeights(__m256i w) { return _mm256_unpacklo_epi32(w, w); }
[[SR2_BENCH_AVX2]] inline __m256i highWeights(__m256i w) { return _mm256_unpackhi_epi32(w, w); }
/// Source over on 16-bit lanes: d * (255 - alpha) / 255 + s.
[[SR2_BENCH_AVX2]] inline __m256i over16(__m256i s16, __m256i d16) {
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
    __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(d16, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha)),
                                 _mm256_set1_epi16(128));
    t = _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
    return _mm256_add_epi16(t, s16);
}

/// The bilinear floor eight pixels at a time, as the renderer paints smooth spans on a processor
/// that has the wide lanes: the four texels of each pixel gathered, each row interpolated across
/// and the two rows down in 16-bit lanes with rounding multiplies, then one source-over blend of
/// the eight (whose arithmetic leaves a clear texel's pixel as it was and an opaque one's replaced).
[[gnu::target("avx2")]] void bilinearFloorWide(FloorCanvas& canvas, uint64_t pixels) {
    constexpr int kLast = kSpriteSide - 1;
    const auto* texels = reinterpret_cast<const int*>(canvas.texels.data());
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i last = _mm256_set1_epi32(kLast), byte = _mm256_set1_epi32(0xFF), zero = _mm256_setzero_si256();
    uint64_t left = pixels;
    int y = 0;
    while (left > 0) {
        const int n = static_cast<int>(std::min<uint64_t>(left, kWidth));
        uint32_t* d = canvas.frame.data() + static_cast<size_t>(y) * kWidth;
        // The same turned walk through the texture in 8.8 fixed point as the scalar floor.
        const auto u0 = static_cast<int>(static_cast<uint32_t>(y * 37) & 0x3FFFu);
        const auto v0 = static_cast<int>(static_cast<uint32_t>(y * 91) & 0x3FFFu);
        __m256i u = _mm256_add_epi32(_mm256_set1_epi32(u0), _mm256_mullo_epi32(steps, _mm256_set1_epi32(181)));
        __m256i v = _mm256_add_epi32(_mm256_set1_epi32(v0), _mm256_mullo_epi32(steps, _mm256_set1_epi32(67)));
        int x = 0;
        for (; x + 8 <= n; x += 8) {
            const __m256i x0 = _mm256_and_si256(_mm256_srli_epi32(u, 8), last);
            const __m256i y0 = _mm256_and_si256(_mm256_srli_epi32(v, 8), last);
            const __m256i x1 = _mm256_min_epi32(_mm256_add_epi32(x0, _mm256_set1_epi32(1)), last);
            const __m256i y1 = _mm256_min_epi32(_mm256_add_epi32(y0, _mm256_set1_epi32(1)), last);
            const __m256i row0 = _mm256_slli_epi32(y0, 6), row1 = _mm256_slli_epi32(y1, 6);  // kSpriteSide 64
            const __m256i t00 = _mm256_i32gather_epi32(texels, _mm256_add_epi32(row0, x0), 4);
            const __m256i t10 = _mm256_i32gather_epi32(texels, _mm256_add_epi32(row0, x1), 4);
            const __m256i t01 = _mm256_i32gather_epi32(texels, _mm256_add_epi32(row1, x0), 4);
            const __m256i t11 = _mm256_i32gather_epi32(texels, _mm256_add_epi32(row1, x1), 4);
            // 8-bit fractions as 15-bit weights, twice in each pixel's lane.
            __m256i wx = _mm256_slli_epi32(_mm256_and_si256(u, byte), 7);
            __m256i wy = _mm256_slli_epi32(_mm256_and_si256(v, byte), 7);
            wx = _mm256_or_si256(wx, _mm256_slli_epi32(wx, 16));
            wy = _mm256_or_si256(wy, _mm256_slli_epi32(wy, 16));
            u = _mm256_add_epi32(u, _mm256_set1_epi32(181 * 8));
            v = _mm256_add_epi32(v, _mm256_set1_epi32(67 * 8));
            const __m256i sLo =
                lerp16(lerp16(_mm256_unpacklo_epi8(t00, zero), _mm256_unpacklo_epi8(t10, zero), lowWeights(wx)),
                       lerp16(_mm256_unpacklo_epi8(t01, zero), _mm256_unpacklo_epi8(t11, zero), lowWeights(wx)),
                       lowWeights(wy));
            const __m256i sHi =
                lerp16(lerp16(_mm256_unpackhi_epi8(t00, zero), _mm256_unpackhi_epi8(t10, zero), highWeights(wx)),
                       lerp16(_mm256_unpackhi_epi8(t01, zero), _mm256_unpackhi_epi8(t11, zero), highWeights(wx)),
                       highWeights(wy));
            auto* at = reinterpret_cast<__m256i*>(d + x);
            const __m256i dv = _mm256_loadu_si256(at);
            _mm256_storeu_si256(at, _mm256_packus_epi16(over16(sLo, _mm256_unpacklo_epi8(dv, zero)),
                                                        over16(sHi, _mm256_unpackhi_epi8(dv, zero))));
        }
        // The row's last few pixels one at a time.
        uint32_t su = static_cast<uint32_t>(u0) + 181u * static_cast<uint32_t>(x);
        uint32_t sv = static_cast<uint32_t>(v0) + 67u * static_cast<uint32_t>(x);
        for (; x < n; ++x, su += 181, sv += 67) {
            const uint32_t t = bilinearTexel(canvas.texels.data(), su, sv);
            if (t != 0) d[x] = t + scalePixel(d[x], 255 - (t >> 24));
        }
        left -= static_cast<uint64_t>(n);
        y = (y + 1) % kHeight;
    }
    benchmark::DoNotOptimize(canvas.frame.data());
    benchmark::ClobberMemory();
}
#endif

void BM_BilinearFloor(benchmark::State& state) {
    if (gSmoothPixelsPerFrame == 0) {
        Frame frame(Options{false, true});
        gSmoothPixelsPerFrame = measurePixelsPerFrame(frame);
    }
    FloorCanvas canvas;
    const uint32_t* texels = canvas.texels.data();
#if defined(__x86_64__)
    // Vector like the renderer where the renderer paints eight pixels at a time.
    if (__builtin_cpu_supports("avx2") && !std::getenv("SR2_RENDER_FOUR_PIXEL")) {
        for (auto _ : state) bilinearFloorWide(canvas, gSmoothPixelsPerFrame);
        state.counters["pixels"] = static_cast<double>(gSmoothPixelsPerFrame);
        state.counters["wide"] = 1;
        return;
    }
#endif
    for (auto _ : state) {
        canvas.blend(gSmoothPixelsPerFrame, [texels](int y) {
            // A turned walk through the texture in 8.8 fixed point.
            uint32_t u = static_cast<uint32_t>(y * 37) & 0x3FFFu, v = static_cast<uint32_t>(y * 91) & 0x3FFFu;
            return [texels, u, v](int) mutable {
                const uint32_t t = bilinearTexel(texels, u, v);
                u += 181, v += 67;
                return t;
            };
        });
    }
    state.counters["pixels"] = static_cast<double>(gSmoothPixelsPerFrame);
}
BENCHMARK(BM_BilinearFloor)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);

void BM_DynamicScene(benchmark::State& state) {
    Frame frame(Options{true});
    auto* director = engine::Director::getInstance();
    for (auto _ : state) {
        frame.change();
        director->drawScene();
        benchmark::DoNotOptimize(frame.renderer.getPixels().data());
    }
    state.counters["clips"] = kClips;
}
BENCHMARK(BM_DynamicScene)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);

void BM_DynamicSceneStill(benchmark::State& state) {
    Frame frame(Options{true});
    auto* director = engine::Director::getInstance();
    for (auto _ : state) {
        director->drawScene();
        benchmark::DoNotOptimize(frame.renderer.getPixels().data());
    }
    state.counters["clips"] = kClips;
}
BENCHMARK(BM_DynamicSceneStill)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);

void BM_DynamicSceneStillUnclipped(benchmark::State& state) {
    Frame frame(Options{true, false, false});
    auto* director = engine::Director::getInstance();
    for (auto _ : state) {
        director->drawScene();
        benchmark::DoNotOptimize(frame.renderer.getPixels().data());
    }
}
BENCHMARK(BM_DynamicSceneStillUnclipped)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    engine::setLogLevel(engine::LogLevel::Error);
    RecordingReporter reporter;
    if (!RunInterleaved(argc, argv, reporter)) return 1;
    const double frame = reporter.time("BM_RenderFrame"), floor = reporter.time("BM_FillRateFloor");
    if (frame > 0. && floor > 0.)
        std::printf(
            "static frame %.2f ms, fill-rate floor %.2f ms for %llu pixels, ratio %.2f (goal: under 8 ms and 3x)\n",
            frame, floor, static_cast<unsigned long long>(gPixelsPerFrame), frame / floor);
    const double smooth = reporter.time("BM_RenderFrameSmooth"), bilinear = reporter.time("BM_BilinearFloor");
    if (smooth > 0. && bilinear > 0.)
        std::printf("anti-aliased frame %.2f ms, bilinear floor %.2f ms for %llu pixels, ratio %.2f (goal: 3x)\n",
                    smooth, bilinear, static_cast<unsigned long long>(gSmoothPixelsPerFrame), smooth / bilinear);
    if (smooth > 0. && frame > 0.)
        std::printf("anti-aliased frame %.2f ms, nearest frame %.2f ms, ratio %.2f (goal: within 2.5x)\n", smooth, frame,
                    smooth / frame);
    const double dynamic = reporter.time("BM_DynamicScene"), still = reporter.time("BM_DynamicSceneStill");
    if (dynamic > 0. && still > 0.)
        std::printf("dynamic scene %.2f ms, the same scene still %.2f ms, ratio %.2f (goal: 1.5x)\n", dynamic, still,
                    dynamic / still);
    const double unclipped = reporter.time("BM_DynamicSceneStillUnclipped");
    if (still > 0. && unclipped > 0.)
        std::printf(
            "20 clipping nodes cost %.2f ms a frame: still scene %.2f ms, with plain nodes instead %.2f ms, "
            "ratio %.2f\n",
            still - unclipped, still, unclipped, still / unclipped);
    return 0;
}
