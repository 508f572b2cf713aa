// The royal quests' document over arbitrary text: it loads, is missing or is set aside without a
// crash, no loaded count is negative, and what loads saves to a document that reads back to itself.

#include <cstdlib>
#include <string>

#include "FuzzSaveSupport.h"
#include "core/events/VRNEventManager.h"
#include "data/Config.h"
#include "quests/RoyalQuestsManager.h"

namespace {

std::string stored() { return fuzzsave::storedCache(RoyalQuestsManager::kDocumentName); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsave::setUp();
    VRNEventManager::Create();
    Config::Create();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024) return 0;
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    // Both archives start empty: set-aside copies of earlier inputs would pile up in the cache.
    store->deleteWholeSave();
    store->forgetArchivesInMemory();
    const std::string text(reinterpret_cast<const char*>(data), size);
    store->writeCache(RoyalQuestsManager::kDocumentName, text.c_str(), static_cast<int64_t>(text.size()), false);
    std::string once;
    {
        RoyalQuestsManager manager;
        const int status = manager.Load();
        if (status != 0 && status != 1 && status != 3) std::abort();
        if (manager.GetQuestsJoinedDailyCount() < 0) std::abort();
        manager.Save();
        once = stored();
    }
    RoyalQuestsManager again;
    if (again.Load() != 0) std::abort();
    again.Save();
    if (stored() != once) std::abort();
    return 0;
}
