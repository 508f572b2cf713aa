// Prints the documents of a save container as the game reads them:
// `save_document ASSETS CONTAINER [NAME...]` writes each named document (every document when none is
// named, in the archive's order) to standard output, each after a line "== NAME". The assets folder
// gives the archive's passphrase. Exits 1 when the container or a document cannot be read.

#include <archive.h>
#include <archive_entry.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "profile/CloudSaveManager.h"

namespace {

// Entry names are stored in the clear, so listing them needs no passphrase.
std::vector<std::string> entryNames(const std::vector<uint8_t>& archive, int32_t length) {
    std::vector<std::string> names;
    ::archive* reader = archive_read_new();
    archive_read_support_format_zip(reader);
    if (archive_read_open_memory(reader, archive.data(), static_cast<size_t>(length)) == ARCHIVE_OK) {
        archive_entry* entry = nullptr;
        while (archive_read_next_header(reader, &entry) == ARCHIVE_OK) {
            if (const char* name = archive_entry_pathname(entry)) names.emplace_back(name);
            archive_read_data_skip(reader);
        }
    }
    archive_read_free(reader);
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: save_document ASSETS CONTAINER [NAME...]\n");
        return 2;
    }
    engine::FileUtils::getInstance()->setSearchPaths({argv[1]});
    std::vector<uint8_t> archive;
    int32_t version = 0;
    const int32_t length = CloudSaveManager::readVRNFileToBuffer(argv[2], archive, version);
    if (length <= 0) {
        std::fprintf(stderr, "save_document: %s holds no readable save\n", argv[2]);
        return 1;
    }
    std::vector<std::string> names(argv + 3, argv + argc);
    if (names.empty()) names = entryNames(archive, length);
    int status = names.empty() ? 1 : 0;
    for (const std::string& name : names) {
        std::string text;
        if (!CloudSaveManager::tryReadMemoryArchive(archive.data(), length, name, text) || text.empty()) {
            std::fprintf(stderr, "save_document: %s has no readable %s\n", argv[2], name.c_str());
            status = 1;
            continue;
        }
        std::printf("== %s\n%s\n", name.c_str(), text.c_str());
    }
    engine::FileUtils::destroyInstance();
    return status;
}
