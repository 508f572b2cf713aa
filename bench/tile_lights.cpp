// One frame of the tiles' light update on a full 6x6 mine board where every tile shines (active gas,
// animated morphers, runes, lava, ores): each light moves to its tile's world position and takes its
// kind's brightness. Beside it the same arithmetic on plain structs, each tile's world transform
// multiplied up the same parent chain (scene, board) from transforms kept ready, as nodes keep theirs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "BenchReporter.h"
#include "BoardBenchSupport.h"
#include "board/LightSource.h"
#include "board/Puzzle.h"
#include "data/Config.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

constexpr int kSide = 6;
constexpr float kFrame = 1.f / 60.f;
// Gas (active), an animated morpher, an ore, a second ore, a rune and lava: all six rules.
const PUZZLE_ID kKinds[] = {36, 254, 10, 16, 39, 264};

boardbench::SampleField gField;
engine::Node* gScene = nullptr;
std::vector<Puzzle*> gTiles;

void SetUpBoard() {
    gField.SetUp({{1, 0.5f}});
    for (const char* atlas : {"Atlases/puzzles.plist", "Atlases/Animations_Puzzles.plist"})
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
    gScene = engine::Node::create();
    gScene->retain();
    engine::Node* board = engine::Node::create();
    board->setPosition(engine::Vec2(112.f, 64.f));
    board->setScale(0.857f);
    gScene->addChild(board);
    for (int column = 0; column < kSide; ++column)
        for (int row = 0; row < kSide; ++row) {
            PUZZLE_ID id = kKinds[(column * kSide + row) % 6];
            Puzzle* tile = Puzzle::PuzzleWithDefinition(Config::GetInstance()->GetGlobalPuzzleDefinition(id));
            tile->setAnchorPoint(engine::Vec2(0.5f, 0.f));
            tile->setPosition(engine::Vec2(column * 100.f + 50.f, row * 100.f));
            if (id == 36) tile->SetIsActive(true);
            board->addChild(tile);
            gTiles.push_back(tile);
        }
}

void BM_TileLights(benchmark::State& state) {
    for (auto _ : state)
        for (Puzzle* tile : gTiles) tile->update(kFrame);
    for (Puzzle* tile : gTiles)
        if (!tile->GetOwnLight()) state.SkipWithError("every tile was meant to shine");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(gTiles.size()));
}
BENCHMARK(BM_TileLights)->Unit(benchmark::kNanosecond);

// The floor: what each tile's update computes, on plain data.
struct PlainNode {
    engine::AffineTransform toParent;  // kept ready, as a node keeps its own
    const PlainNode* parent = nullptr;
};

struct PlainTile {
    const PlainNode* parent = nullptr;
    engine::Vec2 position;
    float imageScale = 1.f;
    int rule = 0;  // 0 gas, 1 morpher, 2 swinging, 3 still
    int frame = 0;
    float time = 0.f;
    LightSource light;
};

void BM_PlainStructs(benchmark::State& state) {
    engine::Node* board = gScene->getChildren().front();
    PlainNode scene{gScene->nodeToParentTransform(), nullptr};
    PlainNode plainBoard{board->nodeToParentTransform(), &scene};
    std::vector<PlainTile> tiles(gTiles.size());
    for (size_t i = 0; i < tiles.size(); ++i) {
        tiles[i].parent = &plainBoard;
        tiles[i].position = gTiles[i]->getPosition();
        PUZZLE_ID id = gTiles[i]->GetPuzzleID();
        tiles[i].rule = id == 36 ? 0 : id == 254 ? 1 : (id == 39 || id == 264) ? 2 : 3;
        tiles[i].imageScale = 0.93f;
        tiles[i].frame = static_cast<int>(i) * 7 % 60;
    }
    for (auto _ : state) {
        for (PlainTile& tile : tiles) {
            // Up the chain as a node does: the tile's parent (the board), then the scene.
            engine::AffineTransform world = tile.parent->toParent;
            for (const PlainNode* up = tile.parent->parent; up; up = up->parent) world = up->toParent * world;
            engine::Vec2 at = world.apply(tile.position);
            if (tile.rule == 0) {
                tile.light.SetBrightness(std::min(1.2f, std::pow(tile.imageScale, 10.f) + 0.2f));
            } else if (tile.rule == 1) {
                float k = static_cast<float>(tile.frame % 30 + 1);
                float g = (1.f - std::cos(k / 30.f * static_cast<float>(M_PI) * 0.5f)) * 1.2f;
                tile.light.SetBrightness((tile.frame / 30) % 2 == 1 ? 1.5f - g : g + 0.3f);
            } else if (tile.rule == 2) {
                at += engine::Vec2(20.f * std::sin(2.f * tile.time), 20.f * std::sin(tile.time));
            }
            tile.light.SetPosition(at.x, at.y);
            tile.time += kFrame;
        }
        benchmark::DoNotOptimize(tiles.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(tiles.size()));
}
BENCHMARK(BM_PlainStructs)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
    RecordingReporter reporter;
    if (!boardbench::SetUpAndRun(argc, argv, SetUpBoard, reporter, true)) return 1;
    auto s = [&reporter](const char* name) { return reporter.seconds(name); };
    if (s("BM_TileLights") > 0 && s("BM_PlainStructs") > 0) {
        std::printf("\ntile lights:   %8.1f ns per frame of %zu tiles\n", s("BM_TileLights") * 1e9, gTiles.size());
        std::printf("plain structs: %8.1f ns per frame\n", s("BM_PlainStructs") * 1e9);
        std::printf("ratio %.2f (goal: within 2x)\n", s("BM_TileLights") / s("BM_PlainStructs"));
    }
    gTiles.clear();
    gScene->release();
    gField.TearDown();
    return 0;
}
