/*
 * Shows one resource as an icon over a coloured tile, with the held amount in the corner. init
 * builds the lasting parts once, and SetResourceDefinition then fills them and can be called again
 * to show another resource. The amount and the red state are read at that moment, so a change in
 * the village's stock appears only after another call.
 */
#include "shop/ResourceEntityTableCell.h"

#include "data/ResourceDefinition.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "shop/ShopCellParts.h"
#include "ui/SRCounter.h"
#include "ui/SRScale9Node.h"
#include "village/definition/VillageDefinition.h"

using engine::Size;
using engine::Vec2;

ResourceEntityTableCell* ResourceEntityTableCell::create(VillageDefinition* village, const Size& size, bool fit,
                                                         ITableCellDestructionListener* listener) {
    auto* cell = new ResourceEntityTableCell(listener);
    if (!cell->init(village, size, fit)) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

bool ResourceEntityTableCell::init(VillageDefinition* village, const Size& size, bool fit) {
    if (!engine::Node::init()) return false;
    mpVillage = village;
    mbFit = fit;
    setContentSize(size);
    mpIcon = engine::Sprite::create();
    mpIcon->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(mpIcon, 0);
    mpBorder = ShopCellParts::CreateBorder(size);
    if (mpBorder) addChild(mpBorder, -1);
    mpCounter = SRCounter::create(0, SRCounter::kCounterBackgroundPlain);
    if (mpCounter) {
        addChild(mpCounter, 1);
        PlaceCounter();
    }
    return true;
}

void ResourceEntityTableCell::PlaceCounter() {
    const Size size = getContentSize();
    // Aligns the badge by its right edge, so this must run again whenever a new value may have
    // changed the badge's width.
    mpCounter->setPosition(size.width - ShopCellParts::kCountInset - mpCounter->getContentSize().width,
                           ShopCellParts::kCountInset);
}

void ResourceEntityTableCell::SetResourceDefinition(ResourceDefinition* resource) {
    mpResource = resource;
    if (mpTile) mpTile->removeFromParentAndCleanup(true);
    // Cleared at once because a null resource returns below without making a new tile.
    mpTile = nullptr;
    miHeld = 0;
    mbRed = false;
    if (!resource) return;
    const Size size = getContentSize();
    miHeld = mpVillage ? mpVillage->GetResourceQuantity(resource->miResourceID) : 0;
    // Either condition is enough: 5 held at a sell value of 0 is red, as is 0 held at a value of
    // 10.
    mbRed = miHeld < 1 || resource->miCurrentSellValue < 1;
    mpTile = ShopCellParts::CreateTile(mbRed, size);
    // Drawn at -2, beneath the border at -1 and the icon at 0.
    if (mpTile) addChild(mpTile, -2);
    if (engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(resource->msIconName))
        mpIcon->setSpriteFrame(frame);
    // Scaling follows the frame change because the fit depends on the new icon's size.
    if (mbFit)
        ShopCellParts::FitScale(mpIcon, size);
    else
        mpIcon->setScale(0.9f);
    if (mpCounter) {
        mpCounter->SetValue(miHeld, SRCounter::kCounterBackgroundPlain);
        PlaceCounter();
    }
}

void ResourceEntityTableCell::SetSelected(bool selected) {
    mbSelected = selected;
    if (mpBorder) mpBorder->setVisible(selected);
}
