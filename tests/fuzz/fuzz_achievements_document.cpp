// The achievements document over arbitrary text: it loads or is refused without a crash, nothing
// that loads leaves a record in a state the rules forbid, and what loads saves to a document that
// reads back to itself.

#include <cstdlib>
#include <string>

#include "FuzzSaveSupport.h"
#include "challenges/AchievementDefinition.h"
#include "challenges/AchievementManager.h"
#include "core/events/VRNEventManager.h"

namespace {

void makeRecords() {
    AchievementManager* manager = AchievementManager::Create();
    for (int id = 1; id <= 4; ++id) {
        const bool badge = id > 2;
        manager->AddAchievement(new AchievementDefinition(id, "n", "t", badge ? id - 2 : 1, 1, 10, false, 5 * id, 0,
                                                          1000, badge ? 7 : id, "", badge));
    }
    manager->PostprocessAchievements();
}

std::string saved() {
    if (AchievementManager::GetInstance()->SaveAchievements() != 0) std::abort();
    return CloudSaveManager::GetInstance()->readSave(AchievementManager::kDocumentName);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsave::setUp();
    VRNEventManager::Create();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024) return 0;
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    store->deleteWholeSave();
    const std::string text(reinterpret_cast<const char*>(data), size);
    store->writeSave(AchievementManager::kDocumentName, text.c_str(), static_cast<int64_t>(text.size()), false);
    makeRecords();
    const int status = AchievementManager::GetInstance()->LoadAchievements();
    if (status != 0 && status != 3) std::abort();
    // A document refused is set aside: the fresh one written in its place is the only one left.
    if (status == 3 && store->readSave(AchievementManager::kDocumentName) == text) std::abort();
    for (const auto& [id, a] : AchievementManager::GetInstance()->GetAchievements()) {
        // A taken reward, a shown notice or a continuing tier always load as done.
        if ((a->mbRewardTaken || a->mbPopupShown || a->mbIncreaseProgressAfterFinished) && !a->mbIsDone) std::abort();
        // A score is never negative after a load.
        if (a->miBestScore < 0 || a->miCurrentScore < 0) std::abort();
    }
    const std::string once = saved();
    AchievementManager::Cleanup();
    makeRecords();
    if (AchievementManager::GetInstance()->LoadAchievements() != 0 || saved() != once) std::abort();
    AchievementManager::Cleanup();
    return 0;
}
