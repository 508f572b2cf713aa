// What the kingdom's spot records answer of the player: enough animal and plant tiles unlocked.

#include <gtest/gtest.h>

#include "KingdomTestSupport.h"
#include "kingdom/LandSpotDefinition.h"

namespace {

using kingdomtest::KingdomTest;

TEST_F(KingdomTest, AnimalAndPlantTilesTogetherOpenASpot) {
    // Sample tiles: 24 and 25 are animals, 1 to 5 plants of three kinds, 6 neither.
    LandSpotDefinition spot(1, 2, 2, 0, {}, "", 4, {}, -1, -1, 0, true);
    struct Case {
        std::vector<int> tiles;
        bool enough;
    };
    for (const Case& c : {Case{{}, false}, Case{{6, 7, 8, 9, 10}, false}, Case{{1, 2, 3}, false},
                          Case{{1, 2, 24}, false}, Case{{1, 3, 24, 25}, true}, Case{{1, 2, 3, 4, 5}, true}}) {
        profile()->UnlockedPuzzles.clear();
        profile()->UnlockedPuzzles.insert(c.tiles.begin(), c.tiles.end());
        EXPECT_EQ(spot.isEnoughPuzzlesUnlocked(), c.enough) << c.tiles.size();
    }
    LandSpotDefinition free(2, 1, 1, 0, {}, "", 0, {}, -1, -1, 0, true);
    profile()->UnlockedPuzzles.clear();
    EXPECT_TRUE(free.isEnoughPuzzlesUnlocked());
}

}  // namespace
