#pragma once
// Registers the kingdom's popups with the scene's popup table: the coat of arms (23) and a
// caravan's popup (25).

void RegisterKingdomPopups();
