#pragma once
// The main menu scene. This build shows a titled placeholder menu. With the start-up chain it first
// shows the loading popup (type 30, "mm_loading"); once the popup has opened (104) the dynamic
// loading steps run, the last of them closes the popup, and when it has closed (105) the menu shows.

#include "core/scene/SRScene.h"

class MainMenuScene : public SRScene {
public:
    /// With `runStartupChain` true the start-up chain runs before the menu is shown.
    static MainMenuScene* create(bool runStartupChain);
    bool init(bool runStartupChain);

    bool GetRunsStartupChain() const { return mbRunStartupChain; }
    /// False while the start-up chain's loading popup is up.
    bool IsMenuShown() const { return mbMenuShown; }
    /// The menu's own content (title); hidden until the menu is shown.
    engine::Node* GetMenuContent() const { return mpMenuContent; }

    VillageDefinition* GetCurrentVillageDefinition() const override { return nullptr; }
    void SetInputEnabled(bool enabled) override { mbInputEnabled = enabled; }
    bool IsInputEnabled() const { return mbInputEnabled; }
    /// Only the back key counts; with no popup or notification open the menu has nothing to go back to.
    void onKeyReleased(engine::EventKeyboard::KeyCode key, engine::Event* event) override;
    /// The loading popup's 104 and 105; the base scene's events otherwise.
    bool HandleEvent(const VRNEvent* event) override;

private:
    MainMenuScene() : SRScene(kSceneTypeMainMenu) {}
    void StartStartupChain();
    void ShowMenu();

    bool mbRunStartupChain = false;
    bool mbMenuShown = false;
    engine::Node* mpMenuContent = nullptr;
    /// The start-up chain's loading popup until it has closed; compared, never called.
    SRPopup* mpLoadingPopup = nullptr;
    bool mbInputEnabled = true;
};
