/*
 * Builds and rebuilds one table cell from an entity, for the shop or for the board's tool panel,
 * with mbShopUse choosing between the two throughout. A factory fixes the mode, size and ruleset
 * once; SetEntityDefinition then clears the children, works out count, limit, requirements and
 * tile colour, and adds the parts in turn. The part pointers are plain references to children, so
 * they are reset whenever the children go. The lock and the count bar share a corner, and
 * whichever is added second triggers the shift. Selection lives outside the rebuild: it survives a
 * new entity and retires the "new" marker.
 */
#include "shop/EntityTableCell.h"

#include <cmath>
#include <string>

#include "board/BoardRandom.h"
#include "board/GameRuleset.h"
#include "core/events/VRNEventManager.h"
#include "core/localisation/LocalisationManager.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "profile/Profile.h"
#include "shop/ShopCellParts.h"
#include "shop/ShopEvents.h"
#include "ui/FingerPointer.h"
#include "ui/GUINodes.h"
#include "ui/SRButton.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/definition/VillageDefinition.h"

using engine::Size;
using engine::Vec2;

namespace {
constexpr int kCaravanAction = 19;
// Fixed width of the price bar, so a longer price does not widen the badge.
constexpr float kToolBadgeWidth = 110.f;
constexpr float kBadgeInset = 6.f;
constexpr float kUseBadgeInset = 8.f;
constexpr float kFingerRotation = -40.f;

bool HasCaravanAction(const EntityDefinition* entity) {
    for (const ActionDesc& action : entity->mvActions)
        if (action.miType == kCaravanAction) return true;
    return false;
}

// Shared tail of both factories. A cell whose init fails has not reached the autorelease pool yet,
// so it is deleted directly; a good one is returned autoreleased, and the caller must add it to a
// parent or retain it to keep it.
EntityTableCell* Make(VillageDefinition* village, GameRuleset* ruleset, const Size& size, bool shopUse,
                      EntityTableCell* cell) {
    if (!cell->init(village, ruleset, size, shopUse)) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}
}  // namespace

EntityTableCell* EntityTableCell::createWithVillage(VillageDefinition* village, const Size& size,
                                                    ITableCellDestructionListener* listener) {
    if (!village) return nullptr;
    return Make(village, nullptr, size, true, new EntityTableCell(listener));
}

EntityTableCell* EntityTableCell::createForBoard(GameRuleset* ruleset, const Size& size,
                                                 ITableCellDestructionListener* listener) {
    if (!ruleset) return nullptr;
    return Make(nullptr, ruleset, size, false, new EntityTableCell(listener));
}

// A ruleset passed in wins over the village's. With neither, mpRuleset stays null and the limit
// check in SetEntityDefinition counts as not reached.
bool EntityTableCell::init(VillageDefinition* village, GameRuleset* ruleset, const Size& size, bool shopUse) {
    if (!engine::Node::init()) return false;
    mpVillage = village;
    mpRuleset = ruleset ? ruleset : (village ? village->GetGameRuleset() : nullptr);
    mbShopUse = shopUse;
    setContentSize(size);
    return true;
}

