#include "platform/Fuseboxx.h"

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"

Fuseboxx* Fuseboxx::spInstance = nullptr;

Fuseboxx* Fuseboxx::Create() {
    if (!spInstance) spInstance = new Fuseboxx();
    return spInstance;
}

Fuseboxx* Fuseboxx::GetInstance() { return spInstance; }

void Fuseboxx::Cleanup() {
    delete spInstance;
    spInstance = nullptr;
}

void Fuseboxx::ShowAdForZone(const std::string& zone) {
    if (mbAdShowing) return;
    mbAdShowing = true;
    msShowingZone = zone;
}

void Fuseboxx::AdClosed() {
    if (!mbAdShowing) return;
    mbAdShowing = false;
    sendEvent(new VRNEvent("VRNEventAdClosed", kVRNEventAdClosed, new VRNEventData<std::string>(msShowingZone)));
}
