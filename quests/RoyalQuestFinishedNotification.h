#pragma once
// The herald telling that a friend's royal quest has ended (1010). It walks in and out with an
// empty content for now; a touch closes it.

#include <string>

#include "notifications/HeroldNotification.h"

class RoyalQuestFinishedNotification : public HeroldNotification {
public:
    static RoyalQuestFinishedNotification* create(const std::string& questId);

    engine::Node* PrepareContent() override;
    const std::string& GetQuestID() const { return msQuestID; }

private:
    explicit RoyalQuestFinishedNotification(std::string questId)
        : HeroldNotification(kNotificationTypeRoyalQuestFinished, "Royal quest finished notification"),
          msQuestID(std::move(questId)) {}

    std::string msQuestID;
};
