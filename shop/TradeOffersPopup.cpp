/*
 * Builds the popup that lists the trade port's offers and keeps its rows in step with
 * mvCurrentOffers. The table has a single cell as tall as the whole list, and tableCellAtIndex
 * fills it with retained rows that later reloads use again. Trading or skipping sends an event and
 * leaves the list alone; a refresh event for this village then reaches HandleEvent, which
 * schedules RunUpdate. RunUpdate calls RefreshList, which slides the rows when a shown offer has
 * gone, and turns input back on once they are still. A trade turns input off first, so it relies
 * on that refresh to unlock the popup.
 */
#include "shop/TradeOffersPopup.h"

#include <algorithm>
#include <climits>

#include "core/audio/AudioManager.h"
#include "core/events/VRNEventManager.h"
#include "core/scene/SRScene.h"
#include "core/time/TimeManager.h"
#include "data/Config.h"
#include "data/CurrencyType.h"
#include "data/TradeOfferDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "notifications/TutorialManager.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "shop/TradeOfferCell.h"
#include "ui/SRButton.h"
#include "ui/SRGUIBackground.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "ui/popups/PopupFrame.h"
#include "village/definition/VillageDefinition.h"
#include "village/trade/TradePort.h"

namespace {
constexpr const char* kTag = "TradeOffersPopup";
const engine::Color3B kTitleColor(243, 231, 217);
const engine::Color3B kSkipColor(97, 62, 34);
constexpr float kSideMargin = 60.f;
constexpr float kInset = 32.f;
constexpr float kSlotGap = 8.f;
constexpr float kPanelOrigin = 16.f;
constexpr float kTitleRaise = 4.f;
constexpr float kStripY = 99.f;
constexpr float kSkipLabelWidth = 200.f;
constexpr float kSkipGap = 16.f;
constexpr float kTableY = 100.f;
constexpr int kTutorial = 49;
constexpr int kPanelZ = 1;
constexpr int kStripZ = 2;
constexpr int kTableZ = 3;
constexpr int kMenuZ = 10;
// TradePortTier counts down from 3 while it walks this array, so the order carries the tier: the
// highest building must come first.
constexpr int kTradePortBuildings[] = {200, 199, 198};  // tiers 3, 2, 1

// The currency comes from Config as a plain int, so this range check has to pass before it is cast
// to CurrencyType.
bool IsSkipCurrency(int currency) { return currency >= 0 && currency <= 3; }
}  // namespace

TradeOffersPopup::TradeOffersPopup(SRScene* scene, TradePort* port, const std::map<int32_t, int32_t>* resources)
    : SRPopup(scene, kSRPopupTypeTradeOffers), mpTradePort(port), mpResources(resources) {}

