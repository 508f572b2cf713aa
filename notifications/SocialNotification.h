#pragma once
// A friend's social notice (1009): presents received, or a royal quest that needs help. It has no
// screen yet, so none is built and the queue drops the entry.

#include <string>
#include <vector>

#include "notifications/Notification.h"

class ServerQuestData;

class SocialNotification : public Notification {
public:
    enum SocialNotificationType : int {
        kSocialPresentsReceived = 0,
        kSocialQuestAlmostFinished = 1,
        kSocialQuestOneSpotLeft = 2,
        kSocialQuestNotSeenOnTheList = 3,
    };

    static SocialNotification* create(int /*type*/, ServerQuestData* /*quest*/,
                                      const std::vector<std::string>& /*friendIds*/) {
        return nullptr;
    }
};
