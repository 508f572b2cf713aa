#pragma once
// The main menu scene. This build shows a titled placeholder menu; the start-up chain that
// create(true) runs comes with the menu itself.

#include "engine/scene/Scene.h"

class MainMenuScene : public engine::Scene {
public:
    /// With `runStartupChain` true the start-up chain runs before the menu is shown.
    static MainMenuScene* create(bool runStartupChain);
    bool init(bool runStartupChain);

    bool GetRunsStartupChain() const { return mbRunStartupChain; }

private:
    MainMenuScene() = default;
    bool mbRunStartupChain = false;
};
