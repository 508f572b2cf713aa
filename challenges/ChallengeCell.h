#pragma once
// The base of a challenge row in the challenge lists: the reward strip of a challenge, the claim
// when the row's reward button is pressed, and the save and report once the rewards have arrived.
// A row shows its challenge for its whole life; a change of the lists rebuilds the rows (156 for
// the story page, 157 for the others).

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/ChallengeDefinition.h"
#include "ui/TableCell.h"

class SRRewardButton;
namespace engine {
class Menu;
class Ref;
}  // namespace engine

enum ChallengeCellMode : int {
    kChallengeCellModeNormal = 0,
    /// A generic row whose challenge waits for a newly drawn one.
    kChallengeCellModeWaiting = 1,
};

class ChallengeCell : public TableCell {
public:
    explicit ChallengeCell(ITableCellDestructionListener* listener) : TableCell(listener) {}

    /// The first two rewards as "+N" and their icons (a caravan challenge: the caravan and its
    /// arrow); (x, 46) with anchor (0.5, 0.5). An empty node for no challenge.
    static engine::Node* GetRewardNode(ChallengeDefinition* challenge, bool darkText, float multiplier);
    /// The reward button's press, after the button has paid: particles, the claim in the
    /// challenge's manager and, on the next frame, the refresh of its page. Once per row.
    void ClaimRewardCallback(engine::Ref* sender);
    /// Once the rewards' pictures have arrived: the currencies gained reported (the claim and its
    /// payment were saved at the press).
    void OnRewardCollected(ChallengeDefinition* challenge);
    /// The report of `OnRewardCollected`, by value, for claims whose owner may be gone when the
    /// last drop lands.
    static void ReportRewards(const std::vector<std::pair<int, int>>& rewards);
    /// The analytics area of a reward button by the challenge's mode.
    static const char* TargetAreaFor(ChallengeMode mode);

    ChallengeDefinition* GetChallenge() const { return mpChallenge; }
    ChallengeCellMode GetCellMode() const { return meCellMode; }
    engine::Menu* GetMenu() const { return mpMenu; }
    SRRewardButton* GetRewardButton() const { return mpRewardButton; }
    bool IsClaimed() const { return mbClaimed; }

protected:
    /// The menu, a child of the cell; subclasses call it from their init.
    bool InitMenu();
    /// The row's reward button of its challenge's rewards in the menu, wired to the claim (or to
    /// `onClaim`, which runs the claim itself) and to `OnRewardCollected`; null when the button
    /// cannot be built.
    SRRewardButton* AddRewardButton(float width, std::function<void(engine::Ref*)> onClaim = nullptr);

    // The pieces the list rows share: a panel of the cell's width and kPanelHeight centred in the
    // cell, the representation with its giver on it, and the reward line at `y` on the panel.
    static constexpr float kPanelHeight = 150.f;
    /// The finished or open border by the challenge's state, or a plain node; null when the
    /// border's frames are missing.
    engine::Node* AddPanel(bool withBackground);
    /// The representation node of `width` at the panel's top right, and the giver's picture left
    /// of it with the bubble's tail pointing at it.
    void AddRepresentationAndGiver(engine::Node* panel, float width);
    /// The reward button (finished) or the reward strip, right-aligned at 0.95 of the panel, and
    /// "ch_reward" left of it. Hidden when `shown` is false. False when the menu fails.
    bool AddRewardLine(engine::Node* panel, float y, bool shown, std::function<void(engine::Ref*)> onClaim = nullptr);
    /// Panel coordinates to the cell's.
    engine::Vec2 OnCell(const engine::Node* panel, float x, float y) const;

    ChallengeDefinition* mpChallenge = nullptr;
    ChallengeCellMode meCellMode = kChallengeCellModeNormal;
    engine::Menu* mpMenu = nullptr;
    SRRewardButton* mpRewardButton = nullptr;
    bool mbClaimed = false;
    /// The giver's right edge on the cell; 0 without a giver.
    float mfGiverRight = 0.f;
};
