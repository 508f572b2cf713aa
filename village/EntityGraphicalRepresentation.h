#pragma once
// The drawable form of an entity, tinted with its roof and wall colours. This build has only the
// node itself: it carries its entity and knows whether it was asked to animate; the village's
// drawing of sprites, animations and layout parts is still to come.

#include "engine/scene/Node.h"

class BaseEntity;

class EntityGraphicalRepresentation : public engine::Node {
public:
    /// Null for a null entity or a failed initialisation.
    static EntityGraphicalRepresentation* create(BaseEntity* entity);
    bool initWithEntity(BaseEntity* entity);

    /// Starts the node's animated parts.
    void startAnimating() { mbAnimating = true; }

    BaseEntity* GetEntity() const { return mpEntity; }
    bool IsAnimating() const { return mbAnimating; }

protected:
    EntityGraphicalRepresentation() = default;

    BaseEntity* mpEntity = nullptr;
    bool mbAnimating = false;
};
