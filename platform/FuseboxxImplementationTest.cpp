/*
 * Answers configuration requests from a map and logs what it is sent, so a test can compare both
 * afterwards.
 */
#include "platform/FuseboxxImplementationTest.h"

#include "platform/Fuseboxx.h"
#include "platform/FuseboxxHelper.h"

// The key is recorded before the lookup, so keys without a value are logged too; those return
// empty text.
std::string FuseboxxImplementationTest::GetConfigValue(const std::string& key) const {
    mvRequestedKeys.push_back(key);
    auto found = mmConfig.find(key);
    return found == mmConfig.end() ? std::string() : found->second;
}

void FuseboxxImplementationTest::Deliver() const {
    if (Fuseboxx* fuseboxx = Fuseboxx::GetInstance()) fuseboxx->OnNewConfigReceived();
}

// Copies everything out, because the wrapper deletes the event after handing it over.
void FuseboxxImplementationTest::SendEvent(const FuseboxxEvent& event) {
    mvSentEvents.emplace_back(event.GetType(), event.GetParameterValue());
    mvReports.push_back({event.GetType(), event.GetName(), event.GetParameterName(), event.GetParameterValue(),
                         FuseboxxHelper::GetVariableDataMapForEvent(&event)});
}
