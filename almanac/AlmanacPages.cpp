// Almanac: the pages of each mode, left and right, with the pending hints handed to them.

#include "almanac/AchievementDescriptionTab.h"
#include "almanac/AchievementsTab.h"
#include "almanac/Almanac.h"
#include "almanac/BadgesTab.h"
#include "almanac/CreditsTab.h"
#include "almanac/MuseumTab.h"
#include "almanac/MuseumTutorialTab.h"
#include "almanac/PuzzlepediaDescriptionTab.h"
#include "almanac/PuzzlepediaTab.h"
#include "challenges/CaravanChallengesInstructionsTab.h"
#include "challenges/ChallengeManager.h"
#include "challenges/EndlessChallengesInstructionsTab.h"
#include "challenges/GenericChallengesTab.h"
#include "challenges/StoryChallengesTab.h"
#include "kingdom/KingdomDescriptionTab.h"
#include "menus/OptionsTab.h"
#include "notifications/TutorialManager.h"
#include "profile/Profile.h"
#include "quests/FriendAchievementsTab.h"
#include "quests/FriendBadgesTab.h"
#include "quests/FriendPuzzlepediaTab.h"
#include "village/definition/VillageDefinition.h"

namespace {
// Page sizes and positions. The x values are page centres, because both fill methods anchor a page
// at its middle: a page 314.205 wide placed at 702.8975 spans 545.795 to 860. Changing a width
// without its x shifts both edges.
constexpr float kLeftWidth = 530.795f;
constexpr float kLeftHeight = 534.f;
constexpr float kChallengesLeftWidth = 500.795f;
constexpr float kRightWidth = 314.205f;
constexpr float kRightShortHeight = 522.f;
constexpr float kKingdomPageX = 699.8975f;
constexpr float kDescriptionPageX = 702.8975f;
constexpr float kChallengesPageX = 696.8975f;
// The full-height pages span from the spine to 870.
constexpr float kFullPageX = 712.8975f;
// The left page sorts above the right one, so where the two overlap the left page is drawn on top.
constexpr int kLeftPageZ = 1;
constexpr int kRightPageZ = 0;
constexpr int kCoatOfArmsTutorial = 45;
// Village states 0 to 2 get the generic challenges page, 3 and 4 the endless one. The two limits
// are inclusive and adjoin, so a new state between them needs both tests in CreateChallengesPage
// looked at.
constexpr int kLastGenericVillageState = 2;
constexpr int kLastEndlessVillageState = 4;

// Answers false while there is no tutorial manager, so the badges page then simply gets no hint.
bool CoatOfArmsTutorialPlays() {
    const TutorialManager* tutorials = TutorialManager::GetInstance();
    return tutorials && tutorials->GetCurrentTutorial() == kCoatOfArmsTutorial;
}

// Picks the first id that is set, with -1 meaning no hint, so the order of the list is the order
// of priority: {-1, 12, 7} gives 12 and a list of only -1 gives -1.
int FirstPending(std::initializer_list<int> ids) {
    for (int id : ids)
        if (id != -1) return id;
    return -1;
}

/// Mode 2's right page: the caravan's while the player travels with one, else the village's kind.
AlmanacRightTab* CreateChallengesPage(VillageDefinition* village) {
    const Profile* profile = Profile::GetInstance();
    const ChallengeManager* challenges = ChallengeManager::GetInstance();
    const CaravanDefinition* caravan =
        challenges ? challenges->GetCaravanDefinitionFromCaravanChallengesManager() : nullptr;
    // An active caravan counts only together with PlayerOnKingdom; PlayerOnCaravan is enough by
    // itself.
    const bool travelling =
        profile && (profile->PlayerOnCaravan || (profile->PlayerOnKingdom && profile->ActiveCaravan != -1));
    // Both conditions are needed. A caravan definition without a travelling player falls through
    // to the village's page, and so does a travelling player without a definition.
    if (caravan && travelling) return CaravanChallengesInstructionsTab::create(caravan, kRightWidth, Almanac::kHeight);
    if (!village) return nullptr;
    // A state outside 0 to 4 reaches the final null, and the right side then stays empty.
    const VillageState state = village->GetVillageState();
    if (state >= 0 && state <= kLastGenericVillageState)
        return GenericChallengesTab::create(village, kRightWidth, Almanac::kHeight);
    if (state > kLastGenericVillageState && state <= kLastEndlessVillageState)
        return EndlessChallengesInstructionsTab::create(village, kRightWidth, Almanac::kHeight);
    return nullptr;
}
}  // namespace

