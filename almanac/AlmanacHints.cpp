// Almanac: the tutorials' hints. One pointer marks one tab; each kind of hint keeps one pending id,
// handed to the pages now when the marked tab is open, else when its pages are built.

#include <climits>

#include "almanac/AchievementDescriptionTab.h"
#include "almanac/AchievementsTab.h"
#include "almanac/Almanac.h"
#include "almanac/AlmanacTab.h"
#include "almanac/BadgesTab.h"
#include "almanac/PuzzlepediaDescriptionTab.h"
#include "almanac/PuzzlepediaTab.h"
#include "engine/actions/Actions.h"
#include "kingdom/KingdomDescriptionTab.h"
#include "ui/FingerPointer.h"

namespace {
constexpr float kPointerRotation = -50.f;
}  // namespace

// The tab is looked up first, so a hint the strip cannot show leaves an earlier one untouched.
// Otherwise the new hint takes over the pointer and meSuggestedMode, while the ids of other kinds
// stay: after badge group 3 and then achievement 7, both ids are set until StopSuggesting clears
// them.
bool Almanac::MarkTabForHint(AlmanacMode mode, int* pending, int id) {
    AlmanacTab* tab = GetTab(mode);
    if (!tab) return false;
    meSuggestedMode = mode;
    if (pending) *pending = id;
    // Cleared before a new one is made, so a failed creation leaves null and not the removed node.
    if (mpFingerPointer) {
        mpFingerPointer->removeFromParentAndCleanup(true);
        mpFingerPointer = nullptr;
    }
    mpFingerPointer = FingerPointer::create(kPointerRotation, FingerPointer::kAnimationTap);
    // Still true without a pointer: the mode and id are stored, and the caller goes on to tell the
    // open pages.
    if (!mpFingerPointer) return true;
    // The tab's lower-left corner, in the book's space.
    mpFingerPointer->setPosition(tab->getBoundingBox().origin);
    addChild(mpFingerPointer, INT_MAX);
    // On the open tab the pointer waits unseen: leaving the tab shows it.
    if (meCurrentMode == mode) mpFingerPointer->setOpacity(0);
    return true;
}

void Almanac::SuggestSeeingPuzzleId(int tile) {
    if (!MarkTabForHint(kAlmanacModeEncyclopedia, &miSuggestedSeeingPuzzleId, tile)) return;
    if (meCurrentMode != kAlmanacModeEncyclopedia) return;
    if (auto* list = dynamic_cast<PuzzlepediaTab*>(mpLeftTab)) list->SuggestSeeingPuzzleId(tile);
}

void Almanac::SuggestResearchingPuzzleId(int tile) {
    if (!MarkTabForHint(kAlmanacModeEncyclopedia, &miSuggestedResearchingPuzzleId, tile)) return;
    if (meCurrentMode != kAlmanacModeEncyclopedia) return;
    // The list is pointed at the tile as well, while the research hint goes to the right page. A
    // missing page or one of another type gives null from the cast and is passed over.
    if (auto* list = dynamic_cast<PuzzlepediaTab*>(mpLeftTab)) list->SuggestSeeingPuzzleId(tile);
    if (auto* description = dynamic_cast<PuzzlepediaDescriptionTab*>(mpRightTab))
        description->SuggestResearchingPuzzleId(tile);
}

void Almanac::SuggestActivatingPuzzleId(int tile) {
    if (!MarkTabForHint(kAlmanacModeEncyclopedia, &miSuggestedActivatingPuzzleId, tile)) return;
    if (meCurrentMode != kAlmanacModeEncyclopedia) return;
    if (auto* list = dynamic_cast<PuzzlepediaTab*>(mpLeftTab)) list->SuggestSeeingPuzzleId(tile);
    if (auto* description = dynamic_cast<PuzzlepediaDescriptionTab*>(mpRightTab))
        description->SuggestActivatingPuzzleId(tile);
}

