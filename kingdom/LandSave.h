#pragma once
// The saved state of one land, as far as the static data needs it: the spot states and the castle
// entities built on each decoration spot. Emptied when the player state is rebuilt.

#include <map>
#include <vector>

class LandDefinition;

class LandSave {
public:
    explicit LandSave(LandDefinition* land) : mpLand(land) {}

    /// Empties every state and forgets that the save was loaded.
    void Clear();

    /// Decorations built in the land, over all decoration spots.
    int getBuiltDecorationsCount() const;
    /// Appends the entity to the spot's history and counts it as built once more.
    void addDecorToSpotHistory(int decorSpot, int entity);
    /// The built count of a castle entity, 0 when none.
    int getEntityCount(int entity) const;

    /// -1 for a spot without a state; setting -1 removes the entry.
    int getSpotState(int spot) const;
    void setSpotState(int spot, int state);

    bool IsLoaded() const { return mbLoaded; }
    LandDefinition* GetLand() const { return mpLand; }

private:
    bool mbLoaded = false;
    LandDefinition* mpLand;
    std::map<int, int> mmDecorsCounts;
    std::map<int, std::vector<int>> mmSpotsDecorsHistory;
    std::map<int, int> mmSpotsStates;
};
