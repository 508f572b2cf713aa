// The saved quest queue ("serverDataCache.vrn") over arbitrary text: it loads, is missing or is set
// aside without a crash; what loads is compact (no progress report of a quest waits behind another
// of that quest with nothing of the quest between them, and past the bound only requests that are
// never dropped stand), and it saves to a document that reads back to itself.

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdlib>
#include <map>
#include <string>

#include "FuzzSaveSupport.h"
#include "core/events/VRNEventManager.h"
#include "online/ServerDataManager.h"

namespace {

using Query = ServerDataManager::ServerQuery;

std::string written(const ServerDataManager& manager) {
    rapidjson::Document document(rapidjson::kObjectType);
    manager.Serialize(document, document.GetAllocator());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return buffer.GetString();
}

void checkCompact(const ServerDataManager& manager) {
    const auto& queue = manager.mvQueuedQueries;
    size_t progress = 0;
    // Per quest, whether its last request so far is a progress report.
    std::map<std::string, bool> lastIsProgress;
    for (const Query& q : queue) {
        const std::string quest = q.UserID + '\0' + q.QuestID;
        const bool isProgress = q.Type == Query::kUpdateProgress;
        if (isProgress && lastIsProgress[quest]) std::abort();
        lastIsProgress[quest] = isProgress;
        progress += isProgress ? 1 : 0;
    }
    if (queue.size() > ServerDataManager::kMaxQueuedQueries && progress > 0) std::abort();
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
    ServerDataManager* manager = ServerDataManager::GetInstance();
    // Both archives start empty: set-aside copies of earlier inputs would pile up in the cache.
    store->deleteWholeSave();
    store->forgetArchivesInMemory();
    const std::string text(reinterpret_cast<const char*>(data), size);
    store->writeCache(ServerDataManager::kDocumentName, text.c_str(), static_cast<int64_t>(text.size()), false);
    const int status = manager->Load();
    if (status != 0 && status != 1 && status != 3) std::abort();
    checkCompact(*manager);
    const std::string once = written(*manager);
    manager->Save();
    if (manager->Load() != 0) std::abort();
    if (written(*manager) != once) std::abort();
    manager->mvQueuedQueries.clear();
    return 0;
}
