#pragma once
// The village's walkers. This build has only the node the scene keeps: nobody walks yet.

#include "engine/scene/Node.h"

class VillageScene;

class WalkerLaborOffice : public engine::Node {
public:
    static WalkerLaborOffice* create(VillageScene* scene) {
        auto* office = new WalkerLaborOffice();
        office->mpScene = scene;
        office->init();
        office->autorelease();
        return office;
    }
    VillageScene* GetScene() const { return mpScene; }

private:
    WalkerLaborOffice() = default;
    VillageScene* mpScene = nullptr;
};
