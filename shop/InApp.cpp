#include "shop/InApp.h"

#include "data/InAppDefinition.h"
#include "profile/Profile.h"

void InApp::MakePayment(InAppDefinition* definition) {
    Profile* profile = Profile::GetInstance();
    if (profile && definition) profile->CurrentInApp = definition->GetID();
}
