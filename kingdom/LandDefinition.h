#pragma once
// One land of the kingdom ("Config/land.csv"): its id, its name (the stem of its layout, atlas and
// save document) and the scripted actions run when it starts and ends. It owns the land's saved
// state for as long as it lives.

#include <string>
#include <vector>

#include "core/gameactions/ActionDesc.h"

class LandSave;

class LandDefinition {
public:
    LandDefinition(int id, std::string name, std::vector<ActionDesc> startActions, std::vector<ActionDesc> endActions);
    ~LandDefinition();
    LandDefinition(const LandDefinition&) = delete;
    LandDefinition& operator=(const LandDefinition&) = delete;

    int GetID() const { return miID; }
    const std::string& GetName() const { return msName; }
    const std::vector<ActionDesc>& GetStartActions() const { return mvStartActions; }
    const std::vector<ActionDesc>& GetEndActions() const { return mvEndActions; }
    LandSave* GetLandSave() const { return mpLandSave; }

private:
    int miID;
    std::string msName;
    std::vector<ActionDesc> mvStartActions;
    std::vector<ActionDesc> mvEndActions;
    LandSave* mpLandSave;
};
