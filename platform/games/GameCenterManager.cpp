/*
 * The function-local static gives every caller the same object.
 */
#include "platform/games/GameCenterManager.h"

GameCenterManager* GameCenterManager::GetInstance() {
    static GameCenterManager instance;
    return &instance;
}
