/*
 * Lays out and updates one trade offer: a countdown over a ship, a panel with the goods given and
 * received, and a trade button. create builds the fixed parts through Initialize, and Setup then
 * binds an offer; it may be called again for another one, so it first clears what the last offer
 * left behind. The button's colour carries the state between the steps: Setup picks it from
 * canTrade, and OnTouchBegan reads it to decide whether the button reacts. The amounts held come
 * from a map the cell only points to.
 */
#include "shop/TradeOfferCell.h"

#include <algorithm>

#include "data/BonusDesc.h"
#include "data/Config.h"
#include "data/CurrencyType.h"
#include "data/EntityDefinition.h"
#include "data/ResourceDefinition.h"
#include "data/TradeOfferDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "ui/SRButton.h"
#include "ui/SRCounter.h"
#include "ui/SRScale9Node.h"
#include "ui/TimerLabel.h"
#include "ui/popups/PopupFrame.h"

namespace {
constexpr float kTimerY = 18.f;
constexpr float kTailGap = 24.f;
constexpr float kPanelWidth = 210.f;
constexpr float kPanelHeight = 86.f;
constexpr float kButtonGap = 24.f;
constexpr float kButtonPadding = 24.f;
constexpr float kButtonMinWidth = 118.f;
constexpr float kIconScale = 0.8f;
constexpr float kArrowDrop = 20.f;
constexpr float kShipBelowTimer = 10.f;
constexpr float kPressedScale = 0.9f;
constexpr float kInfluenceScale = 1.f;
// Tag by which Setup finds and stops the pending colour change of the offer shown before.
constexpr int kTimerColourAction = 1;
// The kind decides how miValue of a bonus is read: as a currency, as a resource id or as an entity
// id.
constexpr int kKindCurrency = 1;
constexpr int kKindResource = 2;
constexpr int kKindTool = 3;

// Falls back to the name as given when the lookup finds nothing, so the loader always gets a path
// to try.
std::string FullPath(const std::string& file) {
    std::string path = engine::FileUtils::getInstance()->fullPathForFilename(file);
    return path.empty() ? file : path;
}

// A badge replacing `old` on `parent`, its bottom-right corner at `corner`.
SRCounter* ReplaceBadge(engine::Node* parent, SRCounter* old, SRCounter* badge, const engine::Vec2& corner) {
    // The old badge goes even when there is no new one, so passing null simply clears it. Callers
    // store the result, which keeps their member from pointing at a removed badge.
    if (old) old->removeFromParent();
    if (!badge) return nullptr;
    badge->setAnchorPoint(1.f, 0.f);
    badge->setPosition(corner);
    parent->addChild(badge, 2);
    return badge;
}

// The bottom-right corner of `icon` as drawn, in its parent's space.
engine::Vec2 BottomRight(const engine::Sprite* icon) {
    // Takes the icon's position as its centre. An icon of 100 x 80 at (200, 50) with scale 0.8
    // gives (240, 18). Frame and scale must be set before, so callers run ShowIcon first.
    const engine::Size size = icon->getContentSize();
    return engine::Vec2(icon->getPositionX() + size.width * icon->getScaleX() / 2.f,
                        icon->getPositionY() - size.height * icon->getScaleY() / 2.f);
}
}  // namespace

