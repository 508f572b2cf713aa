#include "platform/Fuseboxx.h"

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

bool Fuseboxx::IsSupported() {
    return spInstance && spInstance->mpImplementation && spInstance->mpImplementation->IsSupported();
}

void Fuseboxx::SetImplementation(IFuseboxx* implementation) {
    mpImplementation.reset(implementation);
    mbHasReceivedNewConfig = false;
}

std::string Fuseboxx::GetFuseboxxConfigValue(const std::string& key) const {
    return mpImplementation ? mpImplementation->GetConfigValue(key) : std::string();
}

void Fuseboxx::RegisterCustomFuseboxxEvent(int event, int value) {
    if (mpImplementation) mpImplementation->RegisterCustomEvent(event, value);
}
