/*
 * Shows the royal quests as a scrolling table with a header, an info label and tap bubbles. The
 * tab copies the manager's list of available quests into mvQuests; the data source and the table's
 * cells read that copy through pointers, so replacing or clearing it has to be followed by a table
 * reload. Touches arrive through the table's delegate calls and are passed to the cell, which
 * tells what was hit, while server answers and start or join requests arrive as events. One entry
 * is one quest, but with two or more entries a separator takes row 1, so entry and row numbers
 * must be converted.
 */
#include "quests/RoyalQuestsTab.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "challenges/ChallengeManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "data/ChallengeDefinition.h"
#include "data/Config.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "online/ServerDataManager.h"
#include "quests/RoyalQuestCellFull.h"
#include "quests/RoyalQuestDefinition.h"
#include "ui/EntityBubble.h"
#include "ui/SRButton.h"
#include "ui/SRDecoratedLabel.h"
#include "ui/popups/PopupFrame.h"

using engine::Vec2;

const engine::Color3B RoyalQuestsTab::kTextColor(97, 62, 34);

namespace {

constexpr const char* kTag = "RoyalQuestsTab";
constexpr float kLeftInset = 15.f;
constexpr float kHeaderDrop = 22.f;
// The gap between header and table is kTableGap only while this equals kTableBottom: the header is
// raised by this amount and the table by the other.
constexpr float kHeaderRise = 12.f;
constexpr float kHeaderSpacing = 10.f;
constexpr float kTableGap = 10.f;
constexpr float kTableBottom = 12.f;
constexpr float kInfoMargin = 20.f;
// The bubbles are children of the running scene, not of the tab, and the highest order draws them
// over whatever else the scene holds.
constexpr int kBubbleZOrder = INT_MAX;
constexpr int kRunningState = 1;
constexpr float kPrizeGap = 4.f;
constexpr float kIconGap = 1.f;
constexpr float kLineDrop = 5.f;

std::string Text(const std::string& key) { return popupframe::Text(key); }

engine::Label* Line(const std::string& text, FontConfigType font) {
    return popupframe::CreateText(text, font, engine::TextHAlignment::LEFT, RoyalQuestsTab::kTextColor);
}

engine::Scene* RunningScene() { return engine::Director::getInstance()->getRunningScene(); }

/// Shrinks the bubble out of its parent and drops the tab's hold on it. A bubble off the running tree
/// goes at once: its paused shrinking would keep it alive.
void Dismiss(EntityBubble*& bubble) {
    // The pointer comes in by reference and is null afterwards, so a second call does nothing. The
    // release matches the retain made when the bubble was shown; while the bubble shrinks, its
    // parent still holds it.
    if (!bubble) return;
    if (bubble->isRunning())
        bubble->fadeOutAndCleanup(true);
    else
        bubble->removeFromParent();
    bubble->release();
    bubble = nullptr;
}

}  // namespace

// The extra row is the separator after the first entry. One entry gives 1 row, two give 3 and five
// give 6; an empty list gives none.
int RoyalQuestsTab::RoyalQuestDataSource::numberOfCellsInTableView(engine::TableView*) {
    const int entries = static_cast<int>(mpQuests->size());
    return entries >= 2 ? entries + 1 : entries;
}

// Gives the index into the quest list, or -1 for the separator and for a row outside the list.
// With three entries rows 0, 1, 2 and 3 give 0, -1, 1 and 2, and row 4 gives -1. It must stay the
// inverse of RowOfEntry.
int RoyalQuestsTab::RoyalQuestDataSource::EntryOfRow(int index) const {
    const int entries = static_cast<int>(mpQuests->size());
    if (index < 0 || (index == 1 && entries >= 2)) return -1;
    const int entry = index >= 2 ? index - 1 : index;
    return entry < entries ? entry : -1;
}

