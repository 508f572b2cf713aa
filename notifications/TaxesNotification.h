#pragma once
// The herald of the taxes: taxes ready in a village (1005), the castle's taxes (1006) and the end of
// a bonus taxes time (1008). A touch on the herald inside a village takes the player to the kingdom
// (for 1008 after the village's shop lists are rebuilt); the herald then stays until the village
// scene goes, and leaves with it. On any other scene a touch on it does nothing; a touch beside it
// closes it.

#include <string>

#include "engine/base/Types.h"
#include "notifications/HeroldNotification.h"

class TaxesNotification : public HeroldNotification {
public:
    static constexpr engine::Color3B TEXT_COLOR{91, 60, 12};
    static constexpr int MAX_TEXT_WIDTH = 235;

    static TaxesNotification* create(NotificationType type, const std::string& name, int villageId);

    bool Initialize(int villageId);
    void Show(SRScene* scene) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    engine::Node* PrepareContent() override;

    /// The village id for 1005 and 1008, the event's integer for 1006.
    int GetValue() const { return miVillageId; }

private:
    TaxesNotification(NotificationType type, const std::string& name) : HeroldNotification(type, name) {}
    int miVillageId = -1;
};
