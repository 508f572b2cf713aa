#pragma once
// One row of the royal-quests tab: the dashed separator between the player's own entry and the
// friends' quests, or one quest on a 721 x 148 panel (the owner's coat and name, the goal or the
// start text or countdown, the other participants' slots with their podium places, and the buttons
// of the quest's state). The buttons have no functions of their own: the tab asks the cell which
// button or slot a touch hit and runs the action itself.
//
// The quest shown points into the tab's list, which a reload replaces: the tab reloads its table in
// that step, and the cell reads the quest only while filling and touching.

#include <string>
#include <vector>

#include "core/events/VRNEventListener.h"
#include "engine/ui/TableViewCell.h"

class ChallengeDefinition;
class CoatOfArms;
class FingerPointer;
class RoyalQuestDefinition;
class SRButton;
class SRRewardButton;
class SRScale9Node;
class ServerKingdomData;
class ServerQuestData;
class ServerQuestParticipantData;
class TimerLabel;

class RoyalQuestCellFull : public engine::TableViewCell, public VRNEventListener {
public:
    struct ParticipantCellData {
        engine::Node* mpNode = nullptr;
        /// Not owned: a participant of the quest shown.
        const ServerQuestParticipantData* mpParticipant = nullptr;
        /// 0 for the first place, -1 when not on the podium.
        int miPlace = -1;
    };

    static constexpr int kFirstPlacePrizeTag = 112233;
    static constexpr float kSlotScale = 0.7395833f;
    static constexpr float kBubbleWidth = 330.f;
    static constexpr float kBubbleTextWidth = 306.f;
    static constexpr uint8_t kGhostOpacity = 100;
    static const engine::Color3B kTextColor;
    static const engine::Color3B kRewardCaptionColor;
    static const engine::Color3B kFailureCaptionColor;
    static const engine::Color3B kEmptySlotColor;

    /// A cell for a table row, subscribed to 278; null when the node cannot be made.
    static RoyalQuestCellFull* create(unsigned index);
    bool init(unsigned index);
    ~RoyalQuestCellFull() override;

    static engine::Size getCellBackgroundSize() { return engine::Size(721.f, 148.f); }
    static engine::Size getQuestCellSize() { return engine::Size(721.f, 154.f); }
    static engine::Size getSeparatorCellSize() { return engine::Size(721.f, 20.f); }

    /// Rebuilds the cell from nothing: the quest (not owned) or, for null, the separator.
    void SetNewData(const ServerQuestData* quest);
    void FillContentForQuest();
    void FillBottomPart(const std::string& ownerId, const std::string& userId);
    void FillContentForSeparator();

    engine::Node* CreateEmptySlotNode();
    CoatOfArms* CreateParticipantSlotNode(const ServerQuestParticipantData& participant);
    /// The slot entry of that participant, or null.
    const ParticipantCellData* GetParticipantCellData(const std::string& userId) const;
    /// The index of the place holding that very record; -1 when none does.
    static int GetPlaceOnPodiumOfParticipant(const std::vector<std::vector<ServerQuestParticipantData*>>& podium,
                                             const ServerQuestParticipantData* participant);

    // Hit tests: a point in the cell's coordinates.
    bool wasStartNewQuestClicked(const engine::Vec2& point) const;
    bool wasJoinFriendsQuestClicked(const engine::Vec2& point) const;
    bool wasCollectRewardClicked(const engine::Vec2& point) const;
    bool wasAbandonQuestClicked(const engine::Vec2& point) const;
    bool wasBuyMoreQuestsClicked(const engine::Vec2& point) const;
    /// The participant whose slot the point (cell coordinates) hits, with the slot's world position;
    /// a coat only inside its coloured element. Null when none.
    const ServerQuestParticipantData* GetClickedParticipant(const engine::Vec2& point,
                                                            engine::Vec2& worldPosition) const;

    /// The first button hit shows pressed, in the order start, join, reward, abandon, buy more.
    void onTouchBegan(const engine::Vec2& point);
    void onTouchEnded(const engine::Vec2& point);
    /// Presses the collect-reward button, when there is one.
    void CollectReward();

    void TutorialSuggestStartingRoyalQuest();
    /// (0, 0) without a join button.
    engine::Vec2 GetJoinButtonWorldPosition() const;
    void TryToBoingFirstPlacePrize();
    void RefreshTimer();

    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;

    const ServerQuestData* GetQuest() const { return mpQuest; }
    CoatOfArms* GetOwnerCoatOfArms() const { return mpOwnerCoatOfArms; }
    SRScale9Node* GetPanel() const { return mpPanel; }
    SRButton* GetStartButton() const { return mpStartButton; }
    SRButton* GetJoinButton() const { return mpJoinButton; }
    SRButton* GetAbandonButton() const { return mpAbandonButton; }
    SRButton* GetBuyMoreQuestsButton() const { return mpBuyMoreQuestsButton; }
    SRRewardButton* GetCollectRewardButton() const { return mpCollectRewardButton; }
    engine::Node* GetGoalBubble() const { return mpGoalBubble; }
    TimerLabel* GetTimer() const { return mpTimer; }
    const std::vector<ParticipantCellData>& GetParticipantSlots() const { return mvParticipants; }
    int GetContentKind() const { return miContentKind; }
    FingerPointer* GetTutorialPointer() const { return mpTutorialPointer; }

private:
    RoyalQuestCellFull() = default;
    /// The definition of the quest shown when it has a goal with a count; null otherwise.
    RoyalQuestDefinition* KnownDefinition() const;
    /// The speech bubble of the goal-less quest: the start text, the countdown or the offline text.
    engine::Node* CreateSpeechBubbleContent();
    void AddCountdown(engine::Node* bubble);
    void AddPodiumBadges();
    /// "ch_reward" ending at `rightEdge`, vertically centred on `y`.
    void RewardCaption(float rightEdge, float y);
    bool WasButtonClicked(const engine::Node* button, const engine::Vec2& point) const;
    /// The coat of a kingdom record, left empty when its kingdom level has no definition.
    static CoatOfArms* CreateCoatOfArms(const ServerKingdomData& kingdom);
    /// Seconds until the next daily refresh, 0 when it is not later than the server's time.
    static float SecondsToRefresh();

    const ServerQuestData* mpQuest = nullptr;
    CoatOfArms* mpOwnerCoatOfArms = nullptr;
    SRScale9Node* mpPanel = nullptr;
    SRButton* mpStartButton = nullptr;
    SRButton* mpJoinButton = nullptr;
    SRButton* mpAbandonButton = nullptr;
    SRButton* mpBuyMoreQuestsButton = nullptr;
    SRRewardButton* mpCollectRewardButton = nullptr;
    engine::Node* mpGoalBubble = nullptr;
    TimerLabel* mpTimer = nullptr;
    std::vector<ParticipantCellData> mvParticipants;
    int miContentKind = -1;
    FingerPointer* mpTutorialPointer = nullptr;
};
