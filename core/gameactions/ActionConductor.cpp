#include "core/gameactions/ActionConductor.h"

#include "data/Config.h"

ActionConductor* ActionConductor::spInstance = nullptr;

ActionConductor* ActionConductor::GetInstance() {
    if (!spInstance) spInstance = new ActionConductor();
    return spInstance;
}

void ActionConductor::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

void ActionConductor::RunActionByIDWithParameters(int type, float first, float, VillageDefinition*) {
    // 46: the scripted total grows by the first parameter, cut toward zero.
    if (type == 46) {
        if (Config* config = Config::GetInstance())
            config->mfScriptedTotal += static_cast<float>(static_cast<int>(first));
    }
}
