/*
 * Shows the challenges of one mode as a table of rows, or a panel with a text when there are none.
 * init decides the mode first, since both the row count and the row lookup depend on it, and then
 * picks table or panel. The table asks this tab for each row; a row is placed in its cell under
 * kRowTag with the tab as its destruction listener. Recycling and the destructor use the same tag
 * to cut that tie.
 */
#include "challenges/StoryChallengesTab.h"

#include "challenges/ChallengeManager.h"
#include "challenges/ChallengeTabRows.h"
#include "challenges/StoryChallengeCell.h"
#include "engine/scene/Sprite.h"
#include "profile/Profile.h"
#include "ui/SRDecoratedLabel.h"
#include "ui/SRScale9Node.h"
#include "ui/popups/PopupFrame.h"
#include "village/definition/VillageDefinition.h"

namespace {
constexpr ChallengeMode kStoryMode = 1;
constexpr ChallengeMode kEndlessMode = 2;
constexpr ChallengeMode kCaravanMode = 3;
constexpr ChallengeMode kNoMode = 5;
constexpr VillageState kLastStoryState = 2;
constexpr VillageState kEndlessState = 4;
const engine::Color3B kTitleColour(97, 62, 34);
const engine::Color3B kEmptyStateColour(99, 65, 37);
constexpr float kTitleDrop = 42.f;
constexpr float kTopMargin = 70.f;
constexpr float kBottomMargin = 25.f;
const engine::Size kPanelSize(324.f, 112.f);
// The empty state panel's edge pieces (16 high) with a little air inside them.
constexpr float kPanelBorder = 14.f;

// Without a profile the village id is -1.
int CurrentVillageId() {
    const Profile* profile = Profile::GetInstance();
    return profile ? profile->CurrentVillage : -1;
}
}  // namespace

