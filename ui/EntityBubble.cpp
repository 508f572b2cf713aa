/*
 * Builds the bubble that stands above or below a point on the map, with a title and content, a
 * bonus row, or a bonus row plus castle buttons. Each create function runs its init, which makes
 * the contents and hands them to Finish; that wraps them in a panel with an arrow and leaves the
 * bubble hidden. fadeIn then shows it, and fadeOutAndCleanup hides it and can remove it. The
 * bubble's origin is the point it belongs to, and the panel and buttons are placed around it. The
 * castle buttons call back into the bubble, which opens popups on the running scene.
 */
#include "ui/EntityBubble.h"

#include <algorithm>

#include "core/localisation/LocalisationManager.h"
#include "core/popups/PaintPopupData.h"
#include "core/popups/StorePopupData.h"
#include "core/scene/SRScene.h"
#include "data/CastleEntityDefinition.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "ui/SRButton.h"
#include "ui/SRCounter.h"
#include "ui/SRScale9Node.h"
#include "ui/TimerLabel.h"
#include "ui/WidgetCreate.h"

using engine::Size;
using engine::Vec2;

namespace {

const engine::Color3B kTextColor(97, 62, 34);

// Without a LocalisationManager the label comes out empty and the text is dropped, but the callers
// still get a label to lay out.
engine::Label* makeLabel(const std::string& text, FontConfigType font, int maxWidth) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->CreateLabel(text, font, engine::TextHAlignment::LEFT, maxWidth) : engine::Label::create();
}

}  // namespace

// --- creation --------------------------------------------------------------------------------------

EntityBubble* EntityBubble::create(std::string title, std::string text, bool below) {
    auto* bubble = new EntityBubble();
    // The lambda captures the parameters by reference, so it may only run before this function
    // returns. The same holds for the other create functions.
    return FinishCreate(bubble, [&] { return bubble->init(title, text, below); });
}

EntityBubble* EntityBubble::create(std::string title, engine::Node* content, bool below) {
    auto* bubble = new EntityBubble();
    return FinishCreate(bubble, [&] { return bubble->init(title, content, below); });
}

EntityBubble* EntityBubble::createForBonusDrop(CurrencyType currency, int amount, float seconds, bool below) {
    auto* bubble = new EntityBubble();
    return FinishCreate(bubble, [&] { return bubble->initForBonusDrop(currency, amount, seconds, below); });
}

EntityBubble* EntityBubble::createForCastle(CastleEntityDefinition* castle, engine::Color3B roof, engine::Color3B walls,
                                            bool upgrade, CurrencyType currency, int amount, float seconds,
                                            bool below) {
    auto* bubble = new EntityBubble();
    return FinishCreate(
        bubble, [&] { return bubble->initForCastle(castle, roof, walls, upgrade, currency, amount, seconds, below); });
}

EntityBubble::~EntityBubble() = default;

bool EntityBubble::init(std::string title, std::string text, bool below) {
    if (!Node::init()) return false;
    mbBelow = below;
    return Finish(createContents(title, text), below);
}

// A null content makes createContents return null, and Finish turns that into a failed init.
bool EntityBubble::init(std::string title, engine::Node* content, bool below) {
    if (!Node::init()) return false;
    mbBelow = below;
    return Finish(createContents(title, content), below);
}

bool EntityBubble::initForBonusDrop(CurrencyType currency, int amount, float seconds, bool below) {
    if (!Node::init()) return false;
    mbBelow = below;
    meCurrency = currency;
    miAmount = amount;
    mfSeconds = seconds;
    return Finish(createContentsForBonusDrop(currency, amount, seconds), below);
}

