// What host/playthrough.script leaves behind: the last saved profile and village documents, and the
// pictures of each village's end. The ctest entry host_playthrough_script plays the script and then
// runs these tests with SR2_PLAYTHROUGH_DIR naming its output folder (the screenshots, and the kept
// writable folder under "save/"); without it there is nothing to check and they are skipped.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/startup/Loading.h"
#include "engine/base/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/SpriteFrameCache.h"
#include "harness/EngineHarness.h"
#include "harness/Screenshot.h"
#include "host/InputScript.h"
#include "profile/CloudSaveManager.h"
#include "village/FrameColours.h"

namespace {

constexpr int kVillages[] = {1, 2, 3, 5};
constexpr int kFinishedState = 3;  // 4, endless play, follows in the last village
constexpr int kBakery = 122;       // its building marks a sample village done
constexpr int kTradePort = 135;
constexpr int kPortal = 17;

std::string PlaythroughDir() {
    const char* dir = std::getenv("SR2_PLAYTHROUGH_DIR");
    return dir ? std::string(dir) + "/" : std::string();
}

/// Reads the run's save through the game's own store, from a copy of its container (a store may
/// set files aside; the run's own stay as they were).
class PlaythroughSave : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string dir = PlaythroughDir();
        if (dir.empty()) GTEST_SKIP() << "SR2_PLAYTHROUGH_DIR is not set: ctest's host_playthrough_script sets it";
        const std::string container = dir + "save/sr2.vrnsave";
        ASSERT_TRUE(std::filesystem::exists(container)) << container;
        std::filesystem::copy_file(container, mTemp.path() + "sr2.vrnsave");
        auto* files = engine::FileUtils::getInstance();
        files->setSearchPaths({testsupport::assetsDir()});
        files->setWritablePath(mTemp.path());
        Loading::sbSaveInitialized = true;
        CloudSaveManager store;
        ASSERT_TRUE(Read(store, "profile.vrn", mProfile));
        ASSERT_TRUE(mProfile.HasMember("ProfileInfo") && mProfile["ProfileInfo"].IsObject());
        for (int village : kVillages)
            ASSERT_TRUE(
                Read(store, "VillageDefs/villageDefSave" + std::to_string(village) + ".vrn", mVillages[village]))
                << "village " << village;
    }
    void TearDown() override {
        Loading::sbSaveInitialized = false;
        engine::FileUtils::destroyInstance();
    }

    static bool Read(CloudSaveManager& store, const std::string& name, rapidjson::Document& document) {
        std::string text = store.readSave(name);
        if (!text.empty() && text.back() == '\0') text.pop_back();
        document.Parse(text.c_str(), text.size());
        return !text.empty() && !document.HasParseError() && document.IsObject();
    }

    static int Int(const rapidjson::Value& object, const char* key) {
        return object.IsObject() && object.HasMember(key) && object[key].IsInt() ? object[key].GetInt() : -1;
    }
    int ProfileInt(const char* key) const { return Int(mProfile["ProfileInfo"], key); }

    const rapidjson::Value& Village(int id) { return mVillages[id]["VillageDefinition"]; }

    static std::vector<int> Ints(const rapidjson::Value& object, const char* key) {
        std::vector<int> values;
        if (!object.IsObject() || !object.HasMember(key) || !object[key].IsArray()) return values;
        for (const rapidjson::Value& value : object[key].GetArray())
            if (value.IsInt()) values.push_back(value.GetInt());
        return values;
    }
    static bool Contains(const std::vector<int>& values, int value) {
        return std::find(values.begin(), values.end(), value) != values.end();
    }

    testsupport::TempDir mTemp;
    rapidjson::Document mProfile;
    std::map<int, rapidjson::Document> mVillages;
};

TEST_F(PlaythroughSave, EveryVillageIsFinishedInTheProfileAndItsOwnDocument) {
    std::map<int, int> states;
    const rapidjson::Value& info = mProfile["ProfileInfo"];
    ASSERT_TRUE(info.HasMember("Villages") && info["Villages"].IsArray());
    for (const rapidjson::Value& entry : info["Villages"].GetArray())
        states[Int(entry, "VillageID")] = Int(entry, "VillageStatus");
    for (int village : kVillages) {
        SCOPED_TRACE("village " + std::to_string(village));
        EXPECT_GE(states[village], kFinishedState);
        EXPECT_GE(Int(Village(village), "meVillageState"), kFinishedState);
        EXPECT_TRUE(Contains(Ints(Village(village), "BuildingsHistory"), kBakery));
    }
    EXPECT_TRUE(Contains(Ints(Village(3), "BuildingsHistory"), kTradePort));
    EXPECT_TRUE(Contains(Ints(Village(5), "BuildingsHistory"), kPortal));
    EXPECT_EQ(ProfileInt("IsPortalBuiltInAnyVillage"), 1);
}

