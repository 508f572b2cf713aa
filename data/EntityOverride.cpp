/*
 * Copies three values once, at construction; `entity` must not be null.
 */
#include "data/EntityOverride.h"

#include "data/EntityDefinition.h"

EntityOverride::EntityOverride(const EntityDefinition* entity)
    : miPriority(entity->miPriority),
      miBuyNowPrice(entity->GetBuyNowPrice()),
      miRequiredLevel(entity->miRequiredLevel) {}
