#pragma once
// Which scene a scene is; the analytics names and the ad zones of transitions are chosen by it.

#include <cstdint>

enum SceneType : int32_t {
    kSceneTypeNone = -1,
    kSceneTypeMainMenu = 0,
    kSceneTypeKingdom = 1,
    kSceneTypeVillage = 2,
    kSceneTypeFieldBoard = 3,
    kSceneTypeMineBoard = 4,
    kSceneTypeSeaBoard = 5,
};