StoryChallengesTab* StoryChallengesTab::create(float width, float height) {
    auto* tab = new StoryChallengesTab();
    if (!tab->init(width, height)) {
        delete tab;
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

// The child nodes outlive this destructor's body and go with the base class, so the rows must be
// detached here, while the tab can still be called.
StoryChallengesTab::~StoryChallengesTab() { challengetabs::DetachTable(mpTableView, kRowTag, this); }

void StoryChallengesTab::tableCellWillRecycle(engine::TableView*, engine::TableViewCell* cell) {
    challengetabs::DetachRow(cell, kRowTag, this);
}

// The caravan comes first, so it wins whatever the village's state. Otherwise states up to 2 give
// the story list and later ones the endless list; with no profile or village there is no mode.
ChallengeMode StoryChallengesTab::DecideMode() {
    const Profile* profile = Profile::GetInstance();
    if (!profile) return kNoMode;
    if (profile->PlayerOnCaravan || (profile->PlayerOnKingdom && profile->ActiveCaravan != -1)) return kCaravanMode;
    if (!profile->CurrentVillageDefinition) return kNoMode;
    return profile->CurrentVillageDefinition->GetVillageState() <= kLastStoryState ? kStoryMode : kEndlessMode;
}

// Narrower than the shown mode: a village in state 3 lists endless challenges, yet this is false
// for it, so its new marks still work. It looks at the village alone, even while the caravan's
// list is shown.
bool StoryChallengesTab::VillageInEndlessMode() {
    const Profile* profile = Profile::GetInstance();
    return profile && profile->CurrentVillageDefinition &&
           profile->CurrentVillageDefinition->GetVillageState() == kEndlessState;
}

bool StoryChallengesTab::init(float width, float height) {
    if (!engine::Node::init()) return false;
    meShownMode = DecideMode();
    setContentSize(engine::Size(width, height));
    if (SRDecoratedLabel* title = SRDecoratedLabel::create("text_decoration.png", popupframe::Text("alm_quests"),
                                                           kTitleColour, kFontConfigBold24, 8.f)) {
        title->setAnchorPoint(0.5f, 0.5f);
        title->setPosition(width / 2.f, height - kTitleDrop);
        addChild(title);
    }
    // A caravan gets a table even with no rows; the other modes need at least one. The count
    // ignores its table argument, so null will do before the table exists.
    if (meShownMode == kCaravanMode || numberOfCellsInTableView(nullptr) > 0) {
        // A page 500 high gives a table of 405, from 25 up to 430.
        mTableSize = engine::Size(width, height - kTopMargin - kBottomMargin);
        mpTableView = engine::TableView::create(this, mTableSize);
        if (!mpTableView) return false;
        mpTableView->setDelegate(this);
        mpTableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
        mpTableView->setPosition(0.f, kBottomMargin);
        addChild(mpTableView, 2);
    } else {
        initForNoChallenges();
    }
    // The table pointer is still null here when the panel was chosen.
    RefreshList();
    RegisterEvents();
    return true;
}

void StoryChallengesTab::initForNoChallenges() {
    const engine::Size size = getContentSize();
    engine::Node* holder = engine::Node::create();
    // The holder has the size of one row, and the panel and herald are placed by fractions of it.
    holder->setContentSize(engine::Size(kCellWidth, kCellHeight));
    holder->setAnchorPoint(0.5f, 0.5f);
    holder->setPosition(size.width / 2.f, 0.74f * size.height);
    addChild(holder, 0, kEmptyStateTag);

    SRScale9Node* panel = SRScale9Node::create("tile_04_01.png", "tile_04_02.png", "tile_04_03.png", kPanelSize);
    if (panel) {
        panel->setAnchorPoint(1.f, 1.f);
        // Hung by its top right corner at 431.2, 153.6, so the panel's left edge is at 107.2,
        // which leaves the space beside it to the herald.
        panel->setPosition(0.98f * kCellWidth, 0.96f * kCellHeight);
        holder->addChild(panel);
    }
    if (engine::Sprite* herald = engine::Sprite::createWithSpriteFrameName("worker_herold.png")) {
        herald->setAnchorPoint(0.5f, 0.f);
        herald->setScale(0.8f);
        herald->setPosition(0.11f * kCellWidth, 0.1f * kCellHeight);
        holder->addChild(herald);
    }
    // Tail and texts are children of the panel, so without it the herald stands alone.
    if (!panel) return;
    if (engine::Sprite* tail = engine::Sprite::createWithSpriteFrameName("text_bubble_tail.png")) {
        tail->setAnchorPoint(1.f, 0.5f);
        // The tail's right end reaches 4 into the panel, so no gap shows at the edge.
        tail->setPosition(4.f, 0.38f * kPanelSize.height);
        panel->addChild(tail);
    }
    // Every remaining count the hub gives for this page is 0 once it is empty, so the after pair
    // stands in every case; the before pair would need a count of story challenges still to come.
    const ChallengeManager* challenges = ChallengeManager::GetInstance();
    const bool before = challenges && challenges->GetRemainingChallengesCount(kStoryMode, -1) != 0 &&
                        challenges->GetRemainingChallengesCount(kEndlessMode, CurrentVillageId()) != 0;
    engine::Label* heading = popupframe::CreateText(popupframe::Text(before ? "quests_before_h" : "quests_after_h"),
                                                    kFontConfigBold24, engine::TextHAlignment::LEFT, kEmptyStateColour);
    engine::Label* body = popupframe::CreateText(popupframe::Text(before ? "quests_before_t" : "quests_after_t"),
                                                 kFontConfigRegular20, engine::TextHAlignment::CENTER,
                                                 kEmptyStateColour, static_cast<int>(0.9f * kPanelSize.width));
    // Both keep inside the panel's border: the heading at the top, the body in what is left under
    // it, shrunk when its lines are more than that holds.
    float headingBottom = kPanelSize.height - kPanelBorder;
    if (heading) {
        const float height = heading->getContentSize().height;
        heading->setPosition(kPanelSize.width / 2.f, kPanelSize.height - kPanelBorder - height / 2.f);
        headingBottom -= height;
        panel->addChild(heading, 1);
    }
    if (body) {
        // With a heading 28 high, its bottom is at 112 - 14 - 28 = 70 and the room is 56. A body
        // 70 high is then scaled by 0.8 and centred at 42. Without a heading the room is 84.
        const float room = headingBottom - kPanelBorder;
        const float height = body->getContentSize().height;
        // The test for positive room keeps a very tall heading from giving a zero or negative
        // scale.
        if (height > room && room > 0.f) body->setScale(room / height);
        body->setPosition(kPanelSize.width / 2.f, kPanelBorder + room / 2.f);
        panel->addChild(body, 1);
    }
}

int StoryChallengesTab::numberOfCellsInTableView(engine::TableView*) {
    const ChallengeManager* challenges = ChallengeManager::GetInstance();
    if (!challenges || meShownMode == kNoMode) return 0;
    const int village = CurrentVillageId();
    // Once the village's endless tier is claimed the page counts as empty, whatever the manager
    // still holds as active.
    if (meShownMode == kEndlessMode && challenges->IsTierClaimed(kEndlessMode, village)) return 0;
    return challenges->GetActiveChallengesCount(meShownMode, village);
}

engine::TableViewCell* StoryChallengesTab::tableCellAtIndex(engine::TableView* table, int index) {
    engine::TableViewCell* cell = challengetabs::TakeCell(table, index);
    const ChallengeManager* challenges = ChallengeManager::GetInstance();
    ChallengeDefinition* challenge =
        challenges ? challenges->GetChallenge(index, meShownMode, CurrentVillageId()) : nullptr;
    // The table still needs a cell for this index, so a bare one is returned when the challenge is
    // gone.
    if (!challenge) return cell;
    StoryChallengeCell* row =
        StoryChallengeCell::create(this, engine::Size(kCellWidth, kCellHeight), challenge, true, true);
    challengetabs::PlaceRow(cell, table, row, kRowTag);
    if (row && index == miSelectedRow) {
        row->SetSelected(true);
        // A plain pointer without ownership; HandleEntityTableCellDestruction resets it when the
        // row dies.
        mpSelectedCell = row;
    }
    const Profile* profile = Profile::GetInstance();
    // The mark belongs to the challenge's id, not to the row's index, so it stays right when the
    // list's order changes.
    if (profile && !VillageInEndlessMode() &&
        profile->IsObjectNewlyUnlocked(kAlmanacModeChallenges, challenge->miID, -1))
        challengetabs::AddNewMark(cell, engine::Size(kCellWidth, kCellHeight));
    return cell;
}

void StoryChallengesTab::tableCellTouched(engine::TableView*, engine::TableViewCell* cell, engine::Vec2) {
    // No marks are added in this state, so there is none to forget.
    if (VillageInEndlessMode()) return;
    challengetabs::ForgetNewMark(cell, kRowTag);
}

void StoryChallengesTab::RefreshList() { challengetabs::ReloadKeepingTop(mpTableView); }

// Only records the row and leaves the table as it is, so the list must be reloaded before a
// visible row changes. The initial value is below any index, which makes the first selection count
// as new.
bool StoryChallengesTab::SelectCellByIndex(unsigned index) {
    if (miSelectedRow == static_cast<int>(index)) return false;
    miSelectedRow = static_cast<int>(index);
    return true;
}

void StoryChallengesTab::SetInputEnabled(bool enabled) {
    // The panel has no table and takes no input from here.
    if (mpTableView) mpTableView->setTouchEnabled(enabled);
}

void StoryChallengesTab::HandleEntityTableCellDestruction(TableCell* cell) {
    // The comparison matters: an older row can die after a rebuilt one has become the selected
    // cell, and that pointer must stay.
    if (cell == mpSelectedCell) mpSelectedCell = nullptr;
}