TEST_F(PlaythroughSave, ThePlayerLevelledUpAndNoBalanceWentNegative) {
    // Each village's boards and buildings take the player up a level or so.
    EXPECT_GE(ProfileInt("Level"), 4);
    EXPECT_GE(ProfileInt("Gold"), 0);
    EXPECT_GE(ProfileInt("Runes"), 0);
    for (int village : kVillages) {
        const rapidjson::Value& definition = Village(village);
        ASSERT_TRUE(definition.HasMember("Resources") && definition["Resources"].IsArray());
        for (const rapidjson::Value& resource : definition["Resources"].GetArray())
            EXPECT_GE(Int(resource, "Quantity"), 0) << "village " << village << ", resource " << Int(resource, "ResID");
    }
}

TEST_F(PlaythroughSave, TheCaravansTiersAreCompletedAndClaimedOnTheRoadsItTravelled) {
    // Every road is travelled by the caravan: the first road's two challenges (the harvest on the
    // second board), the mine road's one, the bay's sea board and the last road's field and sea
    // boards, each at its objective and claimed once.
    CloudSaveManager store;
    rapidjson::Document caravan;
    ASSERT_TRUE(Read(store, "CaravanChallenges.vrn", caravan));
    ASSERT_TRUE(caravan.HasMember("Caravan") && caravan["Caravan"].IsObject());
    const rapidjson::Value& record = caravan["Caravan"];
    ASSERT_TRUE(record.HasMember("CaravanChallenges") && record["CaravanChallenges"].IsArray());
    std::map<int, std::pair<int, int>> counts;
    for (const rapidjson::Value& entry : record["CaravanChallenges"].GetArray())
        counts[Int(entry, "ID")] = {Int(entry, "CurrentCount"), Int(entry, "State")};
    const struct {
        int id;
        int objective;
    } tiers[] = {{6, 3}, {15, 20}, {24, 20}, {25, 8}, {26, 20}, {27, 8}};
    for (const auto& challenge : tiers) {
        SCOPED_TRACE("caravan challenge " + std::to_string(challenge.id));
        EXPECT_EQ(counts[challenge.id].first, challenge.objective);
        EXPECT_EQ(counts[challenge.id].second, 4);
    }
}

TEST_F(PlaythroughSave, EveryVillageWasReachedByTheCaravanAndNamedOnItsArrival) {
    // A spot passes state 5 only through the caravan's arrival (a village entered any other way
    // leaves its spot open), and every spot is finished once its village is.
    CloudSaveManager store;
    rapidjson::Document land;
    ASSERT_TRUE(Read(store, "Land/land_01.vrn", land));
    ASSERT_TRUE(land.HasMember("SpotsStates") && land["SpotsStates"].IsArray());
    std::map<int, int> states;
    for (const rapidjson::Value& entry : land["SpotsStates"].GetArray())
        states[Int(entry, "SpotId")] = Int(entry, "State");
    constexpr int kFinishedSpot = 7;
    for (int spot : {1, 2, 3, 4, 5}) EXPECT_GE(states[spot], kFinishedSpot) << "spot " << spot;
    EXPECT_EQ(Int(land, "TravellingToSpot"), -1);
    std::map<int, std::string> names;
    const rapidjson::Value& info = mProfile["ProfileInfo"];
    ASSERT_TRUE(info.HasMember("VillagesNames") && info["VillagesNames"].IsArray());
    for (const rapidjson::Value& entry : info["VillagesNames"].GetArray())
        if (entry.HasMember("VillageName") && entry["VillageName"].IsString())
            names[Int(entry, "VillageID")] = entry["VillageName"].GetString();
    for (int village : kVillages) EXPECT_FALSE(names[village].empty()) << "village " << village;
    ASSERT_TRUE(info.HasMember("PlayerOnCaravan") && info["PlayerOnCaravan"].IsBool());
    EXPECT_FALSE(info["PlayerOnCaravan"].GetBool());
}

/// A screenshot of the run, RGBA8 with the top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    engine::Color4B At(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    /// Pixels within 30 of `rgb` in each channel inside [x0, x1) x [y0, y1), and the leftmost x.
    std::pair<int, int> Count(int x0, int y0, int x1, int y1, int r, int g, int b) const {
        int count = 0;
        int leftmost = x1;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
                if (std::abs(p[0] - r) < 30 && std::abs(p[1] - g) < 30 && std::abs(p[2] - b) < 30) {
                    ++count;
                    leftmost = std::min(leftmost, x);
                }
            }
        return {count, leftmost};
    }
};

Picture Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    engine::Image image;
    Picture picture;
    if (bytes.empty() || !image.initWithImageData(bytes.data(), bytes.size(), path)) return picture;
    picture.width = image.getWidth();
    picture.height = image.getHeight();
    picture.pixels = image.getData();
    return picture;
}

