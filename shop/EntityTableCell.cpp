#include "shop/EntityTableCell.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/localisation/LocalisationManager.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "profile/Profile.h"
#include "ui/SRCounter.h"
#include "ui/SRScale9Node.h"

namespace {
constexpr float kPictureHeight = 84.f;
constexpr float kBadgeInset = 8.f;
}  // namespace

EntityTableCell* EntityTableCell::createForBoard(GameRuleset* ruleset, const engine::Size& size,
                                                 ITableCellDestructionListener* listener) {
    auto* cell = new EntityTableCell(listener);
    if (!cell->init(ruleset, size)) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

bool EntityTableCell::init(GameRuleset* ruleset, const engine::Size& size) {
    if (!engine::Node::init()) return false;
    mpRuleset = ruleset;
    setContentSize(size);
    if (SRScale9Node* panel = SRScale9Node::create("tile_01_01.png", "tile_01_02.png", "tile_01_03.png", size))
        addChild(panel, 0);
    mpSelection = SRScale9Node::create("tile_border_01.png", "tile_border_02.png", "", size);
    if (mpSelection) {
        mpSelection->setVisible(false);
        addChild(mpSelection, 5);
    }
    return true;
}

void EntityTableCell::SetEntityDefinition(EntityDefinition* entity) {
    mpEntity = entity;
    if (mpContent) mpContent->removeFromParentAndCleanup(true);
    mpContent = nullptr;
    RemoveCoin();
    if (!entity) return;
    const engine::Size size = getContentSize();
    mpContent = engine::Node::create();
    addChild(mpContent, 1);
    // Tools are drawn from their image name, as the banner and the pick markers draw them.
    if (engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(entity->msGraphicName + ".png")) {
        const float height = picture->getContentSize().height;
        if (height > 0.f) picture->setScale(std::min(1.2f, kPictureHeight / height));
        picture->setPosition(size.width / 2.f, size.height / 2.f + 6.f);
        mpContent->addChild(picture);
    }
    Profile* profile = Profile::GetInstance();
    const int held = profile ? profile->GetToolQuantity(entity->miID) : 0;
    if (held > 0) {
        if (SRCounter* count = SRCounter::create(held, SRCounter::kCounterBackgroundPlain)) {
            count->setAnchorPoint(engine::Vec2(1.f, 1.f));
            count->setPosition(size.width - kBadgeInset, size.height - kBadgeInset);
            mpContent->addChild(count, 2);
        }
        return;
    }
    if (entity->meCurrency != kCurrencyCoins && entity->meCurrency != kCurrencyRunes) return;
    if (entity->GetBuyNowPrice() < 1) return;  // a unique tool has no price to show
    // None held: the price of an instant purchase on the board.
    Config* config = Config::GetInstance();
    const float factor = config ? config->mfBoardToolPriceMultiplier : 1.f;
    const int price = static_cast<int>(std::ceil(static_cast<float>(entity->GetBuyNowPrice()) * factor));
    auto* coin = engine::Node::create();
    coin->setPosition(kBadgeInset, kBadgeInset);
    const char* icon = entity->meCurrency == kCurrencyCoins ? "gui_coins_02.png" : "gui_rune_02.png";
    float width = 0.f;
    if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(icon)) {
        sprite->setAnchorPoint(engine::Vec2::ZERO);
        coin->addChild(sprite);
        width = sprite->getContentSize().width;
    }
    LocalisationManager* texts = LocalisationManager::GetInstance();
    if (engine::Label* label = texts ? texts->CreateLabel(std::to_string(price), kFontConfigBold20) : nullptr) {
        label->setAnchorPoint(engine::Vec2(0.f, 0.f));
        label->setPosition(width + 2.f, 4.f);
        coin->addChild(label);
    }
    addChild(coin, 2, kCoinTag);
}

void EntityTableCell::SetSelected(bool selected) {
    mbSelected = selected;
    if (mpSelection) mpSelection->setVisible(selected);
}

void EntityTableCell::AddLocker() {
    if (getChildByTag(kLockerTag)) return;
    engine::Sprite* lock = engine::Sprite::createWithSpriteFrameName("gui_locked.png");
    if (!lock) return;
    lock->setAnchorPoint(engine::Vec2(1.f, 0.f));
    lock->setPosition(getContentSize().width - kLockerInset, kLockerInset);
    addChild(lock, 4, kLockerTag);
}

void EntityTableCell::RemoveCoin() {
    while (engine::Node* coin = getChildByTag(kCoinTag)) coin->removeFromParentAndCleanup(true);
}
