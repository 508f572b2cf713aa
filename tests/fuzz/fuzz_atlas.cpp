// Atlas text from outside: any bytes must load what they can, log, and never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::setLogSink([](const char*, engine::LogLevel, const std::string&) {});
    std::string text(reinterpret_cast<const char*>(data), size);
    auto* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithString(text, "fuzz.plist");
    cache->getSpriteFrameByName("a");
    engine::Director::destroyInstance();
    return 0;
}
