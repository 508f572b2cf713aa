/*
 * Routes analytics calls to an optional implementation and tracks a single showing ad from request
 * to close. Create must run before GetInstance gives an object, and calls that need the
 * implementation do nothing or return an empty text without one.
 */
#include "platform/Fuseboxx.h"

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "engine/base/Log.h"
#include "platform/FuseboxxEvent.h"

Fuseboxx* Fuseboxx::spInstance = nullptr;

Fuseboxx* Fuseboxx::Create() {
    if (!spInstance) spInstance = new Fuseboxx();
    return spInstance;
}

Fuseboxx* Fuseboxx::GetInstance() { return spInstance; }

void Fuseboxx::Cleanup() {
    // This also frees the owned implementation. The static support flag survives, so IsSupported
    // can still be true afterwards.
    delete spInstance;
    spInstance = nullptr;
}

void Fuseboxx::StartSession() { engine::log("Fuseboxx", engine::LogLevel::Info, "Fuseboxx::StartSession"); }

bool Fuseboxx::IsSupported() {
    return sbSupported || (spInstance && spInstance->mpImplementation && spInstance->mpImplementation->IsSupported());
}

void Fuseboxx::SetImplementation(IFuseboxx* implementation) {
    mpImplementation.reset(implementation);
    // A pending configuration notice came from the previous implementation, so it is dropped with
    // it.
    mbHasReceivedNewConfig = false;
}

std::string Fuseboxx::GetFuseboxxConfigValue(const std::string& key) const {
    return mpImplementation ? mpImplementation->GetConfigValue(key) : std::string();
}

void Fuseboxx::RegisterCustomFuseboxxEvent(int event, int value) {
    if (mpImplementation) mpImplementation->RegisterCustomEvent(event, value);
}

void Fuseboxx::QueryForAds(const std::string& zone, bool preload) { mvQueriedZones.emplace_back(zone, preload); }

void Fuseboxx::ShowAdForZone(const std::string& zone) {
    if (mbAdShowing) return;
    mbAdShowing = true;
    msShowingZone = zone;
}

void Fuseboxx::AdClosed() {
    if (!mbAdShowing) return;
    // Cleared before the event goes out, so a listener run by sendEvent can already show the next
    // ad.
    mbAdShowing = false;
    sendEvent(new VRNEvent("VRNEventAdClosed", kVRNEventAdClosed, new VRNEventData<std::string>(msShowingZone)));
}

void Fuseboxx::SendFuseboxxEvent(FuseboxxEvent* event) {
    if (!event) return;
    if (mpImplementation) mpImplementation->SendEvent(*event);
    // The implementation only borrows the event and must not keep a reference to it.
    delete event;
}
