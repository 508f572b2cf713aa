// The caravan and endless challenge documents over arbitrary text: each loads or is refused (and
// set aside) without a crash, every loaded count is in its range, and whatever loads saves to a
// document that loads again to the same save.

#include <cstdlib>
#include <string>

#include "FuzzSaveSupport.h"
#include "challenges/CaravanChallengeManager.h"
#include "challenges/EndlessChallengeManager.h"
#include "core/events/VRNEventManager.h"
#include "data/ChallengeDefinition.h"

namespace {

template <typename Manager>
Manager* make() {
    auto* manager = new Manager();
    for (int id = 1; id <= 4; ++id) {
        auto* challenge = new ChallengeDefinition();
        challenge->miID = id;
        challenge->miTier = id % 2;
        challenge->meChallengeType = 5;
        challenge->miObjectiveCount = 3;
        challenge->miDisplayPriority = 4 - id;
        manager->AddNewChallenge(challenge);
    }
    return manager;
}

template <typename Manager>
void roundTrip(const char* name, const std::string& text, bool caravan) {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    store->deleteWholeSave();
    store->writeSave(name, text.c_str(), static_cast<int64_t>(text.size()), false);
    Manager* manager = make<Manager>();
    const int status = manager->Load();
    // A document refused is set aside, so that no save writes over it.
    if (status == 3 && !store->readSave(name).empty()) std::abort();
    for (int id = 1; status == 0 && id <= 4; ++id) {
        const ChallengeDefinition* challenge = manager->GetChallenge(id);
        if (!challenge || challenge->miCurrentCount < 0) std::abort();
        if (caravan && challenge->miCurrentCount > challenge->miObjectiveCount) std::abort();
    }
    if (status == 0) {
        manager->Save();
        const std::string once = store->readSave(name);
        delete manager;
        manager = make<Manager>();
        if (manager->Load() != 0) std::abort();
        manager->Save();
        if (store->readSave(name) != once) std::abort();
    }
    delete manager;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsave::setUp();
    VRNEventManager::Create();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    roundTrip<CaravanChallengeManager>(CaravanChallengeManager::kDocumentName, text, true);
    roundTrip<EndlessChallengeManager>(EndlessChallengeManager::kDocumentName, text, false);
    return 0;
}
