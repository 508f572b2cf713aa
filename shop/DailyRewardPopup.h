#pragma once
// The daily-reward calendar (popup type 48): a book showing a week of five days of the calendar,
// today's day with its claim button, earlier days checked and later ones locked, and under the week
// the next special prize (a tile) still to be won. The claim is the only way out: no close button,
// the back key leaves it. A plain day pays its currency at once and the popup closes; a special
// prize is recorded as taken, its tile granted through the discovery popup (16), and the calendar
// closes when that popup is destroyed. A claim on a week's last day slides the next week in first.
// Which day is due belongs to the profile's DailyRewardsManager; the popup decides nothing of dates.

#include <string>
#include <vector>

#include "core/events/VRNEventListener.h"
#include "data/PuzzleID.h"
#include "ui/popups/SRPopup.h"

struct DailyRewardDefinition;
class EntityBubble;
class SRRewardButton;

namespace engine {
class AnimationNode;
class ClippingNode;
class Menu;
class Sprite;
}  // namespace engine

class DailyRewardPopup : public SRPopup, public VRNEventListener {
public:
    static constexpr int DAYS_PER_WEEK = 5;
    static constexpr engine::Size POPUP_SIZE_WITH_SPECIAL_REWARD{857.f, 557.f};
    static constexpr engine::Size POPUP_SIZE_WITHOUT_SPECIAL_REWARD{857.f, 482.f};
    static constexpr engine::Size CELL_SIZE{150.f, 258.f};
    static constexpr float UPPER_BOX_HEIGHT = 182.f;
    static constexpr float CELL_GAP = 12.f;
    static constexpr float SLIDE_DELAY = 0.3f;
    static constexpr float SLIDE_TIME = 1.f;
    static constexpr float CLOSE_DELAY_AFTER_SLIDE = 2.3f;
    static constexpr int kShowSound = 122;

    /// The calendar for the profile's day; none (with a log line) when the calendar is empty or has
    /// no row for today, which leaves the reward pending for the next check.
    static DailyRewardPopup* create(SRScene* scene);
    ~DailyRewardPopup() override;

    bool init() override;
    void ShowPopup(float duration) override;
    void HidePopup(float duration, bool destroy) override;
    void SetInputEnabled(bool enabled) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    /// Nothing: the popup keeps scale 1 and the book pops up instead.
    void ShowAnimationSetup() override {}
    engine::FiniteTimeAction* CreateShowAnimationAction(float duration) override;
    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;

    /// Five day cells from the calendar index `startIndex`, wrapping to day 1 after `dayCount`.
    engine::Node* CreateWeekNode(int startIndex, int dayCount, const std::vector<DailyRewardDefinition*>& calendar,
                                 int todayIndex);
    engine::Node* CreateRewardNode(engine::Size cellSize, DailyRewardDefinition* reward);
    /// A box of the size: the end bar along its top, the edge turned down both sides, the fill between
    /// (none for an empty fill name).
    static engine::Node* CreateInnerRewardNodeBackground(engine::Size size, const std::string& endFrame,
                                                         const std::string& edgeFrame, const std::string& fillFrame);
    /// A tooltip naming the tile and its description lines; none for a tile Config lacks.
    static EntityBubble* CreatePuzzleTooltip(PUZZLE_ID tile);

    void OnCollectRewardButtonClicked();
    void OnRewardReceived();
    void PlaySmallRibbonAnimations();
    void HideTooltip();

    /// Whether the day pays its currency: no special prize, one taken already, or a tile Config lacks.
    static bool IsPlainDay(const DailyRewardDefinition* reward);

    const std::vector<DailyRewardDefinition*>& GetCalendar() const { return mvCalendar; }
    int GetTodayIndex() const { return miTodayIndex; }
    int GetWeekStartIndex() const { return miWeekStartIndex; }
    int GetDayCount() const { return miDayCount; }
    DailyRewardDefinition* GetTodayReward() const { return mpTodayReward; }
    DailyRewardDefinition* GetSpecialReward() const { return mpSpecialReward; }
    engine::Node* GetBook() const { return mpBook; }
    engine::ClippingNode* GetClippingNode() const { return mpClippingNode; }
    engine::Node* GetWeekNode() const { return mpWeekNode; }
    engine::Node* GetNextWeekNode() const { return mpNextWeekNode; }
    engine::Node* GetSpecialRewardLine() const { return mpSpecialRewardLine; }
    engine::Sprite* GetSpecialRewardSprite() const { return mpSpecialRewardSprite; }
    EntityBubble* GetTooltip() const { return mpTooltip; }
    engine::Menu* GetClaimMenu() const { return mpClaimMenu; }
    SRRewardButton* GetRewardButton() const { return mpRewardButton; }
    engine::Node* GetClaimButton() const { return mpClaimButton; }
    engine::AnimationNode* GetLeftRibbon() const { return mpLeftRibbon; }
    engine::AnimationNode* GetRightRibbon() const { return mpRightRibbon; }
    bool IsWaitingForDiscovery() const { return mbWaitingForDiscovery; }

private:
    explicit DailyRewardPopup(SRScene* scene);
    void BuildRibbon(const engine::Size& size);
    void BuildSpecialRewardLine(const engine::Size& size);
    void ClaimToday();

    std::vector<DailyRewardDefinition*> mvCalendar;
    int miTodayIndex = 0;
    int miDayCount = 0;
    int miWeekStartIndex = 0;
    DailyRewardDefinition* mpTodayReward = nullptr;
    DailyRewardDefinition* mpSpecialReward = nullptr;
    engine::Node* mpBook = nullptr;
    engine::AnimationNode* mpLeftRibbon = nullptr;
    engine::AnimationNode* mpRightRibbon = nullptr;
    engine::ClippingNode* mpClippingNode = nullptr;
    engine::Node* mpWeekNode = nullptr;
    engine::Node* mpNextWeekNode = nullptr;
    engine::Node* mpSpecialRewardLine = nullptr;
    engine::Sprite* mpSpecialRewardSprite = nullptr;
    /// Retained while open.
    EntityBubble* mpTooltip = nullptr;
    engine::Menu* mpClaimMenu = nullptr;
    SRRewardButton* mpRewardButton = nullptr;
    engine::Node* mpClaimButton = nullptr;
    /// Set at the claim: a week built afterwards shows today checked, with no second claim button.
    bool mbClaimed = false;
    bool mbWaitingForDiscovery = false;
    bool mbRewardReceived = false;
};
