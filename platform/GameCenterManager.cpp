/*
 * Builds the one shared manager on the first GetInstance call.
 */
#include "platform/GameCenterManager.h"

GameCenterManager* GameCenterManager::GetInstance() {
    static GameCenterManager instance;
    return &instance;
}
