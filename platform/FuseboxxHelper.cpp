/*
 * Holds one shared helper: Create builds it on first use, and Cleanup frees it so Create can start
 * afresh.
 */
#include "platform/FuseboxxHelper.h"

FuseboxxHelper* FuseboxxHelper::spInstance = nullptr;

FuseboxxHelper* FuseboxxHelper::Create() {
    if (!spInstance) spInstance = new FuseboxxHelper();
    return spInstance;
}

FuseboxxHelper* FuseboxxHelper::GetInstance() { return spInstance; }

void FuseboxxHelper::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}