TradeOffersPopup* TradeOffersPopup::Create(SRScene* scene, TradePort* port,
                                           const std::map<int32_t, int32_t>* resources) {
    // The other methods use mpTradePort without a null check, so a popup without a port must not
    // come into being.
    if (!port) return nullptr;
    auto* popup = new TradeOffersPopup(scene, port, resources);
    if (!popup->Initialize()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

TradeOffersPopup::~TradeOffersPopup() {
    // The table keeps raw pointers to this popup as data source and delegate. They are cleared so
    // that a table which outlives the popup cannot call into it.
    if (mpTable) {
        mpTable->setDataSource(nullptr);
        mpTable->setDelegate(nullptr);
    }
    // Gives back the reference taken in tableCellAtIndex. For a row that has been taken out of the
    // cell it may be the last one.
    for (TradeOfferCell* row : mvRows) row->release();
}

void TradeOffersPopup::RegisterEvents() { registerListener(this, kVRNEventRefreshTradeOfferList); }

bool TradeOffersPopup::Initialize() {
    if (!SRPopup::init()) return false;
    // This row is made just to be measured: its width replaces the default before any other size
    // is derived. With a width of 464 the popup is 524 wide, the inner panel 492 by 525 and each
    // slot 492 by 113.
    TradeOfferCell* probe = TradeOfferCell::create(mRowSize, mpResources);
    if (!probe) return false;
    mRowSize.width = probe->getContentSize().width;

    const engine::Size size(mRowSize.width + kSideMargin, kPopupHeight);
    setContentSize(size);
    mInnerSize = engine::Size(size.width - kInset, size.height - kInset);
    mSlotSize = engine::Size(mInnerSize.width, mRowSize.height + kSlotGap);

    SRScale9Node* frame = popupframe::CreateFrame(size);
    SRGUIBackground* panel = SRGUIBackground::create(mInnerSize, true);
    engine::Label* title = popupframe::CreateText(popupframe::Text("trade_offer_h"), kFontConfigBold30,
                                                  engine::TextHAlignment::CENTER, kTitleColor);
    engine::Sprite* strip = engine::Sprite::createWithSpriteFrameName("challenge_change_bg_01.png");
    if (!frame || !panel || !title || !strip) return false;
    frame->setAnchorPoint(0.f, 0.f);
    frame->setPosition(0.f, 0.f);
    addChild(frame);
    panel->setAnchorPoint(0.f, 0.f);
    panel->setPosition(kPanelOrigin, kPanelOrigin);
    addChild(panel, kPanelZ);
    SRScaleBar* top = panel->GetTopRow();
    title->setAnchorPoint(0.5f, 0.5f);
    title->setPosition(top->getContentSize().width / 2.f, top->getContentSize().height / 2.f + kTitleRaise);
    top->addChild(title);

    const float stripWidth = strip->getContentSize().width;
    // Stretches the strip sideways to the inner width; a strip of zero width gets scale 0 instead
    // of a division by zero.
    strip->setScaleX(stripWidth > 0.f ? mInnerSize.width / stripWidth : 0.f);
    strip->setPosition(size.width / 2.f, kStripY);
    addChild(strip, kStripZ);

    mpMenu = engine::Menu::create();
    SRButton* close = CreateStandardCloseButton();
    if (!mpMenu || !close) return false;
    close->SetCallback([this](engine::Ref*) { SelfDestroy(); });
    mpMenu->setPosition(0.f, 0.f);
    mpMenu->addChild(close);
    addChild(mpMenu, kMenuZ);

    Config* config = Config::GetInstance();
    // Without a Config the currency is -1, which IsSkipCurrency rejects, so the fallback price of
    // 0 does not end up on a button.
    const int currency = config ? config->miSkipTradeOfferCurrency : -1;
    const int price = config ? config->miSkipTradeOfferPrice : 0;
    if (IsSkipCurrency(currency)) {
        const auto type = static_cast<CurrencyType>(currency);
        const std::string priceText = std::to_string(price);
        mpSkipButton = SRButton::create(
            SRButton::GetButtonColorForCurrency(type), SRButton::GetBigIconForCurrency(type).c_str(), priceText.c_str(),
            [this](engine::Ref*) { SkipTradeOffers(); }, 0.f);
        engine::Label* skip =
            popupframe::CreateText(popupframe::Text("trade_offer_skip"), kFontConfigRegular20,
                                   engine::TextHAlignment::CENTER, kSkipColor, static_cast<int>(kSkipLabelWidth));
        if (!mpSkipButton || !skip) return false;
        const float labelWidth = skip->getContentSize().width;
        const float buttonWidth = mpSkipButton->getContentSize().width;
        // Centres label, gap and button as one group. In a popup 524 wide, a label of 200 and a
        // button of 120 make 336 with the gap, so left is 94, the label's centre 194 and the
        // button's centre 370.
        const float left = (size.width - (labelWidth + kSkipGap + buttonWidth)) / 2.f;
        skip->setAnchorPoint(0.5f, 0.5f);
        skip->setPosition(left + labelWidth / 2.f, kSkipY);
        addChild(skip, kStripZ);
        mpSkipButton->setAnchorPoint(0.5f, 0.5f);
        mpSkipButton->setPosition(left + labelWidth + kSkipGap + buttonWidth / 2.f, kSkipY);
        mpMenu->addChild(mpSkipButton);
    } else {
        // A skip with no currency would be free: offer none.
        ENGINE_WARN(kTag, "Config/var_data.csv: no skip currency for the trade offers (%d); no skip button", currency);
    }

    mpTable = engine::TableView::create(this, engine::Size(mInnerSize.width - 4.f, kTableHeight));
    if (!mpTable) return false;
    mpTable->setDelegate(this);
    mpTable->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
    mpTable->setPosition(kPanelOrigin, kTableY);
    addChild(mpTable, kTableZ);

    // No row shows a vanished offer yet, so this first fill takes the plain reload path and
    // nothing slides.
    RefreshList();
    RegisterEvents();
    return true;
}

void TradeOffersPopup::ShowPopup(float duration) {
    SRPopup::ShowPopup(duration);
    TutorialManager* tutorials = TutorialManager::GetInstance();
    const auto tutorial = static_cast<TutorialType>(kTutorial);
    if (tutorials && !tutorials->wasTutorialAlreadyPlayed(tutorial)) tutorials->tryToPlayTutorial(mpScene, tutorial);
}

void TradeOffersPopup::SetInputEnabled(bool enabled) {
    // The menu holds both the close and the skip button, so turning input off blocks these two as
    // well as the table.
    if (enabled == mbInputEnabled) return;
    mbInputEnabled = enabled;
    if (mpMenu) mpMenu->setEnabled(enabled);
    if (mpTable) mpTable->setTouchEnabled(enabled);
}

engine::Size TradeOffersPopup::tableCellSizeForIndex(engine::TableView* table, int) { return cellSizeForTable(table); }

// The height of the single cell follows the number of offers: four slots of 113 make 452, more
// than the table's 388, so the list scrolls. With no offers the height is 0.
engine::Size TradeOffersPopup::cellSizeForTable(engine::TableView*) {
    return engine::Size(mSlotSize.width, mSlotSize.height * static_cast<float>(mpTradePort->mvCurrentOffers.size()));
}

// Row j takes offers[j] on each reload, so after a change the same row object may show a different
// offer. Code that follows an offer across a reload has to go by the offer, not by the row.
engine::TableViewCell* TradeOffersPopup::tableCellAtIndex(engine::TableView* table, int) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    if (!cell) return nullptr;
    cell->setContentSize(cellSizeForTable(table));
    const std::vector<const TradeOfferDefinition*>& offers = mpTradePort->mvCurrentOffers;
    // Surplus rows leave the cell but stay in mvRows for later use. With three rows and two
    // offers, mvRows[2] is detached and ShownRows skips it.
    for (size_t j = offers.size(); j < mvRows.size(); ++j) mvRows[j]->removeFromParent();
    for (size_t j = 0; j < offers.size(); ++j) {
        if (j >= mvRows.size()) {
            TradeOfferCell* row = TradeOfferCell::create(mRowSize, mpResources);
            if (!row) break;
            // Without this reference a row would be destroyed when it is taken out of its cell,
            // while mvRows still pointed to it.
            row->retain();
            mvRows.push_back(row);
        }
        TradeOfferCell* row = mvRows[j];
        row->setAnchorPoint(0.f, 0.f);
        // y grows with the index, so the first offer sits at the bottom: with slots of 113, offer
        // 2 stands at 226. A row of 464 in a width of 492 starts at x 14.
        row->setPosition((mInnerSize.width - mRowSize.width) / 2.f, static_cast<float>(j) * mSlotSize.height);
        row->setIdx(static_cast<int>(j));
        // The row is attached again only if the table handed over another cell. Its tag stays
        // right either way, because a row keeps its index in mvRows.
        if (row->getParent() != cell) {
            if (row->getParent()) row->removeFromParent();
            cell->addChild(row, 0, kFirstRowTag + static_cast<int>(j));
        }
        auto* offer = const_cast<TradeOfferDefinition*>(offers[j]);
        row->Setup(offer, CanTradeWithOffer(offer), GetTimeLeftOnOffer(offer));
    }
    return cell;
}

// A row counts as shown while it has a parent. The result keeps the order of mvRows, bottom row
// first.
std::vector<TradeOfferCell*> TradeOffersPopup::ShownRows() const {
    std::vector<TradeOfferCell*> rows;
    for (TradeOfferCell* row : mvRows)
        if (row->getParent()) rows.push_back(row);
    return rows;
}

void TradeOffersPopup::tableCellTouched(engine::TableView*, engine::TableViewCell* cell, engine::Vec2 point) {
    if (!mbInputEnabled) return;
    // The table reports the point in the cell's own space, while the rows test their buttons
    // against world coordinates.
    const engine::Vec2 world = cell->convertToWorldSpace(point);
    for (size_t j = 0; j < mpTradePort->mvCurrentOffers.size(); ++j) {
        auto* row = dynamic_cast<TradeOfferCell*>(cell->getChildByTag(kFirstRowTag + static_cast<int>(j)));
        if (!row || !row->GetOffer() || !row->WasButtonTouched(world)) continue;
        // Asked again at the moment of the tap, because the counts in mpResources may have changed
        // since Setup coloured the button.
        if (!CanTradeWithOffer(row->GetOffer())) return;
        // Both are set before the event goes out: the lock stops a second tap from buying again,
        // and the flag must already be there if the refresh comes back during the call.
        SetInputEnabled(false);
        mbRefreshAtOnce = true;
        BuyTradeOffer(row);
        return;
    }
}

void TradeOffersPopup::tableCellHighlight(engine::TableView*, engine::TableViewCell* cell, engine::Vec2 point) {
    const engine::Vec2 world = cell->convertToWorldSpace(point);
    for (TradeOfferCell* row : ShownRows())
        if (row->OnTouchBegan(world)) return;
}

void TradeOffersPopup::tableCellUnhighlight(engine::TableView*, engine::TableViewCell* cell, engine::Vec2 point) {
    const engine::Vec2 world = cell->convertToWorldSpace(point);
    for (TradeOfferCell* row : ShownRows())
        if (row->OnTouchEnded(world)) return;
}

// A resource with no entry in the map counts as not payable, whatever the amount. Holding exactly
// the amount is enough: 5 held for a price of 5 passes.
bool TradeOffersPopup::CanTradeWithOffer(const TradeOfferDefinition* offer) const {
    if (!offer || !mpResources) return false;
    auto held = mpResources->find(offer->mSoldByPlayer.miValue);
    return held != mpResources->end() && held->second >= offer->mSoldByPlayer.miAmount;
}

float TradeOffersPopup::GetTimeLeftOnOffer(const TradeOfferDefinition* offer) const {
    if (!offer) return 0.f;
    const unsigned long long tag = TradePort::GetOfferTag(offer->miID, mpTradePort->GetVillageID());
    TimeManager* time = TimeManager::getInstance();
    if (time && time->isEventRunning(tag)) return time->getSecondsLeft(tag);
    // An offer whose timer is not running shows its full duration.
    return static_cast<float>(offer->miTimer);
}

// Nothing is charged or removed here, and the row keeps its offer until a refresh event leads to a
// reload.
void TradeOffersPopup::BuyTradeOffer(TradeOfferCell* row) {
    if (!row || !row->GetOffer()) return;
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlaySoundFile(static_cast<SoundName>(kBuySound));
    sendEvent(new VRNEventBuyTradeOffer(new TradeOfferData(mpTradePort->GetVillageID(), row->GetOffer())));
}

int TradeOffersPopup::TradePortTier() {
    Profile* profile = Profile::GetInstance();
    const VillageDefinition* village = profile ? profile->CurrentVillageDefinition : nullptr;
    if (!village) return 0;
    int tier = 3;
    for (int building : kTradePortBuildings) {
        // The first building found decides. A village with 199 and 198 but no 200 fails the first
        // test, drops to tier 2 and returns there.
        if (village->GetEntityQuantity(building) > 0) return tier;
        --tier;
    }
    return 0;
}

void TradeOffersPopup::SkipTradeOffers() {
    Config* config = Config::GetInstance();
    Profile* profile = Profile::GetInstance();
    if (!config || !profile || !IsSkipCurrency(config->miSkipTradeOfferCurrency)) return;
    const auto currency = static_cast<CurrencyType>(config->miSkipTradeOfferCurrency);
    const int price = config->miSkipTradeOfferPrice;
    // Too little currency leads to the popup for getting more; nothing is charged and no reroll is
    // sent.
    if (profile->GetCurrencyValue(currency) < price) {
        if (SRScene* scene = SRScene::GetRunningSRScene()) scene->ShowPopupForMoreCurrency(currency, kSkipSource);
        return;
    }
    // The charge commits with the new draw, which the port saves as it makes it.
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (store) store->startTransaction();
    profile->ChargeCurrency(currency, price, kSkipSource);
    // Set ahead of the event, so that a refresh answered during the call is drawn at once instead
    // of after 1.15 seconds.
    mbRefreshAtOnce = true;
    sendEvent(new VRNEventRerollAllTradeOffers(mpTradePort->GetVillageID()));
    profile->SaveProfile();
    if (store) store->finishTransaction();
    if (!Fuseboxx::IsSupported()) return;
    Fuseboxx* analytics = Fuseboxx::GetInstance();
    if (!analytics) return;
    // The price goes into the field of the currency that was paid and the others stay 0. A skip
    // currency that is none of these three reports three zeros.
    const int runes = currency == kCurrencyRunes ? price : 0;
    const int coins = currency == kCurrencyCoins ? price : 0;
    const int influence = currency == kCurrencyInfluence ? price : 0;
    analytics->SendFuseboxxEvent(
        new FuseboxxEventTradeOfferRedrawLocalLevel(profile->GetLocalLevel(), runes, coins, influence));
    if (profile->CurrentVillageDefinition)
        analytics->SendFuseboxxEvent(new FuseboxxEventTradeOfferRedrawTier(TradePortTier(), runes, coins, influence));
}

bool TradeOffersPopup::HandleEvent(const VRNEvent* event) {
    if (!event || event->GetType() != kVRNEventRefreshTradeOfferList) return false;
    const auto* village = dynamic_cast<const VRNEventData<int>*>(event->GetData());
    if (!village || village->value != mpTradePort->GetVillageID()) return false;
    // Stops an update still waiting, so a burst of events leads to one redraw: events at 0 and 0.5
    // seconds with the normal delay give one update at 1.65. It also stops a pending unlock from
    // RunUpdate, whose part the new update takes over.
    stopActionByTag(kUpdateActionTag);
    const float delay = mbRefreshAtOnce ? 0.f : kUpdateDelay;
    // The flag speeds up one refresh; the next one waits the normal delay unless a trade or skip
    // sets it again.
    mbRefreshAtOnce = false;
    engine::Action* update =
        engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create([this] { RunUpdate(); }));
    update->setTag(kUpdateActionTag);
    runAction(update);
    return false;
}

