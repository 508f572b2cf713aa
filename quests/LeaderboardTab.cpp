/*
 * Builds a ranked, scrolling list of kingdoms and turns touches on its rows into almanac, gift and
 * invite actions. refresh() gathers the records into mvKingdoms and reloads the table; server
 * events and successful gift requests lead back to it. A gift request runs from a touched row
 * through RunGiftRequest to OnGiftReply, and the countdown pair switches input and mbIdle off and
 * on around it. Reply and popup callbacks that use the tab first test a weak copy of mpAlive,
 * since they can outlive it.
 */
#include "quests/LeaderboardTab.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "almanac/Almanac.h"
#include "core/audio/AudioManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "notifications/TutorialManager.h"
#include "online/ServerDataManager.h"
#include "platform/social/FacebookManager.h"
#include "platform/social/LoginToFacebookPopup.h"
#include "profile/Profile.h"
#include "quests/DecoratedTitle.h"
#include "quests/GiftMessengerManager.h"
#include "quests/InviteTableRow.h"
#include "quests/LeaderboardDataSource.h"
#include "quests/LeaderboardTableRow.h"
#include "ui/RewardData.h"
#include "ui/SRButton.h"
#include "ui/SRRewardButton.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/LoadingPopup.h"
#include "ui/popups/PopupFrame.h"
#include "ui/popups/SRPopup.h"

namespace {

constexpr float kLeftInset = 15.f;
constexpr float kHeaderDrop = 10.f;
constexpr float kTopDrop = 22.f;
constexpr float kTableBottom = 12.f;
constexpr float kTitleGap = 10.f;
constexpr const char* kGiftOrigin = "reward button - ?";
/// The almanac icon's sound.
constexpr SoundName kAlmanacSound = static_cast<SoundName>(1);

engine::EventDispatcher* Dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

/// The almanac's payload with its own copy of the record: a request the scene queues must not point
/// into the tab's list, which a refresh replaces.
class FriendAlmanacPopupData : public AlmanacPopupData {
public:
    // The base's pointer aims at this object's own member, so a copy of the payload would point
    // into the first one.
    explicit FriendAlmanacPopupData(const ServerKingdomData& record) : mRecord(record) {
        mpFriendKingdomData = &mRecord;
    }

private:
    ServerKingdomData mRecord;
};

/// A present's tool granted through the profile, without the flight of a row's button.
void GrantTool(int toolId) {
    Profile* profile = Profile::GetInstance();
    if (!profile || toolId < 0) return;
    RewardData reward;
    reward.meType = kRewardDataEntity;
    reward.miId = toolId;
    reward.miAmount = 1;
    reward.mbForced = true;
    profile->ClaimReward(&reward, kGiftOrigin);
}

/// Greater (Level, KingdomLevel, Score, UserID) first.
bool RanksBefore(const ServerKingdomData& a, const ServerKingdomData& b) {
    // The tuples compare field by field, so a later field counts only when the earlier ones tie:
    // level 12 goes before level 9 whatever the scores, and two of level 12 are split by
    // KingdomLevel. UserID comes last to give records of equal standing a fixed order, as
    // std::sort does not keep the order of equal elements.
    return std::tie(a.Level, a.KingdomLevel, a.Score, a.UserID) > std::tie(b.Level, b.KingdomLevel, b.Score, b.UserID);
}

}  // namespace

