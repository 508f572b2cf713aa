// RoyalQuestsManager::Save of five progress records of five participants each, fifty used and fifty
// seen quest ids, container write included, against its floor: the same document pretty-written
// from plain structs and handed to one undeferred cache write.

#include <benchmark/benchmark.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "BenchSaveSupport.h"
#include "profile/CloudSaveManager.h"
#include "quests/RoyalQuestsManager.h"

namespace {

// In the data MakeState builds, only a record's first participant is the owner, and the five
// progress values are 0, 10, 20, 30 and 40.
struct PlainParticipant {
    std::string id;
    bool owner;
    int progress;
};
struct PlainRecord {
    std::string user;
    bool finished;
    std::string quest;
    std::vector<PlainParticipant> participants;
};
// The scalar members keep the initialisers given here; MakeState fills only the vectors.
struct PlainState {
    std::vector<PlainRecord> records;
    std::vector<int> rolled, used;
    std::vector<std::string> seen;
    int joined = 2;
    bool bought = true;
    std::string last = "player-0001";
    uint64_t next = 1728684000ull;
};

PlainState MakeState() {
    PlainState s;
    for (int r = 0; r < 5; ++r) {
        // Records 0, 2 and 4 come out finished, and the quest ids run from quest-1000 to
        // quest-1004.
        PlainRecord record{"player-0001", r % 2 == 0, "quest-" + std::to_string(1000 + r), {}};
        // The fixed prefix gives four digits only while p + 1 stays below 10. The first
        // participant, player-0001, is also the record's user.
        for (int p = 0; p < 5; ++p)
            record.participants.push_back({"player-000" + std::to_string(p + 1), p == 0, 10 * p});
        s.records.push_back(record);
    }
    s.rolled = {4, 9, 17};
    for (int i = 0; i < 50; ++i) {
        // Odd ids from 1 to 99, so no used id repeats; the seen ids run from quest-2000 to
        // quest-2049.
        s.used.push_back(2 * i + 1);
        s.seen.push_back("quest-" + std::to_string(2000 + i));
    }
    return s;
}

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// A participant's kingdom record as the quest records hold it when the server sent none.
void WriteKingdom(Writer& w, const PlainParticipant&) {
    // Starts with a key, so the caller must have an object open. The participant argument is not
    // read: each participant gets the same default values.
    w.Key("KingdomData");
    w.StartObject();
    for (const char* key : {"UserID", "Name"}) {
        w.Key(key);
        w.String("");
    }
    w.Key("IsMale");
    w.Bool(false);
    w.Key("Score");
    w.Int(0);
    for (const char* key : {"Level", "KingdomLevel", "VillagesCount", "BuildingsCount", "WorkersCount", "GoldCount",
                            "RunesCount", "ResourcesCount", "ToolsCount", "PlayerNicknameID"}) {
        w.Key(key);
        w.Int(-1);
    }
    w.Key("KingdomName");
    w.String("");
    for (const char* key : {"CrestDescription", "Puzzles", "Achievements", "Collections", "Badges"}) {
        w.Key(key);
        w.StartArray();
        w.EndArray();
    }
    w.EndObject();
}

// The floor: what the document holds, written member by member.
std::string WriteFloor(const PlainState& s) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    // The indent is part of the document's byte count, so changing it shifts both the floor's time
    // and the size main prints.
    w.SetIndent(' ', 4);
    w.StartObject();
    w.Key("RoyalQuests");
    w.StartObject();
    w.Key("RoyalQuestsProgress");
    w.StartArray();
    for (const PlainRecord& r : s.records) {
        w.StartObject();
        w.Key("UserID");
        w.String(r.user.c_str());
        w.Key("HasFinishedPlaying");
        w.Bool(r.finished);
        w.Key("ServerQuestData");
        w.StartObject();
        w.Key("QuestID");
        w.String(r.quest.c_str());
        w.Key("QuestDefinitionID");
        w.Int(7);
        w.Key("QuestState");
        w.Int(1);
        w.Key("Participants");
        w.StartArray();
        for (const PlainParticipant& p : r.participants) {
            w.StartObject();
            w.Key("UserID");
            w.String(p.id.c_str());
            w.Key("IsOwner");
            w.Bool(p.owner);
            w.Key("QuestProgress");
            w.Int(p.progress);
            w.Key("ProgressUpdated");
            w.Bool(true);
            w.Key("RewardCollected");
            w.Bool(false);
            // Called while the participant's object is still open, which makes KingdomData its
            // last member.
            WriteKingdom(w, p);
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
        w.EndObject();
    }
    w.EndArray();
    w.Key("RolledQuestsToBeStarted");
    w.StartArray();
    for (int id : s.rolled) w.Int(id);
    w.EndArray();
    w.Key("UsedQuestsIDs");
    w.StartArray();
    for (int id : s.used) w.Int(id);
    w.EndArray();
    w.Key("SeenQuestsNotifications");
    w.StartArray();
    for (const std::string& id : s.seen) w.String(id.c_str());
    w.EndArray();
    w.Key("QuestsJoinedDailyCount");
    w.Int(s.joined);
    w.Key("BoughtMoreQuestsPerDay");
    w.Bool(s.bought);
    w.Key("LastPlayingUserID");
    w.String(s.last.c_str());
    w.Key("NextRefreshTime");
    w.Uint64(s.next);
    w.EndObject();
    w.EndObject();
    // Copies the text out before the buffer goes away, with the length taken from the buffer
    // instead of searching for the terminator.
    return {buffer.GetString(), buffer.GetSize()};
}

// The base class is constructed first, then the members in declared order, so the writable folder
// is set up before the manager exists.
struct World : savebench::WritableFolder {
    PlainState state = MakeState();
    RoyalQuestsManager manager;
    std::string saved;

