/*
 * Shows one castle entity in a shop cell that can be reused for another. SetEntity throws away all
 * children and rebuilds them from the land's save and the player's profile, caching the built
 * count and affordability for the getters. Selection is separate state: it survives a rebuild and
 * is applied to each new border.
 */
#include "shop/CastleEntityTableCell.h"

#include <string>

#include "data/CastleEntityDefinition.h"
#include "engine/scene/Sprite.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandSave.h"
#include "profile/Profile.h"
#include "shop/ShopCellParts.h"
#include "ui/SRScale9Node.h"
#include "ui/SRScaleBar.h"
#include "village/buildings/EntityGraphicalRepresentation.h"

using engine::Size;
using engine::Vec2;

CastleEntityTableCell* CastleEntityTableCell::create(LandDefinition* land, const Size& size,
                                                     ITableCellDestructionListener* listener) {
    auto* cell = new CastleEntityTableCell(land, listener);
    if (!cell->init(size)) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

bool CastleEntityTableCell::init(const Size& size) {
    if (!engine::Node::init()) return false;
    setContentSize(size);
    return true;
}

void CastleEntityTableCell::SetEntity(CastleEntityDefinition* castle) {
    // Count and affordability are worked out only when the entity changes. Passing null first and
    // then the same entity forces a rebuild.
    if (castle == mpEntity) return;
    mpEntity = castle;
    // The children die here, so the pointers to them must be cleared before the null check; an
    // emptied cell then reports no parts, a count of 0 and not affordable.
    removeAllChildrenWithCleanup(true);
    mpTile = nullptr;
    mpPicture = nullptr;
    mpBorder = nullptr;
    mpCountBar = nullptr;
    miBuilt = 0;
    mbAffordable = false;
    if (!castle) return;
    const Size size = getContentSize();
    LandSave* save = mpLand ? mpLand->GetLandSave() : nullptr;
    Profile* profile = Profile::GetInstance();
    miBuilt = save ? save->getEntityCount(castle->miID) : 0;
    // A balance equal to the price is enough. Without a profile, land or save the entity counts as
    // unaffordable.
    mbAffordable = profile && save && profile->GetCurrencyValueForEntity(castle) >= castle->GetBuyNowPrice() &&
                   save->canBuildEntity(castle);
    mpTile = ShopCellParts::CreateTile(!mbAffordable, size);
    // The tile and the border share depth -2, and the border is added later, so it is drawn over
    // the tile but behind the picture.
    if (mpTile) addChild(mpTile, -2);

    if (EntityGraphicalRepresentation* picture = EntityGraphicalRepresentation::create(castle)) {
        picture->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        picture->setCascadeOpacityEnabled(true);
        // 229 of 255 is about 90 percent; it reaches the picture's sprites only through the
        // cascading set above.
        picture->setOpacity(kPictureOpacity);
        ShopCellParts::FitScale(picture, size);
        picture->setPosition(size.width * 0.5f, size.height * 0.5f);
        addChild(picture, 0);
        mpPicture = picture;
        // AddCorners reads mpPicture, so the pointer has to be set before this call.
        if (!castle->mbCastle) AddCorners(mbAffordable);
    }

    mpBorder = ShopCellParts::CreateBorder(size);
    if (mpBorder) {
        mpBorder->setVisible(mbSelected);
        addChild(mpBorder, -2);
    }
    // Castle pieces are counted in gold whether or not the land has reached their limit.
    mpCountBar =
        ShopCellParts::CreateCountBar(std::to_string(miBuilt), ShopCellParts::kCountAtLimitColor, miBuilt == 0, size);
    if (mpCountBar) addChild(mpCountBar, 1);
}

// Draws one corner frame four times, mirrored to suit. Each anchor is the sprite's own matching
// corner, so the marks stay inside the picture; as its children they also follow its scale and
// opacity.
void CastleEntityTableCell::AddCorners(bool affordable) {
    const char* frame = affordable ? "shop_corner.png" : "shop_corner_02.png";
    const Size picture = mpPicture->getContentSize();
    struct Corner {
        bool flipX;
        bool flipY;
        Vec2 anchor;
        Vec2 position;
    };
    const Corner corners[] = {
        {false, false, Vec2(0.f, 1.f), Vec2(0.f, picture.height)},
        {true, false, Vec2(1.f, 1.f), Vec2(picture.width, picture.height)},
        {false, true, Vec2(0.f, 0.f), Vec2(0.f, 0.f)},
        {true, true, Vec2(1.f, 0.f), Vec2(picture.width, 0.f)},
    };
    for (const Corner& corner : corners) {
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
        // All four use the same frame, so if one cannot be made the rest would fail as well.
        if (!sprite) return;
        sprite->setFlippedX(corner.flipX);
        sprite->setFlippedY(corner.flipY);
        sprite->setAnchorPoint(corner.anchor);
        sprite->setPosition(corner.position);
        mpPicture->addChild(sprite, 100);
    }
}

void CastleEntityTableCell::SetSelected(bool selected) {
    // Stored even when there is no border yet, so the next SetEntity can apply it.
    mbSelected = selected;
    if (mpBorder) mpBorder->setVisible(selected);
}
