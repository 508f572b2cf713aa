/*
 * Logs the request and gives the host a new AppDelegate on each call.
 */
#include "core/startup/StartHook.h"

#include "core/startup/AppDelegate.h"
#include "engine/base/Log.h"

engine::Application* CreateApplicationDelegate() {
    engine::log("main", engine::LogLevel::Debug, "CreateApplicationDelegate");
    return new AppDelegate();
}