LeaderboardTab* LeaderboardTab::create(float width, float height) {
    auto* tab = new LeaderboardTab();
    if (!tab->init(width, height)) {
        delete tab;
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

bool LeaderboardTab::init(float width, float height) {
    if (!engine::Node::init()) return false;
    setContentSize(engine::Size(width, height));
    mpHeader = decoratedtitle::Create("hq_leaderboards");
    mpHeader->setAnchorPoint(0.5f, 1.f);
    mpHeader->setPosition((width - kLeftInset) / 2.f + kLeftInset, height - kHeaderDrop);
    addChild(mpHeader);
    const float headerHeight = mpHeader->getContentSize().height;

    // The data source gets the address of the member, not a snapshot, so refresh() must go on
    // filling this same vector. The tab owns the data source and deletes it in the destructor.
    mpDataSource = new LeaderboardDataSource(&mvKingdoms);
    // The height leaves the title its room: with a page of 600 and a title of 50 the table is 600
    // - 22 - 50 - 10 = 518 high and, starting at 12, ends at 530. The title hangs from 590 down to
    // 540, which leaves the gap of 10.
    mpTableView = engine::TableView::create(
        mpDataSource, engine::Size(width - kLeftInset, height - kTopDrop - headerHeight - kTitleGap));
    if (mpTableView) {
        mpTableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
        mpTableView->setDelegate(this);
        mpTableView->setPosition(kLeftInset, kTableBottom);
        addChild(mpTableView);
    }
    refresh(false);
    RegisterEvents();
    return true;
}

LeaderboardTab::~LeaderboardTab() {
    // A request still waiting would leave the game without input for good.
    if (!mbIdle) Dispatcher()->setEnabled(true);
    // The child table is still there while this body runs, so it must let go of both the tab and
    // the data source before the data source is deleted below.
    if (mpTableView) {
        mpTableView->setDelegate(nullptr);
        mpTableView->setDataSource(nullptr);
    }
    delete mpDataSource;
}

void LeaderboardTab::cleanup() {
    // The pointer owns nothing and would dangle once the base cleanup has stopped the node's
    // actions. mbIdle stays as it is, so a tab removed in mid-request still switches input back on
    // in its destructor.
    mpCountdownAction = nullptr;
    engine::Node::cleanup();
}

void LeaderboardTab::RegisterEvents() {
    // These types match the cases in HandleEvent; a new case there needs its type added here too.
    for (VRNEventType type : {kVRNEventPopupDestroyed, kVRNEventLeaderboardsRefreshed, kVRNEventPresentsRefreshed,
                              kVRNEventGiftMessengerRegenerated, kVRNEventFriendXPBonusRefreshed})
        registerListener(this, type);
}

bool LeaderboardTab::HandleEvent(const VRNEvent* event) {
    if (!event) return false;
    const auto* flag = event->GetDataAs<VRNEventData<bool>>();
    const bool success = flag && flag->value;
    switch (event->GetType()) {
        case kVRNEventPopupDestroyed: {
            // Undoes the SetInputEnabled(false) of tableCellTouched, and only for the almanac
            // opened from this page; other popups closing leave the table's touch state alone.
            const auto* popup = event->GetDataAs<VRNEventData<SRPopup*>>();
            if (popup && popup->value && popup->value->mePopupType == kSRPopupTypeAlmanacFromLeaderboard)
                SetInputEnabled(true);
            break;
        }
        case kVRNEventLeaderboardsRefreshed:
            // Skipped during a gift request, where OnGiftReply reloads the list itself after a
            // success. The break also passes over the tutorial, which is tried only on a list just
            // refreshed.
            if (!mbIdle || !success) break;
            refresh(true);
            if (TutorialManager* tutorials = TutorialManager::GetInstance();
                tutorials && !tutorials->wasTutorialAlreadyPlayed(kTutorialVillageLeaderboardsFriendsAlmanac))
                tutorials->tryToPlayTutorial(SRScene::GetRunningSRScene(), kTutorialVillageLeaderboardsFriendsAlmanac);
            break;
        case kVRNEventPresentsRefreshed:
            if (mbIdle && success) refresh(true);
            break;
        case kVRNEventGiftMessengerRegenerated:
        case kVRNEventFriendXPBonusRefreshed:
            if (mbIdle) refresh(true);
            break;
        default:
            break;
    }
    return false;
}

void LeaderboardTab::refresh(bool keepScrollPosition) {
    const bool wasEmpty = mvKingdoms.empty();
    ServerDataManager* server = ServerDataManager::GetInstance();
    std::vector<ServerKingdomData> kingdoms;
    if (server) {
        kingdoms = server->getFriendsKingdomData(true);
        if (std::unique_ptr<ServerKingdomData> own = server->createKingdomDataForCurrentUser())
            kingdoms.push_back(std::move(*own));
    }
    // Drops invalid records, the player's included, before sorting so that they take no place in
    // the ranking.
    kingdoms.erase(std::remove_if(kingdoms.begin(), kingdoms.end(),
                                  [](const ServerKingdomData& record) { return !record.isValid(); }),
                   kingdoms.end());
    std::sort(kingdoms.begin(), kingdoms.end(), RanksBefore);
    // Move assignment changes the vector's storage but not its address, so the data source's
    // pointer stays good. Pointers to single records of the old list do not, so the table has to
    // be reloaded after this.
    mvKingdoms = std::move(kingdoms);
    if (!mpTableView) return;
    // Kept as the distance scrolled from the top: the list may have grown or shrunk, and the same
    // offset would then show its bottom, or scroll past its end.
    const float viewHeight = mpTableView->getViewSize().height;
    // An offset of view height minus content height shows the first row. With a view of 500 and
    // rows of 1200 the top is -700, so an offset of -600 means 100 scrolled.
    const float scrolled =
        mpTableView->getContentOffset().y - (viewHeight - mpTableView->getContainer()->getContentSize().height);
    mpTableView->reloadData();
    const float top = viewHeight - mpTableView->getContainer()->getContentSize().height;
    // Rows taller than the view may scroll until the offset is 0. Shorter ones, say 300 in a view
    // of 500, have top = 200 and get the same value as bottom, which pins them to the top and
    // keeps the bounds of std::clamp in order.
    const float bottom = std::max(top, 0.f);
    // With 100 scrolled, rows that shrink to 900 give top = -400 and y = -300; rows that shrink to
    // 550 give top = -50, and the sum of 50 is cut to 0, the end of the list.
    const float y = !wasEmpty && keepScrollPosition ? std::clamp(top + scrolled, top, bottom) : top;
    mpTableView->setContentOffset(engine::Vec2(mpTableView->getContentOffset().x, y), false);
}

void LeaderboardTab::SetInputEnabled(bool enabled) {
    if (mpTableView) mpTableView->setTouchEnabled(enabled);
}

void LeaderboardTab::tableCellHighlight(engine::TableView*, engine::TableViewCell* cell, engine::Vec2 point) {
    if (auto* row = dynamic_cast<ITouchableTableRow*>(cell)) row->onTouchBegan(point);
}

void LeaderboardTab::tableCellUnhighlight(engine::TableView*, engine::TableViewCell* cell, engine::Vec2 point) {
    if (auto* row = dynamic_cast<ITouchableTableRow*>(cell)) row->onTouchEnded(point);
}

void LeaderboardTab::tableCellTouched(engine::TableView*, engine::TableViewCell* cell, engine::Vec2 point) {
    if (auto* row = dynamic_cast<LeaderboardTableRow*>(cell); row && row->GetRecord()) {
        const ServerKingdomData& record = *row->GetRecord();
        if (row->wasAlamanacClicked(point)) {
            if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(kAlmanacSound, false, 0.f, 1.f);
            if (SRScene* scene = SRScene::GetRunningSRScene())
                scene->TryToAddPopup(kSRPopupTypeAlmanacFromLeaderboard, new FriendAlmanacPopupData(record), true);
            // Keeps other rows from being touched while the almanac is up; HandleEvent lifts this
            // when that popup is destroyed.
            SetInputEnabled(false);
        } else if (row->wasSendGiftButtonClicked(point)) {
            sendGiftToFriend(record.UserID, row);
        } else if (row->wasReceiveGiftButtonClicked(point)) {
            receiveGiftFromFriend(record.UserID, row);
        }
        return;
    }
    auto* invite = dynamic_cast<InviteTableRow*>(cell);
    if (!invite || !invite->wasInviteClicked(point) || !SRScene::GetRunningSRScene()) return;
    FacebookManager* facebook = FacebookManager::GetInstance();
    if (facebook && facebook->isUserLoggedIn()) {
        InviteFriends();
        return;
    }
    std::weak_ptr<int> alive = mpAlive;
    SRScene::GetRunningSRScene()->TryToAddPopup(kSRPopupTypeLoginToFacebook,
                                                new LoginToFacebookPopupData(
                                                    [alive, this](bool signedIn) {
                                                        if (signedIn && !alive.expired()) InviteFriends();
                                                    },
                                                    std::function<void()>()),
                                                true);
}

void LeaderboardTab::InviteFriends() {
    FacebookManager* facebook = FacebookManager::GetInstance();
    if (!facebook) return;
    // The answer may come after the scene that asked has gone: it goes to the scene running then.
    facebook->inviteFriends([](bool sent) {
        if (SRScene* scene = SRScene::GetRunningSRScene()) scene->DisplayInvitationConfirmationPopup(sent);
    });
}

void LeaderboardTab::sendGiftToFriend(std::string friendUserId, LeaderboardTableRow*) {
    RunGiftRequest(true, friendUserId);
}

void LeaderboardTab::receiveGiftFromFriend(std::string friendUserId, LeaderboardTableRow*) {
    RunGiftRequest(false, friendUserId);
}

void LeaderboardTab::RunGiftRequest(bool send, const std::string& friendUserId) {
    GiftMessengerManager* gifts = GiftMessengerManager::GetInstance();
    // Leaves before input is switched off: without a manager no reply would come to switch it on
    // again.
    if (!gifts) return;
    startCountdownToLoadingPopupAction(send ? "sq_sending_present" : "sq_receiving_present");
    // The rows are looked up again by user id when the reply comes: a reload in between may have
    // given the row that was touched to another friend.
    std::weak_ptr<int> alive = mpAlive;
    if (send) {
        gifts->sendPresent(friendUserId, [alive, this, friendUserId](bool success) {
            if (!alive.expired()) OnGiftReply(true, friendUserId, success, -1);
        });
    } else {
        gifts->receivePresent(friendUserId, [alive, this, friendUserId](bool success, int toolId, bool) {
            if (!alive.expired()) {
                OnGiftReply(false, friendUserId, success, toolId);
                return;
            }
            // The present is taken on the server: its tool is the player's even with the page gone.
            if (success) GrantTool(toolId);
        });
    }
}

void LeaderboardTab::OnGiftReply(bool send, const std::string& friendUserId, bool success, int toolId) {
    // Comes first, so that the countdown cannot open a loading popup after the reply and the error
    // popup below can be touched. The loading popup is then closed whether or not the countdown
    // had run out.
    stopCountdownToLoadingPopupAction();
    closeLoadingPopup();
    if (!success) {
        std::weak_ptr<int> alive = mpAlive;
        showConnectionErrorMessage([alive, this, send, friendUserId] {
            if (!alive.expired()) RunGiftRequest(send, friendUserId);
        });
        return;
    }
    if (!send) {
        LeaderboardTableRow* row = FindRowForUser(friendUserId);
        SRRewardButton* button = row ? row->GetReceiveButton() : nullptr;
        // One of the two branches grants the tool, never both. A button that is hidden or already
        // paid cannot serve, so the direct grant steps in.
        if (button && button->isVisible() && !button->IsPaid()) {
            row->onReceiveGiftButtonClicked();
        } else {
            // No row shows the present now: the tool is the player's all the same.
            GrantTool(toolId);
        }
    }
    // Last, because the reload can refill the row and replace the button used above.
    refresh(true);
}

LeaderboardTableRow* LeaderboardTab::FindRowForUser(const std::string& userId) const {
    if (!mpTableView) return nullptr;
    // Cell 0 is the invite row, so four cells mean a search of 1 to 3. An index that yields no
    // cell gives a null cast and is skipped.
    for (int i = 1; i < mpTableView->getNumberOfCells(); ++i) {
        auto* row = dynamic_cast<LeaderboardTableRow*>(mpTableView->cellAtIndex(i));
        if (row && row->GetRecord() && row->GetRecord()->UserID == userId) return row;
    }
    return nullptr;
}

void LeaderboardTab::startCountdownToLoadingPopupAction(std::string textKey) {
    // Clears a countdown still running. This call also turns input on and sets mbIdle, so it has
    // to come before the two lines that do the opposite.
    stopCountdownToLoadingPopupAction();
    Dispatcher()->setEnabled(false);
    mbIdle = false;
    const std::string text = popupframe::Text(textKey);
    mpCountdownAction = runAction(engine::Sequence::create(
        engine::DelayTime::create(COUNTDOWN_TO_LOADING_POPUP_TIME), engine::CallFunc::create([this, text] {
            // The sequence ends with this call, so the pointer is dropped before
            // stopCountdownToLoadingPopupAction could use it on a finished action. Input stays off
            // under the popup until the reply.
            mpCountdownAction = nullptr;
            if (SRScene* scene = SRScene::GetRunningSRScene())
                scene->TryToAddPopup(kSRPopupTypeLoading, new LoadingPopupData(text, nullptr, false, true), true);
        }),
        nullptr));
}

void LeaderboardTab::stopCountdownToLoadingPopupAction() {
    Dispatcher()->setEnabled(true);
    mbIdle = true;
    if (mpCountdownAction) stopAction(mpCountdownAction);
    mpCountdownAction = nullptr;
}

void LeaderboardTab::closeLoadingPopup() {
    if (SRScene* scene = SRScene::GetRunningSRScene()) scene->TryToDestroyPopup(kSRPopupTypeLoading);
}

void LeaderboardTab::showConnectionErrorMessage(std::function<void()> retry) {
    SRScene* scene = SRScene::GetRunningSRScene();
    if (!scene) return;
    auto close = [] {
        if (SRScene* running = SRScene::GetRunningSRScene()) running->TryToDestroyPopup(kSRPopupTypeConfirmation);
    };
    scene->TryToAddPopup(kSRPopupTypeConfirmation,
                         new ConfirmationPopupData(
                             popupframe::Text("sq_warning"), popupframe::Text("sq_server_communication_problem"),
                             [close, retry] {
                                 // Closes first, so a new request does not start under the old
                                 // message. The retry may be empty, and calling an empty
                                 // std::function would throw std::bad_function_call.
                                 close();
                                 if (retry) retry();
                             },
                             close, popupframe::Text("sq_retry"), true, std::string()),
                         false);
}

void LeaderboardTab::TutorialSuggestOpeningFriendsAlmanac() {
    // Set before the reload, so that rows filled by it can take up the suggestion.
    if (mpDataSource) mpDataSource->TutorialSuggestOpeningFriendsAlmanac();
    refresh(true);
}

void LeaderboardTab::StopSuggesting() {
    if (mpDataSource) mpDataSource->StopSuggesting();
    refresh(true);
}
