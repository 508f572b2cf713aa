// The almanac's hints for the tutorials: the pointer on the marked tab, the pending ids handed to
// the pages when they are built, hints for tabs the strip lacks, and ending them.

#include "AlmanacTestSupport.h"
#include "almanac/AchievementDescriptionTab.h"
#include "almanac/AchievementsTab.h"
#include "almanac/BadgesTab.h"
#include "almanac/PuzzlepediaDescriptionTab.h"
#include "almanac/PuzzlepediaTab.h"
#include "kingdom/KingdomDescriptionTab.h"
#include "ui/FingerPointer.h"

namespace almanactest {

class AlmanacHintsTest : public AlmanacTest {
protected:
    Almanac* OpenAt(AlmanacMode mode) {
        Unlock({kAlmanacModeEncyclopedia, kAlmanacModeBadges, kAlmanacModeChallenges, kAlmanacModeAchievements,
                kAlmanacModeMuseum, kAlmanacModeOptions});
        profile()->LastAlmanacMode = mode;
        return OpenOwn();
    }
    static BadgesTab* Badges(Almanac* book) { return dynamic_cast<BadgesTab*>(book->GetLeftTab()); }
    static PuzzlepediaTab* Tiles(Almanac* book) { return dynamic_cast<PuzzlepediaTab*>(book->GetLeftTab()); }
    static PuzzlepediaDescriptionTab* Description(Almanac* book) {
        return dynamic_cast<PuzzlepediaDescriptionTab*>(book->GetRightTab());
    }
    /// The pointer stands at the marked tab's lower-left corner.
    static void ExpectPointerAt(Almanac* book, AlmanacMode mode) {
        ASSERT_NE(book->GetFingerPointer(), nullptr);
        EXPECT_EQ(book->GetFingerPointer()->getParent(), book);
        EXPECT_EQ(book->GetFingerPointer()->getPosition(), book->GetTab(mode)->getBoundingBox().origin);
        EXPECT_EQ(book->GetSuggestedMode(), mode);
    }
};

TEST_F(AlmanacHintsTest, ABadgeHintOnTheOpenKingdomTabGoesStraightToThePageUnderAnUnseenPointer) {
    Almanac* book = OpenAt(kAlmanacModeBadges);
    ASSERT_NE(book, nullptr);
    book->SuggestCollectingBadgeReward(4);
    ExpectPointerAt(book, kAlmanacModeBadges);
    EXPECT_EQ(book->GetFingerPointer()->getOpacity(), 0);
    ASSERT_NE(Badges(book), nullptr);
    EXPECT_EQ(Badges(book)->miSuggestedBadgeGroup, 4);
}

TEST_F(AlmanacHintsTest, ABadgeHintOnAnotherTabWaitsForTheKingdomTab) {
    Almanac* book = OpenAt(kAlmanacModeOptions);
    ASSERT_NE(book, nullptr);
    book->SuggestCollectingBadgeReward(4);
    ExpectPointerAt(book, kAlmanacModeBadges);
    FingerPointer* pointer = book->GetFingerPointer();
    EXPECT_EQ(pointer->getOpacity(), 255);
    // Opening the tab fades the pointer out and the rebuilt page gets the group.
    book->ChangeMode(kAlmanacModeBadges);
    ASSERT_NE(Badges(book), nullptr);
    EXPECT_EQ(Badges(book)->miSuggestedBadgeGroup, 4);
    harness().runFor(0.5f);
    EXPECT_EQ(pointer->getOpacity(), 0);
    // Leaving it shows the pointer again.
    book->ChangeMode(kAlmanacModeAchievements);
    harness().runFor(0.5f);
    EXPECT_EQ(pointer->getOpacity(), 255);
}

TEST_F(AlmanacHintsTest, TileHintsGoToTheListSeeingFirstAndTheActivatingHintToTheDescription) {
    Almanac* book = OpenAt(kAlmanacModeOptions);
    ASSERT_NE(book, nullptr);
    book->SuggestSeeingPuzzleId(11);
    book->SuggestActivatingPuzzleId(12);
    ExpectPointerAt(book, kAlmanacModeEncyclopedia);
    book->ChangeMode(kAlmanacModeEncyclopedia);
    ASSERT_NE(Tiles(book), nullptr);
    ASSERT_NE(Description(book), nullptr);
    EXPECT_EQ(Tiles(book)->GetSuggestedPuzzleId(), 11);
    EXPECT_EQ(Description(book)->miSuggestedActivatingPuzzleId, 12);
    EXPECT_EQ(Description(book)->miSuggestedResearchingPuzzleId, -1);
    EXPECT_TRUE(Description(book)->IsInputEnabled());
    // On the open tab a research hint reaches both pages at once.
    book->SuggestResearchingPuzzleId(13);
    EXPECT_EQ(Tiles(book)->GetSuggestedPuzzleId(), 13);
    EXPECT_EQ(Description(book)->miSuggestedResearchingPuzzleId, 13);
}

TEST_F(AlmanacHintsTest, AchievementAndCoatHintsReachTheirPages) {
    Almanac* book = OpenAt(kAlmanacModeAchievements);
    ASSERT_NE(book, nullptr);
    book->SuggestCollectingAchievementReward(31);
    auto* list = dynamic_cast<AchievementsTab*>(book->GetLeftTab());
    auto* description = dynamic_cast<AchievementDescriptionTab*>(book->GetRightTab());
    ASSERT_NE(list, nullptr);
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(list->miSuggestedAchievementId, 31);
    EXPECT_EQ(description->miSuggestedAchievementId, 31);
    // The coat hint marks the kingdom tab, and moves the one pointer there.
    book->SuggestSeeingChangingCoatOfArms();
    ExpectPointerAt(book, kAlmanacModeBadges);
    book->ChangeMode(kAlmanacModeBadges);
    book->SuggestSeeingChangingCoatOfArms();
    auto* kingdom = dynamic_cast<KingdomDescriptionTab*>(book->GetRightTab());
    ASSERT_NE(kingdom, nullptr);
    EXPECT_NE(kingdom->GetFingerPointer(), nullptr);
    book->SuggestSeeingChallengesTab();
    ExpectPointerAt(book, kAlmanacModeChallenges);
}

TEST_F(AlmanacHintsTest, AHintForATabTheStripLacksLeavesNoTrace) {
    // On the kingdom map the strip has no tiles tab.
    profile()->PlayerOnKingdom = true;
    Almanac* book = OpenAt(kAlmanacModeBadges);
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->GetTab(kAlmanacModeEncyclopedia), nullptr);
    book->SuggestSeeingPuzzleId(11);
    book->SuggestSeeingChallengesTab();
    EXPECT_EQ(book->GetFingerPointer(), nullptr);
    EXPECT_EQ(book->GetSuggestedMode(), kAlmanacModeCount);
    // Nothing was stored: a stop has nothing to end and the pages rebuilt get nothing.
    book->StopSuggesting();
    book->ChangeMode(kAlmanacModeOptions);
    book->ChangeMode(kAlmanacModeBadges);
    EXPECT_EQ(Badges(book)->miSuggestedBadgeGroup, -1);
}

