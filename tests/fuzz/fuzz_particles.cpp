// Particle descriptions: any bytes must build a system (or refuse cleanly), log, and never crash,
// and the system must then run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::setLogSink([](const char*, engine::LogLevel, const std::string&) {});
    std::string text(reinterpret_cast<const char*>(data), size);
    auto* system = engine::ParticleSystemQuad::create();
    if (system->initWithDescription(text, "fuzz.plist", "")) {
        for (int i = 0; i < 5; ++i) system->update(1.f / 60.f);
    }
    engine::Director::destroyInstance();
    return 0;
}
