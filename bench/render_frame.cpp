// One 1138 x 640 frame through the software renderer: 500 sprites (64 x 64, rotated and tinted)
// and 50 labels, as the director draws it (clear, visit, render). Beside it the floor: one plain
// memset and memcpy of a buffer of the frame's size. The goal is under 8 ms a frame on one core.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/Ref.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kWidth = 1138;
constexpr int kHeight = 640;
constexpr int kSprites = 500;
constexpr int kLabels = 50;
constexpr int kSpriteSide = 64;

/// A game-like picture: an opaque rounded body, a soft anti-aliased rim, transparent corners.
engine::Texture2D* makeSpriteTexture(int variant) {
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
    texture->autorelease();
    return texture;
}

struct Frame {
    engine::Scene* scene = nullptr;
    engine::SoftwareRenderer renderer{kWidth, kHeight};

    Frame() {
        auto* director = engine::Director::getInstance();
        auto* view = engine::GLView::createWithRect("bench", engine::Rect(0, 0, kWidth, kHeight));
        view->setDesignResolutionSize(kWidth, kHeight, engine::ResolutionPolicy::SHOW_ALL);
        director->setOpenGLView(view);
        scene = engine::Scene::create();
        scene->retain();
        engine::Texture2D* textures[4] = {makeSpriteTexture(0), makeSpriteTexture(1), makeSpriteTexture(2),
                                          makeSpriteTexture(3)};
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
        director->runWithScene(scene);
        director->setRenderer(&renderer);
        director->mainLoop(0.f);  // enters the scene and lays the labels out
    }
    ~Frame() {
        engine::Director::getInstance()->setRenderer(nullptr);
        scene->release();
        engine::Director::destroyInstance();
    }
};

void BM_RenderFrame(benchmark::State& state) {
    Frame frame;
    auto* director = engine::Director::getInstance();
    for (auto _ : state) {
        director->drawScene();
        benchmark::DoNotOptimize(frame.renderer.getPixels().data());
    }
    state.counters["sprites"] = kSprites;
    state.counters["labels"] = kLabels;
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_FrameBufferFloor(benchmark::State& state) {
    std::vector<uint8_t> a(static_cast<size_t>(kWidth) * kHeight * 4), b(a.size());
    for (auto _ : state) {
        std::memset(a.data(), 0x20, a.size());
        benchmark::ClobberMemory();
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameBufferFloor)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
