#include "platform/analytics/TrackingImplementationDesktop.h"

#include "engine/base/Log.h"

void TrackingImplementationDesktop::log(const char* text) const {
    // Passed as an argument, never as a format: the text may hold '%' from file names or data. The
    // tracking trail is diagnostics, at info: its lines include what a first start meets (no save yet).
    engine::log("Tracking", engine::LogLevel::Info, "%s", text ? text : "");
}
