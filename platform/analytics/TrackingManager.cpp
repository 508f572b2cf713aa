/*
 * Formats diagnostic text and picks a bridge for each call. Both bridges exist from construction,
 * so a change in the Java VM's presence needs no rebuilding.
 */
#include "platform/analytics/TrackingManager.h"

#include <cstdarg>
#include <cstdio>

#include "engine/base/JniEnvironment.h"
#include "platform/analytics/TrackingImplementationAndroid.h"
#include "platform/analytics/TrackingImplementationDesktop.h"

TrackingManager::TrackingManager()
    : mpAndroid(new TrackingImplementationAndroid()), mpDesktop(new TrackingImplementationDesktop()) {}

ITracking& TrackingManager::Implementation() const {
    return engine::JniEnvironment::HasJavaVM() ? *mpAndroid : *mpDesktop;
}

void TrackingManager::initialize() {
    Implementation().initialize();
    // Records that the call was made, not that a service started.
    mbInitialized = true;
}

TrackingManager* TrackingManager::GetInstance() {
    static TrackingManager* instance = new TrackingManager();
    return instance;
}

void TrackingManager::log(const char* format, ...) const {
    if (!format) return;
    char line[kMaxLineBytes];
    va_list args;
    va_start(args, format);
    // The result is the full length needed: 1500 characters return 1500, leaving 1023 and the NUL
    // in the buffer.
    int written = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (written < 0) return;  // an encoding error leaves nothing worth sending
    Implementation().log(line);
}
