/*
 * Creates a node bound to an entity it does not own; it is autoreleased, so the caller must retain
 * or parent it to keep it.
 */
#include "village/EntityGraphicalRepresentation.h"

EntityGraphicalRepresentation* EntityGraphicalRepresentation::create(BaseEntity* entity) {
    if (!entity) return nullptr;
    auto* node = new EntityGraphicalRepresentation();
    if (!node->initWithEntity(entity)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool EntityGraphicalRepresentation::initWithEntity(BaseEntity* entity) {
    if (!init()) return false;
    mpEntity = entity;
    return true;
}
