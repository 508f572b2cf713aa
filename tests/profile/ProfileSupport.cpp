/*
 * Puts the process-wide objects of the profile tests in place, takes them down again, and records
 * events. TearDown drops the profile and the achievements before the event bus, and empties the
 * store after all three, so nothing they leave there reaches the next test.
 */
#include "ProfileSupport.h"

#include "challenges/AchievementManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"

namespace profiletest {

EventRecorder::EventRecorder(std::initializer_list<VRNEventType> types, Reader read) : mRead(std::move(read)) {
    for (VRNEventType type : types) registerListener(this, type);
}

bool EventRecorder::HandleEvent(const VRNEvent* event) {
    // Without a reader the event is still recorded, with the number 0.
    mEvents.emplace_back(event->GetType(), mRead ? mRead(event) : 0);
    return false;
}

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
