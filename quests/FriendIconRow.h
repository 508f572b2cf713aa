#pragma once
// A row of five 80 x 80 pictures on a friend's almanac page, each tagged with the id it shows. The
// sprites are made once and reused when the table recycles the row; ids without a picture take no
// sprite, and the sprites left over are hidden.

#include <string>
#include <vector>

#include "engine/ui/TableViewCell.h"

namespace engine {
class Sprite;
}

class FriendIconRow : public engine::TableViewCell {
public:
    static constexpr int kPerRow = 5;
    static constexpr float kIconSize = 80.f;
    static constexpr float kGap = 10.f;

    bool init(unsigned int index);
    void setData(const std::vector<int>& ids);

    /// The centre of the visible sprite holding the point, or the point itself.
    engine::Vec2 getTouchedCenter(engine::Vec2 point) const;
    /// That sprite's id, or -1.
    int getTouchedId(engine::Vec2 point) const;

    const std::vector<engine::Sprite*>& GetSprites() const { return mvSprites; }

protected:
    FriendIconRow() = default;
    /// The picture's frame name for an id; empty when the id has no definition.
    virtual std::string PictureFor(int id) const = 0;

private:
    const engine::Sprite* TouchedSprite(engine::Vec2 point) const;

    std::vector<engine::Sprite*> mvSprites;
};
