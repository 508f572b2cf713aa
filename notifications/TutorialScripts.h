#pragma once
// The scripts of the tutorials, by family, as branches of TutorialManager::playTutorial. Each adds
// its family's types to the table; the types no family fills refuse.

#include "notifications/TutorialManager.h"

namespace tutorialscripts {
using Table = std::array<TutorialManager::Script, TutorialManager::kTypeCount>;

/// Types 0 to 4, 9 and 10: the first steps of village 1; 29, 31 to 34 and 36: the way into the
/// boards from the village.
void AddVillageScripts(Table& table);
/// Types 5 to 7, 11 to 14, 23, 24, 27, 28, 30, 43, 47, 48 and 52 to 54: the boards.
void AddBoardScripts(Table& table);

/// Types 15 to 17: the kingdom map.
void AddKingdomScripts(Table& table);
/// Types 18 to 22: the almanac.
void AddAlmanacScripts(Table& table);
/// Types 25, 26, 40 to 42, 44, 46, 49 to 51, 55 and 57: the village map and the later villages.
void AddVillageMapScripts(Table& table);
/// Types 35, 37 to 39, 45 and 56: the kingdom's name, the coat of arms and the friends.
void AddFriendsScripts(Table& table);

/// Finishes the tutorial when `type` is still the current one: a hint's callback may come after
/// its tutorial has ended another way.
void FinishIfCurrent(TutorialType type);
/// Cancels the tutorial when `type` is still the current one.
void CancelIfCurrent(TutorialType type);
}  // namespace tutorialscripts
