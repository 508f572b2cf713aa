#pragma once
// Entering a village from wherever the player is, as the start of play does: save dumping on,
// the additional atlases loaded once, and behind the clouds the village's scene.

#include <string>

namespace engine {
class Node;
}

namespace VillageEntry {

/// The village to enter: `villageId` when it is not -1, else the profile's current village, else
/// village 1. -1 when there is no profile.
int ChooseVillage(int villageId);

/// Replaces the running scene with the village's behind a cloud transition. False, with a log
/// line and nothing changed, before the profile exists or for a village the data does not have.
bool EnterVillage(int villageId);

/// The clouds into the village (chosen as EnterVillage chooses), or null, with the same log lines,
/// when it cannot be entered.
engine::Node* PrepareVillageTransition(int villageId);

}  // namespace VillageEntry
