#include "platform/ShareCommand.h"

ShareCommand* ShareCommand::spInstance = nullptr;

ShareCommand* ShareCommand::Create() {
    if (!spInstance) spInstance = new ShareCommand();
    return spInstance;
}

ShareCommand* ShareCommand::GetInstance() { return spInstance; }

void ShareCommand::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}
