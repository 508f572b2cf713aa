#pragma once
// What the save benchmarks share: a temporary writable folder over the sample assets, a document
// read back from the store, and the floor's save of a parsed document.

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/startup/Loading.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "profile/CloudSaveManager.h"

namespace savebench {

/// A fresh folder under /tmp as the writable path, the sample assets as the search path, warnings
/// only, and saves allowed; the folder goes when the benchmark's world does. A world derives from
/// it, so its own tear-down runs while the folder is still there.
class WritableFolder {
public:
    explicit WritableFolder(const std::string& tag) {
        std::string base = "/tmp/sr2-bench-" + tag + "XXXXXX";
        dir = std::string(::mkdtemp(base.data())) + "/";
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({std::string(SR2_SOURCE_DIR) + "/assets/"});
        files->setWritablePath(dir);
        engine::setLogLevel(engine::LogLevel::Warning);
        Loading::sbSaveInitialized = true;
    }
    ~WritableFolder() {
        Loading::sbSaveInitialized = false;
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    WritableFolder(const WritableFolder&) = delete;
    WritableFolder& operator=(const WritableFolder&) = delete;

    std::string dir;
};

/// The entry's text as the store holds it, without the terminating NULs it keeps.
inline std::string readDocument(const std::string& name) {
    std::string text = CloudSaveManager::GetInstance()->readSave(name);
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

/// The floor of a document's save: the parsed tree pretty-written with four spaces, stored under
/// the document's name.
inline void writeParsed(CloudSaveManager* store, const rapidjson::Document& parsed, const std::string& name) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 4);
    parsed.Accept(writer);
    store->writeSave(name, buffer.GetString(), -1, false);
}

/// Prints the ratio of the document work alone: both sides less `write`, what storing the ready
/// text costs on its own (measured beside them), so that a write that dominates both sides does
/// not hide what the documents cost.
inline void printDocumentWorkRatio(double side, double floor, double write) {
    if (write <= 0. || side <= write || floor <= write) {
        std::printf("document work alone: not measurable (the write of %.1f us takes all of a side)\n", write);
        return;
    }
    std::printf(
        "document work alone (the write of the ready text, %.1f us, taken off both): %.1f us against %.1f us, "
        "ratio %.2f\n",
        write, side - write, floor - write, (side - write) / (floor - write));
}

}  // namespace savebench
