#pragma once
// The notice that a friend's royal quest has ended (1010). It has no screen yet, so none is built
// and the queue drops the entry.

#include <string>

#include "notifications/Notification.h"

class RoyalQuestFinishedNotification : public Notification {
public:
    static RoyalQuestFinishedNotification* create(const std::string& /*questId*/) { return nullptr; }
};
