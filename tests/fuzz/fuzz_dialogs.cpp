// Fuzzes the dialogs loader: rows of any shape, loaded twice, then the store is destroyed.

#include <cstddef>
#include <cstdint>
#include <string>

#include "data/Config.h"
#include "data/DataFile.h"
#include "data/DialogDefinition.h"
#include "engine/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::setLogSink([](const char*, engine::LogLevel, const std::string&) {});
        return true;
    }();
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    Config* config = Config::Create();
    size_t parts = 0;
    for (int pass = 0; pass < 2; ++pass) {
        DataFile file("Config/dialogs.csv", text, CellRule::kKeepEmpty);
        config->LoadDialogs(file);
        size_t now = 0;
        for (const auto& entry : config->GetDialogDefinitions()) {
            if (!entry.second || entry.second->GetID() != entry.first || entry.second->GetParts().empty())
                __builtin_trap();
            now += entry.second->GetParts().size();
        }
        // A second load must not add lines to the dialogs of the first.
        if (pass == 1 && now != parts) __builtin_trap();
        parts = now;
    }
    Config::Cleanup();
    return 0;
}
