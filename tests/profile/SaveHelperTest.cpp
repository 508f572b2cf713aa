// Save inspection and the ranking of competing save containers.

#include <limits>

#include "SaveStoreSupport.h"
#include "profile/SaveHelper.h"

using namespace savetest;
using testsupport::LogCapture;
using testsupport::LogTag;

namespace {

// The members go in as raw JSON, so callers quote and separate them themselves. An empty string
// still gives a valid document, {"ProfileInfo": {}}, which the ranking cases use for a save with
// nothing in it.
std::string profileDoc(const std::string& members) { return "{\"ProfileInfo\": {" + members + "}}"; }

// The one-byte string is built by count because a plain "\0" literal would be taken as an empty C
// string and append nothing.
std::string nul(const std::string& doc) { return doc + std::string(1, '\0'); }

class SaveHelperTest : public StoreTest {
protected:
    // A save container in the test directory; the profile and caravan documents as given.
    std::string container(const std::string& name, const std::string& profile, const std::string& caravan = "",
                          int32_t version = 4) {
        // The profile is in the archive even when its object is empty. The caravan entry is left
        // out for an empty string, so the default stands for a save with no such entry, not for
        // one with an empty document.
        std::vector<std::pair<std::string, std::string>> entries = {{"profile.vrn", nul(profile)}};
        if (!caravan.empty()) entries.push_back({"CaravanChallenges.vrn", nul(caravan)});
        const std::string path = dir() + name;
        // The result is a whole container with its header, as getBestSaveIndex expects behind a
        // path. The load functions below take the bare bytes of buildArchive instead.
        writeFile(path, withHeader(buildArchive(entries), version));
        return path;
    }
};

// One object is written per count, so {2, 0, 5} gives three objects in that order, and an empty
// vector gives an empty array.
std::string caravanDoc(const std::vector<int>& counts) {
    std::string list;
    for (int c : counts)
        list += (list.empty() ? "" : ", ") + std::string("{\"CurrentCount\": ") + std::to_string(c) + "}";
    return "{\"Caravan\": {\"CaravanChallenges\": [" + list + "]}}";
}

}  // namespace

