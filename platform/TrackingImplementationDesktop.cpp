#include "platform/TrackingImplementationDesktop.h"

#include "engine/base/Log.h"

void TrackingImplementationDesktop::log(const char* text) const {
    // Passed as an argument, never as a format: the text may hold '%' from file names or data.
    engine::log("Tracking", engine::LogLevel::Error, "%s", text ? text : "");
}
