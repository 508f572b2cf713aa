#pragma once
// The royal-quests tab of the friends book: the player's own royal-quest entry on top, a dashed
// separator, then the friends' quests the manager offers, one RoyalQuestCellFull row each. Built, it
// asks the server for fresh quests and time; each refresh re-checks its own copy of the manager's list.
// Touches on a row go to the quest actions in a fixed order; the tab also hosts the participant's
// share bubble, the help hint on a quest and the tutorial hand on the start button.
//
// The cells point into the list, which initializeData replaces while the reload flag is set: the
// table is reloaded in that step, so no cell keeps a pointer across it.
//
// The quest actions (RoyalQuestsTabActions.cpp): starting and joining flush the saved query queue,
// then ask the server, with the rows' touches blocked, a loading popup after a second and a
// warning when something fails; on success the manager takes the quest, the price is charged and
// the village enters the board (248). Replies that come after the tab has gone do nothing: the
// quest comes back with the next refresh as unplayed, and the force-enter confirmation takes it to
// the board. Collecting and abandoning act at once and queue their request.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/VRNEventListener.h"
#include "data/CurrencyType.h"
#include "engine/ui/TableView.h"
#include "online/ServerQuestData.h"

class EntityBubble;
class RoyalQuestCellFull;
class SRDecoratedLabel;
class ServerResponseData;

namespace engine {
class Label;
}

class RoyalQuestsTab : public engine::Node, public engine::TableViewDelegate, public VRNEventListener {
public:
    static constexpr CurrencyType FIRST_PLACE_IN_ROYAL_QUEST_CURRENCY_TYPE = kCurrencyRunes;
    static constexpr float FIRST_PLACE_IN_ROYAL_QUEST_ICON_SIZE = 31.f;
    /// The participant bubble and the help bubble stay this long.
    static constexpr float kBubbleSeconds = 3.f;
    /// The wait before the help hint and the prize boing look their row up.
    static constexpr float kFocusDelay = 0.5f;
    static const engine::Color3B kTextColor;
    /// The countdown to the loading popup.
    static constexpr int kLoadingCountdownTag = 117;
    static constexpr float kLoadingDelay = 1.f;
    /// Participants above this share count among the quest's good players in the analytics.
    static constexpr int kAwesomeShare = 20;

    class RoyalQuestDataSource : public engine::TableViewDataSource {
    public:
        RoyalQuestDataSource(std::vector<ServerQuestData>* quests) : mpQuests(quests) {}
        int numberOfCellsInTableView(engine::TableView* table) override;
        engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int index) override;
        engine::Size tableCellSizeForIndex(engine::TableView* table, int index) override;
        void TutorialSuggestStartingRoyalQuest() { mbTutorial = true; }
        void StopSuggesting() { mbTutorial = false; }
        /// The list entry row `index` shows; -1 for the separator or a row past the end.
        int EntryOfRow(int index) const;
        /// The row showing entry `entry`.
        static int RowOfEntry(int entry) { return entry > 0 ? entry + 1 : entry; }

