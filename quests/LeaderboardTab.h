#pragma once
// The friends page of the friends book: a title over a table of the friends' kingdoms and the
// player's, ranked, under the invite row. From a row the player opens a friend's almanac, sends a
// gift messenger or takes a friend's present; the invite row invites friends through the social
// network, signing in first when needed. The list follows the online cache and the gift messengers.
//
// A gift request switches the engine's event dispatcher off until its reply and ignores the list's
// refresh events meanwhile; after a second a loading popup says what is under way. A failure offers
// a retry. Replies act by the friend's user id on the tab and its rows as they are then, and only
// while the tab lives; the tab switches input back on when it goes.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/VRNEventListener.h"
#include "engine/ui/TableView.h"
#include "online/ServerKingdomData.h"

class LeaderboardDataSource;
class LeaderboardTableRow;

namespace engine {
class Action;
}

class LeaderboardTab : public engine::Node, public engine::TableViewDelegate, public VRNEventListener {
public:
    static constexpr float COUNTDOWN_TO_LOADING_POPUP_TIME = 1.f;

    /// Autoreleased; null when init fails.
    static LeaderboardTab* create(float width, float height);
    bool init(float width, float height);
    ~LeaderboardTab() override;
    /// The countdown goes with the node's actions.
    void cleanup() override;

    /// Rebuilds the list from the cache and the local save and reloads the table; with `keep` the
    /// scroll position stays, unless the list was empty.
    void refresh(bool keepScrollPosition);
    void SetInputEnabled(bool enabled);

    void sendGiftToFriend(std::string friendUserId, LeaderboardTableRow* row);
    void receiveGiftFromFriend(std::string friendUserId, LeaderboardTableRow* row);
    void startCountdownToLoadingPopupAction(std::string textKey);
    void stopCountdownToLoadingPopupAction();
    void closeLoadingPopup();
    void showConnectionErrorMessage(std::function<void()> retry);

    void TutorialSuggestOpeningFriendsAlmanac();
    void StopSuggesting();

    void RegisterEvents() override;
    /// 102, 240, 243, 244 and 310; never consumes.
    bool HandleEvent(const VRNEvent* event) override;
    void tableCellHighlight(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) override;
    void tableCellUnhighlight(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) override;
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}

    /// The row showing that user's kingdom now, or null.
    LeaderboardTableRow* FindRowForUser(const std::string& userId) const;

    const std::vector<ServerKingdomData>& GetKingdoms() const { return mvKingdoms; }
    engine::TableView* GetTableView() const { return mpTableView; }
    LeaderboardDataSource* GetDataSource() const { return mpDataSource; }
    engine::Node* GetHeader() const { return mpHeader; }
    bool IsIdle() const { return mbIdle; }
    bool IsCountingDown() const { return mpCountdownAction != nullptr; }

protected:
    LeaderboardTab() = default;

private:
    /// Sends or takes the friend's present under the countdown; retried by user id on failure.
    void RunGiftRequest(bool send, const std::string& friendUserId);
    void OnGiftReply(bool send, const std::string& friendUserId, bool success, int toolId);
    void InviteFriends();

    std::vector<ServerKingdomData> mvKingdoms;
    engine::TableView* mpTableView = nullptr;
    LeaderboardDataSource* mpDataSource = nullptr;
    engine::Node* mpHeader = nullptr;
    engine::Action* mpCountdownAction = nullptr;
    bool mbIdle = true;
    /// Replies and popup callbacks hold it weakly: they act only while the tab lives.
    std::shared_ptr<int> mpAlive = std::make_shared<int>(0);
};
