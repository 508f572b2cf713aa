// Picture bytes from outside: decoding fails cleanly or yields a consistent RGBA buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::setLogSink([](const char*, engine::LogLevel, const std::string&) {});
    engine::Image image;
    if (image.initWithImageData(data, size, "fuzz")) {
        size_t expected = static_cast<size_t>(image.getWidth()) * static_cast<size_t>(image.getHeight()) * 4;
        if (image.getDataLen() != expected) std::abort();
    }
    return 0;
}
