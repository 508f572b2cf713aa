/*
 * Shows the generic challenges as a table of rows above a strip with a message, a reroll button
 * and a buy-more button. CollectChallenges copies the manager's challenges into mvChallenges,
 * finished ones first, and the rows are built from that copy, so a change in the manager shows
 * once RefreshList has run. The refresh event leads there, and the message and buttons are then
 * chosen anew. A reroll charges the profile and sends an event; its callback does not touch the
 * rows itself.
 */
#include "challenges/GenericChallengesTab.h"

#include <algorithm>

#include "challenges/ChallengeEvents.h"
#include "challenges/ChallengeManager.h"
#include "challenges/ChallengeTabRows.h"
#include "challenges/GenericChallengeCell.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "core/scene/SceneEvents.h"
#include "data/Config.h"
#include "data/CurrencyType.h"
#include "data/InAppDefinition.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "menus/TopBar.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "ui/GUINodes.h"
#include "ui/SRButton.h"
#include "ui/popups/PopupFrame.h"
#include "village/definition/VillageDefinition.h"

namespace {
constexpr ChallengeMode kGenericMode = 0;
constexpr int kAnyVillage = -1;
constexpr int kFinishedState = 3;
constexpr VillageState kLastGenericState = 2;
const engine::Color3B kTitleColour(97, 62, 34);
const engine::Color3B kInformationColour(98, 63, 35);
constexpr float kBottom = 93.f;
constexpr float kTop = 70.f;
constexpr float kTitleDrop = 42.f;
constexpr float kButtonsY = 53.f;
constexpr float kBuyMoreRise = 80.f;
constexpr float kOrnamentGap = 10.f;
constexpr float kShortLine = 112.f;
constexpr float kButtonGap = 5.f;
constexpr int kFirstOffer = 23;
constexpr int kSecondOffer = 34;
constexpr const char* kRerollSource = "skip challenges";
}  // namespace

// Orders finished before unfinished. Two challenges of the same status compare as equal, which
// leaves their order to the sort that uses this.
bool SortChallengesByDoneStatus(ChallengeDefinition* a, ChallengeDefinition* b) {
    return a && b && a->mbFinished && !b->mbFinished;
}

