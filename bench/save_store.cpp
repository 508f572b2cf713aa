// One save of the profile outside any transaction, as the main thread pays for it (the whole
// archive rebuilt, the container written through a synced temporary file, the old container copied
// to a synced backup, the backups rotated, the directory synced), against its floor: the same
// entries encoded once with plain libarchive at the same options, and the same files written,
// copied, renamed and synced with plain system calls. Medians, since sync times vary on a shared disk.

#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "BenchReporter.h"
#include "BenchSaveSupport.h"
#include "profile/CloudSaveManager.h"

namespace {

// A save document of about `size` bytes, shaped like the game's: nested objects, arrays of
// records, ids, counts, flags and timestamps, pretty-printed with four spaces.
std::string makeDocument(const std::string& root, size_t size, std::mt19937& rng) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 4);
    writer.StartObject();
    writer.Key(root.c_str());
    writer.StartObject();
    writer.Key("Version");
    writer.Int(7);
    writer.Key("Records");
    writer.StartArray();
    for (int i = 0; buffer.GetSize() < size; ++i) {
        writer.StartObject();
        writer.Key("SlotID");
        writer.Int(i);
        writer.Key("EntityID");
        writer.Int(static_cast<int>(rng() % 400));
        writer.Key("Level");
        writer.Int(static_cast<int>(rng() % 12));
        writer.Key("Amount");
        writer.Int(static_cast<int>(rng() % 100000));
        writer.Key("Progress");
        writer.Double((rng() % 1000) / 1000.0);
        writer.Key("Unlocked");
        writer.Bool(rng() % 2 == 0);
        writer.Key("Timestamp");
        writer.Int64(1700000000LL + static_cast<int64_t>(rng() % 10000000));
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    writer.EndObject();
    return buffer.GetString();
}

struct SaveWorld : savebench::WritableFolder {
    std::vector<std::pair<std::string, std::string>> documents;  // the profile first
    std::unique_ptr<CloudSaveManager> store;

    SaveWorld() : WritableFolder("") {
        std::mt19937 rng(2024);
        documents.push_back({"profile.vrn", makeDocument("ProfileInfo", 30 * 1024, rng)});
        documents.push_back({"achievements.vrn", makeDocument("Achievements", 8 * 1024, rng)});
        documents.push_back({"timeManager.vrn", makeDocument("TimeManager", 6 * 1024, rng)});
        documents.push_back({"tutorialManager.vrn", makeDocument("Tutorials", 2 * 1024, rng)});
        documents.push_back({"CaravanChallenges.vrn", makeDocument("Caravan", 4 * 1024, rng)});
        documents.push_back({"Board/currBoard.vrn", makeDocument("Board", 12 * 1024, rng)});
        documents.push_back({"Board/prevBoard.vrn", makeDocument("Board", 12 * 1024, rng)});
        for (int i = 0; i < 60; ++i) {
            size_t size = 4 * 1024 + rng() % (12 * 1024 + 1);
            std::string name = i < 20   ? "VillageDefs/villageDefSave" + std::to_string(i) + ".vrn"
                               : i < 40 ? "VillageScenes/villageSceneSave" + std::to_string(i - 20) + ".vrn"
                                        : "Land/land" + std::to_string(i - 40) + ".vrn";
            documents.push_back({name, makeDocument("Document", size, rng)});
        }
        store = std::make_unique<CloudSaveManager>();
        store->enableSaveDumping();
        store->startTransaction();
        for (const auto& [name, text] : documents) store->writeSave(name, text.c_str(), -1, false);
        store->finishTransaction();
        // Two more saves, so the rotation has both backups to move from the start.
        for (int i = 0; i < 2; ++i) store->writeSave("profile.vrn", documents[0].second.c_str(), -1, false);
    }
    ~SaveWorld() { store.reset(); }
};

SaveWorld* gWorld = nullptr;
SaveWorld& world() {
    if (!gWorld) gWorld = new SaveWorld();
    return *gWorld;
}

void BM_WriteSave(benchmark::State& state) {
    SaveWorld& w = world();
    // The profile changes a little between saves, as it does in play.
    std::string profiles[2] = {w.documents[0].second, w.documents[0].second};
    profiles[1][profiles[1].size() / 2] = profiles[1][profiles[1].size() / 2] == '1' ? '2' : '1';
    size_t i = 0;
    for (auto _ : state) {
        const std::string& profile = profiles[i++ % 2];
        if (!w.store->writeSave("profile.vrn", profile.c_str(), -1, false)) state.SkipWithError("writeSave failed");
    }
    state.counters["archive_bytes"] = w.store->getSaveMemoryArchiveUsed();
}

