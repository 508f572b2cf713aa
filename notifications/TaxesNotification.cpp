#include "notifications/TaxesNotification.h"

TaxesNotification* TaxesNotification::create(NotificationType type, const std::string& name, int value) {
    auto* notification = new TaxesNotification(type, name, value);
    if (!notification->init()) {
        delete notification;
        return nullptr;
    }
    notification->autorelease();
    return notification;
}
