// Animation file text: any bytes must load what they can, log, and never crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/anim/AnimationDefinition.h"
#include "engine/base/Log.h"

// Parses the input as an animation, then walks its frames and sections, trapping if a placement's
// part index is out of range.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::setLogSink([](const char*, engine::LogLevel, const std::string&) {});
    std::string text(reinterpret_cast<const char*>(data), size);
    auto def = engine::AnimationDefinition::createFromString(text, "fuzz.sam");
    size_t total = 0;
    for (int frame = 0; frame < def->getFrameCount(); ++frame) {
        size_t count = 0;
        const auto* placements = def->getPlacements(frame, &count);
        for (size_t i = 0; i < count; ++i) total += placements[i].part < def->getParts().size() ? 0 : 1;
    }
    for (const auto& section : def->getSections()) {
        // A section's last frame must exist, so in a 10-frame animation `to` is at most 9.
        // Comparing addresses also means that two sections sharing a name would trap.
        if (section.to >= def->getFrameCount() || def->findSection(section.name) != &section) __builtin_trap();
    }
    if (total != 0) __builtin_trap();
    return 0;
}
