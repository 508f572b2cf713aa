#include "engine/Application.h"
#include "engine/Director.h"
#include "host/StartHook.h"

int main() {
    engine::Application* app = host::CreateApplicationDelegate();
    app->applicationDidFinishLaunching();
    for (int i = 0; i < 10; ++i) engine::Director::getInstance()->mainLoop();
    delete app;
    engine::Director::destroyInstance();
    return 0;
}
