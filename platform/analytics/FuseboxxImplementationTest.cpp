/*
 * Stands in for the SDK by logging each request and keeping the latest callbacks. Availability
 * queries are answered at once from a preset map, while preloads and successful shows wait until
 * the test plays a response method. All state sits in the object without a lock, so requests and
 * answers belong on one thread.
 */
#include "platform/analytics/FuseboxxImplementationTest.h"

#include "platform/ads/FuseboxxHelper.h"
#include "platform/analytics/Fuseboxx.h"

FuseboxxImplementationTest::FuseboxxImplementationTest()
    : IFuseboxx([] {
          if (Fuseboxx* fuseboxx = Fuseboxx::GetInstance()) fuseboxx->OnFuseboxxInitialization();
      }) {}

void FuseboxxImplementationTest::HasAdAvailable(AvailabilityCallback callback, const std::string& zone) {
    mvQueries.emplace_back(zone, false);
    // PreloadAd uses the same slot, so AdAvailabilityResponse calls whichever request came last.
    mfAdAvailabilityCallback = callback;
    auto found = mmAvailable.find(zone);
    // Runs the parameter, not the stored member, so a request made inside the callback cannot
    // replace the function being run.
    if (callback) callback(found != mmAvailable.end() && found->second, zone);
}

void FuseboxxImplementationTest::ShowAd(CloseCallback onClose, RewardCallback onReward, const std::string& zone) {
    mvShownZones.push_back(zone);
    mfAdClosedCallback = std::move(onClose);
    mfRewardCallback = std::move(onReward);
    // Comes after both callbacks are stored, because AdFailedToDisplay reads the member and would
    // otherwise call the previous show's callback.
    if (mbFailToDisplay) AdFailedToDisplay();
}

void FuseboxxImplementationTest::PreloadAd(AvailabilityCallback callback, const std::string& zone) {
    mvQueries.emplace_back(zone, true);
    mfAdAvailabilityCallback = std::move(callback);
    msPreloadZone = zone;
}

std::string FuseboxxImplementationTest::GetConfigValue(const std::string& key) {
    mvRequestedKeys.push_back(key);
    auto found = mmConfig.find(key);
    return found == mmConfig.end() ? std::string() : found->second;
}

void FuseboxxImplementationTest::SendFuseboxxEvent(const FuseboxxEvent& event) {
    mvSentEvents.emplace_back(event.GetType(), event.GetParameterValue());
    mvReports.push_back({event.GetType(), event.GetName(), event.GetParameterName(), event.GetParameterValue(),
                         FuseboxxHelper::GetVariableDataMapForEvent(&event)});
    // Runs last, so the hook already finds this event in GetSentEvents and GetReports.
    if (mfOnSend) mfOnSend(event);
}

void FuseboxxImplementationTest::SessionStartReceived() {
    // Set before the call, so the initialisation code already sees a started session.
    mbSessionStarted = true;
    if (mfOnInitialization) mfOnInitialization();
}

void FuseboxxImplementationTest::AdAvailabilityResponse(bool available) {
    // A copy: the answer may send the next preload, which replaces the stored callback.
    if (AvailabilityCallback callback = mfAdAvailabilityCallback) callback(available, msPreloadZone);
}

void FuseboxxImplementationTest::RewardedVideoCompleted(FuseboxxReward reward) {
    if (RewardCallback callback = mfRewardCallback) callback(reward);
}

void FuseboxxImplementationTest::AdWillClose() {
    if (CloseCallback callback = mfAdClosedCallback) callback();
}

// A failed show ends like a closed one, but no reward is played.
void FuseboxxImplementationTest::AdFailedToDisplay() {
    if (CloseCallback callback = mfAdClosedCallback) callback();
}
