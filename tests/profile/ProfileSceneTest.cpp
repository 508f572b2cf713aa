// What the profile asks of the running scene: a tile reward opens the tile-discovery popup.

#include <gtest/gtest.h>

#include "almanac/PuzzleDiscoveryPopup.h"
#include "profile/Profile.h"
#include "tests/core/SceneTestSupport.h"
#include "ui/RewardData.h"

namespace {

// This is a plain TEST without the ProfileTest fixture, so the test creates the process-wide
// profile after the scene and cleans it up itself.
TEST(ProfileScene, ATileRewardOpensTheDiscoveryPopupFromTheChallengeSource) {
    scenetest::SceneFixture fixture;
    scenetest::TestScene* scene = fixture.scene();
    std::string source;
    // Both captures start at values the expectations reject, so a builder that never runs fails
    // the test.
    int mode = -1;
    // The builder copies what it needs out of the payload, because the expectations run after it
    // returns. A payload of another type leaves both captures unchanged.
    scene->mmBuilders[kSRPopupTypePuzzleDiscovery] = [&](scenetest::TestScene* s, PopupData* payload) -> SRPopup* {
        if (auto* data = dynamic_cast<PuzzleDiscoveryPopupData*>(payload)) {
            source = data->msSource;
            mode = static_cast<int>(data->meMode);
        }
        return scenetest::TestPopup::create(s, kSRPopupTypePuzzleDiscovery);
    };
    Profile::Create();
    RewardData tile{kRewardDataPuzzle, -1, 3, false};
    Profile::GetInstance()->ClaimReward(&tile, "challenge reward");
    fixture.harness().runFor(0.2f);
    EXPECT_EQ(source, "Challenge");
    EXPECT_EQ(mode, 1);
    EXPECT_TRUE(scenetest::TestScene::IsPopupOnCurrentSceneStack(kSRPopupTypePuzzleDiscovery));
    EXPECT_FALSE(Profile::GetInstance()->IsPuzzleUnlocked(3)) << "the popup unlocks the tile when it closes";
    Profile::Cleanup();
}

}  // namespace