GenericChallengesTab* GenericChallengesTab::create(VillageDefinition* village, float width, float height) {
    auto* tab = new GenericChallengesTab();
    if (!tab->init(village, width, height)) {
        delete tab;
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

GenericChallengesTab::~GenericChallengesTab() {
    UnregisterEvents();
    // The rows were created with this tab as their destruction listener, so the table is detached
    // from it before the tab is gone.
    challengetabs::DetachTable(mpTableView, kRowTag, this);
}

bool GenericChallengesTab::init(VillageDefinition* village, float width, float height) {
    if (!engine::Node::init()) return false;
    mpVillageDefinition = village;
    setContentSize(engine::Size(width, height));
    if (engine::Sprite* background = engine::Sprite::createWithSpriteFrameName("challenge_change_bg_01.png")) {
        background->setPosition(width / 2.f, kBottom);
        addChild(background, 5);
    }
    if (engine::Label* title = popupframe::CreateText(popupframe::Text("alm_challenges"), kFontConfigBold24,
                                                      engine::TextHAlignment::CENTER, kTitleColour)) {
        title->setPosition(width / 2.f, height - kTitleDrop);
        addChild(title);
        const float half = title->getContentSize().width / 2.f;
        engine::Sprite* left = engine::Sprite::createWithSpriteFrameName("text_decoration.png");
        engine::Sprite* right = engine::Sprite::createWithSpriteFrameName("text_decoration.png");
        if (left && right) {
            left->setAnchorPoint(1.f, 0.5f);
            left->setPosition(title->getPositionX() - half - kOrnamentGap, title->getPositionY());
            right->setFlippedY(true);
            right->setAnchorPoint(0.f, 0.5f);
            right->setPosition(title->getPositionX() + half + kOrnamentGap, title->getPositionY());
            addChild(left);
            addChild(right);
        }
    }
    // Filled before the table exists, since tableCellAtIndex takes its rows from mvChallenges.
    CollectChallenges();
    // The table fills what the title above and the strip below leave free: a page 600 high gives
    // 600 - 70 - 93 = 437.
    mTableSize = engine::Size(width, height - kTop - kBottom);
    mpTableView = engine::TableView::create(this, mTableSize);
    if (!mpTableView) return false;
    mpTableView->setDelegate(this);
    mpTableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
    mpTableView->setPosition(0.f, kBottom);

    mpMenu = engine::Menu::create();
    mpMenu->setAnchorPoint(0.f, 0.f);
    mpMenu->setPosition(0.f, 0.f);
    addChild(mpMenu, 10);
    const Config* config = Config::GetInstance();
    // Without a config the button shows a price of 0 runes, but pressing it does nothing, as the
    // callback needs the config too.
    const int price = config ? config->miReshufflePrice : 0;
    const CurrencyType currency = static_cast<CurrencyType>(config ? config->miReshuffleCurrency : kCurrencyRunes);
    mpRerollButton = SRButton::create(
        kButtonBGColor1, GUINodes::CreateBigPrizeContent(price, currency),
        GUINodes::CreateBigPrizeContent(price, currency), [this](engine::Ref*) { ReshuffleButtonCallback(); }, 0.f);
    if (mpRerollButton) {
        mpRerollButton->SetMargin(SRButton::kDefaultMargin);
        mpRerollButton->setPosition(width / 2.f, kButtonsY);
        mpMenu->addChild(mpRerollButton);
    }
    mpBuyMoreButton = SRButton::create(
        kButtonBGColor2, "", popupframe::Text("buy_more_button").c_str(), [this](engine::Ref*) { onBuyMoreIAP(); },
        0.f);
    if (mpBuyMoreButton) {
        mpBuyMoreButton->setPosition(width / 2.f, kButtonsY + kBuyMoreRise);
        // Starts hidden because SetBuyMoreShown compares against the visible state: the table has
        // its full height now, which matches a hidden button.
        mpBuyMoreButton->setVisible(false);
        mpBuyMoreButton->setEnabled(false);
        mpMenu->addChild(mpBuyMoreButton);
    }
    mpInformationLabel = popupframe::CreateText("", kFontConfigRegular20, engine::TextHAlignment::LEFT,
                                                kInformationColour, static_cast<int>(kShortLine));
    if (mpInformationLabel) {
        mpInformationLabel->setPosition(width / 2.f, kButtonsY);
        addChild(mpInformationLabel, 9);
    }
    // The table lies below the strip's background (5), the message (9) and the menu (10), so rows
    // scrolled to the lower edge pass behind them.
    addChild(mpTableView, 2);
    RegisterEvents();
    // Comes last, as it needs the message, both buttons and the table in place, and may at once
    // shorten the table for the buy-more button.
    RefreshShuffleButtonVisibility();
    return true;
}

void GenericChallengesTab::CollectChallenges() {
    mvChallenges.clear();
    const ChallengeManager* challenges = ChallengeManager::GetInstance();
    // Asks the same method as the table does, so the copy follows the same rule on village states
    // and is empty when no rows are to be shown.
    const int count = numberOfCellsInTableView(nullptr);
    for (int i = 0; challenges && i < count; ++i)
        mvChallenges.push_back(challenges->GetChallenge(i, kGenericMode, kAnyVillage));
    // The sort must be stable to keep the manager's order within each group: unfinished A,
    // finished B, unfinished C, finished D become B, D, A, C.
    std::stable_sort(mvChallenges.begin(), mvChallenges.end(), SortChallengesByDoneStatus);
}

int GenericChallengesTab::numberOfCellsInTableView(engine::TableView*) {
    const ChallengeManager* challenges = ChallengeManager::GetInstance();
    if (!challenges || !mpVillageDefinition) return 0;
    const VillageState state = mpVillageDefinition->GetVillageState();
    // States up to 2 list the challenges; a later state gives an empty table even while the
    // manager still has active ones.
    if (state > kLastGenericState) return 0;
    return challenges->GetActiveChallengesCount(kGenericMode, kAnyVillage);
}

engine::TableViewCell* GenericChallengesTab::tableCellAtIndex(engine::TableView* table, int index) {
    engine::TableViewCell* cell = challengetabs::TakeCell(table, index);
    // The table's count comes live from the manager while the rows come from the copy, so an index
    // can lie beyond the copy until the next refresh. Such an index gets a cell without a row.
    ChallengeDefinition* challenge =
        index >= 0 && index < static_cast<int>(mvChallenges.size()) ? mvChallenges[index] : nullptr;
    if (!challenge) return cell;
    GenericChallengeCell* row = GenericChallengeCell::create(this, engine::Size(kCellWidth, kCellHeight), challenge);
    challengetabs::PlaceRow(cell, table, row, kRowTag);
    // The selection is kept as an index and not as a row, so it is applied again whenever the row
    // at that index is rebuilt. It does not follow a challenge that the sort moves to another
    // index.
    if (row && index == miSelectedRow) {
        row->SetSelected(true);
        mpSelectedCell = row;
    }
    const Profile* profile = Profile::GetInstance();
    if (profile && profile->IsObjectNewlyUnlocked(kAlmanacModeChallenges, challenge->miID, -1))
        challengetabs::AddNewMark(cell, engine::Size(kCellWidth, kCellHeight));
    return cell;
}

void GenericChallengesTab::tableCellTouched(engine::TableView*, engine::TableViewCell* cell, engine::Vec2) {
    challengetabs::ForgetNewMark(cell, kRowTag);
}

void GenericChallengesTab::tableCellWillRecycle(engine::TableView*, engine::TableViewCell* cell) {
    challengetabs::DetachRow(cell, kRowTag, this);
}

void GenericChallengesTab::RefreshList() {
    if (!mpTableView) return;
    // The copy is renewed before the reload, otherwise the table would build its rows from the old
    // challenges.
    CollectChallenges();
    challengetabs::ReloadKeepingTop(mpTableView);
    RefreshShuffleButtonVisibility();
}

// Picks the message and decides which buttons show. Rewards waiting to be collected come first and
// hide the reroll; next comes a reroll on offer, which needs challenges in the pool and unlocked
// runes; then the message for an empty queue. States 3 and 4 skip that last one and keep the
// default text.
void GenericChallengesTab::RefreshShuffleButtonVisibility() {
    if (!mpInformationLabel || !mpRerollButton) return;
    const ChallengeManager* challenges = ChallengeManager::GetInstance();
    const Profile* profile = Profile::GetInstance();
    const bool finished = challenges && !challenges->GetCompletedGenericChallengesButNotCollected().empty();
    const int pool = challenges ? challenges->GetGenericChallengesPoolSize() : 0;
    const bool active = pool > 0 || (challenges && challenges->GetActiveChallengesCount(kGenericMode, kAnyVillage) > 0);
    const bool runes = profile && profile->RunesUnlocked;
    const VillageState state = mpVillageDefinition ? mpVillageDefinition->GetVillageState() : 0;
    const float width = getContentSize().width;
    const char* key = "t_no_challenges";
    float line = width - 10.f;
    if (finished) {
        key = "t_collect_challenges";
    } else if (pool > 0 && runes) {
        key = "t_skip_challenges";
        // The text shares the strip with the button here, so it wraps at 112 instead of nearly the
        // full width.
        line = kShortLine;
    } else if (active && state != 3 && state != 4) {
        key = "t_no_challenges_in_queue";
    }
    mpInformationLabel->setMaxLineWidth(line);
    mpInformationLabel->setString(popupframe::Text(key));
    // The same condition as the branch that picked the skip text, so message and button appear
    // together.
    const bool reroll = !finished && pool > 0 && runes;
    mpRerollButton->setVisible(reroll);
    mpRerollButton->setEnabled(reroll);
    if (!reroll) {
        mpInformationLabel->setPositionX(width / 2.f);
        // Buy-more is offered only beside a reroll, so it goes too, and the table gets its height
        // back.
        SetBuyMoreShown(false);
        return;
    }
    // Leaves a gap of 5 on either side of the middle: a button 120 wide is centred at middle + 65,
    // so its left edge is at middle + 5. The label's width is read after its new text and line
    // width are set, or it would be placed by the old text.
    mpRerollButton->setPositionX(width / 2.f + mpRerollButton->getContentSize().width / 2.f + kButtonGap);
    mpInformationLabel->setPositionX(width / 2.f - mpInformationLabel->getContentSize().width / 2.f - kButtonGap);
    // Owning an extra slot ends the offer; without a profile this point is not reached, since the
    // reroll needs one.
    SetBuyMoreShown(!(profile && profile->ExtraGenericChallengeSlots > 0));
}

void GenericChallengesTab::SetBuyMoreShown(bool shown) {
    // Returning when nothing changes is essential: the shift below is relative, and a second call
    // with the same value would move and shrink the table again.
    if (!mpBuyMoreButton || !mpTableView || mpBuyMoreButton->isVisible() == shown) return;
    mpBuyMoreButton->setVisible(shown);
    mpBuyMoreButton->setEnabled(shown);
    const float shift = shown ? kBuyMoreShift : -kBuyMoreShift;
    // Height and position change by the same amount in opposite directions, so the table's top
    // edge stays where it is and only the lower edge makes room for the button.
    mTableSize.height -= shift;
    mpTableView->setViewSize(mTableSize);
    mpTableView->setPositionY(mpTableView->getPositionY() + shift);
    mpTableView->reloadData();
}

void GenericChallengesTab::ReshuffleButtonCallback() {
    Profile* profile = Profile::GetInstance();
    const Config* config = Config::GetInstance();
    SRScene* scene = SRScene::GetRunningSRScene();
    // A missing scene does not stop the reroll; the scene serves just the popups for a shortage.
    if (!profile || !config) return;
    const int price = config->miReshufflePrice;
    const int currency = config->miReshuffleCurrency;
    // The charge below knows runes and coins alone, so another configured currency ends in the
    // popup without a charge or a reroll.
    if (currency != kCurrencyRunes && currency != kCurrencyCoins) {
        if (scene) scene->ShowPopupForMoreCurrency(static_cast<CurrencyType>(currency), kRerollSource);
        return;
    }
    const int balance = profile->GetCurrencyValue(currency);
    // A balance equal to the price is enough: 5 runes pay a price of 5, and 4 open the popup.
    if (balance < price) {
        if (scene) scene->ShowPopupForMoreCurrency(static_cast<CurrencyType>(currency), kRerollSource);
        return;
    }
    const ChallengeManager* challenges = ChallengeManager::GetInstance();
    // Count and balance are taken before the charge and the new draw, so the analytics event
    // reports what the player had at the press.
    const int count = challenges ? challenges->GetActiveChallengesCount(kGenericMode, kAnyVillage) : 0;
    // The charge is saved with the new draw, which the village manager saves at once.
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (store) store->startTransaction();
    if (currency == kCurrencyRunes)
        profile->IncreaseRunesBy(-price, kRerollSource);
    else
        profile->IncreaseGoldBy(-price, kRerollSource);
    profile->SaveProfile();
    // Must stay between start and finish of the transaction, so that the new draw is stored along
    // with the payment.
    sendEvent(new VRNEventRerollAllGenericChallenges());
    if (store) store->finishTransaction();
    // A reroll paid in coins ends here; the redraw event for analytics is sent for runes only.
    if (currency == kCurrencyCoins) {
        if (TopBar* bar = TopBar::spInstance) bar->UpdateParts(kTopBarPartCoins, true);
        return;
    }
    if (TopBar* bar = TopBar::spInstance) bar->UpdateParts(kTopBarPartRunes, true);
    if (Fuseboxx::IsSupported())
        if (Fuseboxx* analytics = Fuseboxx::GetInstance())
            analytics->SendFuseboxxEvent(
                new FuseboxxEventChallengeRedraw(profile->CurrentVillage, price, count, balance, profile->Level));
}

void GenericChallengesTab::onBuyMoreIAP() {
    const Config* config = Config::GetInstance();
    const InAppDefinition* first = config ? config->GetInAppsDefinition(kFirstOffer) : nullptr;
    // The second offer is the fallback when the first is missing or inactive, and is not itself
    // checked for being active.
    const int offer = first && first->GetActive() ? kFirstOffer : kSecondOffer;
    sendEvent(new VRNEventBuyMoreButtonPressed(offer, "almanac"));
}

bool GenericChallengesTab::SelectCellByIndex(unsigned index) {
    // False tells the caller that this row was already selected. A true result has only stored the
    // index; the mark appears when the row is next built.
    if (miSelectedRow == static_cast<int>(index)) return false;
    miSelectedRow = static_cast<int>(index);
    return true;
}

void GenericChallengesTab::SetInputEnabled(bool enabled) {
    if (mpTableView) mpTableView->setTouchEnabled(enabled);
    // The reroll and buy-more buttons are both children of this menu, so one switch covers them
    // without changing their own enabled state.
    if (mpMenu) mpMenu->setEnabled(enabled);
}

void GenericChallengesTab::HandleEntityTableCellDestruction(TableCell* cell) {
    // Drops the pointer to a selected row that is being destroyed. The index in miSelectedRow
    // stays, so a rebuilt row is selected again.
    if (cell == mpSelectedCell) mpSelectedCell = nullptr;
}

void GenericChallengesTab::RegisterEvents() { registerListener(this, kVRNEventRefreshGenericChallenges); }

void GenericChallengesTab::UnregisterEvents() { unregisterListener(this, kVRNEventRefreshGenericChallenges); }

bool GenericChallengesTab::HandleEvent(const VRNEvent* event) {
    if (event && event->GetType() == kVRNEventRefreshGenericChallenges) RefreshList();
    // False also after a refresh, so the event is not reported as consumed.
    return false;
}
