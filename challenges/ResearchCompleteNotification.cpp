#include "challenges/ResearchCompleteNotification.h"

ResearchCompleteNotification* ResearchCompleteNotification::create(PUZZLE_ID puzzle) {
    auto* notification = new ResearchCompleteNotification(puzzle);
    if (!notification->init()) {
        delete notification;
        return nullptr;
    }
    notification->autorelease();
    return notification;
}
