/*
 * Sends both ids of a log-in to one Java method as strings; their order, server id first, is the
 * only thing that tells them apart.
 */
#include "platform/analytics/MATImplementationAndroid.h"

#include "engine/base/JniEnvironment.h"
#include "platform/jni/JavaHostClasses.h"

void MATImplementationAndroid::MATServerLogin(const std::string& serverUserId, const std::string& socialUserId) {
    if (!engine::JniEnvironment::HasJavaVM()) return;
    engine::JniEnvironment::CallInstanceVoidMethod(
        JavaHostClasses::Path(kListenerClass).c_str(), JavaHostClasses::kGetJniInstance, "logServerLogin",
        "(Ljava/lang/String;Ljava/lang/String;)V", {serverUserId, socialUserId});
}
