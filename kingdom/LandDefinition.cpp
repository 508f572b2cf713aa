/*
 * Moves the by-value arguments into the members and creates the land's save, which is deleted
 * together with the definition.
 */
#include "kingdom/LandDefinition.h"

#include "kingdom/LandSave.h"

LandDefinition::LandDefinition(int id, std::string name, std::vector<ActionDesc> startActions,
                               std::vector<ActionDesc> endActions)
    : miID(id),
      msName(std::move(name)),
      mvStartActions(std::move(startActions)),
      mvEndActions(std::move(endActions)),
      mpLandSave(new LandSave(this)) {}

LandDefinition::~LandDefinition() { delete mpLandSave; }
