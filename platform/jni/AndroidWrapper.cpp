/*
 * Sends each device request to a static method of the activity class when a Java VM is present,
 * and otherwise answers on the spot, through the toast list or through the engine's host layer.
 * The VM is tested at each call, so both paths can be used in one run.
 */
#include "platform/jni/AndroidWrapper.h"

#include "engine/base/HostLayer.h"
#include "engine/base/JniEnvironment.h"
#include "engine/base/Log.h"
#include "platform/jni/JavaHostClasses.h"

namespace {
using engine::JniEnvironment;

// A function-local static is built on first use, so a toast kept during another file's static
// initialisation still finds a constructed list.
std::vector<std::string>& toasts() {
    static std::vector<std::string> texts;
    return texts;
}

std::string activityPath() { return JavaHostClasses::Path(AndroidWrapper::kActivityClass); }
}  // namespace

int32_t AndroidWrapper::checkDevicePerformance() {
    if (!JniEnvironment::HasJavaVM()) return 3;
    // The fallback 0 matches no case, so a failed call lands in the default and gives 3.
    switch (JniEnvironment::CallStaticIntMethod(activityPath().c_str(), "getSystemPerformance", "()I", 0)) {
        case 1:
            return 2;
        case 2:
            return 3;
        case 3:
            return 4;
        default:
            return 3;
    }
}

void AndroidWrapper::MessageBoxToast(const std::string& text) {
    if (JniEnvironment::HasJavaVM()) {
        JniEnvironment::CallStaticVoidMethod(activityPath().c_str(), "showToastMessage", "(Ljava/lang/String;)V",
                                             {text});
        // Toasts shown by Java are not kept, so GetToasts does not list them.
        return;
    }
    engine::log("AndroidWrapper", engine::LogLevel::Info, "AndroidWrapper::MessageBoxToast %s", text.c_str());
    toasts().push_back(text);
}

void AndroidWrapper::finishApplication() {
    if (JniEnvironment::HasJavaVM()) {
        JniEnvironment::CallStaticVoidMethod(activityPath().c_str(), "finishApplication", "()V");
        return;
    }
    engine::log("AndroidWrapper", engine::LogLevel::Info, "AndroidWrapper::finishApplication");
    engine::HostLayer::callStaticVoidMethod("finishApplication");
}

const std::vector<std::string>& AndroidWrapper::GetToasts() { return toasts(); }

void AndroidWrapper::ClearToasts() { toasts().clear(); }
