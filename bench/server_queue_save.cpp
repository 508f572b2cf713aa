// ServerDataManager::Save of a queue of fifty quest requests, container write included, against its
// floor: the same document pretty-written from plain structs and handed to one undeferred cache write.

#include <benchmark/benchmark.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "BenchSaveSupport.h"
#include "core/events/VRNEventManager.h"
#include "online/ServerDataManager.h"
#include "profile/CloudSaveManager.h"

namespace {

struct PlainQuery {
    int type;
    std::string user, quest;
    int progress;
};

// Four requests in a row share a quest, one of each type, and only type 0 carries progress. Entry
// 48 is type 0, quest-1012, progress 480; entry 49 is type 1 of the same quest with progress -1.
std::vector<PlainQuery> MakeQueries() {
    std::vector<PlainQuery> queries;
    for (int i = 0; i < 50; ++i) {
        const int type = i % 4;
        queries.push_back({type, "player-0001", "quest-" + std::to_string(1000 + i / 4), type == 0 ? 10 * i : -1});
    }
    return queries;
}

// The floor: what the document holds, written member by member.
std::string WriteFloor(const std::vector<PlainQuery>& queries) {
    // The key order and the four-space indent are part of the result: main compares this text byte
    // for byte with what the manager saved, so a change to the saved layout has to be repeated
    // here.
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
    w.SetIndent(' ', 4);
    w.StartObject();
    w.Key("QueuedQueriesCache");
    w.StartArray();
    for (const PlainQuery& q : queries) {
        w.StartObject();
        w.Key("Type");
        w.Int(q.type);
        w.Key("UserID");
        w.String(q.user.c_str());
        w.Key("QuestID");
        w.String(q.quest.c_str());
        w.Key("QuestProgress");
        w.Int(q.progress);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return {buffer.GetString(), buffer.GetSize()};
}

// The writable folder is a base class, so it is set up before any member or manager and torn down
// after the destructor body has cleaned the managers up.
struct World : savebench::WritableFolder {
    std::vector<PlainQuery> queries = MakeQueries();
    ServerDataManager* manager = nullptr;
    std::string saved;

    World() : WritableFolder("server-queue-") {
        VRNEventManager::Create();
        CloudSaveManager* store = CloudSaveManager::GetInstance();
        store->enableSaveDumping();
        manager = ServerDataManager::GetInstance();
        // Put in directly: queued through the operations they would be sent.
        for (const PlainQuery& q : queries) {
            ServerDataManager::ServerQuery query;
            query.Type = q.type;
            query.UserID = q.user;
            query.QuestID = q.quest;
            query.QuestProgress = q.progress;
            manager->mvQueuedQueries.push_back(query);
        }
        manager->Save();
        // Read back once as the reference for the byte counter and for main's comparison. Zero
        // bytes at the end are dropped, since they would count as text and make equal documents
        // differ.
        saved = store->readCache(ServerDataManager::kDocumentName);
        while (!saved.empty() && saved.back() == '\0') saved.pop_back();
    }
    // Reverse order of the set-up: the event manager was created first and outlives the server
    // manager.
    ~World() {
        ServerDataManager::Cleanup();
        VRNEventManager::Cleanup();
    }
};

World* gWorld = nullptr;
// Built on first use and then shared by both benchmarks and all their repetitions, so both write
// into the same folder and the set-up is done once. The benchmarks call it before their loops to
// keep that cost untimed.
World& world() {
    if (!gWorld) gWorld = new World();
    return *gWorld;
}

void BM_ServerQueueSave(benchmark::State& state) {
    World& w = world();
    // Nothing changes the queue between passes, so each one saves the same fifty entries.
    for (auto _ : state) w.manager->Save();
    state.counters["document_bytes"] = static_cast<double>(w.saved.size());
}

void BM_FloorSave(benchmark::State& state) {
    World& w = world();
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    for (auto _ : state) {
        // The text is built anew in each pass, because the Save it is measured against has to
        // produce its document each time too.
        const std::string text = WriteFloor(w.queries);
        store->writeCache(ServerDataManager::kDocumentName, text.c_str(), static_cast<int64_t>(text.size()), false);
    }
}

BENCHMARK(BM_ServerQueueSave)->Unit(benchmark::kMicrosecond)->Repetitions(9)->MinTime(0.3);
BENCHMARK(BM_FloorSave)->Unit(benchmark::kMicrosecond)->Repetitions(9)->MinTime(0.3);

}  // namespace

int main(int argc, char** argv) {
    RecordingReporter reporter;
    if (!RunInterleaved(argc, argv, reporter)) return 1;
    auto m = [&reporter](const char* name) { return reporter.time(name); };
    if (m("BM_ServerQueueSave") > 0 && m("BM_FloorSave") > 0) {
        // Formatted once more outside the timing, to show that both sides wrote the same document;
        // the ratio means little if the texts differ.
        const std::string floor = WriteFloor(world().queries);
        std::printf("\nqueue document of %zu bytes (floor's %zu, %s)\n", world().saved.size(), floor.size(),
                    world().saved == floor ? "the same text" : "OTHER TEXT");
        std::printf(
            "save: ServerDataManager::Save %.1f us, floor (pretty-write plain structs, one cache write) %.1f us: "
            "ratio %.2f\n",
            m("BM_ServerQueueSave"), m("BM_FloorSave"), m("BM_ServerQueueSave") / m("BM_FloorSave"));
        std::printf("goal: ratio within 1.2\n");
    }
    // Runs the managers' clean-up and then the folder's. If no benchmark built the world the
    // pointer is null and this does nothing.
    delete gWorld;
    return 0;
}