// The floor's file work: what a durable save with two backups cannot do without.
bool syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    bool ok = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    return ok;
}

bool writeSynced(const std::string& path, const uint8_t* head, size_t headSize, const uint8_t* data, size_t size) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, head, headSize) == static_cast<ssize_t>(headSize) &&
              ::write(fd, data, size) == static_cast<ssize_t>(size) && ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}

void BM_Floor(benchmark::State& state) {
    SaveWorld& w = world();
    std::vector<uint8_t> buffer(CloudSaveManager::kArchiveCapacity);
    std::vector<uint8_t> copy;
    const std::string container = w.dir + "floor.vrnsave";
    const std::string temp = w.dir + "floor.tmp";
    const std::string backup0 = container + ".bk0", backup1 = container + ".bk1", backupCopy = backup0 + ".tmp";
    const uint8_t header[8] = {'v', 'r', 'n', 4, 0, 0, 0, '$'};
    size_t used = 0;
    auto encode = [&] {
        archive* writer = archive_write_new();
        archive_write_set_format_zip(writer);
        archive_write_add_filter_none(writer);
        archive_write_set_options(writer, CloudSaveManager::kArchiveWriterOptions);
        archive_write_set_passphrase(writer, "a passphrase of twenty");
        archive_write_set_bytes_per_block(writer, 0);
        archive_write_open_memory(writer, buffer.data(), buffer.size(), &used);
        for (const auto& [name, text] : w.documents) {
            archive_entry* entry = archive_entry_new();
            archive_entry_set_pathname(entry, name.c_str());
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0444);
            archive_entry_set_size(entry, static_cast<la_int64_t>(text.size() + 1));
            archive_write_header(writer, entry);
            archive_write_data(writer, text.c_str(), text.size() + 1);
            archive_entry_free(entry);
        }
        archive_write_close(writer);
        archive_write_free(writer);
    };
    encode();
    writeSynced(container, header, sizeof header, buffer.data(), used);
    writeSynced(backup0, header, sizeof header, buffer.data(), used);
    for (auto _ : state) {
        encode();
        bool ok = writeSynced(temp, header, sizeof header, buffer.data(), used);
        // The old container to a synced copy, then the rotation, then the new container.
        int fd = ::open(container.c_str(), O_RDONLY);
        struct stat info {};
        ok = ok && fd >= 0 && ::fstat(fd, &info) == 0;
        copy.resize(static_cast<size_t>(info.st_size));
        ok = ok && ::read(fd, copy.data(), copy.size()) == static_cast<ssize_t>(copy.size());
        if (fd >= 0) ::close(fd);
        ok = ok && writeSynced(backupCopy, nullptr, 0, copy.data(), copy.size());
        ok = ok && ::rename(backup0.c_str(), backup1.c_str()) == 0;
        ok = ok && ::rename(backupCopy.c_str(), backup0.c_str()) == 0;
        ok = ok && ::rename(temp.c_str(), container.c_str()) == 0 && syncDirectory(w.dir);
        if (!ok) state.SkipWithError("file work failed");
    }
    state.counters["archive_bytes"] = static_cast<double>(used);
}

BENCHMARK(BM_WriteSave)->Unit(benchmark::kMillisecond)->Repetitions(9)->MinTime(0.5);
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond)->Repetitions(9)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
    // Each entry the ZIP writer encodes allocates and frees a deflate state of some 300 KB. Whether
    // glibc then hands those pages back to the kernel (and faults them in again for the next entry)
    // depends on its dynamic thresholds, that is on the process's allocation history; both sides
    // are measured under one fixed policy that keeps freed memory, so the comparison does not hinge on it.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    // The repetitions of the save and of its floor take turns, so that the load on a shared disk
    // weighs on both medians alike.
    RecordingReporter reporter;
    if (!RunInterleaved(argc, argv, reporter)) return 1;
    double save = reporter.time("BM_WriteSave");
    double floor = reporter.time("BM_Floor");
    if (save > 0 && floor > 0) {
        std::printf(
            "\nsave store: one writeSave of the profile on the main thread (rebuild, container, backups): "
            "median %.2f ms\n",
            save);
        std::printf(
            "floor: the same entries encoded with libarchive, the same files written, copied, renamed and "
            "synced: median %.2f ms\n",
            floor);
        std::printf("ratio %.2f (goal: within 1.5); one save is %.0f%% of a 60 Hz frame\n", save / floor,
                    100.0 * save / (1000.0 / 60.0));
    }
    delete gWorld;
    return 0;
}
