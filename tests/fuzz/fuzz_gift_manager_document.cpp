// The gift manager's document over arbitrary text: it loads, is missing or is set aside without a
// crash, and what loads saves to a document that reads back to itself.

#include <cstdlib>
#include <string>

#include "FuzzSaveSupport.h"
#include "core/events/VRNEventManager.h"
#include "quests/GiftMessengerManager.h"

namespace {

std::string stored() { return fuzzsave::storedCache(GiftMessengerManager::kDocumentName); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsave::setUp();
    VRNEventManager::Create();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024) return 0;
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    // Both archives start empty: set-aside copies of earlier inputs would pile up in the cache.
    store->deleteWholeSave();
    store->forgetArchivesInMemory();
    const std::string text(reinterpret_cast<const char*>(data), size);
    store->writeCache(GiftMessengerManager::kDocumentName, text.c_str(), static_cast<int64_t>(text.size()), false);
    // The manager loads as it is made; a document it set aside leaves nothing behind.
    GiftMessengerManager* gifts = GiftMessengerManager::Create();
    const int status = gifts->Load();
    if (status != 0 && status != 1) std::abort();
    gifts->Save();
    const std::string once = stored();
    GiftMessengerManager::Cleanup();
    gifts = GiftMessengerManager::Create();
    if (gifts->Load() != 0) std::abort();
    gifts->Save();
    if (stored() != once) std::abort();
    GiftMessengerManager::Cleanup();
    return 0;
}
