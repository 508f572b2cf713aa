// A leaderboard reply of 200 friends (each with 100 tiles, 30 achievements, 10 collections and 10
// badges) read into a ServerResponseData, against its floor: the same text parsed by the same JSON
// reader and the same fields copied, type-checked, into plain structs. Repetitions are taken in
// turns (see InitializeInterleaved).

#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "core/helpers/JSONHelper.h"
#include "engine/base/Log.h"
#include "online/ServerResponseData.h"

namespace {

// Builds one reply text with ServerResponseData's own Serialize, then times two ways of reading it
// back. Text() makes that string on its first call and keeps it, so both benchmarks and the size
// printed at the end work on the same bytes. The floor walks the parsed document by hand: Ints,
// Int and the three-argument Text look up a key, check its type and copy the value into the Plain
// structs. One reporter collects both timings, and main divides one by the other.
std::string LeaderboardReply() {
    ServerResponseData reply;
    reply.code = 200;
    reply.LeaderboardData = std::make_unique<std::vector<ServerKingdomData>>();
    for (int f = 0; f < 200; ++f) {
        ServerKingdomData k;
        k.UserID = "friend-" + std::to_string(10000 + f);
        k.Name = "Friend number " + std::to_string(f);
        k.IsMale = f % 2 == 0;
        k.Score = 1000 + f;
        // The remainders keep the values in small ranges while they differ between friends: friend
        // 45 gets level 10 + 5 = 15 and kingdom level 1 + 3 = 4.
        k.Level = 10 + f % 40;
        k.KingdomLevel = 1 + f % 6;
        k.VillagesCount = k.BuildingsCount = k.WorkersCount = k.GoldCount = k.RunesCount = k.ResourcesCount =
            k.ToolsCount = f;
        k.KingdomName = "Kingdom of friend " + std::to_string(f);
        k.CrestDescription = {"180,30,30", "coat_srlogo.png", "10,20,30"};
        for (int t = 1; t <= 100; ++t) k.Puzzles.push_back(t);
        for (int a = 0; a < 30; ++a) k.Achievements.push_back(100 + a);
        for (int c = 0; c < 10; ++c) k.Collections.emplace_back(c + 1, std::vector<int32_t>{1, 0, 1, f % 2, 0});
        // Friend 7's third badge (b = 2) gets the ID 302 and the progress 6 + 2 = 8.
        for (int b = 0; b < 10; ++b) k.Badges.emplace_back(300 + b, b * 3 + f % 5);
        reply.LeaderboardData->push_back(std::move(k));
    }
    // The document starts as an empty object because a default one is null and cannot take
    // members. Its own allocator is handed to Serialize, so the values live as long as the
    // document does.
    rapidjson::Document document(rapidjson::kObjectType);
    reply.Serialize(document, document.GetAllocator());
    return JSONHelper::stringify(document);
}

const std::string& Text() {
    static const std::string text = LeaderboardReply();
    return text;
}

struct PlainCollection {
    int id = 0;
    std::vector<int> items;
};
struct PlainBadge {
    int id = 0;
    int progress = 0;
};
struct PlainKingdom {
    std::string userId, name, kingdomName;
    bool male = false;
    int counters[12] = {};
    std::vector<std::string> crest;
    std::vector<int> puzzles, achievements;
    std::vector<PlainCollection> collections;
    std::vector<PlainBadge> badges;
};

// A key's index here is also its slot in PlainKingdom::counters, so Level lands in counters[1];
// reordering the keys moves the values.
const char* const kCounters[12] = {"Score",          "Level",        "KingdomLevel",     "VillagesCount",
                                   "BuildingsCount", "WorkersCount", "GoldCount",        "RunesCount",
                                   "ResourcesCount", "ToolsCount",   "PlayerNicknameID", "Score"};

// A missing key or a value that is no array leaves out untouched. Otherwise out takes the array's
// length first, so an element that is no int keeps its place as 0: [4, "x", 6] becomes 4, 0, 6.
void Ints(const rapidjson::Value& o, const char* key, std::vector<int>& out) {
    auto it = o.FindMember(key);
    if (it == o.MemberEnd() || !it->value.IsArray()) return;
    out.resize(it->value.Size());
    for (rapidjson::SizeType i = 0; i < it->value.Size(); ++i)
        if (it->value[i].IsInt()) out[i] = it->value[i].GetInt();
}

// Copies by the stored length rather than up to the first zero byte, so a string with an embedded
// zero arrives whole. A missing or non-string value leaves out as it was.
void Text(const rapidjson::Value& o, const char* key, std::string& out) {
    auto it = o.FindMember(key);
    if (it != o.MemberEnd() && it->value.IsString()) out.assign(it->value.GetString(), it->value.GetStringLength());
}

// Missing keys, other types and numbers outside the range of int all give 0, so the caller cannot
// tell them from a stored 0.
int Int(const rapidjson::Value& o, const char* key) {
    auto it = o.FindMember(key);
    return it != o.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : 0;
}

void BM_ServerResponseData(benchmark::State& state) {
    for (auto _ : state) {
        // Constructed inside the loop, so parsing, filling and destroying the reply all count; the
        // floor's document and vector are likewise local to each iteration.
        ServerResponseData reply(Text());
        benchmark::DoNotOptimize(reply.LeaderboardData->size());
    }
}
BENCHMARK(BM_ServerResponseData)->Unit(benchmark::kMillisecond)->Repetitions(10);

void BM_FloorParseAndCopy(benchmark::State& state) {
    for (auto _ : state) {
        rapidjson::Document document;
        JSONHelper::ParseDocument(document, Text(), "bench reply");
        std::vector<PlainKingdom> kingdoms;
        const rapidjson::Value& list = document["LeaderboardData"];
        // Sized once before the loop below takes references into it; growing the vector while k is
        // in use would leave k dangling.
        kingdoms.resize(list.Size());
        for (rapidjson::SizeType n = 0; n < list.Size(); ++n) {
            const rapidjson::Value& o = list[n];
            PlainKingdom& k = kingdoms[n];
            Text(o, "UserID", k.userId);
            Text(o, "Name", k.name);
            Text(o, "KingdomName", k.kingdomName);
            auto male = o.FindMember("IsMale");
            k.male = male != o.MemberEnd() && male->value.IsBool() && male->value.GetBool();
            for (int c = 0; c < 11; ++c) k.counters[c] = Int(o, kCounters[c]);
            const rapidjson::Value& crest = o["CrestDescription"];
            // An entry that is no string becomes an empty one instead of being skipped, so the
            // later entries keep their positions.
            for (const rapidjson::Value& s : crest.GetArray()) k.crest.emplace_back(s.IsString() ? s.GetString() : "");
            Ints(o, "Puzzles", k.puzzles);
            Ints(o, "Achievements", k.achievements);
            for (const rapidjson::Value& c : o["Collections"].GetArray()) {
                // The reference holds only until the next emplace_back, so the entry is filled
                // completely within this pass.
                PlainCollection& entry = k.collections.emplace_back();
                entry.id = Int(c, "CollectionID");
                Ints(c, "Items", entry.items);
            }
            for (const rapidjson::Value& b : o["Badges"].GetArray())
                k.badges.push_back({Int(b, "BadgeID"), Int(b, "Progress")});
        }
        benchmark::DoNotOptimize(kingdoms.data());
    }
}
BENCHMARK(BM_FloorParseAndCopy)->Unit(benchmark::kMillisecond)->Repetitions(10);

}  // namespace

int main(int argc, char** argv) {
    engine::setLogLevel(engine::LogLevel::Error);
    RecordingReporter reporter;
    if (!RunInterleaved(argc, argv, reporter)) return 1;
    auto m = [&reporter](const char* name) { return reporter.time(name); };
    // Both times must be above zero before they are divided, so no ratio is printed when either is
    // missing.
    if (m("BM_ServerResponseData") > 0 && m("BM_FloorParseAndCopy") > 0) {
        std::printf("\nleaderboard reply of %zu bytes\n", Text().size());
        std::printf("ServerResponseData %.2f ms, floor (parse, copy into plain structs) %.2f ms: ratio %.2f\n",
                    m("BM_ServerResponseData"), m("BM_FloorParseAndCopy"),
                    m("BM_ServerResponseData") / m("BM_FloorParseAndCopy"));
        std::printf("goal: ratio within 1.5\n");
    }
    return 0;
}
