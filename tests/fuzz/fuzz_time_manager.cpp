// The time manager's document: any bytes must load (or be refused cleanly), and the manager must
// then run frames and save without crashing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/time/TimeManager.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::setLogSink([](const char*, engine::LogLevel, const std::string&) {});
    std::string text(reinterpret_cast<const char*>(data), size);
    static int32_t now = 1000;
    TimeManager::SetWallClock([] { return now; });
    TimeManager::SetDocumentStore({[&text](const std::string&) { return text; },
                                   [](const std::string&, const char*, int64_t, bool) { return true; },
                                   [](const std::string&, const std::string&) {}});
    now = 1000;
    TimeManager* manager = TimeManager::Create();
    manager->addCallback(
        &now, [](TimeManager::TimeEvent, bool) { return false; }, true);
    for (int step = 0; step < 4; ++step) {
        now += 1 << (step * 8);
        manager->update(1.f / 60.f);
    }
    manager->Save(true);
    TimeManager::Cleanup();
    TimeManager::SetDocumentStore({});
    engine::Director::destroyInstance();
    return 0;
}