bool EntityBubble::initForCastle(CastleEntityDefinition* castle, engine::Color3B roof, engine::Color3B walls,
                                 bool upgrade, CurrencyType currency, int amount, float seconds, bool below) {
    if (!Node::init()) return false;
    mbBelow = below;
    meCurrency = currency;
    miAmount = amount;
    mfSeconds = seconds;
    // Only the pointer is kept, and it is used when the paint button is tapped, so the definition
    // has to stay alive as long as the bubble can be tapped.
    mpCastleDefinition = castle;
    mRoofColor = roof;
    mWallsColor = walls;
    if (!Finish(createContentsForBonusDrop(currency, amount, seconds), below)) return false;
    // An empty function means no button: upgrade depends on the flag, paint on there being a
    // castle. Both callbacks hold this bubble's address, so the buttons must not outlive it; they
    // sit in a menu that is the bubble's own child.
    mpButtons = createCastleButtons(upgrade ? std::function<void()>([this] { onUpgradeClicked(); }) : nullptr,
                                    castle ? std::function<void()>([this] { onPaintClicked(); }) : nullptr);
    mpButtons->setAnchorPoint(Vec2::ZERO);
    const Size& size = mpButtons->getContentSize();
    // Centres the row on the origin. With buttons 68 wide the menu is 218 wide and starts at -109,
    // which puts the upgrade button's centre at -75 and the paint button's at 75.
    mpButtons->setPosition(-size.width / 2.f, -size.height / 2.f);
    addChild(mpButtons);
    return true;
}

// Last step shared by all init functions; null contents or a panel that cannot be made fail the
// whole creation.
bool EntityBubble::Finish(engine::Node* contents, bool below) {
    if (!contents) return false;
    mpLabelBox = createLabelBox(contents, below);
    if (!mpLabelBox) return false;
    if (below) {
        // The panel hangs by its top edge 60 under the origin, or stands on its bottom edge 25
        // above it, so taller contents grow away from the point and never over it.
        mpLabelBox->setAnchorPoint(0.5f, 1.f);
        mpLabelBox->setPosition(0.f, -60.f);
    } else {
        mpLabelBox->setAnchorPoint(0.5f, 0.f);
        mpLabelBox->setPosition(0.f, 25.f);
    }
    addChild(mpLabelBox);
    // With no size, every anchor point falls on the origin, so the scaling in fadeIn and
    // fadeOutAndCleanup keeps the bubble at its point.
    setContentSize(Size::ZERO);
    // It has to start hidden, because fadeIn does nothing for a visible bubble.
    setVisible(false);
    return true;
}

// --- building blocks -------------------------------------------------------------------------------

engine::Node* EntityBubble::createLabelBox(engine::Node* contents, bool below) {
    const Size& inner = contents->getContentSize();
    // Leaves 15 free at each side and 10 above and under the contents: 200 by 60 gives a panel of
    // 230 by 80.
    Size size(inner.width + 30.f, inner.height + 20.f);
    SRScale9Node* box =
        SRScale9Node::create("bonustime_tooltip_01.png", "bonustime_tooltip_05.png", "bonustime_tooltip_03.png",
                             "bonustime_tooltip_02.png", "bonustime_tooltip_06.png", "bonustime_tooltip_04.png", size);
    if (!box) return nullptr;
    engine::Node* node = engine::Node::create();
    box->setAnchorPoint(Vec2::ZERO);
    // A strip of 20 is kept for the arrow on the side facing the point: under the panel normally,
    // over it when the bubble hangs below.
    box->setPosition(0.f, below ? 0.f : 20.f);
    node->addChild(box, 0);
    // Tiny contents leave the panel at its frames' minimum: lay out by the size it has.
    size = box->getContentSize();
    if (engine::Sprite* arrow = engine::Sprite::createWithSpriteFrameName("bonustime_tooltip_07.png")) {
        arrow->setFlippedY(below);
        arrow->setAnchorPoint(0.5f, 0.f);
        const float arrowHeight = arrow->getContentSize().height;
        // The arrow's tip ends at the node's outer edge. For a panel 80 high and an arrow 28 high
        // in a bubble below, it starts at 72 and ends at 100, covering 8 of the panel; it is
        // therefore added above the panel.
        arrow->setPosition(size.width / 2.f, below ? size.height - arrowHeight + 20.f : 0.f);
        node->addChild(arrow, 1);
    }
    contents->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Centred in the panel, not in the node, whose height includes the arrow's strip.
    contents->setPosition(size.width / 2.f, box->getPositionY() + size.height / 2.f);
    node->addChild(contents, 2);
    node->setContentSize(Size(size.width, size.height + 20.f));
    return node;
}

