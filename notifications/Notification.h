#pragma once
// The base of the in-game notifications, as far as their listeners need it: a notification that has
// finished hiding is the payload of event 189 (`VRNEventData<Notification*>`), and listeners read its
// type. The challenge notification adds its challenge's id. Showing and hiding come with the
// notification bar's queue.

#include <string>
#include <utility>

#include "data/ChallengeDefinition.h"
#include "engine/scene/Node.h"
#include "notifications/PNManager.h"

class Notification : public engine::Node {
public:
    NotificationType GetType() const { return meType; }
    const std::string& GetNotificationName() const { return msName; }

protected:
    Notification(NotificationType type, std::string name) : meType(type), msName(std::move(name)) {}

private:
    NotificationType meType;
    std::string msName;
};

/// A completed challenge (1003, mode 1) or a new one (1004, mode 2).
class ChallengeNotification : public Notification {
public:
    static constexpr NotificationType kTypeCompleted = static_cast<NotificationType>(1003);
    static constexpr NotificationType kTypeNew = static_cast<NotificationType>(1004);

    /// The challenge is not owned; none without one.
    /// The reward mode is not shown by the notification itself.
    static ChallengeNotification* create(int mode, ChallengeDefinition* challenge, int /*rewardMode*/) {
        if (!challenge) return nullptr;
        const NotificationType type = mode == 1   ? kTypeCompleted
                                      : mode == 2 ? kTypeNew
                                                  : static_cast<NotificationType>(-1);
        auto* notification = new ChallengeNotification(type, challenge);
        if (!notification->init()) {
            delete notification;
            return nullptr;
        }
        notification->autorelease();
        return notification;
    }
    /// The challenge's id, -1 when none.
    int GetDefinitionID() const { return mpChallenge ? mpChallenge->miID : -1; }

private:
    ChallengeNotification(NotificationType type, ChallengeDefinition* challenge)
        : Notification(type, "ChallengeNotification"), mpChallenge(challenge) {}
    ChallengeDefinition* mpChallenge;
};
