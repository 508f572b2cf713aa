/*
 * Logs toasts and keeps them in one process-wide list, and forwards the quit request to the host
 * layer by method name.
 */
#include "platform/AndroidWrapper.h"

#include "engine/base/HostLayer.h"
#include "engine/base/Log.h"

namespace {
std::vector<std::string>& toasts() {
    static std::vector<std::string> texts;
    return texts;
}
}  // namespace

void AndroidWrapper::MessageBoxToast(const std::string& text) {
    engine::log("AndroidWrapper", engine::LogLevel::Info, "AndroidWrapper::MessageBoxToast %s", text.c_str());
    toasts().push_back(text);
}

void AndroidWrapper::finishApplication() {
    engine::log("AndroidWrapper", engine::LogLevel::Info, "AndroidWrapper::finishApplication");
    engine::HostLayer::callStaticVoidMethod("finishApplication");
}

// This is the live list, not a copy: a held reference sees later toasts and is emptied by
// ClearToasts.
const std::vector<std::string>& AndroidWrapper::GetToasts() { return toasts(); }

void AndroidWrapper::ClearToasts() { toasts().clear(); }
