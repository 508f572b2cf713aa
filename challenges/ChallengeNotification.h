#pragma once
// The notice of a challenge. A completed one (1003, mode 1) rises from the bottom edge as a cloud
// bubble held up by the head of the challenge's giver, with the task, a title and a reward button;
// the reward is claimed by a tap, the back key or by itself after a while, the bubble bursts into
// particles and the notice sinks away. A new one (1004, mode 2) draws nothing: it passes through
// the queue on the engine's next action step, and the bottom bar's refresh is what the player sees.
//
// Rules a caller must know:
// - The challenge is not owned (the challenge hub keeps it); a notice is none without one, and a
//   completed-challenge notice is none for a challenge already claimed.
// - The claim runs once, whichever way it comes; the reward button pays once and saves once.
// - The manager places a completed-challenge notice with anchor (0.5, 1) on the bottom edge before
//   Show; its top settles at 0.9 of its height above that edge.

#include <cstdint>
#include <string>
#include <vector>

#include "notifications/Notification.h"
#include "notifications/NotificationData.h"

class ChallengeDefinition;
class SRRewardButton;

namespace engine {
class Menu;
class Ref;
}  // namespace engine

enum ChallengeNotificationMode : int32_t {
    kChallengeNotificationCompleted = 1,
    kChallengeNotificationNew = 2,
};

class ChallengeNotification : public Notification {
public:
    static constexpr NotificationType kTypeCompleted = kNotificationTypeChallengeCompleted;
    static constexpr NotificationType kTypeNew = kNotificationTypeNewChallenge;
    /// The action that claims by itself.
    static constexpr int kAutoCollectActionTag = 125;
    /// The smallest bubble of a completed challenge.
    static constexpr float kMinBubbleWidth = 365.f;
    static constexpr float kBubbleHeight = 222.f;

    /// The worker sound the next completed-challenge notice plays; it cycles through the three.
    static int32_t siWorkerSoundIndex;

    /// None without a challenge, for a mode other than 1 and 2, or for a completed challenge that
    /// is claimed already.
    static ChallengeNotification* create(ChallengeNotificationMode mode, ChallengeDefinition* challenge,
                                         RewardCollectionMode rewardMode);

    bool init() override;
    void Show(SRScene* scene) override;
    void Hide() override;
    /// The back key: the same step as the automatic claim.
    void Close() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void OnShowFinish() override;
    void OnHideFinish() override;

    /// Nothing while busy; a completed challenge's reward is collected, anything else hides.
    void Autohide();
    /// The claim after the reward button paid: once only.
    void ClaimRewardCallback(engine::Ref* sender);
    /// Plays the worker sound at the process-wide index and steps the index on.
    void TryToPlayWorkerSound();
    /// How long after the 0.3 s rise the automatic claim comes: 0.15 s, 1.3 s, or never (0).
    float GetAutoCollectWaitTime() const;

    /// The challenge's id, -1 when none.
    int GetDefinitionID() const;
    ChallengeNotificationMode GetMode() const { return meMode; }
    RewardCollectionMode GetRewardCollectionMode() const { return meRewardCollectionMode; }
    const ChallengeDefinition* GetChallenge() const { return mpChallenge; }
    bool IsClaimed() const { return mbClaimed; }
    /// None for a new challenge and once claimed.
    engine::Node* GetBubble() const { return mpBubble; }
    SRRewardButton* GetRewardButton() const { return mpRewardButton; }
    engine::Node* GetHead() const { return mpHead; }

private:
    ChallengeNotification(NotificationType type, ChallengeNotificationMode mode, ChallengeDefinition* challenge,
                          RewardCollectionMode rewardMode)
        : Notification(type, "ChallengeNotification"),
          meMode(mode),
          mpChallenge(challenge),
          meRewardCollectionMode(rewardMode) {}

    /// The reward button with "ch_reward" on its left, in a node of their joint size.
    engine::Node* CreateReward();
    /// The task's panel, at least as wide as the reward.
    engine::Node* CreateContent(float rewardWidth);
    /// The cloud, at least kMinBubbleWidth wide.
    engine::Node* CreateBubble(float width);
    /// The giver's head, with the height and bottom of its drawn pixels.
    engine::Node* CreateHead(float* drawnHeight, float* drawnBottom);
    /// Takes the bubble (with the reward button) off the notice.
    void DropBubble();
    /// The task's text as the panel shows it; empty for a type outside the known ones.
    std::string GetTaskText() const;

    ChallengeNotificationMode meMode;
    engine::Node* mpBubble = nullptr;
    ChallengeDefinition* mpChallenge;
    engine::Menu* mpMenu = nullptr;
    bool mbClaimed = false;
    std::vector<int> mvWorkerSounds;
    SRRewardButton* mpRewardButton = nullptr;
    RewardCollectionMode meRewardCollectionMode;
    engine::Node* mpHead = nullptr;
    /// The automatic claim came while the notice still rose: it runs once the rise ends.
    bool mbAutohideWaiting = false;
    bool mbHiding = false;
};
