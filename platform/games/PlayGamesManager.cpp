/*
 * Forwards the game's calls to the Android bridge and keeps two records of its own, the number of
 * leaderboard openings and the list of achievement reports. The bridge is fetched at each call and
 * created when needed, and this manager's destructor deletes it. The records live outside the
 * object, so the static accessors work without an instance.
 */
#include "platform/games/PlayGamesManager.h"

#include "engine/base/JniEnvironment.h"
#include "engine/base/Log.h"
#include "platform/games/PlayGamesImplementationAndroid.h"

namespace {
int gShowCount = 0;
std::vector<std::pair<std::string, float>> gReports;

PlayGamesImplementationAndroid* bridge() { return PlayGamesImplementationAndroid::getInstance(); }
}  // namespace

// The constructor must not touch the bridge: creating the bridge calls this function, and
// re-entering a local static's initialisation is undefined.
PlayGamesManager* PlayGamesManager::GetInstance() {
    static PlayGamesManager instance;
    return &instance;
}

// peekInstance is used because getInstance would create a bridge just to delete it; when none was
// made, the delete acts on null and does nothing.
PlayGamesManager::~PlayGamesManager() { delete PlayGamesImplementationAndroid::peekInstance(); }

// Tells only that a VM is there, not that the listener class can be reached or that a player is
// signed in.
bool PlayGamesManager::IsSupported() { return engine::JniEnvironment::HasJavaVM(); }

void PlayGamesManager::showPlayGames() {
    engine::log("PlayGamesManager", engine::LogLevel::Info, "PlayGamesManager::showPlayGames");
    // Counts requests, not views that opened, and showAchievements does not add to it.
    ++gShowCount;
    bridge()->showPlayGames();
}

void PlayGamesManager::showAchievements() {
    engine::log("PlayGamesManager", engine::LogLevel::Info, "PlayGamesManager::showAchievements");
    bridge()->showAchievements();
}

void PlayGamesManager::logIn(std::function<void(bool)> callback) { bridge()->logIn(std::move(callback)); }

void PlayGamesManager::silentLogIn(std::function<void(bool)> callback) { bridge()->silentLogIn(std::move(callback)); }

void PlayGamesManager::logOut() { bridge()->logOut(); }

bool PlayGamesManager::isFullyAuthenticated() const { return bridge()->isFullyAuthenticated(); }

void PlayGamesManager::addCallbackForFullAuthentication(std::function<void()> callback) {
    bridge()->addCallbackForFullAuthentication(std::move(callback));
}

void PlayGamesManager::clearCallbacksForFullAuthentication() { bridge()->clearCallbacksForFullAuthentication(); }

bool PlayGamesManager::isPlayerLoggedIn() const { return bridge()->isPlayerLoggedIn(); }

std::string PlayGamesManager::getUserID() const { return bridge()->getUserID(); }

std::string PlayGamesManager::getUserName() const { return bridge()->getUserName(); }

std::vector<std::string> PlayGamesManager::getPlayerFriendsIDs() const { return bridge()->getPlayerFriendsIDs(); }

void PlayGamesManager::reportAchievementProgress(const std::string& achievementId, float percent) {
    // Recorded before forwarding and whatever the host does with it; repeated reports for one
    // achievement each get an entry, and the list grows until ResetReportedProgress.
    gReports.emplace_back(achievementId, percent);
    bridge()->reportAchievementProgress(achievementId, percent);
}

void PlayGamesManager::reportScore(const std::string& leaderboardId, int64_t score) {
    bridge()->reportScore(leaderboardId, score);
}

int PlayGamesManager::GetShowCount() { return gShowCount; }

void PlayGamesManager::ResetShowCount() { gShowCount = 0; }

// The reference is to the live list: a later report may move its elements and a reset empties it,
// so copy what must be kept.
const std::vector<std::pair<std::string, float>>& PlayGamesManager::GetReportedProgress() { return gReports; }

void PlayGamesManager::ResetReportedProgress() { gReports.clear(); }
