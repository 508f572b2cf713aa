#include "ProfileSupport.h"

#include "challenges/AchievementManager.h"
#include "core/events/VRNEventManager.h"

namespace profiletest {

void ProfileTest::SetUp() {
    StoreTest::SetUp();
    CloudSaveManager::GetInstance()->deleteWholeSave();
    VRNEventManager::Create();
}

void ProfileTest::TearDown() {
    Profile::Cleanup();
    AchievementManager::Cleanup();
    VRNEventManager::Cleanup();
    CloudSaveManager::GetInstance()->deleteWholeSave();
    StoreTest::TearDown();
}

void ProfileTest::storeProfile(const std::string& json) {
    ASSERT_TRUE(put(*CloudSaveManager::GetInstance(), Profile::kDocumentName, json, true));
}

std::string ProfileTest::storedProfile() {
    return text(CloudSaveManager::GetInstance()->readSave(Profile::kDocumentName));
}

Profile* ProfileTest::createProfile() {
    Profile::Cleanup();
    Profile::Create();
    return Profile::GetInstance();
}

}  // namespace profiletest