    World() : WritableFolder("royal-quests-") {
        CloudSaveManager* store = CloudSaveManager::GetInstance();
        store->enableSaveDumping();
        const std::string text = WriteFloor(state);
        // The floor's document goes into the cache before Load, to give the manager the same
        // records and ids that the floor writes. The size leaves out the terminating null.
        store->writeCache(RoyalQuestsManager::kDocumentName, text.c_str(), static_cast<int64_t>(text.size()), false);
        manager.Load();
        manager.Save();
        // Reads back what the manager itself wrote, for the size report. Trailing null bytes are
        // dropped next, so that the size counts text only.
        saved = store->readCache(RoyalQuestsManager::kDocumentName);
        while (!saved.empty() && saved.back() == '\0') saved.pop_back();
    }
};

World* gWorld = nullptr;
// Built on first use and shared by both benchmarks and main, so repeated benchmark calls reuse one
// loaded manager. The first call comes before the timed loop, which keeps the setup out of the
// measurement.
World& world() {
    if (!gWorld) gWorld = new World();
    return *gWorld;
}

void BM_RoyalQuestsSave(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) w.manager.Save();
    // The size was taken once during setup, not from the saves timed above.
    state.counters["document_bytes"] = static_cast<double>(w.saved.size());
}

void BM_FloorSave(benchmark::State& state) {
    World& w = world();
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    for (auto _ : state) {
        // Serialising stays inside the loop because the manager's Save is also timed with its
        // document building. Both sides write under the same document name.
        const std::string text = WriteFloor(w.state);
        store->writeCache(RoyalQuestsManager::kDocumentName, text.c_str(), static_cast<int64_t>(text.size()), false);
    }
}

// The unit must agree with the "us" in the line main prints.
BENCHMARK(BM_RoyalQuestsSave)->Unit(benchmark::kMicrosecond)->Repetitions(9)->MinTime(0.3);
BENCHMARK(BM_FloorSave)->Unit(benchmark::kMicrosecond)->Repetitions(9)->MinTime(0.3);

}  // namespace

int main(int argc, char** argv) {
    RecordingReporter reporter;
    if (!RunInterleaved(argc, argv, reporter)) return 1;
    auto m = [&reporter](const char* name) { return reporter.time(name); };
    // Both times must be positive, which also keeps the ratio from dividing by zero; otherwise the
    // report is skipped.
    if (m("BM_RoyalQuestsSave") > 0 && m("BM_FloorSave") > 0) {
        std::printf("\nroyal-quests document of %zu bytes (floor's %zu)\n", world().saved.size(),
                    WriteFloor(world().state).size());
        // For example, 12.0 us against a floor of 10.0 us prints a ratio of 1.20, right at the
        // goal.
        std::printf(
            "save: RoyalQuestsManager::Save %.1f us, floor (pretty-write plain structs, one cache write) %.1f us: "
            "ratio %.2f\n",
            m("BM_RoyalQuestsSave"), m("BM_FloorSave"), m("BM_RoyalQuestsSave") / m("BM_FloorSave"));
        std::printf("goal: ratio within 1.2\n");
    }
    // Runs after the report, which still reads the world. If no benchmark built it, the pointer is
    // null and delete does nothing.
    delete gWorld;
    return 0;
}