engine::Node* EntityBubble::createContents(std::string title, std::string text) {
    engine::Label* label = makeLabel(text, kFontConfigRegular20, static_cast<int>(kTextWidth));
    label->setColor(kTextColor);
    return createContents(title, label);
}

// Stacks the heading on the content and is as wide as the wider of the two. A heading of 120 by 30
// over content of 200 by 50 gives 200 by 80, with the heading starting at 50. The caller's node
// becomes a child here, and its anchor point and position are overwritten.
engine::Node* EntityBubble::createContents(std::string title, engine::Node* content) {
    if (!content) return nullptr;
    engine::Label* heading = makeLabel(title, kFontConfigBold24, static_cast<int>(kTextWidth));
    heading->setAnchorPoint(0.5f, 0.f);
    heading->setColor(kTextColor);
    content->setAnchorPoint(0.5f, 0.f);
    const Size& own = content->getContentSize();
    const Size& head = heading->getContentSize();
    const Size size(std::max(own.width, head.width), head.height + own.height);
    engine::Node* node = engine::Node::create();
    node->setContentSize(size);
    content->setPosition(size.width / 2.f, 0.f);
    heading->setPosition(size.width / 2.f, own.height);
    node->addChild(heading);
    node->addChild(content);
    return node;
}

// Lays out one row of icon, text and countdown, centred on a common middle line, with the amount
// as a badge on the icon.
engine::Node* EntityBubble::createContentsForBonusDrop(CurrencyType currency, int amount, float seconds) {
    engine::Node* node = engine::Node::create();
    const char* frame = currency == kCurrencyRunes ? "gui_rune.png" : currency == kCurrencyCoins ? "gui_coins.png" : "";
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(frame);
    SRCounter* badge = SRCounter::create(amount, SRCounter::kCounterBackgroundTile);
    LocalisationManager* texts = LocalisationManager::GetInstance();
    engine::Label* text = makeLabel(texts ? texts->GetValue("t_bonus_village") : std::string(), kFontConfigBold20, 0);
    text->setColor(engine::Color3B(113, 92, 38));
    text->setAnchorPoint(0.f, 0.5f);
    TimerLabel* countdown = TimerLabel::create(kFontConfigBold20, seconds, kTimerLabelModeClock, 0);
    if (countdown) {
        countdown->setColor(engine::Color3B(229, 112, 15));
        countdown->setAnchorPoint(0.f, 0.5f);
    }
    // Another currency has no icon: the row starts with the text.
    const Size iconSize = icon ? icon->getContentSize() : Size();
    const float countdownWidth = countdown ? countdown->getContentSize().width : 0.f;
    const float height = icon ? iconSize.height : text->getContentSize().height;
    // The 10 is the gap between icon and text. An icon of 40, a text of 120 and a countdown of 50
    // make 220, with the text at 50 and the countdown at 170. A countdown that could not be made
    // just shortens the row.
    const Size size(iconSize.width + text->getContentSize().width + countdownWidth + 10.f, height);
    node->setContentSize(size);
    if (icon) {
        icon->setAnchorPoint(0.f, 0.5f);
        icon->setPosition(0.f, size.height / 2.f);
        node->addChild(icon);
    }
    if (badge) {
        // Puts the badge's lower right corner on that of the icon.
        badge->setAnchorPoint(1.f, 0.f);
        badge->setPosition(iconSize.width, size.height / 2.f - iconSize.height / 2.f);
        node->addChild(badge);
    }
    text->setPosition(iconSize.width + 10.f, size.height / 2.f);
    node->addChild(text);
    if (countdown) {
        countdown->setPosition(text->getPositionX() + text->getContentSize().width, size.height / 2.f);
        node->addChild(countdown);
    }
    return node;
}