// Removes the old left page, builds the one for the mode and passes it the pending hint. The hints
// are only read here, not cleared, so filling the same mode again passes them again while they are
// still set.
void Almanac::FillLeftSideForMode(AlmanacMode mode) {
    if (mpLeftTab) {
        // The page gets its call to prepare while it is still attached; after the removal it may
        // already be deleted.
        mpLeftTab->PrepareForDestruction();
        mpLeftTab->removeFromParentAndCleanup(true);
        // Cleared at once, because a mode without a page or a failed creation returns early below
        // and would otherwise leave a pointer to the removed page.
        mpLeftTab = nullptr;
    }
    AlmanacLeftTab* page = nullptr;
    switch (mode) {
        case kAlmanacModeEncyclopedia: {
            PuzzlepediaTab* tiles = PuzzlepediaTab::create(kLeftWidth, kLeftHeight, mpVillage);
            // The left page can point at one tile only, so the three hints compete: seeing comes
            // before researching, and researching before activating.
            const int tile = FirstPending(
                {miSuggestedSeeingPuzzleId, miSuggestedResearchingPuzzleId, miSuggestedActivatingPuzzleId});
            if (tiles && tile != -1) tiles->SuggestSeeingPuzzleId(tile);
            page = tiles;
            break;
        }
        case kAlmanacModeBadges: {
            BadgesTab* badges = BadgesTab::create(kLeftWidth, kLeftHeight);
            if (badges && miSuggestedBadgeId != -1) badges->SuggestCollectingReward(miSuggestedBadgeId);
            page = badges;
            break;
        }
        case kAlmanacModeChallenges:
            // This page is 30 narrower than the other left pages and takes the book's full height.
            page = StoryChallengesTab::create(kChallengesLeftWidth, kHeight);
            break;
        case kAlmanacModeAchievements: {
            AchievementsTab* achievements = AchievementsTab::create(kLeftWidth, kLeftHeight);
            if (achievements && miSuggestedAchievementId != -1)
                achievements->SuggestCollectingAchievementReward(miSuggestedAchievementId);
            page = achievements;
            break;
        }
        case kAlmanacModeMuseum:
            page = MuseumTab::create(kLeftWidth, kLeftHeight);
            break;
        case kAlmanacModeOptions:
            page = OptionsTab::create(kLeftWidth, kHeight);
            break;
        case kAlmanacModeFriendEncyclopedia:
            page = FriendPuzzlepediaTab::create(kLeftWidth, kLeftHeight, mpFriendKingdom);
            break;
        case kAlmanacModeFriendBadges:
            page = FriendBadgesTab::create(kLeftWidth, kLeftHeight, mpFriendKingdom);
            break;
        case kAlmanacModeFriendAchievements:
            page = FriendAchievementsTab::create(kLeftWidth, kLeftHeight, mpFriendKingdom);
            break;
        case kAlmanacModeFriendMuseum:
            // The same class as the player's own museum; the friend's kingdom as third argument is
            // the only difference.
            page = MuseumTab::create(kLeftWidth, kLeftHeight, mpFriendKingdom);
            break;
        default:
            break;
    }
    // With no page mpLeftTab stays null, so users of the left page must allow for an empty side.
    if (!page) return;
    page->setAnchorPoint(0.5f, 0.5f);
    page->setPosition(kLeftPageX, kPageY);
    addChild(page, kLeftPageZ);
    mpLeftTab = page;
}

// Works like the left side, except that each page also brings its own x and that friend mode
// overrides the requested mode.
void Almanac::FillRightSideForMode(AlmanacMode mode) {
    if (mpRightTab) {
        mpRightTab->PrepareForDestruction();
        mpRightTab->removeFromParentAndCleanup(true);
        mpRightTab = nullptr;
    }
    AlmanacRightTab* page = nullptr;
    float x = 0.f;
    // While a friend's almanac is open the right side shows that friend's kingdom whatever the
    // mode. Setting the mode to kAlmanacModeCount, which no case handles, keeps the switch from
    // replacing this page.
    if (mbFriendMode) {
        page = KingdomDescriptionTab::create(mpFriendKingdom);
        x = kKingdomPageX;
        mode = kAlmanacModeCount;
    }
    switch (mode) {
        case kAlmanacModeEncyclopedia: {
            PuzzlepediaDescriptionTab* description =
                PuzzlepediaDescriptionTab::create(mpVillage, kRightWidth, kRightShortHeight);
            x = kDescriptionPageX;
            if (description) {
                // The priority differs from the left page: activating wins over researching, and
                // the seeing hint is not passed on. With seeing 5 and activating 9 pending, the
                // left page points at 5 while this page suggests activating 9.
                if (miSuggestedActivatingPuzzleId != -1)
                    description->SuggestActivatingPuzzleId(miSuggestedActivatingPuzzleId);
                else if (miSuggestedResearchingPuzzleId != -1)
                    description->SuggestResearchingPuzzleId(miSuggestedResearchingPuzzleId);
                // Of the right pages built here, this is the one whose input is switched on
                // explicitly, after its hint has been set.
                description->SetInputEnabled(true);
            }
            page = description;
            break;
        }
        case kAlmanacModeBadges: {
            KingdomDescriptionTab* kingdom = KingdomDescriptionTab::create();
            x = kKingdomPageX;
            if (kingdom && CoatOfArmsTutorialPlays()) kingdom->SuggestClickingOnCoatOfArmsButton();
            page = kingdom;
            break;
        }
        case kAlmanacModeChallenges:
            // May answer null for a missing village or an unhandled state; the x set next is then
            // unused.
            page = CreateChallengesPage(mpVillage);
            x = kChallengesPageX;
            break;
        case kAlmanacModeAchievements: {
            AchievementDescriptionTab* description = AchievementDescriptionTab::create(kRightWidth, kRightShortHeight);
            x = kDescriptionPageX;
            if (description && miSuggestedAchievementId != -1)
                description->SuggestCollectingAchievementReward(miSuggestedAchievementId);
            page = description;
            break;
        }
        case kAlmanacModeMuseum:
            page = MuseumTutorialTab::create(kRightWidth, kHeight);
            x = kFullPageX;
            break;
        case kAlmanacModeOptions:
            page = CreditsTab::create(kRightWidth, kHeight);
            x = kFullPageX;
            break;
        default:
            break;
    }
    if (!page) return;
    page->setAnchorPoint(0.5f, 0.5f);
    // Every branch that creates a page also sets x, so the initial 0 is not used for a page. A new
    // case must set both.
    page->setPosition(x, kPageY);
    addChild(page, kRightPageZ);
    mpRightTab = page;
}
