#include "core/gameactions/ActionConductor.h"

ActionConductor* ActionConductor::spInstance = nullptr;

ActionConductor* ActionConductor::GetInstance() {
    if (!spInstance) spInstance = new ActionConductor();
    return spInstance;
}

void ActionConductor::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}
