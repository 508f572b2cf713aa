#pragma once
// The first row of the friends leaderboard, 750 x 130: a dashed line over a panel with the experience
// bonus the friends give (and their number), the invitation text and, where the social network is
// supported and the child-protection mode allows it, the invite button.

#include "quests/ITouchableTableRow.h"

class SRButton;
class SRScale9Node;

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class InviteTableRow : public ITouchableTableRow {
public:
    static constexpr float kWidth = 750.f;
    static constexpr float kHeight = 130.f;

    /// Autoreleased; null when init fails.
    static InviteTableRow* create(unsigned int index);
    bool init(unsigned int index);

    /// The enabled invite button holds the point.
    bool wasInviteClicked(engine::Vec2 point) const;
    void onTouchBegan(engine::Vec2 point) override;
    void onTouchEnded(engine::Vec2 point) override;

    /// "+5%" for 5, "+2.5%" for 2.5: whole values without a fraction, others to one decimal.
    static std::string FormatBonus(double percent);

    SRButton* GetInviteButton() const { return mpInviteButton; }
    SRScale9Node* GetPanel() const { return mpPanel; }
    engine::Node* GetDashes() const { return mpDashes; }
    engine::Label* GetTitleLabel() const { return mpTitleLabel; }
    engine::Label* GetBonusLabel() const { return mpBonusLabel; }
    engine::Sprite* GetBonusIcon() const { return mpBonusIcon; }
    engine::Label* GetFriendsLabel() const { return mpFriendsLabel; }
    engine::Label* GetInviteLabel() const { return mpInviteLabel; }

protected:
    InviteTableRow() = default;

private:
    SRButton* mpInviteButton = nullptr;
    SRScale9Node* mpPanel = nullptr;
    engine::Node* mpDashes = nullptr;
    engine::Label* mpTitleLabel = nullptr;
    engine::Label* mpBonusLabel = nullptr;
    engine::Sprite* mpBonusIcon = nullptr;
    engine::Label* mpFriendsLabel = nullptr;
    engine::Label* mpInviteLabel = nullptr;
};
