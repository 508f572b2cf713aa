/*
 * Keeps a fixed set of sprites and lets setData assign pictures to them from the left. Visibility
 * and tag together say what a sprite shows, and the touch lookups rely on both.
 */
#include "quests/FriendIconRow.h"

#include "engine/scene/Sprite.h"

bool FriendIconRow::init(unsigned int index) {
    if (!engine::Node::init()) return false;
    setIdx(static_cast<int>(index));
    setContentSize(engine::Size(kPerRow * kIconSize + (kPerRow - 1) * kGap, kIconSize + kGap));
    for (int i = 0; i < kPerRow; ++i) {
        engine::Sprite* sprite = engine::Sprite::create();
        if (!sprite) return false;
        sprite->setAnchorPoint(0.5f, 0.5f);
        // Centres lie at x 40, 130, 220, 310 and 400.
        sprite->setPosition(i * kGap + (i + 0.5f) * kIconSize, kIconSize / 2.f);
        sprite->setVisible(false);
        sprite->setTag(-1);
        addChild(sprite);
        mvSprites.push_back(sprite);
    }
    return true;
}

void FriendIconRow::setData(const std::vector<int>& ids) {
    size_t next = 0;
    for (int id : ids) {
        if (next >= mvSprites.size()) break;
        const std::string picture = PictureFor(id);
        // Does not advance next: if the second of three ids has no picture, the third takes sprite
        // 1, and sprites 2 to 4 are hidden.
        if (picture.empty()) continue;
        engine::Sprite* sprite = mvSprites[next++];
        sprite->setSpriteFrame(picture);
        const engine::Size size = sprite->getContentSize();
        // Each axis is fitted separately: a 160 x 100 frame gets the scales 0.5 and 0.8.
        sprite->setScale(size.width > 0.f ? kIconSize / size.width : 1.f,
                         size.height > 0.f ? kIconSize / size.height : 1.f);
        sprite->setVisible(true);
        sprite->setTag(id);
    }
    for (; next < mvSprites.size(); ++next) {
        mvSprites[next]->setVisible(false);
        mvSprites[next]->setTag(-1);
    }
}

const engine::Sprite* FriendIconRow::TouchedSprite(engine::Vec2 point) const {
    // Hidden sprites keep their place and old picture, so their box alone would still match.
    for (const engine::Sprite* sprite : mvSprites)
        if (sprite->isVisible() && sprite->getBoundingBox().containsPoint(point)) return sprite;
    return nullptr;
}

engine::Vec2 FriendIconRow::getTouchedCenter(engine::Vec2 point) const {
    const engine::Sprite* sprite = TouchedSprite(point);
    return sprite ? sprite->getPosition() : point;
}

int FriendIconRow::getTouchedId(engine::Vec2 point) const {
    const engine::Sprite* sprite = TouchedSprite(point);
    return sprite ? sprite->getTag() : -1;
}