void TradeOffersPopup::RunUpdate() {
    const float busy = RefreshList();
    if (busy <= 0.f) {
        SetInputEnabled(true);
        return;
    }
    engine::Action* back = engine::Sequence::create(engine::DelayTime::create(busy),
                                                    engine::CallFunc::create([this] { SetInputEnabled(true); }));
    // Sharing the update's tag lets a refresh that arrives during the slide cancel this unlock, so
    // input stays off until the newer update has finished.
    back->setTag(kUpdateActionTag);
    runAction(back);
}

// When an offer has gone, the change runs in three steps of 0.35 seconds: its row slides out to
// the right, the remaining rows move to their new slots, and new rows slide in from the left.
// Together they take the 1.05 seconds returned.
float TradeOffersPopup::RefreshList() {
    const std::vector<const TradeOfferDefinition*>& offers = mpTradePort->mvCurrentOffers;
    std::map<const TradeOfferDefinition*, engine::Vec2> kept;
    bool anyGone = false;
    std::vector<TradeOfferCell*> shown = ShownRows();
    // Walked from the top row down, so if two rows show the same offer, the position of the lower
    // one is written last and is kept.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        TradeOfferCell* row = *it;
        if (!row->GetOffer()) continue;
        if (std::find(offers.begin(), offers.end(), row->GetOffer()) != offers.end())
            kept[row->GetOffer()] = row->getPosition();
        else
            anyGone = true;
    }
    // With no offer gone there is nothing to slide out, so offers that were merely added appear at
    // once with the reload.
    if (!anyGone) {
        if (mpTable) mpTable->reloadData();
        return 0.f;
    }
    const float slot = mSlotSize.width;
    for (TradeOfferCell* row : shown) {
        if (!row->GetOffer() || kept.count(row->GetOffer())) continue;
        row->runAction(engine::EaseSineOut::create(engine::MoveBy::create(kSlideTime, engine::Vec2(slot, 0.f))));
    }
    // Runs 0.35 seconds after RefreshList has returned, so it holds copies of the noted positions.
    // They are looked up by offer, since the reload may have given each row a different one.
    auto reload = [this, kept, slot] {
        if (mpTable) mpTable->reloadData();
        for (TradeOfferCell* row : ShownRows()) {
            // The reload has just put the row in its final place; it is set back to where its
            // offer stood and moved from there. If the bottom offer goes, the offer at y 113
            // starts again at 113 and glides to 0.
            const engine::Vec2 target = row->getPosition();
            auto noted = kept.find(row->GetOffer());
            if (noted != kept.end()) {
                row->setPosition(noted->second);
                row->runAction(engine::EaseSineInOut::create(engine::MoveTo::create(kSlideTime, target)));
            } else {
                // A new offer's row waits one slot width to the left until the kept rows have
                // settled, then slides in.
                row->setPosition(target.x - slot, target.y);
                row->runAction(engine::Sequence::create(
                    engine::DelayTime::create(kSlideTime),
                    engine::EaseSineIn::create(engine::MoveBy::create(kSlideTime, engine::Vec2(slot, 0.f)))));
            }
        }
    };
    runAction(engine::Sequence::create(engine::DelayTime::create(kSlideTime), engine::CallFunc::create(reload)));
    return kRefreshTime;
}
