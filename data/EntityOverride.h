#pragma once
// A village's scripted change to one entity: its shop priority, buy-now price and required level,
// started from the entity's own values and adjusted by the village's actions. The village that
// made it owns it.

class EntityDefinition;

class EntityOverride {
public:
    explicit EntityOverride(const EntityDefinition* entity);

    int miPriority;
    int miBuyNowPrice;
    int miRequiredLevel;
};
