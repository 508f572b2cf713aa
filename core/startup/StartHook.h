#pragma once
// The start hook the host calls, as the Android side would: it creates the application delegate.

namespace engine {
class Application;
}

/// Creates the game's application delegate (owned by the caller).
engine::Application* CreateApplicationDelegate();
