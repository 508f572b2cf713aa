#pragma once
// The layout of a building drawn from parts ("Buildings_xml/<graphic name>.xml"): pictures and
// animations with their places, sizes, rotations, depths and colour roles. A part of colour
// (0, 255, 0) is a roof part, (0, 0, 255) a wall part; alpha is the part's opacity.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Types.h"

class BuildingStruct {
public:
    class Item {
    public:
        std::string msImage;
        bool mbAnimated = false;
        /// -1 a plain picture; otherwise the tile group whose active tile the part shows.
        int miPuzzleGroupID = -1;
        /// Loops between two plays of the idle section; -1 each when the layout names none.
        int miIdleMin = -1;
        int miIdleMax = -1;
        engine::Vec2 mPosition;
        engine::Vec2 mAnchor;
        engine::Size mSize;
        engine::Vec2 mScale{1.f, 1.f};
        float mfRotation = 0.f;
        int miDepth = 0;
        engine::Color4B mColor{255, 255, 255, 255};
    };

    std::string msLayoutName;
    engine::Vec2 mAnchor;
    float mfGroundAnchor = 0.f;
    engine::Size mSize;
    bool mbHasGroupItems = false;
    std::vector<Item> mvItems;
};