void EntityTableCell::SetEntityDefinition(EntityDefinition* entity) {
    mpEntity = entity;
    // Must come before the pointers are nulled and anything is added: the old tile, picture, bar,
    // lock, badges, finger and a marker still flying off all go here. The cleanup also stops their
    // running actions, among them the marker's callback into this cell.
    removeAllChildrenWithCleanup(true);
    mpTile = nullptr;
    mpPicture = nullptr;
    mpBorder = nullptr;
    mpNewMarker = nullptr;
    mpCountBar = nullptr;
    miOwned = 0;
    mbRed = false;
    if (!entity) return;
    const Size size = getContentSize();
    Profile* profile = Profile::GetInstance();
    const int id = entity->miID;

    // The shop counts what stands in the village, the board counts the tools held by the profile.
    // A missing village or profile counts as 0.
    if (mbShopUse)
        miOwned = mpVillage ? mpVillage->GetEntityQuantity(id) : 0;
    else
        miOwned = profile ? profile->GetToolQuantity(id) : 0;
    // Reaching the limit is enough: with 3 owned and 3 available the entry is at its limit.
    // Without a ruleset or its village there is no limit.
    const bool atLimit = mpRuleset && mpRuleset->GetVillage() && miOwned >= mpRuleset->GetEntityAvailabilityCount(id);

    // Stays true on the board, so a tool there never gets the ghost or the lock.
    bool requirementsMet = true;
    if (mbShopUse && mpVillage) {
        // All three conditions must hold. Without a profile the level and influence checks fail,
        // and the entry is shown as locked.
        const bool levelMet = profile && profile->Level >= mpVillage->GetLevelRequiredForEntityWithOffset(entity);
        const bool buildingsMet = mpVillage->CheckIfHaveRequiredBuildingsForEntity(entity);
        const bool influenceMet = profile && entity->mfRequiredInfluence <= static_cast<float>(profile->MaxInfluence);
        requirementsMet = levelMet && buildingsMet && influenceMet;
        const int price = entity->GetBuyNowPrice();
        // A price of 0 means the entry cannot be had for currency at all, not that it is free;
        // then the village's resources alone decide.
        const bool payableInCurrency = price >= 1 && profile && profile->GetCurrencyValueForEntity(entity) >= price;
        // Either way of paying is enough. With price 50, 60 in currency and too few resources the
        // tile stays normal; with 40 in currency it turns red. Unmet requirements or a reached
        // limit make it red however much the player has.
        mbRed = !requirementsMet || atLimit ||
                (!payableInCurrency && !mpVillage->CheckIfHaveEnoughResourcesForEntity(entity));
    } else if (!mbShopUse) {
        mbRed = miOwned < 1;
    }
    mpTile = ShopCellParts::CreateTile(mbRed, size);
    if (mpTile) addChild(mpTile, -2);

    // Runs before AddCountOrBadges, since it may add the lock that the count has to make room for.
    AddPicture(requirementsMet);

    mpBorder = ShopCellParts::CreateBorder(size);
    if (mpBorder) addChild(mpBorder, -2);

    if (mbShopUse && entity->mbNew) AddNewMarker();

    // An entry that also has resource prices gets no coin, even when it has a currency price too.
    if (mbShopUse && entity->GetBuyNowPrice() > 0 && entity->mmPrices.empty()) {
        if (engine::Sprite* coin =
                engine::Sprite::createWithSpriteFrameName(SRButton::GetIconForCurrency(entity->meCurrency))) {
            const Size coinSize = coin->getContentSize();
            coin->setPosition(coinSize.width * 0.5f + 10.f, coinSize.height * 0.5f + 10.f);
            addChild(coin, 2, kCoinTag);
        }
    }
    AddCountOrBadges(atLimit);
    // mbSelected is not reset by a rebuild, so the fresh border has to take over the state of the
    // one just removed.
    if (mbSelected && mpBorder) mpBorder->setVisible(true);
}

// Adds the picture, or its ghost with the lock when the requirements are not met. Without a
// picture nothing is added, neither caravan icon nor lock. If the ghost cannot be made, the
// picture itself is shown and no lock is added, because the lock follows the ghost.
void EntityTableCell::AddPicture(bool requirementsMet) {
    Config* config = Config::GetInstance();
    engine::Node* picture = config ? config->GenerateBuildingFromStruct(mpEntity, false) : nullptr;
    if (!picture) return;
    const Size size = getContentSize();
    if (mbShopUse && HasCaravanAction(mpEntity)) {
        const bool road = mpVillage && mpVillage->mbEndCaravanOnRoad;
        if (engine::Sprite* caravan = engine::Sprite::createWithSpriteFrameName(
                road ? "gui_list_caravan_icon.png" : "gui_list_caravan_02_icon.png")) {
            caravan->setAnchorPoint(Vec2::ZERO);
            caravan->setPosition(6.f, 6.f);
            addChild(caravan, 3);
        }
    }
    picture->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    engine::Node* shown = picture;
    if (requirementsMet || !mbShopUse) {
        // The picture may be a tree of nodes; without cascading, the opacity would stop at its
        // root.
        picture->setCascadeOpacityEnabled(true);
        picture->setOpacity(kPictureOpacity);
    } else if (engine::Sprite* ghost = GUINodes::CreateGhost(picture)) {
        ghost->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        // The ghost takes over the picture's scale with its sign, so a mirrored building stays
        // mirrored.
        ghost->setScaleX(picture->getScaleX());
        ghost->setScaleY(picture->getScaleY());
        ghost->setOpacity(kGhostOpacity);
        shown = ghost;
    }
    if (!mbShopUse) {
        // The board ignores the picture's own size of scale and keeps only its direction: 0.4
        // becomes 0.9, -0.4 becomes -0.9.
        shown->setScaleX(shown->getScaleX() < 0.f ? -0.9f : 0.9f);
        shown->setScaleY(shown->getScaleY() < 0.f ? -0.9f : 0.9f);
    } else if (mpEntity->meEntityType == kEntityTypeTool) {
        ShopCellParts::FillScale(shown, size);
    } else {
        ShopCellParts::FitScale(shown, size);
    }
    shown->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(shown, 0);
    mpPicture = shown;
    if (shown != picture) AddLocker();
}

