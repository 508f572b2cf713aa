#include "notifications/DialogNotification.h"

#include "core/events/VRNEventManager.h"
#include "data/DialogDefinition.h"

DialogNotification* DialogNotification::Build(DialogNotification* notification) {
    if (!notification->init()) {
        delete notification;
        return nullptr;
    }
    notification->autorelease();
    return notification;
}

DialogNotification* DialogNotification::createWithDialogDefinition(DialogDefinition* dialog, int partIndex,
                                                                   std::function<void()> callback) {
    if (!dialog || partIndex < 0 || partIndex >= static_cast<int>(dialog->GetParts().size())) return nullptr;
    return Build(new DialogNotification(kNotificationTypeDialog, dialog, partIndex, std::move(callback)));
}

DialogNotification* DialogNotification::createWithAdRewardContent(CurrencyType /*currency*/, int /*screenPosition*/,
                                                                  int /*amount*/, std::function<void()> callback) {
    return Build(new DialogNotification(kNotificationTypeAdRewardDialog, nullptr, 0, std::move(callback)));
}

void DialogNotification::OnPassing() {
    if (!mCallback) return;
    std::function<void()> callback = std::move(mCallback);
    callback();
}

void DialogNotification::OnHideFinish() {
    const bool endsSection = !mpDialog;
    retain();
    PassingNotification::OnHideFinish();
    if (endsSection)
        sendEvent(new VRNEvent("Notification hidden", kVRNEventLastDialogNotificationFromSectionHidden,
                               new VRNEventData<Notification*>(this)));
    release();
}
