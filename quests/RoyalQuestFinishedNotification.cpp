#include "quests/RoyalQuestFinishedNotification.h"

RoyalQuestFinishedNotification* RoyalQuestFinishedNotification::create(const std::string& questId) {
    auto* notification = new RoyalQuestFinishedNotification(questId);
    const bool ok = notification->Initialize();
    if (ok) notification->SetUpHerald();
    return engine::autoreleasedOrNull(notification, ok);
}

engine::Node* RoyalQuestFinishedNotification::PrepareContent() {
    engine::Node* content = engine::Node::create();
    content->setCascadeOpacityEnabled(true);
    return content;
}