void EntityTableCell::AddNewMarker() {
    mpNewMarker = engine::Sprite::createWithSpriteFrameName("gui_new.png");
    if (!mpNewMarker) return;
    mpNewMarker->setAnchorPoint(Vec2(0.67f, 1.f));
    mpNewMarker->setPosition(23.f, getContentSize().height);
    // Each marker starts its swing at its own angle and time, so a row of new entries does not sway
    // in step.
    mpNewMarker->setRotation(BoardRandom::Uniform() * 10.f);
    const float first = BoardRandom::Uniform();
    mpNewMarker->runAction(engine::Sequence::create(
        engine::EaseSineInOut::create(engine::RotateTo::create(first, -10.f)),
        engine::CallFuncN::create([this](engine::Node* marker) { NewMarkerFirstDeviationCallback(marker); }), nullptr));
    addChild(mpNewMarker, 2);
}

// Endless swing after the first turn has ended at -10 degrees: 10 forward to 0, then back to -10.
// The way back is an absolute RotateTo, so each round ends at the same angle and no drift builds
// up.
void EntityTableCell::NewMarkerFirstDeviationCallback(engine::Node* marker) {
    marker->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::EaseSineInOut::create(engine::RotateBy::create(1.f, 10.f)),
                                 engine::EaseSineInOut::create(engine::RotateTo::create(1.f, -10.f)), nullptr)));
}

// The shop shows a count even at 0, the board only from 1 on. The two badges below are therefore
// reached only for a board tool the player has none of.
void EntityTableCell::AddCountOrBadges(bool atLimit) {
    const Size size = getContentSize();
    if (mbShopUse || miOwned >= 1) {
        mpCountBar = ShopCellParts::CreateCountBar(
            std::to_string(miOwned), atLimit ? ShopCellParts::kCountAtLimitColor : ShopCellParts::kCountColor,
            miOwned == 0, size);
        if (mpCountBar) addChild(mpCountBar, 1);
        PlaceCountBesideLocker();
        return;
    }
    if (engine::Node* price = CreateToolBuyBackground()) {
        price->setAnchorPoint(Vec2(0.5f, 0.f));
        price->setPosition(size.width * 0.5f, kBadgeInset);
        // Both badges carry the coin marker's tag, so RemoveCoin takes them away together.
        addChild(price, 2, kCoinTag);
    }
    if (engine::Node* use = CreateUseNode()) {
        use->setAnchorPoint(Vec2(0.f, 1.f));
        use->setPosition(kUseBadgeInset, size.height - kUseBadgeInset);
        use->setVisible(mpEntity->meCurrency != kCurrencyNone);
        addChild(use, 2, kCoinTag);
    }
}

engine::Node* EntityTableCell::CreateToolBuyBackground() {
    const bool coins = mpEntity->meCurrency == kCurrencyCoins;
    SRScaleBar* bar = SRScaleBar::create(coins ? "gui_tool_btn_01.png" : "gui_tool_btn_03.png",
                                         coins ? "gui_tool_btn_02.png" : "gui_tool_btn_04.png", kToolBadgeWidth);
    if (!bar) return nullptr;
    if (engine::Node* content = CreateToolBuyContent()) {
        content->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        content->setPosition(bar->getContentSize().width * 0.5f, bar->getContentSize().height * 0.5f);
        bar->addChild(content, 1);
    }
    return bar;
}

engine::Node* EntityTableCell::CreateToolBuyContent() {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    if (!texts || mpEntity->meCurrency == kCurrencyNone) return nullptr;
    // The price the board charges: the factor's product rounded up.
    Config* config = Config::GetInstance();
    const float factor = config ? config->mfBoardToolPriceMultiplier : 1.f;
    // With a price of 15 and a factor of 1.5 the product 22.5 is shown as 23. Without Config the
    // factor is 1 and the price stays as it is.
    const int price = static_cast<int>(std::ceil(static_cast<float>(mpEntity->GetBuyNowPrice()) * factor));
    engine::Label* label = texts->CreateLabel(std::to_string(price), kFontConfigRegular20);
    engine::Sprite* icon =
        engine::Sprite::createWithSpriteFrameName(SRButton::GetIconForCurrency(mpEntity->meCurrency));
    if (icon) icon->setScale(0.7f);
    return ShopCellParts::CreateLabelWithIcon(label, icon);
}

