#pragma once
// The events through which a scene asks the notification queue for a notification: a bought
// worker's card (193), the reward dialog of a watched ad (269), a friend's royal quest that
// needs help (297) and a friend's royal quest that has ended (271). Each event owns its payload and deletes it with
// itself.

#include <functional>
#include <string>
#include <utility>

#include "core/events/VRNEvent.h"
#include "data/CurrencyType.h"
#include "notifications/WorkerBoughtNotification.h"

class ServerQuestData;

/// Event 269: the reward of a watched ad for the reward dialog to show; the dialog runs the
/// callback, which hands the reward out, once it closes.
class DisplayAdRewardDialogData : public IVRNEventData {
public:
    DisplayAdRewardDialogData(CurrencyType currency, int amount, int screenPosition, std::function<void()> onClosed)
        : meCurrency(currency), miAmount(amount), miScreenPosition(screenPosition), mOnClosed(std::move(onClosed)) {}
    CurrencyType meCurrency;
    int miAmount;
    /// Where the dialog stands; the village always asks for 1.
    int miScreenPosition;
    std::function<void()> mOnClosed;
};

/// Why a royal quest is put before the player.
enum RoyalQuestHelpReason : int {
    kRoyalQuestHelpAlmostFinished = 1,
    kRoyalQuestHelpOneSpotLeft = 2,
    kRoyalQuestHelpNotSeenOnTheList = 3,
};

/// Event 297: the quest (not owned: it lives in the royal-quest side's list) and the reason.
class FriendsRequiresHelpWithRoyalQuestData : public IVRNEventData {
public:
    FriendsRequiresHelpWithRoyalQuestData(ServerQuestData* quest, RoyalQuestHelpReason reason)
        : mpQuest(quest), meReason(reason) {}
    ServerQuestData* mpQuest;
    RoyalQuestHelpReason meReason;
};

/// Event 271: the ended quest's QuestID and whether it succeeded.
class RoyalQuestFinishedData : public IVRNEventData {
public:
    RoyalQuestFinishedData(std::string questId, bool success) : msQuestID(std::move(questId)), mbSuccess(success) {}
    std::string msQuestID;
    bool mbSuccess;
};

class VRNEventCreateWorkerBoughtNotification : public VRNEvent {
public:
    /// The four values mean per type what WorkerBoughtData says.
    VRNEventCreateWorkerBoughtNotification(WorkerBoughtType type, int first, int second, int third, int fourth,
                                           WorkerBoughtData::SpriteCallback callback)
        : VRNEvent("Creating worker bought notification", kVRNEventCreateWorkerBoughtNotification,
                   new WorkerBoughtData(type, {first, second, third, fourth}, std::move(callback))) {}
};

class VRNEventDisplayAdRewardDialog : public VRNEvent {
public:
    VRNEventDisplayAdRewardDialog(CurrencyType currency, int amount, int screenPosition, std::function<void()> onClosed)
        : VRNEvent("DisplayAdRewardDialog", kVRNEventDisplayAdRewardDialog,
                   new DisplayAdRewardDialogData(currency, amount, screenPosition, std::move(onClosed))) {}
};

class VRNEventFriendsRequiresHelpWithRoyalQuest : public VRNEvent {
public:
    explicit VRNEventFriendsRequiresHelpWithRoyalQuest(FriendsRequiresHelpWithRoyalQuestData* data)
        : VRNEvent("VRNEventFriendsRequiresHelpWithRoyalQuest", kVRNEventFriendsRequiresHelpWithRoyalQuest, data) {}
};