engine::TableViewCell* RoyalQuestsTab::RoyalQuestDataSource::tableCellAtIndex(engine::TableView* table, int index) {
    // A cell that scrolled out is used again when the table has one, so it may still carry another
    // quest: its index, order and data are all set anew below.
    auto* cell = dynamic_cast<RoyalQuestCellFull*>(table ? table->dequeueCell() : nullptr);
    if (cell)
        cell->setIdx(index);
    else
        cell = RoyalQuestCellFull::create(static_cast<unsigned>(index));
    if (!cell) return nullptr;
    // Earlier rows are drawn over later ones, so what sticks out of a cell's lower edge is not
    // covered by the next cell.
    cell->setLocalZOrder(-index);
    const int entry = EntryOfRow(index);
    if (entry < 0) {
        cell->SetNewData(nullptr);
        return cell;
    }
    // The cell gets the address of the list's element, not a copy. It holds only until mvQuests is
    // replaced or cleared.
    const ServerQuestData& quest = (*mpQuests)[static_cast<size_t>(entry)];
    cell->SetNewData(&quest);
    if (mbTutorial && index == 0) cell->TutorialSuggestStartingRoyalQuest();
    // A quest counts as seen once its cell is built, which also takes it out of the manager's
    // picks of quests not yet seen on the list.
    if (ChallengeManager* hub = ChallengeManager::GetInstance()) hub->AddQuestSeenOnTheList(quest.QuestID);
    return cell;
}

engine::Size RoyalQuestsTab::RoyalQuestDataSource::tableCellSizeForIndex(engine::TableView*, int index) {
    // Row 1 can be asked for by its index alone, because with fewer than two entries the table has
    // no such row.
    return index == 1 ? RoyalQuestCellFull::getSeparatorCellSize() : RoyalQuestCellFull::getQuestCellSize();
}

