// The profile's in-app offers, daily bundles and purchases. The store data they read (in-app
// definitions and promotions) joins the static data later; until then no in-app is in force.

#include <algorithm>

#include "profile/Profile.h"

std::vector<InAppDefinition*> Profile::GetInAppsForVillageAndLevel() { return {}; }

std::vector<InAppDefinition*> Profile::GetCurrentInApps() { return {}; }

std::vector<InAppDefinition*> Profile::GetSpecialOffers() { return {}; }

std::vector<InAppDefinition*> Profile::ShowSpecialOffers() { return {}; }

std::vector<InAppDefinition*> Profile::GetPrivateOffers() { return {}; }

std::vector<InAppDefinition*> Profile::ShowPrivateOffers() { return {}; }

bool Profile::HasSpecialOfferNotifications() { return false; }

bool Profile::HasSpecialOfferNotification(int) { return false; }

void Profile::MarkSpecialOfferAsSeen(int id) {
    if (WasSpecialOfferSeen(id)) return;
    AlreadySeenSpecialOffers.push_back(id);
    SaveProfile();
}

bool Profile::WasSpecialOfferSeen(int id) const {
    return std::find(AlreadySeenSpecialOffers.begin(), AlreadySeenSpecialOffers.end(), id) !=
           AlreadySeenSpecialOffers.end();
}

void Profile::RemoveSeenSpecialOffer(int id) {
    auto it = std::find(AlreadySeenSpecialOffers.begin(), AlreadySeenSpecialOffers.end(), id);
    if (it != AlreadySeenSpecialOffers.end()) AlreadySeenSpecialOffers.erase(it);
}

void Profile::ReloadDailyIAPBundles(bool) {}

void Profile::InitializeDailyIAPBundle(bool) {}

void Profile::AddUsedBundleIndex(int, bool) {}

void Profile::ResetBundles() {
    DailyIAPIndex = -1;
    DailyIAPDay = -1;
    CurrentBundleIndeces.clear();
    UsedBundleIndeces.clear();
}

void Profile::SetCurrentBundleIndeces(const std::vector<int32_t>& indices) {
    CurrentBundleIndeces = indices;
    std::sort(CurrentBundleIndeces.begin(), CurrentBundleIndeces.end());
}

void Profile::HandleInAppTransaction(bool, bool, bool, InAppDefinition*, const std::string&) {}

std::vector<VRNEvent*> Profile::ProcessNonConsumableIAP(InAppDefinition*) { return {}; }

void Profile::RegisterNonConsumableIAPPurchase(int id) {
    if (!IsNonConsumableIAPPurchased(id)) PurchasedNonConsumableIAPs.push_back(id);
}

bool Profile::IsNonConsumableIAPPurchased(int id) const {
    return std::find(PurchasedNonConsumableIAPs.begin(), PurchasedNonConsumableIAPs.end(), id) !=
           PurchasedNonConsumableIAPs.end();
}

void Profile::CheckPurchasedNonConsumableIAPs() {}

void Profile::UnlockInAppDefinitions() {}
