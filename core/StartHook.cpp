/*
 * Logs the call, then builds the application object on the heap.
 */
#include "core/StartHook.h"

#include "core/AppDelegate.h"
#include "engine/Log.h"

engine::Application* CreateApplicationDelegate() {
    engine::log("main", engine::LogLevel::Debug, "CreateApplicationDelegate");
    return new AppDelegate();
}
