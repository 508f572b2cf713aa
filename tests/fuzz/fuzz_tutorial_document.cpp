// The tutorial manager's document over arbitrary text: it loads or is refused without a crash, and
// what loads saves to a document that reads back to itself.

#include <cstdlib>
#include <string>

#include "FuzzSaveSupport.h"
#include "core/events/VRNEventManager.h"
#include "notifications/TutorialManager.h"

namespace {

std::string saved() {
    TutorialManager::GetInstance()->Save();
    return CloudSaveManager::GetInstance()->readSave(TutorialManager::kDocumentName);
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
    store->writeSave(TutorialManager::kDocumentName, text.c_str(), static_cast<int64_t>(text.size()), false);
    TutorialManager* tutorials = TutorialManager::Create();
    const int status = tutorials->Load();
    if (status != 0 && status != 1 && status != 3) std::abort();
    // A document refused (not JSON, or of another shape) is set aside before anything saves.
    if (status == 3 && !store->readSave(TutorialManager::kDocumentName).empty()) std::abort();
    const std::string once = saved();
    TutorialManager::Cleanup();
    TutorialManager::Create();
    if (TutorialManager::GetInstance()->Load() != 0 || saved() != once) std::abort();
    TutorialManager::Cleanup();
    return 0;
}
