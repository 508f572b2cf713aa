/*
 * Builds the version texts from static string methods of the host's activity class, called through
 * JNI afresh each time.
 */
#include "platform/device/DebugHelperImplementationAndroid.h"

#include <cstdlib>

#include "engine/base/JniEnvironment.h"
#include "platform/jni/AndroidWrapper.h"
#include "platform/jni/JavaHostClasses.h"

namespace {
std::string activityText(const char* method) {
    return engine::JniEnvironment::CallStaticStringMethod(JavaHostClasses::Path(AndroidWrapper::kActivityClass).c_str(),
                                                          method, "()Ljava/lang/String;");
}
}  // namespace

std::string DebugHelperImplementationAndroid::getVersionWithoutBuildString() { return activityText("jni_getVersion"); }

std::string DebugHelperImplementationAndroid::getVersionString() {
    return "v. " + activityText("jni_getVersion") + " (" + activityText("jni_getVersionNumber") + ")";
}

// Ends the process at once with status 1: no destructors or atexit handlers run, and no signal is
// raised.
void DebugHelperImplementationAndroid::testCrash() { std::_Exit(1); }