TradeOfferCell* TradeOfferCell::create(const engine::Size& size, const std::map<int32_t, int32_t>* resources) {
    auto* cell = new TradeOfferCell();
    // The map is borrowed, not copied, and read again at each Setup, so it must outlive the cell.
    // It may be null; the given goods then show no count.
    cell->mpResources = resources;
    if (!cell->Initialize(size)) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

// The second remainder keeps the index within 0 to 2 for negative ids too: 7 gives 1, and -1 gives
// -1 + 3 = 2, where a plain % would give -1.
const char* TradeOfferCell::ShipFileFor(int offerId) { return kShipFiles[((offerId % 3) + 3) % 3]; }

bool TradeOfferCell::Initialize(const engine::Size& size) {
    mpTimer = TimerLabel::create(kFontConfigRegular18);
    engine::Sprite* tail = engine::Sprite::createWithSpriteFrameName("text_bubble_tail.png");
    SRScale9Node* panel = SRScale9Node::create("tile_04_01.png", "tile_04_02.png", "tile_04_03.png",
                                               engine::Size(kPanelWidth, kPanelHeight));
    mpGivenIcon = engine::Sprite::create();
    engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName("resource_tooltip_05.png");
    mpReceivedIcon = engine::Sprite::create();
    const std::string text = popupframe::Text("trade_offer_b");
    // This label only measures the text and is never added to the cell. A text 80 wide gives 104,
    // raised to the minimum of 118; one 120 wide gives 144.
    engine::Label* probe = SRButton::CreateButtonLabel(text.c_str());
    if (!mpTimer || !tail || !panel || !mpGivenIcon || !arrow || !mpReceivedIcon || !probe) return false;
    const float buttonWidth = std::max(probe->getContentSize().width + kButtonPadding, kButtonMinWidth);
    mpButton = SRButton::create(kButtonBGColor5, "", text.c_str(), nullptr, buttonWidth);
    if (!mpButton) return false;

    const float middle = size.height / 2.f;
    // Measured before any time is set. The whole row is laid out from this width, and Setup does
    // not move the parts again.
    const float timerWidth = mpTimer->getContentSize().width;
    mpTimer->setColor(GREEN_COLOR);
    // The timer runs over the ship's hull: a dark rim keeps it readable.
    popupframe::OutlineBrightAmount(mpTimer);
    mpTimer->setAnchorPoint(0.5f, 0.5f);
    mpTimer->setPosition(timerWidth / 2.f + MARGIN, kTimerY);
    addChild(mpTimer, 3);

    tail->setAnchorPoint(1.f, 0.5f);
    tail->setPosition(mpTimer->getPositionX() + timerWidth / 2.f + kTailGap, middle);
    addChild(tail, 1);

    panel->setAnchorPoint(0.f, 0.5f);
    // The panel starts 2 units left of the tail's right edge, so the two overlap without a seam;
    // the tail has the higher z and is drawn on top.
    const float panelX = tail->getPositionX() - 2.f;
    panel->setPosition(panelX, middle);
    addChild(panel);

    mpGivenIcon->setScale(kIconScale);
    // With the panel's left edge at 100 the icons are centred at 152.5 and 257.5, the arrow at
    // 205, and the button starts at 334.
    mpGivenIcon->setPosition(panelX + kPanelWidth * 0.25f, middle);
    addChild(mpGivenIcon, 1);
    arrow->setPosition(panelX + kPanelWidth / 2.f, middle - kArrowDrop);
    addChild(arrow, 1);
    mpReceivedIcon->setScale(kIconScale);
    mpReceivedIcon->setPosition(panelX + kPanelWidth * 0.75f, middle);
    addChild(mpReceivedIcon, 1);

    mpButton->setAnchorPoint(0.5f, 0.5f);
    mpButton->setPosition(panelX + kPanelWidth + kButtonGap + buttonWidth / 2.f, middle);
    addChild(mpButton, 1);

    // The row can come out wider than asked for: a timer of 60 and a button of 118 need 472, so a
    // requested 450 becomes 472 while 500 stays. Read the content size instead of assuming the one
    // passed in.
    const engine::Size rowSize(std::max(size.width, timerWidth + 84.f + kPanelWidth + buttonWidth), size.height);
    setContentSize(rowSize);
    SRScale9Node* border = SRScale9Node::create("tile_border_05.png", "tile_border_06.png", "", rowSize);
    if (!border) return false;
    border->setAnchorPoint(0.f, 0.f);
    border->setPosition(0.f, 0.f);
    addChild(border, -1);
    // Set last, so Setup refuses a cell whose construction stopped halfway.
    mbInitialized = true;
    return true;
}

bool TradeOfferCell::Setup(TradeOfferDefinition* offer, bool canTrade, float secondsLeft) {
    if (!mbInitialized || !offer) return false;
    mpOffer = offer;

    // Without this the change scheduled for the previous offer would still run and turn the new
    // timer red too early.
    mpTimer->stopActionByTag(kTimerColourAction);
    mpTimer->setSeconds(secondsLeft);
    // With 100 seconds left and a warning time of 30 the timer turns red after 70 seconds; with 20
    // left the result is 0 and it is red at once. Without a Config it turns red when the time runs
    // out.
    const float untilWarning = std::max(
        0.f,
        secondsLeft - static_cast<float>(Config::GetInstance() ? Config::GetInstance()->miTradeOfferWarningTime : 0));
    if (untilWarning <= 0.f) {
        mpTimer->setColor(RED_COLOR);
    } else {
        mpTimer->setColor(GREEN_COLOR);
        TimerLabel* timer = mpTimer;
        engine::Action* turn = engine::Sequence::create(
            engine::DelayTime::create(untilWarning), engine::CallFunc::create([timer] { timer->setColor(RED_COLOR); }));
        turn->setTag(kTimerColourAction);
        mpTimer->runAction(turn);
    }

    if (mpShip) mpShip->removeFromParent();
    // The ship is rebuilt each time because its file depends on the offer's id. If loading fails,
    // the cell goes on without a ship.
    mpShip = engine::AnimationNode::create(FullPath(ShipFileFor(offer->miID)));
    if (mpShip) {
        mpShip->setAnchorPoint(0.5f, 0.f);
        // The negative x scale mirrors the ship. Its z of 2 keeps it behind the timer, which has
        // 3.
        mpShip->setScale(-1.f, 1.f);
        mpShip->setPosition(mpTimer->getPositionX(), mpTimer->getPositionY() - kShipBelowTimer);
        addChild(mpShip, 2);
        mpShip->playSection("02", true);
    }

    SetupGiven(offer);
    SetupReceived(offer);
    const ButtonBGColor colour = canTrade ? kButtonBGColor2 : kButtonBGColor5;
    if (mpButton->GetColor() != colour) mpButton->SetNewBGColor(colour);
    return true;
}

// Hides the icon and returns false when the name is empty or the frame is unknown, so an old
// picture never stays on a reused cell. The callers then drop the badge as well.
bool TradeOfferCell::ShowIcon(engine::Sprite* icon, const std::string& frame, float scale) {
    engine::SpriteFrame* found =
        frame.empty() ? nullptr : engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    icon->setVisible(found != nullptr);
    if (!found) return false;
    icon->setSpriteFrame(found);
    icon->setScale(scale);
    return true;
}

void TradeOfferCell::SetupGiven(const TradeOfferDefinition* offer) {
    const BonusDesc& given = offer->mSoldByPlayer;
    Config* config = Config::GetInstance();
    const ResourceDefinition* resource =
        given.miKind == kKindResource && config ? config->GetResourceDefinition(given.miValue) : nullptr;
    if (!resource || !ShowIcon(mpGivenIcon, resource->msIconName, VISUAL_SCALE)) {
        mpGivenIcon->setVisible(false);
        mpGivenBadge = ReplaceBadge(this, mpGivenBadge, nullptr, engine::Vec2::ZERO);
        return;
    }
    auto held = mpResources ? mpResources->find(given.miValue) : std::map<int32_t, int32_t>::const_iterator();
    // A resource that has no entry in the map keeps its icon but gets no count.
    if (!mpResources || held == mpResources->end()) {
        mpGivenBadge = ReplaceBadge(this, mpGivenBadge, nullptr, engine::Vec2::ZERO);
        return;
    }
    char text[32];
    // Shows held against needed: 7 of 10 reads "7/10" on the second background, while 10 of 10
    // already counts as enough and takes the first.
    std::snprintf(text, sizeof(text), "%i/%i", held->second, given.miAmount);
    const auto background =
        held->second < given.miAmount ? SRCounter::kCounterBackground2 : SRCounter::kCounterBackground1;
    mpGivenBadge =
        ReplaceBadge(this, mpGivenBadge, SRCounter::create(std::string(text), background), BottomRight(mpGivenIcon));
}

void TradeOfferCell::SetupReceived(const TradeOfferDefinition* offer) {
    const BonusDesc& received = offer->mBoughtByPlayer;
    Config* config = Config::GetInstance();
    std::string frame;
    float scale = VISUAL_SCALE;
    if (received.miKind == kKindCurrency) {
        if (received.miValue == kCurrencyRunes) {
            frame = "puzzle_rune.png";
        } else if (received.miValue == kCurrencyInfluence) {
            frame = "gui_influence.png";
            scale = kInfluenceScale;
        } else {
            // Any currency other than runes and influence is drawn as a coin.
            frame = "puzzle_coin.png";
        }
    } else if (received.miKind == kKindResource && config) {
        if (const ResourceDefinition* resource = config->GetResourceDefinition(received.miValue))
            frame = resource->msIconName;
    } else if (received.miKind == kKindTool && config) {
        if (const EntityDefinition* tool = config->GetEntityDefinition(received.miValue))
            frame = tool->msGraphicName + ".png";
    }
    // An unknown kind, a missing definition or a missing Config leaves the name empty, and all of
    // them end here with neither icon nor badge.
    if (!ShowIcon(mpReceivedIcon, frame, scale)) {
        mpReceivedBadge = ReplaceBadge(this, mpReceivedBadge, nullptr, engine::Vec2::ZERO);
        return;
    }
    mpReceivedBadge =
        ReplaceBadge(this, mpReceivedBadge, SRCounter::create(received.miAmount, SRCounter::kCounterBackgroundPlain),
                     BottomRight(mpReceivedIcon));
}

bool TradeOfferCell::WasButtonTouched(const engine::Vec2& worldPoint) const {
    // The button is a direct child, so its box is in the cell's space and the world point has to
    // be converted first.
    return mpButton && mpButton->getBoundingBox().containsPoint(convertToNodeSpace(worldPoint));
}

bool TradeOfferCell::OnTouchBegan(const engine::Vec2& worldPoint) {
    // kButtonBGColor5 stands for an offer that cannot be traded; such a button does not shrink,
    // and the touch is reported as not taken.
    if (mpButton && mpButton->GetColor() != kButtonBGColor5 && WasButtonTouched(worldPoint)) {
        mpButton->setScale(kPressedScale);
        return true;
    }
    if (mpButton) mpButton->setScale(1.f);
    return false;
}

bool TradeOfferCell::OnTouchEnded(const engine::Vec2& worldPoint) {
    // The scale is restored before the test, so the release is checked against the full button:
    // 118 wide rather than 106.2. The colour is not looked at here; only OnTouchBegan tells
    // whether the button was active.
    if (mpButton) mpButton->setScale(1.f);
    return WasButtonTouched(worldPoint);
}