engine::Node* EntityTableCell::CreateUseNode() {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    if (!texts) return nullptr;
    engine::Label* label = texts->CreateLabel(texts->GetValue("use_tool"), kFontConfigRegular20);
    if (!label) return nullptr;
    // Created only to measure the end cap; it is not added to the cell. The bar is as wide as the
    // text plus one cap on each side: caps of 12 and a text of 60 give 84.
    engine::Sprite* end = engine::Sprite::createWithSpriteFrameName("tile_counter_01.png");
    const float endWidth = end ? end->getContentSize().width : 0.f;
    SRScaleBar* bar = SRScaleBar::create("tile_counter_01.png", "tile_counter_02.png",
                                         2.f * endWidth + label->getContentSize().width);
    if (!bar) return nullptr;
    label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    label->setPosition(bar->getContentSize().width * 0.5f, bar->getContentSize().height * 0.5f);
    bar->addChild(label, 1);
    return bar;
}

void EntityTableCell::SetSelected(bool selected) {
    mbSelected = selected;
    if (mpBorder) mpBorder->setVisible(selected);
    if (!selected || !mpNewMarker) return;
    engine::Sprite* marker = mpNewMarker;
    // Cleared before the exit animation starts: the marker remains a child until RemoveSelf, but
    // selecting again finds no marker and cannot start a second exit or send the event twice.
    mpNewMarker = nullptr;
    // The endless swing has to end here, or it would go on turning the marker while it flies off.
    marker->stopAllActions();
    const float height = marker->getContentSize().height;
    // A short dip of 10, then up and to the right. For a marker 40 high the rise is 44, which
    // leaves it 34 above its start when it is removed.
    marker->runAction(
        engine::Sequence::create(engine::EaseSineOut::create(engine::MoveBy::create(0.05f, Vec2(0.f, -10.f))),
                                 engine::EaseSineIn::create(engine::MoveBy::create(0.1f, Vec2(10.f, 1.1f * height))),
                                 engine::RemoveSelf::create(), nullptr));
    // The mark is cleared on the entity itself, so later rebuilds do not bring the marker back.
    if (mpEntity) mpEntity->mbNew = false;
    sendEvent(new VRNEventNewMarkerRemoved());
}

void EntityTableCell::AddLocker() {
    if (getChildByTag(kLockerTag)) return;
    engine::Sprite* lock = engine::Sprite::createWithSpriteFrameName("gui_locked.png");
    if (!lock) return;
    const Size lockSize = lock->getContentSize();
    lock->setPosition(getContentSize().width - lockSize.width * 0.5f - kLockerInset,
                      lockSize.height * 0.5f + kLockerInset);
    addChild(lock, 3, kLockerTag);
    PlaceCountBesideLocker();
}

// Called after the lock and after the count bar are added; the first call finds one of them
// missing and does nothing, so their order does not matter.
void EntityTableCell::PlaceCountBesideLocker() {
    engine::Node* lock = getChildByTag(kLockerTag);
    if (!lock || !mpCountBar) return;
    // The lock takes the count's corner: the count moves to its left, where it stays readable.
    const float lockLeft = lock->getPositionX() - lock->getContentSize().width * 0.5f;
    // For a lock centred at x 129 and 30 wide, its left edge is 114; a bar 40 wide then goes to x
    // 72, which leaves a gap of 2.
    mpCountBar->setPositionX(lockLeft - 2.f - mpCountBar->getContentSize().width);
}

bool EntityTableCell::HasLocker() const { return getChildByTag(kLockerTag) != nullptr; }

void EntityTableCell::SpawnFinger(bool fade) {
    // The tag is the only record of the finger. One that is still fading out keeps its tag, so no
    // new finger appears until it has gone.
    if (getChildByTag(kFingerTag)) return;
    FingerPointer* finger = FingerPointer::create(kFingerRotation, FingerPointer::kAnimationTap);
    if (!finger) return;
    finger->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    addChild(finger, 4, kFingerTag);
    if (fade) {
        finger->setOpacity(0);
        finger->runAction(engine::EaseSineInOut::create(engine::FadeIn::create(0.4f)));
    }
}

bool EntityTableCell::HasFinger() const { return getChildByTag(kFingerTag) != nullptr; }

void EntityTableCell::RemoveFinger(bool fade) {
    engine::Node* finger = getChildByTag(kFingerTag);
    if (!finger) return;
    if (!fade) {
        finger->removeFromParentAndCleanup(true);
        return;
    }
    // Stops a fade-in that may still be running, which would otherwise work against the fade-out.
    finger->stopAllActions();
    finger->runAction(engine::Sequence::create(engine::EaseSineInOut::create(engine::FadeOut::create(0.2f)),
                                               engine::RemoveSelf::create(), nullptr));
}

// Loops because a lookup by tag returns one child at a time and the board's two badges share the
// tag. Each pass removes the child it found, so the loop ends.
void EntityTableCell::RemoveCoin() {
    while (engine::Node* coin = getChildByTag(kCoinTag)) coin->removeFromParentAndCleanup(true);
}
