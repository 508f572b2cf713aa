#pragma once
// The ten-tile chain of the challenge benchmarks: wheat tiles without sprites, three of them on
// swamps, as a board pairs them.

#include <memory>
#include <vector>

#include "board/Puzzle.h"
#include "data/PuzzleDefinition.h"

namespace benchchain {

constexpr int kChainLength = 10;
constexpr int kOnSwamps = 3;

// A tile of the given kind without a sprite; its id is the kind's, as the challenge passes read it.
class BenchTile : public Puzzle {
public:
    explicit BenchTile(PuzzleDefinition* definition) : Puzzle(definition) { miPuzzleId = definition->GetPuzzleID(); }
};

struct Chain {
    Chain() {
        wheat.SetPuzzleID(1);
        swamp.SetPuzzleID(263);
        for (int i = 0; i < kChainLength; ++i) {
            auto* tile = new BenchTile(&wheat);
            if (i % 3 == 0 && swamps.size() < kOnSwamps) {
                swamps.push_back(std::make_unique<BenchTile>(&swamp));
                tile->mpPairedPuzzle = swamps.back().get();
            }
            tiles.emplace_back(tile);
            chain.push_back(tile);
        }
    }
    PuzzleDefinition wheat;
    PuzzleDefinition swamp;
    std::vector<std::unique_ptr<BenchTile>> swamps;
    std::vector<std::unique_ptr<BenchTile>> tiles;
    std::vector<Puzzle*> chain;
};

/// The swamp extension as a plain loop: the background tiles under the chain's tiles appended.
inline void AppendSwamps(std::vector<Puzzle*>& tiles) {
    std::vector<Puzzle*> backgrounds;
    for (const Puzzle* tile : tiles)
        if (!tile->GetDefinition()->CanBeBackgroundPuzzle() && tile->mpPairedPuzzle)
            backgrounds.push_back(tile->mpPairedPuzzle);
    tiles.insert(tiles.end(), backgrounds.begin(), backgrounds.end());
}

}  // namespace benchchain
