/*
 * Starts three services in sequence, checking no result, so a caller cannot learn from here which
 * of them started.
 */
#include "platform/analytics/TrackingImplementationAndroid.h"

#include "engine/base/JniEnvironment.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/jni/JavaHostClasses.h"

void TrackingImplementationAndroid::initialize() {
    // Without a wrapper only the session is left out; both Java calls below still run.
    if (Fuseboxx* fuseboxx = Fuseboxx::GetInstance()) fuseboxx->StartSession();
    engine::JniEnvironment::CallInstanceVoidMethod(JavaHostClasses::Path(kFlurryListenerClass).c_str(),
                                                   JavaHostClasses::kGetJniInstance, "initializeFlurry", "()V");
    engine::JniEnvironment::CallInstanceVoidMethod(JavaHostClasses::Path(kAttributionListenerClass).c_str(),
                                                   JavaHostClasses::kGetJniInstance, "initializeMobileAppTracker",
                                                   "()V");
}
