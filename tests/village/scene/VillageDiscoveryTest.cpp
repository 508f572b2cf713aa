// A village's start tiles shown in discovery popups: a tapped one leaves the start list unlocked,
// one closed untapped (the player left) stays locked on the list to show again.

#include <gtest/gtest.h>

#include "almanac/PuzzleDiscoveryPopup.h"
#include "data/PuzzleDefinition.h"
#include "tests/village/RunningVillageSupport.h"

namespace villagetest {
namespace {

// Plays one start tile through its discovery popup twice, tapped and then closed untapped, on the
// world and harness of the base fixture. Both passes share the profile and the definition of
// village 3, so each pass must undo what the last one left there.
class VillageDiscoveryTest : public RunningVillageTest {};

TEST_F(VillageDiscoveryTest, OnlyATappedStartTileLeavesTheStartList) {
    constexpr PUZZLE_ID kStartTile = 5;
    for (bool tapped : {true, false}) {
        SCOPED_TRACE(tapped ? "tapped" : "closed untapped");
        Profile* profile = Profile::GetInstance();
        // The tapped pass unlocks the tile in the profile; without this erase the second pass
        // would begin with it already unlocked.
        profile->UnlockedPuzzles.erase(kStartTile);
        VillageDefinition* village = world.Village(3);
        ASSERT_NE(village, nullptr);
        village->AddPuzzleUnlockedAtStart(kStartTile);
        auto scene = world.Open(3);
        ASSERT_TRUE(scene);
        harness.runScene(scene.get());
        harness.runFor(2.f);
        auto* popup = dynamic_cast<PuzzleDiscoveryPopup*>(scene->GetPopupFromStack(kSRPopupTypePuzzleDiscovery));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetPuzzle()->GetPuzzleID(), kStartTile);
        if (tapped) {
            harness.runFor(1.6f);
            popup->onTouchBegan(nullptr, nullptr);
            popup->onTouchEnded(nullptr, nullptr);
            harness.runFor(1.f);
        } else {
            scene->RemoveAllPopups();
            harness.runFor(0.3f);
        }
        // Both ways close the popup, so only the profile and the start list tell them apart.
        EXPECT_EQ(scene->GetPopupFromStack(kSRPopupTypePuzzleDiscovery), nullptr);
        EXPECT_EQ(profile->IsPuzzleUnlocked(kStartTile), tapped);
        EXPECT_EQ(village->GetPuzzlesUnlockedAtStart().count(kStartTile), tapped ? 0u : 1u);
        // Only the untapped pass still has the tile listed here.
        village->RemovePuzzleUnlockedAtStart(kStartTile);
        // An empty scene takes over before the local scene handle ends with this pass.
        harness.runScene(engine::Scene::create());
        harness.step(0.f);
    }
}

}  // namespace
}  // namespace villagetest
