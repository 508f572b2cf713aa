#pragma once
// Registers the widget kit's popups with the scene's popup table: the confirmations (20, 21, 22,
// 49), the message popups (26 to 28, 40, 41, 43, 45, 50), the loading popup (30) and the name
// entries (13, 14).

void RegisterUiPopups();