RoyalQuestsTab* RoyalQuestsTab::create(float width, float height) {
    auto* tab = new RoyalQuestsTab();
    if (!tab->init(width, height)) {
        delete tab;
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

// Listening starts before init has run, so an event may find the tab without list or table; the
// handlers check mbInitialized or the pointers for that reason.
RoyalQuestsTab::RoyalQuestsTab() { RegisterEvents(); }

RoyalQuestsTab::~RoyalQuestsTab() {
    // The table outlives this node only while the node tree is torn down; it must not call back.
    if (mpTableView) {
        mpTableView->setDelegate(nullptr);
        mpTableView->setDataSource(nullptr);
    }
    // Deleted only after the table has let go of it above, since the table keeps a plain pointer
    // to it.
    delete mpDataSource;
    // The bubbles hang in the scene and would stay on screen after the tab is gone; this also
    // gives back the tab's hold on them.
    RemoveBubbles();
}

bool RoyalQuestsTab::init(float width, float height) {
    if (!engine::Node::init()) return false;
    RequestNewDataFromServer(false);
    setContentSize(engine::Size(width, height));
    // Made before initializeData, which hides it or fills it with the connection message.
    mpInfoLabel = popupframe::CreateText("", kFontConfigBold30, engine::TextHAlignment::LEFT, kTextColor,
                                         static_cast<int>(width - kInfoMargin));
    if (mpInfoLabel) {
        mpInfoLabel->setPosition(width / 2.f, height / 2.f);
        mpInfoLabel->setVisible(false);
        addChild(mpInfoLabel, 2);
    }
    // Reads the manager's list although no reload was asked for, because mbInitialized is still
    // false. The table does not exist yet, so it is first filled by the reloadData below.
    initializeData();
    mpHeader = SRDecoratedLabel::create("text_decoration.png", Text("sq_header"), kTextColor, kFontConfigBold24,
                                        kHeaderSpacing);
    float headerHeight = 0.f;
    if (mpHeader) {
        mpHeader->setAnchorPoint(0.5f, 1.f);
        mpHeader->setPosition(kLeftInset + (width - kLeftInset) / 2.f, height - kHeaderDrop + kHeaderRise);
        headerHeight = mpHeader->getContentSize().height;
        addChild(mpHeader);
    }
    // The source points to the member vector itself, so a later assignment to mvQuests is seen
    // without making a new source.
    mpDataSource = new RoyalQuestDataSource(&mvQuests);
    mpTableView = engine::TableView::create(mpDataSource, engine::Size::ZERO);
    if (mpTableView) {
        mpTableView->setDelegate(this);
        mpTableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
        // With height 500 and a header 30 high, the header spans 460 to 490. The view is 500 - 22
        // - 30 - 10 = 438 high and starts at 12, so it ends at 450, 10 below the header.
        mpTableView->setViewSize(engine::Size(width - kLeftInset, height - kHeaderDrop - headerHeight - kTableGap));
        mpTableView->setPosition(kLeftInset, kTableBottom);
        mpTableView->reloadData();
        addChild(mpTableView);
    }
    // Set last: from here on refresh events are handled, and initializeData reads the manager's
    // list again only when mbReloadFromManager is set.
    mbInitialized = true;
    return true;
}

void RoyalQuestsTab::RegisterEvents() {
    for (VRNEventType type :
         {kVRNEventStartNewRoyalQuest, kVRNEventJoinRoyalQuest, kVRNEventFriendsRoyalQuestsRefreshed,
          kVRNEventUserRoyalQuestRefreshed, kVRNEventResetedQuestsJoinedDaily})
        registerListener(this, type);
}

// The flag decides what the answers do when their events arrive: with true each refresh event
// copies the manager's list again, with false the tab keeps the list it has and only renews its
// notices. It stays as set until the next call, even when there is no server client.
void RoyalQuestsTab::RequestNewDataFromServer(bool reload) {
    mbReloadFromManager = reload;
    ServerDataManager* server = ServerDataManager::GetInstance();
    if (!server) return;
    server->refreshDataUserRoyalQuest(true, nullptr);
    server->refreshDataFriendsRoyalQuests(true, nullptr);
    server->refreshServerTime(true, nullptr);
}

// Brings the tab in line with the manager: takes the list if due, marks finished quests as
// noticed, shows the connection message, and last asks the player to enter a board whose progress
// is outstanding. It runs once from init and again on each refresh event. Without a hub nothing
// changes.
void RoyalQuestsTab::initializeData() {
    ChallengeManager* hub = ChallengeManager::GetInstance();
    if (!hub) return;
    if (mbReloadFromManager || !mbInitialized) {
        hub->ProcessQuestsAvailableForUser();
        const std::vector<ServerQuestData>* available = hub->GetQuestsAvailableForUser();
        // A copy, because the manager rebuilds its own list on the next
        // ProcessQuestsAvailableForUser, and the cells need elements that stay in place until the
        // tab itself replaces them.
        mvQuests = available ? *available : std::vector<ServerQuestData>();
        // The cells shown point into the list just replaced.
        if (mpTableView) mpTableView->reloadData();
    }
    if (mpInfoLabel) mpInfoLabel->setVisible(false);
    const std::string user = hub->GetUserIDForRoyalQuests();
    for (const ServerQuestData& quest : mvQuests) {
        const ServerQuestParticipantData* own = user.empty() ? nullptr : quest.GetParticipantData(user);
        // Having the tab open counts as seeing the notification of a finished quest whose reward
        // the player has yet to collect.
        if (own && quest.IsQuestFinished() && !own->RewardCollected) hub->AddSeenQuestNotification(quest.QuestID);
    }
    const bool anyOwner = std::any_of(mvQuests.begin(), mvQuests.end(),
                                      [](const ServerQuestData& quest) { return quest.GetOwnerData() != nullptr; });
    // All three must hold: at most one entry, no known user id, and no entry with an owner. A
    // single entry without an owner is then cleared as well, leaving the message alone; one
    // friend's quest is enough to keep the list.
    if (mvQuests.size() < 2 && user.empty() && !anyOwner) {
        mvQuests.clear();
        if (mpTableView) mpTableView->reloadData();
        if (mpInfoLabel) {
            mpInfoLabel->setString(Text("sq_no_connection"));
            mpInfoLabel->setVisible(true);
        }
    }
    if (user.empty()) return;
    // Only the first quest with the player's progress not updated brings up the popup, so at most
    // one opens per call. The popup gets a pointer into mvQuests.
    for (const ServerQuestData& quest : mvQuests) {
        const ServerQuestParticipantData* own = quest.GetParticipantData(user);
        if (own && !own->ProgressUpdated) {
            ShowForceEnterBoardPopup(&quest);
            return;
        }
    }
}

void RoyalQuestsTab::ReloadKeepingOffset() {
    if (!mpTableView) return;
    // The offset is read before the reload and put back without animation, so the list does not
    // jump under the player's finger. It is not fitted to a list that has become shorter.
    const Vec2 offset = mpTableView->getContentOffset();
    mpTableView->reloadData();
    mpTableView->setContentOffset(offset, false);
}

void RoyalQuestsTab::RefreshList() { ReloadKeepingOffset(); }

void RoyalQuestsTab::SetInputEnabled(bool enabled) {
    // Turning off the table's touches is not relied on alone: tableCellTouched also checks the
    // flag and drops a tap that still gets through.
    if (mpTableView) mpTableView->setTouchEnabled(enabled);
    mbInputEnabled = enabled;
}

bool RoyalQuestsTab::HandleEvent(const VRNEvent* event) {
    switch (event->GetType()) {
        case kVRNEventFriendsRoyalQuestsRefreshed:
        case kVRNEventUserRoyalQuestRefreshed:
            // Before init is done there is nothing to refresh, and init itself reads the list.
            if (mbInitialized) {
                initializeData();
                ReloadKeepingOffset();
            }
            break;
        case kVRNEventStartNewRoyalQuest:
            if (const auto* id = event->GetDataAs<VRNEventData<int>>()) StartNewQuest(id->value);
            break;
        case kVRNEventJoinRoyalQuest:
            if (const auto* quest = event->GetDataAs<VRNEventData<const ServerQuestData*>>())
                JoinFriendsQuest(quest->value);
            break;
        case kVRNEventResetedQuestsJoinedDaily:
            if (mbInitialized && mpTableView) {
                mpTableView->reloadData();
                ReloadKeepingOffset();
            }
            break;
        default:
            break;
    }
    return false;
}

void RoyalQuestsTab::RemoveBubbles() {
    Dismiss(mpParticipantBubble);
    Dismiss(mpHelpBubble);
}

void RoyalQuestsTab::OnLeaderboardPopupClose() { RemoveBubbles(); }

void RoyalQuestsTab::tableCellHighlight(engine::TableView*, engine::TableViewCell* cell, Vec2 point) {
    // Any new press on a cell closes the open bubbles, before it is known whether the press
    // becomes a tap.
    RemoveBubbles();
    if (auto* quest = dynamic_cast<RoyalQuestCellFull*>(cell)) quest->onTouchBegan(point);
}

void RoyalQuestsTab::tableCellUnhighlight(engine::TableView*, engine::TableViewCell* cell, Vec2 point) {
    if (auto* quest = dynamic_cast<RoyalQuestCellFull*>(cell)) quest->onTouchEnded(point);
}

void RoyalQuestsTab::tableCellTouched(engine::TableView*, engine::TableViewCell* touched, Vec2 point) {
    auto* cell = dynamic_cast<RoyalQuestCellFull*>(touched);
    // The separator's cell has no quest, so taps on it end here.
    if (!mbInputEnabled || !cell || !cell->GetQuest()) return;
    // The first match wins. The participants' icons are asked last, so a point that lies on both a
    // button and an icon counts for the button.
    if (cell->wasStartNewQuestClicked(point)) {
        OnStartNewQuestButtonClicked();
    } else if (cell->wasJoinFriendsQuestClicked(point)) {
        OnJoinFriendsQuestButtonClicked(cell);
    } else if (cell->wasCollectRewardClicked(point)) {
        OnRewardButtonClicked(cell);
    } else if (cell->wasAbandonQuestClicked(point)) {
        OnAbandonQuestButtonClicked(cell);
    } else if (cell->wasBuyMoreQuestsClicked(point)) {
        OnBuyMoreQuestsButtonClicked();
    } else {
        Vec2 position;
        if (const ServerQuestParticipantData* participant = cell->GetClickedParticipant(point, position))
            OnParticipantIconClicked(cell, participant, position);
    }
}

void RoyalQuestsTab::OnParticipantIconClicked(RoyalQuestCellFull* cell, const ServerQuestParticipantData* participant,
                                              Vec2 position) {
    if (!cell || !participant) return;
    // The cell's quest lives in the tab's list: the podium needs the editable record.
    const int entry = FindEntry(cell->GetQuest() ? cell->GetQuest()->QuestID : std::string());
    const Config* config = Config::GetInstance();
    if (entry < 0 || !config) return;
    ServerQuestData& quest = mvQuests[static_cast<size_t>(entry)];
    const RoyalQuestDefinition* definition = config->GetRoyalQuestDefinitionByID(quest.QuestDefinitionID);
    // The share divides by the goal's count: without one there is no share to show.
    if (!definition || !definition->mpGoalChallenge || definition->mpGoalChallenge->miObjectiveCount <= 0) return;
    const double goal = definition->mpGoalChallenge->miObjectiveCount;
    // Rounded up, so the smallest progress shows as 1% and not 0%: 7 of 30 is 23.3 and shows 24%.
    // There is no upper limit; 45 of 30 shows 150%.
    const int share = static_cast<int>(std::ceil(participant->QuestProgress / goal * 100.0));
    char line[256];
    std::snprintf(line, sizeof(line), "%s %i%%", Text("sq_collected").c_str(), share);

    const auto podium = quest.GetParticipatsSortedByProgress();
    const ServerQuestParticipantData* listed = quest.GetParticipantData(participant->UserID);
    // The front group holds those who share the highest progress, so with a tie several
    // participants count as first. The search compares addresses, which is why the participant is
    // looked up again in the same quest the podium was made from.
    const bool first =
        !podium.empty() && std::find(podium.front().begin(), podium.front().end(), listed) != podium.front().end();
    // The first-place prize is mentioned while it can still be won or has been won, and left out
    // for a quest that ended without success.
    const bool prized = quest.QuestState == kRunningState || quest.IsQuestFinishedWithSuccess();
    EntityBubble* bubble = nullptr;
    // Each piece is made only when the one before it exists, so a non-null icon means that all
    // four are there. If one is missing, the bubble falls back to the plain text line.
    engine::Label* lineLabel = prized && first ? Line(line, kFontConfigRegular20) : nullptr;
    engine::Label* caption = lineLabel ? Line(Text("sq_firstplace"), kFontConfigRegular20) : nullptr;
    char amount[32];
    std::snprintf(amount, sizeof(amount), "+%i", definition->miFirstPlaceReward);
    engine::Label* prize = caption ? Line(amount, kFontConfigBold24) : nullptr;
    engine::Sprite* icon = prize ? engine::Sprite::createWithSpriteFrameName(
                                       SRButton::GetIconForCurrency(FIRST_PLACE_IN_ROYAL_QUEST_CURRENCY_TYPE))
                                 : nullptr;
    if (icon) {
        const engine::Size iconSize = icon->getContentSize();
        if (iconSize.height > 0.f) icon->setScale(FIRST_PLACE_IN_ROYAL_QUEST_ICON_SIZE / iconSize.height);
        const engine::Size captionSize = caption->getContentSize();
        const engine::Size prizeSize = prize->getContentSize();
        // With a caption 100 wide, a prize 40 and an icon 20, the row is 100 + 4 + 40 + 1 + 20 =
        // 165 wide; the prize starts at 104 and the icon's centre is at 155.
        const float rowWidth = captionSize.width + kPrizeGap + prizeSize.width + kIconGap + iconSize.width;
        const float rowHeight = std::max(captionSize.height, iconSize.height);
        engine::Node* row = engine::Node::create();
        row->setContentSize(engine::Size(rowWidth, rowHeight));
        caption->setAnchorPoint(0.f, 0.5f);
        caption->setPosition(0.f, rowHeight / 2.f);
        prize->setAnchorPoint(0.f, 0.5f);
        prize->setPosition(captionSize.width + kPrizeGap, rowHeight / 2.f);
        icon->setPosition(prize->getPositionX() + prizeSize.width + kIconGap + iconSize.width / 2.f, rowHeight / 2.f);
        row->addChild(caption);
        row->addChild(prize);
        row->addChild(icon);
        const engine::Size lineSize = lineLabel->getContentSize();
        const float width = std::max(lineSize.width, rowWidth);
        engine::Node* content = engine::Node::create();
        content->setContentSize(engine::Size(width, rowHeight - kLineDrop + lineSize.height));
        row->setAnchorPoint(0.5f, 0.5f);
        row->setPosition(width / 2.f, rowHeight / 2.f);
        lineLabel->setAnchorPoint(0.5f, 0.5f);
        lineLabel->setPosition(width / 2.f, row->getPositionY() + rowHeight / 2.f - kLineDrop + lineSize.height / 2.f);
        content->addChild(row);
        content->addChild(lineLabel);
        bubble = EntityBubble::create(participant->KingdomData.Name, content, false);
    } else {
        bubble = EntityBubble::create(participant->KingdomData.Name, std::string(line), false);
    }
    engine::Scene* scene = RunningScene();
    if (!bubble || !scene) return;
    Dismiss(mpParticipantBubble);
    mpParticipantBubble = bubble;
    // This hold keeps the pointer valid until Dismiss, even if the scene removes the bubble first.
    bubble->retain();
    bubble->setPosition(position);
    scene->addChild(bubble, kBubbleZOrder);
    bubble->fadeIn();
    runAction(engine::Sequence::create(engine::DelayTime::create(kBubbleSeconds),
                                       engine::CallFunc::create([this, bubble] {
                                           // A press or another icon may have closed or replaced
                                           // the bubble during the wait; the timer acts only if
                                           // the tab still holds the one it was started for.
                                           if (mpParticipantBubble == bubble) Dismiss(mpParticipantBubble);
                                       }),
                                       nullptr));
}

// Returns an index into mvQuests, not a table row, or -1 when no entry has the id. Callers that
// address the table convert it with RowOfEntry.
int RoyalQuestsTab::FindEntry(const std::string& questId) const {
    for (size_t i = 0; i < mvQuests.size(); ++i)
        if (mvQuests[i].QuestID == questId) return static_cast<int>(i);
    return -1;
}

// Null for a row whose cell the table does not currently hold, such as one scrolled out of view,
// and for the separator. Callers take null as nothing to point at.
RoyalQuestCellFull* RoyalQuestsTab::QuestCellAt(int row) const {
    auto* cell = mpTableView ? dynamic_cast<RoyalQuestCellFull*>(mpTableView->cellAtIndex(row)) : nullptr;
    return cell && cell->GetQuest() ? cell : nullptr;
}

void RoyalQuestsTab::GoToQuest(std::string questId) {
    const int entry = FindEntry(questId);
    if (entry < 0) return;
    const int row = RoyalQuestDataSource::RowOfEntry(entry);
    // Kept even when the list cannot be scrolled below, but not for an id that is missing from the
    // list.
    msGoToQuestId = questId;
    if (!mpTableView || !mpDataSource) return;
    // A list shorter than the view is wholly visible and has no scroll range.
    if (mpTableView->getContainer()->getContentSize().height < mpTableView->getViewSize().height) return;
    float above = 0.f;
    for (int r = 0; r < row; ++r) above += mpDataSource->tableCellSizeForIndex(mpTableView, r).height;
    // The minimum offset shows the top of the list, and adding the height of the rows above brings
    // the wanted row to the top. With content 1000 and view 400 the minimum is -600; 250 above
    // gives -350. With 700 above it would be 100, so it is held at 0, the end of the list.
    Vec2 offset(0.f, mpTableView->minContainerOffset().y + above);
    if (offset.y > 0.f) offset = Vec2(0.f, 0.f);
    mpTableView->setContentOffset(offset, false);
}

void RoyalQuestsTab::ShowHelpTooltipOnQuest(std::string questId) {
    // Records the request even if the quest is not found or not on screen; mbHelpShown is set only
    // once a bubble has really been made.
    mbHelpRequested = true;
    Dismiss(mpHelpBubble);
    const int entry = FindEntry(questId);
    if (entry < 0) return;
    const int row = RoyalQuestDataSource::RowOfEntry(entry);
    if (!QuestCellAt(row)) return;
    // The row is captured and the cell fetched again after the delay, because the table may reload
    // or reuse its cells meanwhile and a kept cell pointer could be stale.
    runAction(engine::Sequence::create(engine::DelayTime::create(kFocusDelay), engine::CallFunc::create([this, row] {
                                           RoyalQuestCellFull* cell = QuestCellAt(row);
                                           engine::Scene* scene = RunningScene();
                                           if (!cell || !scene) return;
                                           EntityBubble* bubble =
                                               EntityBubble::create("", Text("sq_help_bubble"), false);
                                           if (!bubble) return;
                                           mbHelpShown = true;
                                           Dismiss(mpHelpBubble);
                                           mpHelpBubble = bubble;
                                           bubble->retain();
                                           scene->addChild(bubble, kBubbleZOrder);
                                           bubble->setPosition(cell->GetJoinButtonWorldPosition());
                                           bubble->fadeIn();
                                           runAction(engine::Sequence::create(engine::DelayTime::create(kBubbleSeconds),
                                                                              engine::CallFunc::create([this, bubble] {
                                                                                  if (mpHelpBubble == bubble)
                                                                                      Dismiss(mpHelpBubble);
                                                                              }),
                                                                              nullptr));
                                       }),
                                       nullptr));
}

void RoyalQuestsTab::BoingFirstPlacePrize(std::string questId) {
    const int entry = FindEntry(questId);
    if (entry < 0) return;
    const int row = RoyalQuestDataSource::RowOfEntry(entry);
    if (!QuestCellAt(row)) return;
    // Waits like the help bubble does, and likewise looks the cell up again by row; if it has
    // scrolled away by then, nothing happens.
    runAction(engine::Sequence::create(engine::DelayTime::create(kFocusDelay), engine::CallFunc::create([this, row] {
                                           if (RoyalQuestCellFull* cell = QuestCellAt(row))
                                               cell->TryToBoingFirstPlacePrize();
                                       }),
                                       nullptr));
}

void RoyalQuestsTab::TutorialSuggestStartingRoyalQuest() {
    mbTutorialRequested = true;
    if (!mpTableView || !mpDataSource) return;
    mpDataSource->TutorialSuggestStartingRoyalQuest();
    // The suggestion reaches the first cell only while the data source builds it, so the cells
    // have to be built again. StopSuggesting reloads for the same reason.
    mpTableView->reloadData();
}

void RoyalQuestsTab::StopSuggesting() {
    mbTutorialRequested = false;
    if (mpDataSource) mpDataSource->StopSuggesting();
    if (mpTableView) mpTableView->reloadData();
}
