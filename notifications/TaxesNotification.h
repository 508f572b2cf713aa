#pragma once
// The herald's banners: taxes ready in a village (1005), the castle's taxes (1006) and the end of a
// bonus taxes time (1008). Until the herald exists the banner passes on its first frame.

#include <string>

#include "notifications/Notification.h"

class TaxesNotification : public PassingNotification {
public:
    static TaxesNotification* create(NotificationType type, const std::string& name, int value);
    /// The village id for 1005, the event's integer otherwise.
    int GetValue() const { return miValue; }

private:
    TaxesNotification(NotificationType type, const std::string& name, int value)
        : PassingNotification(type, name), miValue(value) {}
    int miValue;
};
