#pragma once
// A speaking worker's part of a scripted dialog (1007), or the reward dialog of a watched ad (1011).
// Until its bubble exists the notice passes on its first frame, running its end callback first so
// that the ad's reward is paid; the ad's dialog ends its own section (event 276), as nothing else
// closes the scene's dialog flag for it.

#include <functional>

#include "data/CurrencyType.h"
#include "notifications/Notification.h"

class DialogDefinition;

class DialogNotification : public PassingNotification {
public:
    /// None without a dialog or for a part it does not have.
    static DialogNotification* createWithDialogDefinition(DialogDefinition* dialog, int partIndex,
                                                          std::function<void()> callback);
    static DialogNotification* createWithAdRewardContent(CurrencyType currency, int screenPosition, int amount,
                                                         std::function<void()> callback);

    /// Null for the ad's dialog.
    DialogDefinition* GetDialogDefinition() const { return mpDialog; }
    int GetPartIndex() const { return miPartIndex; }

    void OnHideFinish() override;

protected:
    void OnPassing() override;

private:
    DialogNotification(NotificationType type, DialogDefinition* dialog, int partIndex, std::function<void()> callback)
        : PassingNotification(type, "Dialog notification"),
          mpDialog(dialog),
          miPartIndex(partIndex),
          mCallback(std::move(callback)) {}
    static DialogNotification* Build(DialogNotification* notification);

    DialogDefinition* mpDialog;
    int miPartIndex;
    std::function<void()> mCallback;
};
