#pragma once
// Registers the challenges' popup with the scene's popup table: a challenge's summary (36).

void RegisterChallengesPopups();
