// The profile document over arbitrary text: it loads or is refused (and set aside) without a
// crash, every balance and count it loads is in its range, and whatever loads saves to a document
// that loads again and reads back to itself.

#include <cstdlib>
#include <string>

#include "FuzzSaveSupport.h"
#include "challenges/AchievementManager.h"
#include "core/events/VRNEventManager.h"
#include "profile/Profile.h"

namespace {

std::string savedProfile() {
    if (Profile::GetInstance()->Save() != Profile::kSaveLoadSuccess) std::abort();
    return CloudSaveManager::GetInstance()->readSave(Profile::kDocumentName);
}

void reload() {
    Profile::Cleanup();
    Profile::Create();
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
    std::string text(reinterpret_cast<const char*>(data), size);
    store->writeSave(Profile::kDocumentName, text.c_str(), static_cast<int64_t>(text.size()), true);
    reload();
    if (Profile::GetLoaded()) {
        // Balances are never negative, and free workers are held as every kind of worker is.
        const Profile* p = Profile::GetInstance();
        if (p->Gold < 0 || p->Runes < 0 || p->KingdomLevel < 0 || p->FreeWorkers < 0 ||
            p->FreeWorkers > Profile::kMaxWorkersOfAKind)
            std::abort();
        // Every document that loads saves to one that loads again (a value it held to its range, or
        // left out, never makes the next start set the profile aside). Loading orders what the
        // document listed in any order; from then on a save reads back to itself.
        savedProfile();
        reload();
        if (!Profile::GetLoaded()) std::abort();
        const std::string once = savedProfile();
        reload();
        if (!Profile::GetLoaded() || savedProfile() != once) std::abort();
    }
    Profile::Cleanup();
    AchievementManager::Cleanup();
    return 0;
}