void Almanac::SuggestCollectingBadgeReward(int badgeGroup) {
    if (!MarkTabForHint(kAlmanacModeBadges, &miSuggestedBadgeId, badgeGroup)) return;
    if (meCurrentMode != kAlmanacModeBadges) return;
    if (auto* badges = dynamic_cast<BadgesTab*>(mpLeftTab)) badges->SuggestCollectingReward(badgeGroup);
}

void Almanac::SuggestCollectingAchievementReward(int achievement) {
    if (!MarkTabForHint(kAlmanacModeAchievements, &miSuggestedAchievementId, achievement)) return;
    if (meCurrentMode != kAlmanacModeAchievements) return;
    if (auto* list = dynamic_cast<AchievementsTab*>(mpLeftTab)) list->SuggestCollectingAchievementReward(achievement);
    if (auto* description = dynamic_cast<AchievementDescriptionTab*>(mpRightTab))
        description->SuggestCollectingAchievementReward(achievement);
}

// Nothing to hand to a page, so there is no id to keep; the marked tab is the whole hint.
void Almanac::SuggestSeeingChallengesTab() { MarkTabForHint(kAlmanacModeChallenges, nullptr, -1); }

void Almanac::SuggestSeeingChangingCoatOfArms() {
    if (!MarkTabForHint(kAlmanacModeBadges, nullptr, -1)) return;
    if (meCurrentMode != kAlmanacModeBadges) return;
    if (auto* kingdom = dynamic_cast<KingdomDescriptionTab*>(mpRightTab)) kingdom->SuggestClickingOnCoatOfArmsButton();
}

void Almanac::StopSuggesting() {
    // meSuggestedMode has to be tested too: the challenges and coat of arms hints set no id.
    const bool pending = meSuggestedMode != kAlmanacModeCount || miSuggestedSeeingPuzzleId != -1 ||
                         miSuggestedResearchingPuzzleId != -1 || miSuggestedActivatingPuzzleId != -1 ||
                         miSuggestedBadgeId != -1 || miSuggestedAchievementId != -1;
    if (!pending) return;
    if (mpFingerPointer) {
        // The removal runs as an action, so the member is dropped at once, before the node is
        // gone, and no later call can reach a node already removed.
        mpFingerPointer->runAction(engine::Sequence::create(
            engine::EaseSineInOut::create(engine::FadeTo::create(0.f, 0)), engine::RemoveSelf::create(true)));
        mpFingerPointer = nullptr;
    }
    // Chosen by the open mode, not the suggested one: mpLeftTab and mpRightTab hold just the pages
    // shown, so a hint on display can be nowhere else.
    switch (meCurrentMode) {
        case kAlmanacModeAchievements:
            if (auto* list = dynamic_cast<AchievementsTab*>(mpLeftTab)) list->StopSuggesting();
            if (auto* description = dynamic_cast<AchievementDescriptionTab*>(mpRightTab)) description->StopSuggesting();
            break;
        case kAlmanacModeBadges:
            if (auto* badges = dynamic_cast<BadgesTab*>(mpLeftTab)) badges->StopSuggesting();
            if (auto* kingdom = dynamic_cast<KingdomDescriptionTab*>(mpRightTab)) kingdom->StopSuggesting();
            break;
        case kAlmanacModeEncyclopedia:
            if (auto* list = dynamic_cast<PuzzlepediaTab*>(mpLeftTab)) list->StopSuggesting();
            if (auto* description = dynamic_cast<PuzzlepediaDescriptionTab*>(mpRightTab)) description->StopSuggesting();
            break;
        default:
            break;
    }
    // Without this reset, pages built later would be handed the old ids again.
    miSuggestedSeeingPuzzleId = miSuggestedResearchingPuzzleId = miSuggestedActivatingPuzzleId = -1;
    miSuggestedBadgeId = miSuggestedAchievementId = -1;
    meSuggestedMode = kAlmanacModeCount;
}
