// Profile::Save and a reload of the profile (Cleanup, then Create, which reads the document back)
// for a late-game player, against their floors: for the save, the same tree written to text with the
// JSON library; for the load, the text parsed and every value copied into the slots of a plain
// struct (flags, numbers, texts, arrays, pairs as maps, arrays of records), no member names kept. Container writes
// are held back by an open transaction, and the archive entry's own write and read are measured on
// their own and taken off both sides, so the ratios compare the document work alone. Repetitions
// are taken in turns (see InitializeInterleaved).

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "BenchSaveSupport.h"
#include "challenges/AchievementManager.h"
#include "core/events/VRNEventManager.h"
#include "profile/CloudSaveManager.h"
#include "profile/DailyRewardsManager.h"
#include "profile/Profile.h"

namespace {

// Every village visited, a few hundred tiles with their research, collections and challenges.
void fillLateGame(Profile& p) {
    p.IsFreshStart = false;
    p.Gold = 184220;
    p.Runes = 960;
    p.Influence = 5400;
    p.MaxInfluence = 6100;
    p.Level = 58;
    p.KingdomLevel = 6;
    p.ExpCurrent = 912345;
    p.ExpTotal = 2912345;
    p.KingdomName = "Ashen Vale";
    p.CanShowLeaderboardsIcon = true;
    p.TotalDistanceTraced = 1234567;
    for (int v = 1; v <= 12; ++v) {
        p.Villages[v] = v < 12 ? 3 : 1;
        p.VillagesNames[v] = "Village number " + std::to_string(v);
        p.BuildingsBuiltByPlayerCountersPerVillage[v] = 30 + v;
        p.VillagesHistory.push_back(v);
        p.NewlyUnlockedChallenges[v] = {v * 10, v * 10 + 1};
    }
    for (int t = 1; t <= 320; ++t) {
        p.UnlockedPuzzles.insert(t);
        p.ResearchedPuzzles[t] = t % 3 == 0 ? kResearchStatusResearching : kResearchStatusResearched;
        p.PuzzleResearchProgress[t] = t * 7;
        if (t % 4 == 0) p.ChangedPuzzles.insert(t);
        if (t % 5 == 0) p.LongChainsCounters[t] = t % 9;
    }
    for (int r = 1; r <= 60; ++r) {
        p.UnlockedResources.insert(r);
        p.VisibleResources.insert(r);
    }
    for (int c = 1; c <= 48; ++c) {
        p.UnlockedCollections.insert(c);
        p.FoundCollectionItems[c] = {true, c % 2 == 0, true, c % 3 == 0, true};
        p.CollectionRewardStatus[c] = c % 2 == 0;
        p.NewlyUnlockedObjects[kAlmanacModeMuseum].insert(c);
    }
    for (int b = 0; b < 80; ++b) p.BuildingsBuiltByPlayerCountersPerID[b + 1] = b % 7 + 1;
    for (int w = 2001; w <= 2012; ++w) p.Workers[w] = w % 5;
    for (int t = 500; t < 512; ++t) {
        p.Tools.insert(t);
        p.ToolMap[t] = t % 6;
    }
    for (int c = 0; c < 40; ++c) {
        p.OneTimeChallengesToBeSkippedIDs.push_back(300 + c);
        p.QueuedImportantChallengesIDs.push_back(400 + c);
        p.CompletedUnlockPuzzleChallenges.insert(c * 3);
    }
    for (int f = 0; f < 30; ++f) {
        p.FriendList.push_back("friend-" + std::to_string(10000 + f));
        p.SeenFriendsList.push_back("friend-" + std::to_string(10000 + f));
    }
    for (int i = 0; i < 20; ++i) {
        p.UsedVillagesNamesIds.insert(i);
        p.SeenUpdatePopups.push_back(i);
        p.AlreadySeenSpecialOffers.push_back(100 + i);
    }
    p.BoardHighscore = {{1, 152000}, {2, 98000}, {3, 76000}};
    p.DailyRewards->DailyRewardTakenAlternativeRewards = {2, 5, 9};
}

struct World : savebench::WritableFolder {
    std::string text;  // the late-game document as Profile::Save writes it
    rapidjson::Document parsed;

