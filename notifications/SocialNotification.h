#pragma once
// A friend's social notice (1009): a courier's head looks in from the left edge with a bubble that
// announces presents received, or a friend's royal quest that needs help. A tap on the bubble opens
// the leaderboards (presents) or that quest's royal-quest view; any tap closes the notice. Touches
// are swallowed from the entrance to the end of the exit, and act only while the notice is shown.

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "notifications/Notification.h"

class ServerQuestData;
class SpeechBubble;

namespace engine {
class Label;
}

class SocialNotification : public Notification {
public:
    enum SocialNotificationType : int {
        kSocialPresentsReceived = 0,
        kSocialQuestAlmostFinished = 1,
        kSocialQuestOneSpotLeft = 2,
        kSocialQuestNotSeenOnTheList = 3,
    };
    static constexpr const char* kHeadFrame = "worker_courier.png";
    static constexpr float kMaxTextWidth = 270.f;
    /// The narrowest royal-quest content.
    static constexpr float kQuestContentWidth = 372.f;
    static constexpr float kCoatScale = 0.8f;

    /// None when the node cannot be initialised. The quest is not owned.
    static SocialNotification* create(SocialNotificationType type, const ServerQuestData* quest,
                                      std::vector<std::string> senderIds);
    static std::string GetNotificationName(SocialNotificationType type);
    static std::string GetNotificationText(SocialNotificationType type);
    /// The analytics name of a royal-quest kind; "undefined" for any other value.
    static std::string GetAnalyticsTypeName(SocialNotificationType type);
    /// Narrows a wide one-line label toward `available` in steps of 10 points without letting it
    /// grow to a third line; see the source for where it ends.
    static void NarrowLabel(engine::Label* label, float available);

    bool init(const std::string& textKey);
    engine::Node* createSpeechBubbleContents(const std::string& textKey, float maxWidth);
    void createSpeechBubble(engine::Node* content, Position head, Position bubble);

    void Show(SRScene* scene) override;
    void Hide() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void OnShowFinish() override;
    void OnHideFinish() override;

    SocialNotificationType GetSocialType() const { return meSocialType; }
    const std::vector<std::string>& GetSenderIDs() const { return mvSenderIds; }
    bool IsIdle() const { return mbIdle; }
    engine::Node* GetHead() const { return mpHead; }
    SpeechBubble* GetBubble() const { return mpBubble; }
    engine::Node* GetBubbleContent() const { return mpBubbleContent; }
    engine::Vec2 GetSlideVector() const { return mSlideVector; }

private:
    SocialNotification(SocialNotificationType type, const ServerQuestData* quest, std::vector<std::string> senderIds)
        : Notification(kNotificationTypeSocial, GetNotificationName(type)),
          meSocialType(type),
          mpQuest(quest),
          mvSenderIds(std::move(senderIds)) {}
    bool IsQuestType() const;

    SocialNotificationType meSocialType;
    const ServerQuestData* mpQuest;
    std::vector<std::string> mvSenderIds;
    bool mbIdle = true;
    Position meHeadPosition = kPositionLeft;
    Position meBubblePosition = kPositionRight;
    engine::Node* mpHead = nullptr;
    SpeechBubble* mpBubble = nullptr;
    engine::Node* mpBubbleContent = nullptr;
    engine::Vec2 mSlideVector;
    engine::Vec2 mBubbleScale{1.f, 1.f};
};
