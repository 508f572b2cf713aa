#pragma once
// The scene around a board, as far as the base scene needs it: the popup factory centres the
// puzzle-discovery and chest-opened popups over its board node and reads its village definition
// (null for a board played without a village). Declared for the factory; the scene itself comes
// with the board modes.

#include "core/scene/SRScene.h"

class BoardScene : public SRScene {
public:
    /// Null until the board is built.
    engine::Node* GetBoardNode() const { return mpBoardNode; }
    VillageDefinition* GetCurrentVillageDefinition() const override { return mpVillageDefinition; }
    void SetInputEnabled(bool) override {}
    void onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) override {}

protected:
    explicit BoardScene(SceneType type) : SRScene(type) {}

    engine::Node* mpBoardNode = nullptr;
    VillageDefinition* mpVillageDefinition = nullptr;
};