    World() : WritableFolder("profile-") {
        VRNEventManager::Create();
        CloudSaveManager* store = CloudSaveManager::GetInstance();
        // Held open for the whole run: every write stays in the archive in memory.
        store->startTransaction();
        Profile::Create();
        fillLateGame(*Profile::GetInstance());
        Profile::GetInstance()->Save();
        text = savebench::readDocument(Profile::kDocumentName);
        parsed.Parse(text.c_str());
    }
    ~World() {
        Profile::Cleanup();
        CloudSaveManager::GetInstance()->finishTransaction();
        VRNEventManager::Cleanup();
    }
};

World* gWorld = nullptr;
World& world() {
    if (!gWorld) gWorld = new World();
    return *gWorld;
}

void BM_ProfileSave(benchmark::State& state) {
    World& w = world();
    Profile* p = Profile::GetInstance();
    for (auto _ : state) p->Save();
    state.counters["document_bytes"] = static_cast<double>(w.text.size());
}

void BM_FloorSave(benchmark::State& state) {
    World& w = world();
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    for (auto _ : state) savebench::writeParsed(store, w.parsed, Profile::kDocumentName);
}

/// What both sides of the save hand to the archive: the entry written from ready text.
void BM_StoreWrite(benchmark::State& state) {
    World& w = world();
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    for (auto _ : state) store->writeSave(Profile::kDocumentName, w.text.c_str(), -1, false);
}

/// What both sides of the load take from the archive: the entry read back.
void BM_StoreRead(benchmark::State& state) {
    world();
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    for (auto _ : state) benchmark::DoNotOptimize(store->readSave(Profile::kDocumentName));
}

void BM_ProfileLoad(benchmark::State& state) {
    world();
    for (auto _ : state) {
        Profile::Cleanup();
        Profile::Create();
        if (!Profile::GetLoaded()) state.SkipWithError("the profile did not load");
    }
}

/// The profile's members as a plain struct holds them: each value in the slot of its member, in
/// the document's order, with no name kept beside it (a struct knows its fields); pairs and sets
/// land in maps as the profile keeps them.
struct PlainProfile {
    std::vector<bool> flags;
    std::vector<int64_t> numbers;
    std::vector<std::string> texts;
    std::vector<std::vector<int32_t>> arrays;
    std::vector<std::vector<bool>> flagArrays;
    std::vector<std::vector<std::string>> textArrays;
    std::vector<std::map<int32_t, int32_t>> pairs;
    std::vector<std::vector<std::vector<int64_t>>> objects;
};

void copyMember(const rapidjson::Value& v, PlainProfile& out) {
    if (v.IsBool()) {
        out.flags.push_back(v.GetBool());
    } else if (v.IsNumber()) {
        out.numbers.push_back(v.IsInt64() ? v.GetInt64() : static_cast<int64_t>(v.GetDouble()));
    } else if (v.IsString()) {
        out.texts.emplace_back(v.GetString(), v.GetStringLength());
    } else if (v.IsArray()) {
        const auto array = v.GetArray();
        if (array.Empty() || array[0].IsNumber()) {
            auto& values = out.arrays.emplace_back();
            values.reserve(array.Size());
            for (const auto& item : array)
                if (item.IsInt()) values.push_back(item.GetInt());
        } else if (array[0].IsBool()) {
            auto& values = out.flagArrays.emplace_back();
            values.reserve(array.Size());
            for (const auto& item : array) values.push_back(item.IsBool() && item.GetBool());
        } else if (array[0].IsString()) {
            auto& values = out.textArrays.emplace_back();
            values.reserve(array.Size());
            for (const auto& item : array)
                if (item.IsString()) values.emplace_back(item.GetString(), item.GetStringLength());
        } else if (array[0].IsObject() && array[0].MemberCount() == 2) {
            // {"first": key, "second": value} pairs: a map.
            auto& values = out.pairs.emplace_back();
            for (const auto& item : array) {
                if (!item.IsObject() || item.MemberCount() != 2) continue;
                const auto& first = item.MemberBegin()->value;
                const auto& second = (item.MemberBegin() + 1)->value;
                if (first.IsInt() && second.IsInt()) values.emplace(first.GetInt(), second.GetInt());
            }
        } else {
            // Records: each one's numbers in its fields' order.
            auto& values = out.objects.emplace_back();
            values.reserve(array.Size());
            for (const auto& item : array) {
                if (!item.IsObject()) continue;
                auto& object = values.emplace_back();
                object.reserve(item.MemberCount());
                for (const auto& m : item.GetObject())
                    if (m.value.IsInt64()) object.push_back(m.value.GetInt64());
            }
        }
    }
}

void BM_FloorLoad(benchmark::State& state) {
    world();
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    for (auto _ : state) {
        std::string text = store->readSave(Profile::kDocumentName);
        rapidjson::Document document;
        document.Parse(text.c_str());
        PlainProfile profile;
        if (document.IsObject()) {
            const rapidjson::Value& root = document;  // const iterators compare unambiguously under C++20
            if (auto info = root.FindMember("ProfileInfo"); info != root.MemberEnd() && info->value.IsObject())
                for (const auto& m : info->value.GetObject()) copyMember(m.value, profile);
        }
        benchmark::DoNotOptimize(profile.numbers.size());
    }
}

BENCHMARK(BM_ProfileSave)->Unit(benchmark::kMicrosecond)->Repetitions(9)->MinTime(0.3);
BENCHMARK(BM_FloorSave)->Unit(benchmark::kMicrosecond)->Repetitions(9)->MinTime(0.3);
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMicrosecond)->Repetitions(9)->MinTime(0.3);
BENCHMARK(BM_ProfileLoad)->Unit(benchmark::kMicrosecond)->Repetitions(9)->MinTime(0.3);
BENCHMARK(BM_FloorLoad)->Unit(benchmark::kMicrosecond)->Repetitions(9)->MinTime(0.3);
BENCHMARK(BM_StoreRead)->Unit(benchmark::kMicrosecond)->Repetitions(9)->MinTime(0.3);

}  // namespace

