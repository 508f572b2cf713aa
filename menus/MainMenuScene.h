#pragma once
// The main menu scene. This build shows a titled placeholder menu; the start-up chain that
// create(true) runs comes with the menu itself.

#include "core/scene/SRScene.h"

class MainMenuScene : public SRScene {
public:
    /// With `runStartupChain` true the start-up chain runs before the menu is shown.
    static MainMenuScene* create(bool runStartupChain);
    bool init(bool runStartupChain);

    bool GetRunsStartupChain() const { return mbRunStartupChain; }

    VillageDefinition* GetCurrentVillageDefinition() const override { return nullptr; }
    void SetInputEnabled(bool enabled) override { mbInputEnabled = enabled; }
    bool IsInputEnabled() const { return mbInputEnabled; }
    /// Only the back key counts; with no popup or notification open the menu has nothing to go back to.
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event) override;

private:
    MainMenuScene() : SRScene(kSceneTypeMainMenu) {}
    bool mbRunStartupChain = false;
    bool mbInputEnabled = true;
};
