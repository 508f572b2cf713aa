#include "notifications/TutorialManager.h"

#include "core/events/VRNEventDisplayDialog.h"
#include "core/events/VRNEventManager.h"

TutorialManager* TutorialManager::spInstance = nullptr;

TutorialManager* TutorialManager::Create() {
    if (!spInstance) {
        spInstance = new TutorialManager();
        if (VRNEventManager::Manager()) spInstance->RegisterEvents();
    }
    return spInstance;
}

void TutorialManager::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

bool TutorialManager::wasTutorialAlreadyPlayed(int type) const { return getTutorialTypePlayedCount(type) > 0; }

int TutorialManager::getTutorialTypePlayedCount(int type) const {
    const auto found = mmTutorialPlaysCounts.find(type);
    return found == mmTutorialPlaysCounts.end() ? 0 : found->second;
}

void TutorialManager::tryToPlayTutorial(SRScene*, int type) {
    if (!wasTutorialAlreadyPlayed(type)) mvRequests.push_back(type);
}

void TutorialManager::RegisterEvents() { registerListener(this, kVRNEventDisplayingDialogNotification); }

bool TutorialManager::HandleEvent(const VRNEvent* event) {
    if (!event || event->GetType() != kVRNEventDisplayingDialogNotification) return false;
    auto* data = event->GetDataAs<DisplayDialogData>();
    if (data && data->mSecondCallback) {
        const std::function<void()> next = data->mSecondCallback;
        next();
    }
    return false;
}
