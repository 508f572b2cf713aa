#pragma once
// Registers what the menus give the base scene: its HUD bars (core/scene/SceneBars.h) and their
// popups in the scene's popup table: the level-up (6), options (24), rating (39) and what's-new
// (46) popups.

void RegisterMenusPopups();
void RegisterMenusSceneBars();
