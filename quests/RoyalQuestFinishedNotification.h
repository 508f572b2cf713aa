#pragma once
// The herald telling that a royal quest the player takes part in has ended (1010). Shown, it marks
// the quest as announced and saves the royal-quest state, so the same end is never told twice. A
// touch inside leads to the quests: from the kingdom through the last active village (272), in a
// village straight to the quests (253); elsewhere it only closes the herald.
//
// It keeps the quest's id, not its record: a quest gone before the touch still sends its id, and
// the receivers look it up.

#include <string>

#include "engine/base/Types.h"
#include "notifications/HeroldNotification.h"

class RoyalQuestFinishedNotification : public HeroldNotification {
public:
    static const engine::Color3B TEXT_COLOR;
    /// The text's greatest width.
    static constexpr int kTextWidth = 203;

    static RoyalQuestFinishedNotification* create(const std::string& questId);

    void Show(SRScene* scene) override;
    engine::Node* PrepareContent() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    const std::string& GetQuestID() const { return msQuestID; }

private:
    explicit RoyalQuestFinishedNotification(std::string questId)
        : HeroldNotification(kNotificationTypeRoyalQuestFinished, "Royal Quest Finished"),
          msQuestID(std::move(questId)) {}
    bool init();

    std::string msQuestID;
};