// The buttons capture copies of the callbacks, so the functions passed in need not live on after
// the call.
engine::Menu* EntityBubble::createCastleButtons(const std::function<void()>& upgrade,
                                                const std::function<void()>& paint) {
    engine::Menu* menu = engine::Menu::create();
    SRButton* upgradeButton = nullptr;
    SRButton* paintButton = nullptr;
    if (upgrade) {
        upgradeButton = SRButton::create(
            kButtonBGColor2, "upgrade_icon.png", "", [upgrade](engine::Ref*) { upgrade(); }, 68.f);
        if (upgradeButton) {
            upgradeButton->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
            menu->addChild(upgradeButton);
        }
    }
    if (paint) {
        paintButton = SRButton::create(
            kButtonBGColor2, "paint_icon.png", "", [paint](engine::Ref*) { paint(); }, 68.f);
        if (paintButton) {
            paintButton->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
            menu->addChild(paintButton);
        }
    }
    // Positions are measured from the upgrade button, with a zero size if there is none. The paint
    // button stays 150 to the right either way, so after centring, a single button keeps the side
    // it has in a pair.
    const Size size = upgradeButton ? upgradeButton->getContentSize() : Size();
    if (upgradeButton) upgradeButton->setPosition(size.width / 2.f, size.height / 2.f);
    if (paintButton) paintButton->setPosition(size.width / 2.f + 150.f, size.height / 2.f);
    menu->setContentSize(Size(size.width + 150.f, size.height));
    return menu;
}

void EntityBubble::onUpgradeClicked() {
    // Without a running SRScene the tap does nothing, and no popup data is created.
    if (SRScene* scene = SRScene::GetRunningSRScene())
        scene->TryToAddPopup(kSRPopupTypeVillageShop, new VillageShopPopupData(kShopModeCastles, -1), false);
}

void EntityBubble::onPaintClicked() {
    // The popup gets the castle and colours the bubble was created with.
    if (SRScene* scene = SRScene::GetRunningSRScene())
        scene->TryToAddPopup(kSRPopupTypePaint, new PaintPopupData(mpCastleDefinition, mRoofColor, mWallsColor), false);
}

// --- showing and hiding ----------------------------------------------------------------------------

void EntityBubble::fadeIn() {
    // A bubble already shown does not start its animation again; one that is still shrinking
    // counts as shown too.
    if (isVisible()) return;
    setVisible(true);
    // Grows from half size slightly past full size and settles back, each part taking half the
    // duration. Setting the scale first also undoes the half size a former fade out left.
    setScale(0.5f);
    runAction(engine::Sequence::create(engine::ScaleTo::create(FADE_IN_DURATION / 2.f, 1.05f),
                                       engine::ScaleTo::create(FADE_IN_DURATION / 2.f, 1.f)));
}

void EntityBubble::fadeOutAndCleanup(bool remove) {
    std::vector<engine::FiniteTimeAction*> steps;
    // A hidden bubble skips the shrinking, so with remove set it goes without a wait.
    if (isVisible()) {
        steps.push_back(engine::ScaleTo::create(FADE_OUT_DURATION, 0.5f));
        steps.push_back(engine::Hide::create());
    }
    // Must come last, since removal with cleanup ends the bubble's actions. The bubble may be
    // freed by it, so callers should not use their pointer afterwards.
    if (remove) steps.push_back(engine::RemoveSelf::create(true));
    // Hidden and not to be removed leaves no steps, and then no sequence is built.
    if (!steps.empty()) runAction(engine::Sequence::create(steps));
}
