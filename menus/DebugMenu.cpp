/*
 * Hands out one shared object whose two reporting hooks do nothing.
 */
#include "menus/DebugMenu.h"

DebugMenu* DebugMenu::getInstance() {
    static DebugMenu instance;
    return &instance;
}

void DebugMenu::attach(engine::Node*) {}

void DebugMenu::refreshBoardDebugInfo() {}
