#pragma once
// The scrollable description of a village entity (building, worker or tool): the text of its name
// key followed by a suffix ("_DESC" by default), a tool's title above it when asked for, and a
// building's experience line below it. Setting the same entity again rebuilds nothing.
// So far without the worker's recipe row and the castle's hours.

#include <string>

#include "ui/ScrollableTextField.h"

class BaseEntity;
class EntityDefinition;

class EntityDescriptionTextField : public ScrollableTextField {
public:
    static EntityDescriptionTextField* create(BaseEntity* entity, const engine::Size& size, bool showTitle,
                                              const std::string& keySuffix = "_DESC");
    bool init(BaseEntity* entity, const engine::Size& size, bool showTitle, const std::string& keySuffix);
    void SetEntityDefinition(BaseEntity* entity);
    BaseEntity* GetEntityDefinition() const { return mpEntity; }
    /// Null gives an empty node.
    engine::Node* createContent() override;

private:
    engine::Node* BuildContent();
    /// "Makes now:" and what the worker turns its tiles into, with the counts.
    void AddWorkerRecipe(engine::Node* node, const EntityDefinition& worker) const;
    /// On the kingdom, a castle building's bonus hours under its description.
    void AddCastleHours(engine::Node* node) const;
    EntityDescriptionTextField() = default;
    using ScrollableTextField::init;
    BaseEntity* mpEntity = nullptr;
    bool mbShowTitle = false;
    std::string msKeySuffix = "_DESC";
};
