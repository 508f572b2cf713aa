#include "platform/FuseboxxImplementationTest.h"

#include "platform/Fuseboxx.h"

std::string FuseboxxImplementationTest::GetConfigValue(const std::string& key) const {
    mvRequestedKeys.push_back(key);
    auto found = mmConfig.find(key);
    return found == mmConfig.end() ? std::string() : found->second;
}

void FuseboxxImplementationTest::Deliver() const {
    if (Fuseboxx* fuseboxx = Fuseboxx::GetInstance()) fuseboxx->OnNewConfigReceived();
}
