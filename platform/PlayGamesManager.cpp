#include "platform/PlayGamesManager.h"

#include "engine/base/Log.h"

namespace {
int gShowCount = 0;
}

void PlayGamesManager::showPlayGames() {
    engine::log("PlayGamesManager", engine::LogLevel::Info, "PlayGamesManager::showPlayGames");
    ++gShowCount;
}

int PlayGamesManager::GetShowCount() { return gShowCount; }

void PlayGamesManager::ResetShowCount() { gShowCount = 0; }