TEST(PlaythroughPictures, EachVillageEndShowsItsFinishedPopupWithTheInfluenceCounted) {
    const std::string dir = PlaythroughDir();
    if (dir.empty()) GTEST_SKIP() << "SR2_PLAYTHROUGH_DIR is not set: ctest's host_playthrough_script sets it";
    for (int village : kVillages) {
        const std::string name = "village_" + std::to_string(village) + "_end.png";
        SCOPED_TRACE(name);
        const Picture picture = Load(dir + name);
        ASSERT_EQ(picture.width, 1024);
        ASSERT_EQ(picture.height, 768);
        // The popup's title in its light title colour across the ribbon.
        EXPECT_GT(picture.Count(330, 155, 700, 205, 250, 241, 229).first, 300);
        // The influence count in orange left of its icon: counted up to two digits ("+10"), which
        // reach further left than the "+0" the count starts from.
        const auto [orange, leftmost] = picture.Count(300, 270, 480, 340, 255, 127, 0);
        EXPECT_GT(orange, 400);
        EXPECT_LT(leftmost, 410);
    }
}

TEST(PlaythroughPictures, TheKingdomShowsEachVillageFinishedOnItsSpot) {
    const std::string dir = PlaythroughDir();
    if (dir.empty()) GTEST_SKIP() << "SR2_PLAYTHROUGH_DIR is not set: ctest's host_playthrough_script sets it";
    testsupport::EngineHarness harness;
    auto* frames = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("Atlases/land_01.plist"));
    // Each village's house on its spot, in its body left of its mark, in the finished picture's
    // colours, not the one under way: on the map the end of that village leads to, and all of them
    // on the map of the end. The land fills the 4:3 screen's height, so a layout point (x, y) is
    // drawn at (x, 768 - y).
    const struct {
        int spot;
        const char* frame;
        int x, y;  // the house's middle in the land's layout
    } houses[] = {{1, "land_village_01", 200, 340},
                  {2, "land_village_02", 450, 520},
                  {4, "land_village_04", 950, 540},
                  {5, "land_village_05", 890, 280}};
    const std::map<int, std::vector<const char*>> shownOn = {{1, {"kingdom_after_village_1.png", "kingdom_end.png"}},
                                                             {2, {"kingdom_after_village_2.png", "kingdom_end.png"}},
                                                             {4, {"kingdom_after_village_3.png", "kingdom_end.png"}},
                                                             {5, {"kingdom_end.png"}}};
    for (const auto& house : houses)
        for (const char* name : shownOn.at(house.spot)) {
            SCOPED_TRACE(std::string(name) + ", spot " + std::to_string(house.spot));
            const Picture picture = Load(dir + name);
            ASSERT_EQ(picture.width, 1024);
            ASSERT_EQ(picture.height, 768);
            const engine::Color4B shown = picture.At(house.x - 40, 768 - (house.y - 37));
            EXPECT_TRUE(testsupport::showsFrame(shown, std::string(house.frame) + ".png"));
            EXPECT_FALSE(testsupport::showsFrame(shown, std::string(house.frame) + "_active.png"));
        }
    frames->removeSpriteFramesFromFile("Atlases/land_01.plist");
}

TEST(PlaythroughPictures, TheCastleTappedShowsItsBonusBubbleWholeBelowTheTopBar) {
    const std::string dir = PlaythroughDir();
    if (dir.empty()) GTEST_SKIP() << "SR2_PLAYTHROUGH_DIR is not set: ctest's host_playthrough_script sets it";
    const Picture picture = Load(dir + "kingdom_castle_tapped.png");
    ASSERT_EQ(picture.width, 1024);
    // The bubble's orange timer: all of it over the castle, none of it up under the top bar (left of
    // the bar's orange experience star at the right edge).
    EXPECT_GT(picture.Count(500, 60, 1000, 300, 229, 112, 15).first, 200);
    EXPECT_EQ(picture.Count(0, 0, 920, 60, 229, 112, 15).first, 0);
}

// The script plays as a player does: none of the host's shortcuts that stand in for the game's own
// ways (the caravan's road, the shop, the boards' entry popups) is used.
TEST(PlaythroughScript, UsesNoShortcutOfTheHost) {
    std::ifstream file(testsupport::assetsDir() + "../host/playthrough.script");
    ASSERT_TRUE(file.good());
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int skipped = 0;
    const std::vector<host::InputEvent> events = host::ParseInputScript(text, "playthrough.script", &skipped);
    EXPECT_EQ(skipped, 0);
    EXPECT_GT(events.size(), 300u);
    using Kind = host::InputEvent::Kind;
    const Kind shortcuts[] = {Kind::Kingdom,   Kind::Village,  Kind::BuyCastle, Kind::BoardField,
                              Kind::BoardMine, Kind::BoardSea, Kind::Enter,     Kind::Popup,
                              Kind::Buy,       Kind::Tool,     Kind::GiveTool,  Kind::GiveAlmanacTab};
    for (const host::InputEvent& event : events)
        EXPECT_EQ(std::find(std::begin(shortcuts), std::end(shortcuts), event.kind), std::end(shortcuts))
            << "line " << event.line;
}

}  // namespace