TEST_F(SaveHelperTest, TheProfileValuesAreTakenOnlyWithTheirOwnTypes) {
    // A value of another JSON type reads as 0 and is not converted: the integer 10 is no
    // floating-point sum, 12.5 and 1.0 are no integers, -1 does not fit an unsigned total and "7"
    // is a string. The 18446744073709551615 row is the largest uint64_t, which a detour through
    // double or int64_t would not keep.
    struct Case {
        std::string doc;
        double sum;
        uint64_t exp;
        int32_t villages, lands, obstacle;
    } cases[] = {
        {profileDoc("\"InappsValueSum\": 9.99, \"ExpTotal\": 5000, \"ConstructionsInAllVillagesCount\": 12, "
                    "\"ConstructionsInAllLandsCount\": 3, \"ObstacleIndex\": 4"),
         9.99, 5000, 12, 3, 4},
        {profileDoc("\"InappsValueSum\": 10, \"ExpTotal\": 12.5, \"ObstacleIndex\": 1.0"), 0, 0, 0, 0, 0},
        {profileDoc("\"ExpTotal\": 18446744073709551615"), 0, std::numeric_limits<uint64_t>::max(), 0, 0, 0},
        {profileDoc("\"ExpTotal\": -1, \"ConstructionsInAllVillagesCount\": \"7\""), 0, 0, 0, 0, 0},
        {"{\"ProfileInfo\": [1, 2]}", 0, 0, 0, 0, 0},
        {"{\"Other\": {\"ExpTotal\": 5}}", 0, 0, 0, 0, 0},
        {"not json", 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Each row gets an archive of its own, so the expected zeros cannot come from values of
        // the row before.
        Bytes archive = buildArchive({{"profile.vrn", nul(c.doc)}});
        SaveHelper::ProfileSave p =
            SaveHelper::loadProfileFromSaveFile(archive.data(), static_cast<int32_t>(archive.size()));
        EXPECT_DOUBLE_EQ(p.mfInappsValueSum, c.sum) << c.doc;
        EXPECT_EQ(p.miExpTotal, c.exp) << c.doc;
        EXPECT_EQ(p.miConstructionsInAllVillagesCount, c.villages) << c.doc;
        EXPECT_EQ(p.miConstructionsInAllLandsCount, c.lands) << c.doc;
        EXPECT_EQ(p.miObstacleIndex, c.obstacle) << c.doc;
    }
}

TEST_F(SaveHelperTest, CaravanProgressIsTheSumOfTheCurrentCounts) {
    // The second row counts 2 alone: the bare 7, the fractional 1.5 and the object without a count
    // add nothing, yet do not spoil the rest. In the last row the sum stops at 2147483647, where
    // 32-bit wrapping would give -2.
    const std::pair<std::string, int32_t> cases[] = {
        {caravanDoc({2, 0, 5}), 7},
        {"{\"Caravan\": {\"CaravanChallenges\": [{\"CurrentCount\": 2}, 7, {\"CurrentCount\": 1.5}, {}]}}", 2},
        {"{\"Caravan\": {\"CaravanChallenges\": {\"CurrentCount\": 2}}}", 0},
        {"{\"Caravan\": []}", 0},
        {caravanDoc({2147483647, 2147483647}), 2147483647},
    };
    for (const auto& [doc, progress] : cases) {
        Bytes archive = buildArchive({{"CaravanChallenges.vrn", nul(doc)}});
        EXPECT_EQ(SaveHelper::loadCaravanChallengesSaveFile(archive.data(), static_cast<int32_t>(archive.size()))
                      .miCaravanProgress,
                  progress)
            << doc;
    }
}

TEST_F(SaveHelperTest, VillageDocumentsAreFoundByTheVillageId) {
    // Village 12 has both documents, 13 a scene without the lock member, 14 a lock given as the
    // number 1, and 15, asked for below, has nothing.
    Bytes archive = buildArchive({
        {"VillageDefs/villageDefSave12.vrn",
         nul("{\"VillageDefinition\": {\"BuildingsHistory\": [5, \"x\", 7, 2.5, 9]}}")},
        {"VillageScenes/villageSceneSave12.vrn", nul("{\"VillageInfo\": {\"VillageLocked\": true}}")},
        {"VillageScenes/villageSceneSave13.vrn", nul("{\"VillageInfo\": {}}")},
        {"VillageScenes/villageSceneSave14.vrn", nul("{\"VillageInfo\": {\"VillageLocked\": 1}}")},
    });
    const auto* data = archive.data();
    const auto size = static_cast<int32_t>(archive.size());
    // Elements that are no integers are skipped one by one, and the others keep their order: "x"
    // and 2.5 drop out of the five.
    EXPECT_EQ(SaveHelper::loadVillageDefinitionSaveFile(12, data, size).mvBuildingsHistory,
              (std::vector<int32_t>{5, 7, 9}));
    EXPECT_TRUE(SaveHelper::loadVillageDefinitionSaveFile(13, data, size).mvBuildingsHistory.empty());
    EXPECT_TRUE(SaveHelper::loadVillageSceneSaveFile(12, data, size).mbVillageLocked);
    EXPECT_FALSE(SaveHelper::loadVillageSceneSaveFile(13, data, size).mbVillageLocked);
    // The number 1 is not taken for true; the lock needs a JSON boolean.
    EXPECT_FALSE(SaveHelper::loadVillageSceneSaveFile(14, data, size).mbVillageLocked);
    EXPECT_FALSE(SaveHelper::loadVillageSceneSaveFile(15, data, size).mbVillageLocked);
}

TEST_F(SaveHelperTest, DocumentsNestedTooDeeplyReadAsEmptyWithTheirNameAndRankAsEmpty) {
    // The brackets are never closed, but the depth is what gets reported. A parser that recursed
    // once per bracket without a limit could run out of stack here.
    const std::string deep = std::string(200000, '[');
    // ExpTotal stands before the deep member, so the 0 expected below shows that the document is
    // dropped whole and not kept up to the point where reading stopped.
    const std::string deepProfile = "{\"ProfileInfo\": {\"ExpTotal\": 9, \"x\": " + deep + "}}";
    Bytes archive = buildArchive({
        {"profile.vrn", nul(deepProfile)},
        {"CaravanChallenges.vrn", nul("{\"Caravan\": " + deep)},
        {"VillageDefs/villageDefSave3.vrn", nul(deep)},
        {"VillageScenes/villageSceneSave3.vrn", nul("{\"VillageInfo\": " + deep)},
    });
    const auto* data = archive.data();
    const auto size = static_cast<int32_t>(archive.size());
    LogCapture log;
    EXPECT_EQ(SaveHelper::loadProfileFromSaveFile(data, size).miExpTotal, 0u);
    EXPECT_EQ(SaveHelper::loadCaravanChallengesSaveFile(data, size).miCaravanProgress, 0);
    EXPECT_TRUE(SaveHelper::loadVillageDefinitionSaveFile(3, data, size).mvBuildingsHistory.empty());
    EXPECT_FALSE(SaveHelper::loadVillageSceneSaveFile(3, data, size).mbVillageLocked);
    // Each message carries the entry's path within the archive, which tells the four documents
    // apart. The line is 1 because none of them contains a line break.
    for (const char* name : {"profile.vrn line 1: nested deeper", "CaravanChallenges.vrn line 1: nested deeper",
                             "VillageDefs/villageDefSave3.vrn line 1: nested deeper",
                             "VillageScenes/villageSceneSave3.vrn line 1: nested deeper"})
        EXPECT_TRUE(log.contains(name)) << name;

    const std::string good = container("good.vrnsave", profileDoc("\"ExpTotal\": 1"));
    const std::string hostile = container("deep.vrnsave", deepProfile, "{\"Caravan\": " + deep);
    // Had the 9 of the deep profile counted, index 1 would win. A tie would also go to the later
    // save, so 0 means that the good save is strictly better.
    EXPECT_EQ(SaveHelper::getBestSaveIndex({good, hostile}), 0);
}

TEST_F(SaveHelperTest, ANullArchiveMeansTheStoresOwnSave) {
    // Dumping stays disabled on the shared store: the documents live in memory only.
    auto* store = CloudSaveManager::GetInstance();
    put(*store, "VillageScenes/villageSceneSave3.vrn", "{\"VillageInfo\": {\"VillageLocked\": true}}");
    // Without this the first expectation below could not be put down to the store's document.
    ASSERT_TRUE(store->doesSaveExist("VillageScenes/villageSceneSave3.vrn"));
    // The null pointer alone selects the store, as the size is -1 here and 0 in the second call.
    EXPECT_TRUE(SaveHelper::loadVillageSceneSaveFile(3, nullptr, -1).mbVillageLocked);
    // The same name is stored again with the opposite value, so a result remembered from the first
    // call would show.
    put(*store, "VillageScenes/villageSceneSave3.vrn", "{\"VillageInfo\": {\"VillageLocked\": false}}");
    EXPECT_FALSE(SaveHelper::loadVillageSceneSaveFile(3, nullptr, 0).mbVillageLocked);
}

TEST_F(SaveHelperTest, TheRankingTakesTheFirstDifferenceInItsOrder) {
    struct Save {
        std::string profile;
        std::string caravan;
    };
    struct Case {
        const char* label;
        std::vector<Save> saves;
        int best;
    };
    const auto p = [](const std::string& members) { return profileDoc(members); };
    // The rows fix the order: purchases, experience, obstacle index, caravan progress, village
    // constructions, land constructions, and on a full tie the later save. Where two fields
    // compete, the lower one points the other way: caravan counts 1 + 1 = 2 beat 1 although the
    // constructions stand at 1 against 90. The sum 10.0 needs its decimal point, since a plain 10
    // would read as 0.
    const Case cases[] = {
        {"spending beats far more experience",
         {{p("\"InappsValueSum\": 9.99, \"ExpTotal\": 900000"), ""},
          {p("\"InappsValueSum\": 10.0, \"ExpTotal\": 1"), ""}},
         1},
        {"experience next", {{p("\"ExpTotal\": 5000"), ""}, {p("\"ExpTotal\": 4999"), ""}}, 0},
        {"obstacle index before caravan progress",
         {{p("\"ExpTotal\": 10, \"ObstacleIndex\": 3"), caravanDoc({1})},
          {p("\"ExpTotal\": 10, \"ObstacleIndex\": 2"), caravanDoc({50})}},
         0},
        {"caravan progress before constructions",
         {{p("\"ConstructionsInAllVillagesCount\": 90"), caravanDoc({1})},
          {p("\"ConstructionsInAllVillagesCount\": 1"), caravanDoc({1, 1})}},
         1},
        {"village constructions before land constructions",
         {{p("\"ConstructionsInAllVillagesCount\": 2, \"ConstructionsInAllLandsCount\": 1"), ""},
          {p("\"ConstructionsInAllVillagesCount\": 1, \"ConstructionsInAllLandsCount\": 9"), ""}},
         0},
        {"land constructions last",
         {{p("\"ConstructionsInAllLandsCount\": 1"), ""}, {p("\"ConstructionsInAllLandsCount\": 2"), ""}, {p(""), ""}},
         1},
        {"identical saves: the later one", {{p("\"ExpTotal\": 7"), ""}, {p("\"ExpTotal\": 7"), ""}}, 1},
        {"experience as a float counts as none", {{p("\"ExpTotal\": 5000.0"), ""}, {p("\"ExpTotal\": 1"), ""}}, 1},
        {"all empty: the last", {{p(""), ""}, {p(""), ""}, {p(""), ""}}, 2},
        {"the best in the middle",
         {{p("\"ExpTotal\": 1"), ""}, {p("\"ExpTotal\": 3"), ""}, {p("\"ExpTotal\": 2"), ""}},
         1},
    };
    for (const auto& c : cases) {
        std::vector<std::string> paths;
        // Saves at even positions get header version 4 and those at odd positions -1, so the
        // expected order has to hold between containers of different versions. The file names
        // repeat from case to case, and each case writes the files it lists before ranking them.
        for (size_t i = 0; i < c.saves.size(); ++i)
            paths.push_back(container("rank" + std::to_string(i) + ".vrnsave", c.saves[i].profile, c.saves[i].caravan,
                                      i % 2 == 0 ? 4 : -1));
        EXPECT_EQ(SaveHelper::getBestSaveIndex(paths), c.best) << c.label;
    }
}

TEST_F(SaveHelperTest, DamagedOrMissingCompetitorsRankAsEmptyWithoutEndingTheProgram) {
    const std::string good = container("good.vrnsave", profileDoc("\"ExpTotal\": 1"));
    Bytes flipped = readFile(good);
    // A single bit changes and the length stays the same, so the size of the file gives no hint of
    // the damage.
    flipped[flipped.size() / 3] ^= 0x40;
    const std::string damaged = dir() + "damaged.vrnsave";
    writeFile(damaged, flipped);
    const std::string garbage = dir() + "garbage.vrnsave";
    // The first four bytes are the signature of a ZIP local header; what follows is plain text, so
    // a look at the signature alone would accept it.
    writeFile(garbage, toBytes("PK\x03\x04 this only starts like a zip file......................................."));
    const std::string tooBig = dir() + "big.vrnsave";
    writeFile(tooBig, Bytes(CloudSaveManager::kArchiveCapacity + 20, 'x'));
    // No file is written under this name.
    const std::string missing = dir() + "missing.vrnsave";

    LogCapture log(LogTag::Prefix);
    // The good save stands first, where it would lose every tie, so each of the other four must
    // rank strictly below its ExpTotal of 1.
    EXPECT_EQ(SaveHelper::getBestSaveIndex({good, damaged, garbage, tooBig, missing}), 0);
    EXPECT_EQ(SaveHelper::getBestSaveIndex({damaged, garbage, good, tooBig}), 2);
    EXPECT_EQ(SaveHelper::getBestSaveIndex({damaged, garbage}), 1) << "both empty: the last";
    // A single path wins even when nothing can be read from it; -1 is kept for the empty list.
    EXPECT_EQ(SaveHelper::getBestSaveIndex({missing}), 0);
    EXPECT_EQ(SaveHelper::getBestSaveIndex({}), -1);
    EXPECT_TRUE(log.contains("SaveHelper::getBestSaveIndex pathsSize=5"));
}

TEST_F(SaveHelperTest, ASaveThatOutgrewTheFirstBufferSizeRanksLikeAnyOther) {
    // The noise alone is larger than the capacity, before the archive adds its own records.
    std::string noise(CloudSaveManager::kArchiveCapacity + 4096, '\0');
    uint32_t x = 5;
    // The unsigned arithmetic wraps by definition, and the fixed start value gives the same bytes
    // on each run. The top byte is taken because the low bits of such a generator repeat after
    // short periods; bytes that repeated would compress and could bring the archive back under the
    // capacity.
    for (auto& c : noise) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    {
        auto store = newStore();
        store->enableSaveDumping();
        ASSERT_TRUE(put(*store, "profile.vrn", profileDoc("\"ExpTotal\": 9")));
        ASSERT_TRUE(store->writeSave("Land/land1.vrn", noise.data(), static_cast<int64_t>(noise.size()), false));
    }
    // If the container did not exceed the capacity, the ranking below would prove nothing about
    // large saves.
    ASSERT_GT(readFile(savePath()).size(), static_cast<size_t>(CloudSaveManager::kArchiveCapacity));
    const std::string small = container("small.vrnsave", profileDoc("\"ExpTotal\": 1"));
    // The large save has ExpTotal 9 against 1. If it were read as empty, the small one would win
    // and the index would be 0.
    EXPECT_EQ(SaveHelper::getBestSaveIndex({small, savePath()}), 1);
}