int main(int argc, char** argv) {
    // A reload frees and allocates a few thousand nodes; whether glibc hands the pages back to the
    // kernel in between (and faults them in again) depends on its dynamic thresholds. Both sides are
    // measured under one fixed policy that keeps freed memory.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    RecordingReporter reporter;
    if (!RunInterleaved(argc, argv, reporter)) return 1;
    auto m = [&reporter](const char* name) { return reporter.time(name); };
    if (m("BM_ProfileSave") > 0 && m("BM_FloorSave") > 0 && m("BM_ProfileLoad") > 0 && m("BM_FloorLoad") > 0) {
        const double write = m("BM_StoreWrite"), read = m("BM_StoreRead");
        std::printf("\nprofile document of %zu bytes; the archive entry's write %.1f us, read %.1f us\n",
                    world().text.size(), write, read);
        std::printf(
            "save: Profile::Save %.1f us, floor (write the parsed tree, store the entry) %.1f us; without the "
            "entry's write: %.1f us and %.1f us, ratio %.2f\n",
            m("BM_ProfileSave"), m("BM_FloorSave"), m("BM_ProfileSave") - write, m("BM_FloorSave") - write,
            (m("BM_ProfileSave") - write) / (m("BM_FloorSave") - write));
        std::printf(
            "load: reload of the profile %.1f us, floor (read the entry, parse it, copy every value) %.1f us; "
            "without the entry's read: %.1f us and %.1f us, ratio %.2f\n",
            m("BM_ProfileLoad"), m("BM_FloorLoad"), m("BM_ProfileLoad") - read, m("BM_FloorLoad") - read,
            (m("BM_ProfileLoad") - read) / (m("BM_FloorLoad") - read));
        std::printf("goal: each ratio within 1.5\n");
    }
    delete gWorld;
    return 0;
}
