#pragma once
// The banner of a finished achievement or badge tier (1001), shown from the achievement queue: it
// slides down from the top edge of the screen in 0.4 s, stays 1.1 s and slides back up in 0.4 s,
// then refreshes the reward mark of the almanac's achievements tab. It never takes a touch.
//
// The manager places it before Show with anchor (0.5, 0) on the top edge, out of sight. The record
// belongs to the achievement manager; the queue hands it over only while the manager holds it.

#include "notifications/Notification.h"

class AchievementDefinition;

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class AchievementDoneNotification : public Notification {
public:
    /// The left edge of the icon, and the gap between the icon and the line, in points.
    static constexpr float kIconLeft = 36.f;
    static constexpr float kTextGap = 14.f;

    /// None without a record.
    static AchievementDoneNotification* create(AchievementDefinition* achievement);

    bool init() override;
    void Show(SRScene* scene) override;
    void Hide() override;
    /// Does nothing: the banner lets every touch through.
    void SetInputEnabled(bool enabled) override;
    void OnShowFinish() override;
    void OnHideFinish() override;

    AchievementDefinition* GetAchievement() const { return mpAchievement; }
    engine::Node* GetBackground() const { return mpBackground; }
    engine::Node* GetIcon() const { return mpIcon; }
    engine::Label* GetTitle() const { return mpTitle; }
    engine::Label* GetLine() const { return mpLine; }
    /// A badge's target score; none for an achievement.
    engine::Label* GetCount() const { return mpCount; }

private:
    explicit AchievementDoneNotification(AchievementDefinition* achievement)
        : Notification(kNotificationTypeAchievement, "Achievement Done Notification"), mpAchievement(achievement) {}

    AchievementDefinition* mpAchievement;
    engine::Node* mpBackground = nullptr;
    engine::Node* mpIcon = nullptr;
    engine::Label* mpTitle = nullptr;
    engine::Label* mpLine = nullptr;
    engine::Label* mpCount = nullptr;
};
