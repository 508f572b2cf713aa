#pragma once
// Registers the shop's popups with the scene's popup table: the village shop (1), the in-app store
// (10), a bought booster (37), a special offer (38), the trade offers (47) and the daily reward (48).

void RegisterShopPopups();
/// The product cells of the purchase confirmations (ui/popups/ConfirmationStoreCell.h).
void RegisterShopStoreCell();