TEST_F(AlmanacHintsTest, StoppingEndsThePageHintsAndForgetsThePendingIds) {
    Almanac* book = OpenAt(kAlmanacModeBadges);
    ASSERT_NE(book, nullptr);
    // With nothing pending a stop does nothing at all.
    book->StopSuggesting();
    EXPECT_EQ(book->GetFingerPointer(), nullptr);

    book->SuggestCollectingAchievementReward(31);
    book->SuggestCollectingBadgeReward(4);
    FingerPointer* pointer = book->GetFingerPointer();
    ASSERT_NE(pointer, nullptr);
    pointer->retain();
    EXPECT_EQ(Badges(book)->miSuggestedBadgeGroup, 4);
    book->StopSuggesting();
    EXPECT_EQ(book->GetFingerPointer(), nullptr);
    EXPECT_EQ(book->GetSuggestedMode(), kAlmanacModeCount);
    EXPECT_EQ(Badges(book)->miSuggestedBadgeGroup, -1);
    harness().step();
    EXPECT_EQ(pointer->getParent(), nullptr);
    pointer->release();
    // After it, no rebuilt page is told anything.
    book->ChangeMode(kAlmanacModeAchievements);
    EXPECT_EQ(dynamic_cast<AchievementsTab*>(book->GetLeftTab())->miSuggestedAchievementId, -1);
    book->ChangeMode(kAlmanacModeBadges);
    EXPECT_EQ(Badges(book)->miSuggestedBadgeGroup, -1);
}

}  // namespace almanactest
