// Fuzzes the building-layout reader: any text parsed as a layout document.

#include <cstddef>
#include <cstdint>
#include <string>

#include "data/BuildingStruct.h"
#include "data/Config.h"
#include "engine/base/Log.h"

// Parses the input as a layout and, if the reader accepts it, recomputes the group flag from the
// items to compare.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::setLogSink([](const char*, engine::LogLevel, const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    BuildingStruct layout;
    if (Config::ParseBuildingXML(text, "Buildings_xml/fuzz.xml", layout)) {
        bool group = false;
        // A group ID of -1 means no group, so a layout without items must leave the flag false.
        for (const BuildingStruct::Item& item : layout.mvItems) group = group || item.miPuzzleGroupID != -1;
        if (group != layout.mbHasGroupItems) __builtin_trap();
    }
    return 0;
}