    private:
        std::vector<ServerQuestData>* mpQuests;
        bool mbTutorial = false;
    };

    /// Built and initialised, autoreleased; null when the node cannot be made.
    static RoyalQuestsTab* create(float width, float height);
    bool init(float width, float height);
    ~RoyalQuestsTab() override;

    void RequestNewDataFromServer(bool reload);
    void initializeData();
    void RefreshList();
    void SetInputEnabled(bool enabled);

    void GoToQuest(std::string questId);
    void ShowHelpTooltipOnQuest(std::string questId);
    void BoingFirstPlacePrize(std::string questId);
    void TutorialSuggestStartingRoyalQuest();
    void StopSuggesting();
    bool IsTutorialRequested() const { return mbTutorialRequested; }
    void OnLeaderboardPopupClose();

    // The quest actions.
    void OnStartNewQuestButtonClicked();
    void OnJoinFriendsQuestButtonClicked(RoyalQuestCellFull* cell);
    void OnRewardButtonClicked(RoyalQuestCellFull* cell);
    void OnAbandonQuestButtonClicked(RoyalQuestCellFull* cell);
    void OnBuyMoreQuestsButtonClicked();
    void StartNewQuest(int definitionId);
    void JoinFriendsQuest(const ServerQuestData* quest);
    /// The replies; null for no usable reply.
    void startNewQuest_ServerCallback(const ServerResponseData* reply);
    void joinFriendsQuest_ServerCallback(const ServerResponseData* reply);
    /// The bookkeeping, the charge and 248 for a quest the server has accepted; nothing of the tab.
    static void StartNewQuestAndGoToBoard(ServerQuestData* quest);
    static void JoinQuestAndGoToBoard(ServerQuestData* quest);
    /// The confirmation that takes a quest started or joined and not yet played to its board; it
    /// keeps its own copy of the quest.
    void ShowForceEnterBoardPopup(const ServerQuestData* quest);
    void StartCountdownToLoadingPopupAction();
    void ShowLoadingPopup();
    void ShowWarningPopup(std::string text);
    void OnParticipantIconClicked(RoyalQuestCellFull* cell, const ServerQuestParticipantData* participant,
                                  engine::Vec2 position);

    bool HandleEvent(const VRNEvent* event) override;
    void tableCellHighlight(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) override;
    void tableCellUnhighlight(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) override;
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
    void RegisterEvents() override;

    const std::vector<ServerQuestData>& GetQuests() const { return mvQuests; }
    engine::TableView* GetTableView() const { return mpTableView; }
    RoyalQuestDataSource* GetDataSource() const { return mpDataSource; }
    SRDecoratedLabel* GetHeader() const { return mpHeader; }
    engine::Label* GetInfoLabel() const { return mpInfoLabel; }
    EntityBubble* GetParticipantBubble() const { return mpParticipantBubble; }
    EntityBubble* GetHelpBubble() const { return mpHelpBubble; }
    bool IsInputEnabled() const { return mbInputEnabled; }
    bool IsReloadFromManager() const { return mbReloadFromManager; }
    const std::string& GetLastQuestId() const { return msGoToQuestId; }

private:
    RoyalQuestsTab();
    /// The list index of the first entry with that id; -1 when none.
    int FindEntry(const std::string& questId) const;
    /// The quest cell shown at `row`, or null (none, or the separator).
    RoyalQuestCellFull* QuestCellAt(int row) const;
    void RemoveBubbles();
    void ReloadKeepingOffset();
    /// Blocks the rows, starts the countdown and flushes the saved queue; `request` runs when it
    /// was sent, on this tab while it lives. A failed flush warns and clears the cached quest.
    void SynchronizeThen(std::function<void(RoyalQuestsTab*)> request);
    /// The cached quest of an accepted start or join (with the reply's id when `takeId`), counted as
    /// a join today and saved; null, after the warning, for no reply or a refusal.
    ServerQuestData* AcceptedQuest(const ServerResponseData* reply, bool takeId);
    /// A reply handler that reaches this tab only while it lives.
    std::function<void(ServerResponseData*)> WhileAlive(void (RoyalQuestsTab::*handler)(const ServerResponseData*));
    /// Row `row` shows the list entry at that row again.
    void RefillRow(int row);

    std::vector<ServerQuestData> mvQuests;
    engine::TableView* mpTableView = nullptr;
    RoyalQuestDataSource* mpDataSource = nullptr;
    SRDecoratedLabel* mpHeader = nullptr;
    engine::Label* mpInfoLabel = nullptr;
    EntityBubble* mpParticipantBubble = nullptr;
    EntityBubble* mpHelpBubble = nullptr;
    bool mbInputEnabled = true;
    bool mbInitialized = false;
    bool mbTutorialRequested = false;
    std::string msGoToQuestId;
    bool mbHelpRequested = false;
    bool mbHelpShown = false;
    bool mbReloadFromManager = false;
    /// Expires with the tab: what the server or a popup calls back later asks it first.
    std::shared_ptr<bool> mpAlive = std::make_shared<bool>(true);
};
