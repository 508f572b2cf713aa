#pragma once
// The payloads of the notification queue's entries. Each is a PopupData, whose miValue the queue
// uses as the entry's sequence number; the queue owns them and releases each once.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/popups/PopupData.h"
#include "data/CurrencyType.h"
#include "notifications/WorkerBoughtNotification.h"

class ChallengeDefinition;
class DialogDefinition;
class ServerQuestData;

/// How a challenge notification settles its reward: by itself, or by finishing the challenge.
enum RewardCollectionMode : int32_t {
    kRewardCollectAutomatically = 1,
    kRewardFinishAutomatically = 2,
};

class StringData : public PopupData {
public:
    explicit StringData(std::string text) : msData(std::move(text)) {}
    std::string msData;
};

class ChallengeNotificationData : public PopupData {
public:
    ChallengeNotificationData(RewardCollectionMode mode, ChallengeDefinition* challenge)
        : meMode(mode), mpChallenge(challenge) {}
    RewardCollectionMode meMode;
    /// Not owned: Config keeps it.
    ChallengeDefinition* mpChallenge;
};

class WorkerBoughtNotifData : public PopupData {
public:
    WorkerBoughtNotifData(WorkerBoughtType type, int workerId, int first, int second, int third,
                          WorkerBoughtData::SpriteCallback callback)
        : meType(type),
          miWorkerID(workerId),
          miFirst(first),
          miSecond(second),
          miThird(third),
          mCallback(std::move(callback)) {}
    WorkerBoughtType meType;
    int32_t miWorkerID;
    int32_t miFirst;
    int32_t miSecond;
    int32_t miThird;
    WorkerBoughtData::SpriteCallback mCallback;
};

class SocialNotificationData : public PopupData {
public:
    SocialNotificationData(int type, ServerQuestData* quest, std::vector<std::string> friendIds)
        : meType(type), mpQuest(quest), mvFriendIds(std::move(friendIds)) {}
    /// 0 presents received; 1, 2, 3 the kinds of royal-quest help request.
    int32_t meType;
    /// Not owned; may be none.
    ServerQuestData* mpQuest;
    std::vector<std::string> mvFriendIds;
};

class DisplayDialogNotifData : public PopupData {
public:
    DisplayDialogNotifData(DialogDefinition* dialog, int partIndex, std::function<void()> callback)
        : mpDialog(dialog), miPartIndex(partIndex), mCallback(std::move(callback)) {}
    /// Not owned.
    DialogDefinition* mpDialog;
    int32_t miPartIndex;
    /// Run when the part's notification has hidden; empty except on a batch's last part.
    std::function<void()> mCallback;
};

class DisplayAdRewardDialogNotificationData : public PopupData {
public:
    DisplayAdRewardDialogNotificationData(CurrencyType currency, int amount, int screenPosition,
                                          std::function<void()> callback)
        : meCurrency(currency), miAmount(amount), miScreenPosition(screenPosition), mCallback(std::move(callback)) {}
    CurrencyType meCurrency;
    int32_t miAmount;
    /// 1 to 4, as the dialog parts' positions.
    int32_t miScreenPosition;
    std::function<void()> mCallback;
};
