#pragma once
// The kingdom scene, as far as the start of play needs it: a scene of the base kind showing land 1's
// ground. The land layer, its spots, caravans and bars come with the full scene.

#include <functional>

#include "core/scene/SRScene.h"

class KingdomScene : public SRScene {
public:
    static KingdomScene* create();
    bool init() override;

    /// Leaves the kingdom once: the scene becomes what the builder returns. The save of the land
    /// and the profile comes with the full scene.
    void LeaveKingdomAndGoToAnotherScene(const std::function<engine::Node*()>& builder);

    VillageDefinition* GetCurrentVillageDefinition() const override { return nullptr; }
    void SetInputEnabled(bool) override {}
    void onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) override {}

protected:
    KingdomScene() : SRScene(kSceneTypeKingdom) {}
    bool mbLeaving = false;
};
