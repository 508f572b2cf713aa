// "profile.vrn": the profile's document. Keys are written in one fixed order inside "ProfileInfo" and
// read back one by one, each only in the JSON form it is written in; anything else keeps the member.

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "core/helpers/JSONHelper.h"
#include "core/helpers/JSONWriting.h"
#include "core/localisation/LocalisationManager.h"
#include "data/Config.h"
#include "data/InAppPromoDefinition.h"
#include "engine/base/Log.h"
#include "profile/CloudSaveManager.h"
#include "profile/DailyRewardsManager.h"
#include "profile/Profile.h"
#include "profile/SetAside.h"

namespace {

constexpr const char* kTag = "Profile";
// Village states run from 0 (not started) to 4 (endless mode).
constexpr int32_t kVillageStateNotStarted = 0;
constexpr int32_t kVillageStateEndless = 4;

using Value = rapidjson::Value;
using Writer = jsonwrite::Writer;

// ---- reading tests -----------------------------------------------------------------------------

const Value* member(const Value& object, const char* key) {
    // Walks the members from the front and returns the first match. Null stands for a missing key,
    // which the read helpers treat like a value of the wrong type. `object` must be a JSON object.
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

/// The first member of each name of "ProfileInfo", found by hashing instead of a walk per key.
class Members {
public:
    // A value that is no object leaves the map empty, so each lookup fails and the profile keeps
    // its members.
    explicit Members(const Value& object) {
        if (!object.IsObject()) return;
        mmFirst.reserve(object.MemberCount() * 2);
        // emplace does not replace an entry, so the first of several equal names wins, just as a
        // search from the front would decide. Save relies on this by writing "BoardHighscore"
        // twice.
        for (const auto& m : object.GetObject())
            mmFirst.emplace(std::string_view(m.name.GetString(), m.name.GetStringLength()), &m.value);
    }
    const Value* find(const char* key) const {
        auto it = mmFirst.find(key);
        return it == mmFirst.end() ? nullptr : it->second;
    }

private:
    // Both the names and the values point into the parsed document; the document and its text have
    // to outlive this map.
    std::unordered_map<std::string_view, const Value*> mmFirst;
};

// Gives Members the same call as a plain JSON object, so that the read templates below work on
// either.
const Value* member(const Members& members, const char* key) { return members.find(key); }

// Renders a JSON number for the log. The signed test comes first, so the unsigned branch is left
// with integers above the signed 64-bit range.
std::string numberText(const Value& v) {
    char text[40];
    if (v.IsInt64())
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v.GetInt64()));
    else if (v.IsUint64())
        std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(v.GetUint64()));
    else
        std::snprintf(text, sizeof text, "%g", v.GetDouble());
    return text;
}

void logHeld(const char* key, const Value& v, long long taken) {
    ENGINE_ERROR(kTag, "Profile::Load %s: \"%s\" %s is outside its range; %lld taken", Profile::kDocumentName, key,
                 numberText(v).c_str(), taken);
}

/// Any JSON number held to [low, high]: fractions are cut toward zero, and a value outside the range
/// (a saved value too large for its field, or negative where the field cannot be) becomes the nearer
/// end, logged under `key`.
int64_t heldNumber(const Value& v, int64_t low, int64_t high, const char* key) {
    int64_t held = 0;
    bool outside = false;
    if (v.IsInt64()) {
        const int64_t value = v.GetInt64();
        held = std::clamp(value, low, high);
        outside = held != value;
    } else if (v.IsUint64()) {
        // Integers that fit a signed 64-bit value were handled above, so what arrives here is
        // larger than `high` can be.
        held = high;
        outside = true;
    } else {
        const double d = v.GetDouble();
        // Written as negated comparisons so that a value that is not a number fails them and ends
        // at `low`. For a range of 0 to 100, 3.9 becomes 3 without a log entry, while 250.5
        // becomes 100 and is logged.
        outside = !(d >= static_cast<double>(low) && d <= static_cast<double>(high));
        held = !(d >= static_cast<double>(low)) ? low : d > static_cast<double>(high) ? high : static_cast<int64_t>(d);
        // A bound may be rounded when it is turned into a double, so the result is held once more
        // in exact integers.
        held = std::clamp(held, low, high);
    }
    if (outside) logHeld(key, v, static_cast<long long>(held));
    return held;
}

// The full int range: 3000000000 is taken as 2147483647 and logged.
int32_t numberAsInt(const Value& v, const char* key) {
    return static_cast<int32_t>(heldNumber(v, INT32_MIN, INT32_MAX, key));
}

/// An int field that the game keeps inside [low, high]: a value outside it is held there, logged.
int32_t heldInt(int32_t value, int32_t low, int32_t high, const char* key) {
    // Used after readInt, which has already ignored anything that is not a 32-bit integer; this
    // step then bounds what was read or kept.
    const int32_t held = std::clamp(value, low, high);
    if (held != value)
        ENGINE_ERROR(kTag, "Profile::Load %s: \"%s\" %d is outside its range; %d taken", Profile::kDocumentName, key,
                     value, held);
    return held;
}

/// A real that the field can hold: finite, and for a float no larger than a float can be.
bool fitsFloat(double value) {
    // Checked before narrowing, because converting a double beyond the float range is undefined in
    // C++: 1e39 is refused here.
    return std::isfinite(value) && std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max());
}

// Just true and false are accepted; a stored 0 or 1 leaves the field as it is.
template <typename Source>
void readBool(const Source& o, const char* key, bool& field) {
    if (const Value* v = member(o, key); v && v->IsBool()) field = v->GetBool();
}
// Strict: a number with a fraction part, even 5.0, or one beyond 32 bits leaves the field alone.
// It suits ids and indices, where the nearest value would mean something else.
template <typename Source>
void readInt(const Source& o, const char* key, int32_t& field) {
    if (const Value* v = member(o, key); v && v->IsInt()) field = v->GetInt();
}
// The lenient counterpart of readInt: 5.0 is read as 5, and a number outside the range becomes the
// nearer end instead of being ignored. It suits amounts, where the nearest value is still useful.
template <typename Source>
void readNumber(const Source& o, const char* key, int32_t& field, int32_t low = INT32_MIN, int32_t high = INT32_MAX) {
    if (const Value* v = member(o, key); v && v->IsNumber())
        field = static_cast<int32_t>(heldNumber(*v, low, high, key));
}
// Covers the whole unsigned range that writeUint produces. A negative number is held at 0.
template <typename Source>
void readNumberAsUint(const Source& o, const char* key, uint32_t& field) {
    if (const Value* v = member(o, key); v && v->IsNumber())
        field = static_cast<uint32_t>(heldNumber(*v, 0, UINT32_MAX, key));
}
// Copies by length, so a zero character inside the text does not cut it short.
template <typename Source>
void readText(const Source& o, const char* key, std::string& field) {
    if (const Value* v = member(o, key); v && v->IsString()) field.assign(v->GetString(), v->GetStringLength());
}
template <typename Source>
void readReal(const Source& o, const char* key, double& field) {
    // Only a number written with a fraction or an exponent; a sum of prices is never negative.
    const Value* v = member(o, key);
    // A plain 12 is ignored while 12.0 is read. The round trip still holds, because the writer
    // gives whole doubles a ".0".
    if (!v || !v->IsDouble()) return;
    // Unlike heldNumber, a bad value is not moved to the nearest end: the field keeps what it had.
    if (!std::isfinite(v->GetDouble()) || v->GetDouble() < 0.0) {
        ENGINE_ERROR(kTag, "Profile::Load %s: \"%s\" %g is outside its range; %g kept", Profile::kDocumentName, key,
                     v->GetDouble(), field);
        return;
    }
    field = v->GetDouble();
}
template <typename Source>
uint8_t colourComponent(const Source& o, const char* key, uint8_t current) {
    const Value* v = member(o, key);
    // The low 8 bits of the value, whatever its size.
    if (!v || !v->IsNumber()) return current;
    // 300 gives 44 and -1 gives 255. A number with a fraction takes the last path, which cuts it
    // to an int first, so 300.7 also gives 44.
    if (v->IsInt64()) return static_cast<uint8_t>(static_cast<uint64_t>(v->GetInt64()) & 0xFF);
    if (v->IsUint64()) return static_cast<uint8_t>(v->GetUint64() & 0xFF);
    return static_cast<uint8_t>(static_cast<uint32_t>(numberAsInt(*v, key)) & 0xFF);
}

/// Calls `f` for each element of the array under `key`.
template <typename Source, typename F>
void forEach(const Source& o, const char* key, F f) {
    // A missing key and a value that is no array both count as an empty list.
    const Value* v = member(o, key);
    if (!v || !v->IsArray()) return;
    for (const Value& element : v->GetArray()) f(element);
}

/// The elements that are ints (or, with `anyNumber`, numbers) of the array under `key`.
template <typename Source, typename F>
void forEachInt(const Source& o, const char* key, bool anyNumber, F f) {
    // An element of another kind is skipped without ending the loop. With `anyNumber`, 7.9 arrives
    // as 7; without it, the element is passed over.
    forEach(o, key, [&](const Value& e) {
        if (e.IsInt())
            f(e.GetInt());
        else if (anyNumber && e.IsNumber())
            f(numberAsInt(e, key));
    });
}

/// A member name with its length, measured once for a whole array of records.
struct Name {
    // Keeps the pointer and not a copy, so the name must outlive this object; the callers here
    // pass string literals.
    explicit Name(const char* name) : text(name), length(static_cast<rapidjson::SizeType>(std::strlen(name))) {}
    const char* text;
    rapidjson::SizeType length;
};

bool named(const Value& name, const Name& wanted) {
    return name.GetStringLength() == wanted.length && std::memcmp(name.GetString(), wanted.text, wanted.length) == 0;
}

/// member(record, name) for a record whose members stand in the order they were written: the member
/// at `at` is taken when no earlier one has the name, as a search from the start would find it.
const Value* memberAt(const Value& record, const Name& name, rapidjson::SizeType at) {
    if (at < record.MemberCount()) {
        const auto members = record.MemberBegin();
        if (named(members[at].name, name)) {
            bool earlier = false;
            // Guards against repeated names: if the wanted name also stands before `at`, the
            // search below returns that earlier one. For the usual two-field record this costs at
            // most one extra comparison.
            for (rapidjson::SizeType i = 0; i < at && !earlier; ++i) earlier = named(members[i].name, name);
            if (!earlier) return &members[at].value;
        }
    }
    // Records with their fields in another order, or with extra fields, still read correctly, only
    // by the slower search.
    return member(record, name.text);
}

/// The {first, second} pairs of an array of objects whose two fields are ints.
template <typename Source, typename F>
void forEachIntPair(const Source& o, const char* key, const char* first, const char* second, F f) {
    const Name firstName(first);
    const Name secondName(second);
    forEach(o, key, [&](const Value& e) {
        if (!e.IsObject()) return;
        // Positions 0 and 1 match the order in which writePairs writes the two fields. They are
        // hints for speed and not a requirement on the document.
        const Value* a = memberAt(e, firstName, 0);
        const Value* b = memberAt(e, secondName, 1);
        // A pair is passed on whole or not at all, so no record is filled up with a default.
        if (a && b && a->IsInt() && b->IsInt()) f(a->GetInt(), b->GetInt());
    });
}

// ---- writing -----------------------------------------------------------------------------------

using jsonwrite::key;
using jsonwrite::writeArray;
using jsonwrite::writeBool;
using jsonwrite::writeBools;
using jsonwrite::writeInt;
using jsonwrite::writeInts;
using jsonwrite::writeObjects;

/// A real, or `fallback` in place of one the document cannot hold (JSON has no infinity): the writer
/// would otherwise write nothing and leave a document that no reader takes. False when the writer failed.
bool writeReal(Writer& w, const char* name, double v, double fallback) {
    key(w, name);
    if (!std::isfinite(v)) {
        ENGINE_ERROR(kTag, "Profile::Save %s: \"%s\" %g cannot be written; %g written", Profile::kDocumentName, name, v,
                     fallback);
        v = fallback;
    }
    return w.Double(v);
}

// Written as unsigned, so 3000000000 stays positive in the document and comes back through
// readNumberAsUint.
void writeUint(Writer& w, const char* name, uint32_t v) {
    key(w, name);
    w.Uint(v);
}
void writeText(Writer& w, const char* name, const std::string& v) {
    key(w, name);
    w.String(v.data(), static_cast<rapidjson::SizeType>(v.size()));
}
// The cast lets the same helper write maps whose values are enums, such as the research states,
// next to plain counts. Each entry becomes an object with `first` ahead of `second`, the order
// forEachIntPair looks for.
template <typename Map>
void writePairs(Writer& w, const char* name, const char* first, const char* second, const Map& map) {
    writeObjects(w, name, map, [&](const auto& entry) {
        writeInt(w, first, entry.first);
        writeInt(w, second, static_cast<int32_t>(entry.second));
    });
}
void writeTexts(Writer& w, const char* name, const std::vector<std::string>& values) {
    writeArray(w, name, values,
               [&w](const std::string& v) { w.String(v.data(), static_cast<rapidjson::SizeType>(v.size())); });
}

}  // namespace

// Builds the whole document in memory and hands it to the store at the end, so a failure while
// writing leaves the stored profile untouched. The writer needs strict nesting: each key is
// followed by exactly one value, and each StartObject or StartArray by its end.
int Profile::Save() {
    // One buffer per thread keeps its capacity from one save to the next: the profile is saved
    // after every move of a board, on the main thread.
    thread_local rapidjson::StringBuffer buffer;
    // Drops the previous document's text but not the memory; without it the new document would be
    // appended to the old one.
    buffer.Clear();
    Writer w(buffer);
    w.SetIndent(' ', 4);
    w.StartObject();
    key(w, "ProfileInfo");
    w.StartObject();

    // The same member is also written below as "CanShowLeaderboardsIcon". Load reads both in this
    // order, so the later key decides when they differ.
    writeBool(w, "ShowLeaderboardsIcon", CanShowLeaderboardsIcon);
    writeUint(w, "TotalDistanceTraced", TotalDistanceTraced);
    writeBool(w, "IsFreshStart", IsFreshStart);
    writeInt(w, "Gold", Gold);
    writeInt(w, "Runes", Runes);
    writeInt(w, "WipeoutPlayCount", WipeoutPlayCount);
    writeUint(w, "Influence", Influence);
    writeUint(w, "MaxInfluence", MaxInfluence);
    // The influence held back is stored apart from the usable influence, so that a restart between
    // grant and transfer does not lose it.
    writeUint(w, "DelayedInfluence", DelayedInfluence);
    writeInt(w, "LastActiveVillageID", LastActiveVillageID);
    writeInt(w, "ActiveVillageLevelIncrease", ActiveVillageLevelIncrease);
    writeInt(w, "CurrentVillage", CurrentVillage);
    writeInt(w, "CurrentLand", CurrentLand);
    writeInt(w, "CurrentBoard", CurrentBoard);
    writeBool(w, "PlayerOnKingdom", PlayerOnKingdom);
    writeBool(w, "PlayerOnCaravan", PlayerOnCaravan);
    writeInt(w, "ActiveCaravan", ActiveCaravan);
    writeInt(w, "ObstacleIndex", ObstacleIndex);
    writeBool(w, "GoldUnlocked", GoldUnlocked);
    writeBool(w, "RunesUnlocked", RunesUnlocked);
    writeBool(w, "InfluenceUnlocked", InfluenceUnlocked);
    writeBool(w, "InAppsUnlocked", InAppsUnlocked);
    writeBool(w, "SharingUnlocked", SharingUnlocked);
    writeInt(w, "WorkersFromPortalCount", WorkersFromPortalCount);
    writeBool(w, "SeenEndOfPlaytest", SeenEndOfPlaytest);
    writeBool(w, "CanShowLeaderboardsIcon", CanShowLeaderboardsIcon);
    writeInt(w, "WatchedRewardAds", WatchedRewardAds);
    writeBool(w, "DefeatedPirateBoss", DefeatedPirateBoss);
    writeBool(w, "IsLastActiveVillageLocked", IsLastActiveVillageLocked);
    writeBool(w, "HasAppliedFixVersion1_3_0", HasAppliedFixVersion1_3_0);
    writeBool(w, "HasAppliedFixVersion1_4_0", HasAppliedFixVersion1_4_0);

    // Seconds since the epoch, which are never negative.
    key(w, "DailyRewardWindowStartTime");
    // The floor comes before the cast: a negative time turned straight into an unsigned number
    // would become an enormous one, which Load would hold at the latest possible time.
    w.Uint64(static_cast<uint64_t>(std::max<int32_t>(DailyRewards->DailyRewardWindowStartTime, 0)));
    key(w, "DailyRewardWindowEndTime");
    w.Uint64(static_cast<uint64_t>(std::max<int32_t>(DailyRewards->DailyRewardWindowEndTime, 0)));
    writeInt(w, "DailyRewardCurrentDay", DailyRewards->DailyRewardCurrentDay);
    writeInts(w, "DailyRewardTakenAlternativeRewards", DailyRewards->DailyRewardTakenAlternativeRewards);

    key(w, "CurrentVillagePosition");
    w.StartObject();
    bool complete = writeReal(w, "x", CurrentVillagePosition.x, kDefaultVillagePosition.x);
    // The call stands before `&& complete` on purpose. The other way round, a failed x would skip
    // the write of y.
    complete = writeReal(w, "y", CurrentVillagePosition.y, kDefaultVillagePosition.y) && complete;
    w.EndObject();

    writeInt(w, "FreeWorkers", FreeWorkers);
    writeText(w, "CoatIconName", CoatIconName);
    writeInt(w, "CoatLeftColorR", CoatLeftColor.r);
    writeInt(w, "CoatLeftColorG", CoatLeftColor.g);
    writeInt(w, "CoatLeftColorB", CoatLeftColor.b);
    writeInt(w, "CoatRightColorR", CoatRightColor.r);
    writeInt(w, "CoatRightColorG", CoatRightColor.g);
    writeInt(w, "CoatRightColorB", CoatRightColor.b);
    writeBool(w, "MandatoryRuneCollected", MandatoryRuneCollected);

    // Workers read from the document count until the post-load step has applied them: a save in
    // between must not drop them.
    if (LoadedWorkers.empty()) {
        writePairs(w, "Workers", "WorkerID", "Count", Workers);
    } else {
        // Merged in a copy, so saving leaves both maps as they were and the post-load step still
        // finds its input.
        std::map<int32_t, int32_t> workers = Workers;
        // insert keeps entries that are already there: if a worker has count 3 in Workers and 5 in
        // LoadedWorkers, 3 is written.
        workers.insert(LoadedWorkers.begin(), LoadedWorkers.end());
        writePairs(w, "Workers", "WorkerID", "Count", workers);
    }
    writePairs(w, "ToolMap", "ToolID", "Count", ToolMap);
    writeInts(w, "Tools", Tools);
    writeInts(w, "ChangedPuzzles", ChangedPuzzles);
    writePairs(w, "Villages", "VillageID", "VillageStatus", Villages);
    writeInts(w, "VillagesHistory", VillagesHistory);

    writeObjects(w, "VillagesNames", VillagesNames, [&w](const auto& name) {
        writeInt(w, "VillageID", name.first);
        writeText(w, "VillageName", name.second);
    });

    writeInt(w, "Level", Level);
    writeUint(w, "ExpCurrent", ExpCurrent);
    writeUint(w, "ExpPool", ExpPool);
    key(w, "ExpTotal");
    // Needs 64 bits, as the running total keeps growing where the 32-bit pool stops.
    w.Uint64(ExpTotal);
    writeInt(w, "KingdomLevel", KingdomLevel);
    writeText(w, "KingdomName", KingdomName);
    writePairs(w, "BuildingsBuiltByPlayerCountersPerVillage", "VillageID", "BuildingsCount",
               BuildingsBuiltByPlayerCountersPerVillage);
    writePairs(w, "BuildingsBuiltByPlayerCountersPerID", "BuildingID", "BuildingsCount",
               BuildingsBuiltByPlayerCountersPerID);
    writePairs(w, "BoardHighscore", "BoardID", "Highscore", BoardHighscore);

    writeObjects(w, "CollectionRewardStatus", CollectionRewardStatus, [&w](const auto& status) {
        writeInt(w, "ID", status.first);
        writeBool(w, "RewardStatus", status.second);
    });

    // Older readers look for this second form of the same map; ours takes the first one.
    writePairs(w, "BoardHighscore", "BoardMode", "Highscore", BoardHighscore);
    writeInts(w, "UnlockedResources", UnlockedResources);
    writeInts(w, "VisibleResources", VisibleResources);
    writeInts(w, "CompletedUnlockPuzzleChallenges", CompletedUnlockPuzzleChallenges);
    writeInts(w, "UnlockedPuzzles", UnlockedPuzzles);
    writeInts(w, "UnlockedCollections", UnlockedCollections);

    // Each entry's flags are written by position. Load takes an entry only when it finds exactly
    // five of them, so a change of that length must be made on both sides.
    writeObjects(w, "FoundCollectionItems", FoundCollectionItems, [&w](const auto& items) {
        writeInt(w, "ID", items.first);
        writeBools(w, "Items", items.second);
    });

    // The state is written as its enum number, so renumbering ResearchStatus would change the
    // meaning of saved profiles.
    writePairs(w, "ResearchedPuzzles", "ID", "Researched", ResearchedPuzzles);
    writePairs(w, "PuzzleResearchProgress", "ID", "Progress", PuzzleResearchProgress);
    writeInts(w, "UsedVillagesNamesIds", UsedVillagesNamesIds);

    key(w, "NewlyUnlockedObjects");
    w.StartArray();
    // The lists are flattened to one record per object: type 2 with ids 5 and 9 gives two records
    // that both carry type 2. A type with no ids leaves no trace in the document.
    for (const auto& tab : NewlyUnlockedObjects) {
        for (int32_t id : tab.second) {
            w.StartObject();
            writeInt(w, "ObjectType", tab.first);
            writeInt(w, "ObjectID", id);
            w.EndObject();
        }
    }
    w.EndArray();

    key(w, "NewlyUnlockedChallenges");
    w.StartArray();
    // The same flattening, with the village in place of the type; Load groups the records again as
    // it adds them.
    for (const auto& village : NewlyUnlockedChallenges) {
        for (int32_t id : village.second) {
            w.StartObject();
            writeInt(w, "ChallengeVillage", village.first);
            writeInt(w, "ChallengeID", id);
            w.EndObject();
        }
    }
    w.EndArray();

    writeInt(w, "ConstructionsInAllVillagesCount", ConstructionsInAllVillagesCount);
    writeInt(w, "ConstructionsInAllLandsCount", ConstructionsInAllLandsCount);
    writeInt(w, "ResourcesCountInCurrentVillage", ResourcesCountInCurrentVillage);
    // Joins the result of the two position values, so one failed real anywhere marks the whole
    // document as incomplete.
    complete = writeReal(w, "InappsValueSum", InappsValueSum, 0.0) && complete;

    writeObjects(w, "UnlockedAlmanacTabs", UnlockedAlmanacTabs, [&w](const auto& tab) {
        writeInt(w, "Tab", tab.first);
        writeBools(w, "Members", tab.second);
    });

    writeBools(w, "InAppOneTimeOffers", InAppOneTimeOffers);

    writeInts(w, "QueuedImportantChallengesIDs", QueuedImportantChallengesIDs);
    writeInts(w, "OneTimeChallengesToBeSkippedIDs", OneTimeChallengesToBeSkippedIDs);
    writeInt(w, "DailyIAPIndex", DailyIAPIndex);
    writeInt(w, "DailyIAPDay", DailyIAPDay);
    writeInt(w, "CurrentInApp", CurrentInApp);
    writeInt(w, "RateGameDelay", RateGameDelay);
    writeInt(w, "RateGameReminderCount", RateGameReminderCount);
    writeBool(w, "ShowRateGamePopup", ShowRateGamePopup);
    writeText(w, "PreviousGameVersionString", PreviousGameVersionString);
    writeInts(w, "CurrentBundleIndeces", CurrentBundleIndeces);
    writeInts(w, "UsedBundleIndeces", UsedBundleIndeces);
    writeInts(w, "AlreadySeenSpecialOffers", AlreadySeenSpecialOffers);
    // The promo is a pointer into the definitions and cannot be stored itself. Its village and
    // local level are written instead, and Load looks the definition up again. With no promo both
    // keys are left out.
    if (PreviousLevelPromo) {
        writeInt(w, "PreviousLevelPromoVillageID", PreviousLevelPromo->miVillage);
        writeInt(w, "PreviousLevelPromoVillageLocalLevel", PreviousLevelPromo->miLocalLevel);
    }
    writeInts(w, "PurchasedNonConsumableIAPs", PurchasedNonConsumableIAPs);
    writeBool(w, "PlayerSex", PlayerSex);
    writeBool(w, "ShouldSpawnTutorialMorpher", ShouldSpawnTutorialMorpher);
    writePairs(w, "LongChainsCounters", "PuzzleID", "Count", LongChainsCounters);
    // This member and the next are ints in spite of their names. They are written as numbers and
    // read with readNumber; readBool would ignore them.
    writeInt(w, "IsPortalBuiltInAnyVillage", IsPortalBuiltInAnyVillage);
    writeInt(w, "IsSettlementBuiltInSecondVillage", IsSettlementBuiltInSecondVillage);
    writeInts(w, "PreviousActiveFarmPuzzles", PreviousActiveFarmPuzzles);
    writeInts(w, "SeenUpdatePopups", SeenUpdatePopups);
    writeTexts(w, "FriendList", FriendList);
    writeTexts(w, "SeenFriendsList", SeenFriendsList);
    // Paid-out consumable transactions, so that a restore or a repeated report never pays twice.
    writeTexts(w, "GrantedInAppTransactions", GrantedInAppTransactions);

    w.EndObject();
    w.EndObject();
    // A document the writer did not complete would not load again: the last good one stays stored.
    if (!complete || !w.IsComplete()) {
        ENGINE_ERROR(kTag, "Profile::Save %s could not be written; the stored profile is kept", kDocumentName);
        return kSaveLoadFailure;
    }
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    // Without a store the document is dropped and the caller is told that the save failed.
    if (!store) return kSaveLoadFailure;
    // Inside a transaction of its own, so that the answer tells a document the store did not take
    // from a container write that failed; the container is written when it closes, as it would be at once.
    store->startTransaction();
    const bool stored = store->writeSave(kDocumentName, buffer.GetString(), -1, false);
    // Closed before the result is judged, and kept in its own variable, so that the transaction
    // also ends when writeSave refused the document.
    const bool written = store->finishTransaction();
    return stored && written ? kSaveLoadSuccess : kSaveLoadFailure;
}

// Nothing is cleared first: a missing key leaves its member as it was, and lists and maps are
// added to. The call therefore expects a profile still holding its defaults. The result separates
// no document (not found) from one that could not be read (failure).
int Profile::Load() {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (!store) return kSaveLoadFileNotFound;
    std::string text = store->readSave(kDocumentName);
    // A save made up of zero characters alone is treated like an empty one, before the parser sees
    // it.
    if (text.empty() || text.find_first_not_of('\0') == std::string::npos) {
        // The store sets aside every copy of the save it cannot read; that is no first start.
        if (CloudSaveManager::IsSaveInitialized() && store->isSaveUnreadable()) {
            ENGINE_ERROR(kTag, "Profile::Load %s: the save container could not be read; it was set aside",
                         kDocumentName);
            return kSaveLoadFailure;
        }
        return kSaveLoadFileNotFound;
    }
    // Parsing in place rewrites `text` and leaves the document's strings pointing into it. Both
    // must live to the end of this function, and `text` must not be changed in between.
    rapidjson::Document document;
    // Read where it lies (the document points into `text`); a text that does not parse is read
    // again for the message, which the parse in place cannot give.
    if (!JSONHelper::ParseDocumentInPlace(document, text) &&
        !JSONHelper::ParseDocument(document, store->readSave(kDocumentName), kDocumentName)) {
        // Reached only when both attempts have failed. Should the second parse succeed, loading
        // goes on with that document.
        SetAside::SetAsideDocument(*store, kDocumentName, false, "the profile does not parse");
        return kSaveLoadFailure;
    }
    // Static, so that the reference handed to Members refers to something that lasts. A document
    // that parses but has no "ProfileInfo" object loads as an empty one: it counts as a success
    // and changes no simple member.
    static const Value kEmpty(rapidjson::kObjectType);
    const Value* found = document.IsObject() ? member(document, "ProfileInfo") : nullptr;
    const Members o(found && found->IsObject() ? *found : kEmpty);

    readBool(o, "ShowLeaderboardsIcon", CanShowLeaderboardsIcon);
    if (const Value* v = member(o, "TotalDistanceTraced"); v && v->IsUint()) {
        // The leaderboard is told right after the value is read; a missing or unfit distance sends
        // nothing.
        TotalDistanceTraced = v->GetUint();
        SendDistanceToGamecenter();
    }
    readBool(o, "IsFreshStart", IsFreshStart);
    // Balances and counts are never negative: a negative one would be spent or paid out as a debt.
    readNumber(o, "Gold", Gold, 0);
    readNumber(o, "Runes", Runes, 0);
    readNumber(o, "WipeoutPlayCount", WipeoutPlayCount, 0);
    readNumberAsUint(o, "Influence", Influence);
    readNumberAsUint(o, "MaxInfluence", MaxInfluence);
    readNumberAsUint(o, "DelayedInfluence", DelayedInfluence);
    readInt(o, "LastActiveVillageID", LastActiveVillageID);
    // Read strictly and then held to the level bounds. Negative increases are kept, and
    // CalculateXP treats them like 1.
    readInt(o, "ActiveVillageLevelIncrease", ActiveVillageLevelIncrease);
    ActiveVillageLevelIncrease =
        heldInt(ActiveVillageLevelIncrease, -kMaxLevel, kMaxLevel, "ActiveVillageLevelIncrease");
    readInt(o, "CurrentVillage", CurrentVillage);
    readInt(o, "CurrentLand", CurrentLand);
    readInt(o, "CurrentBoard", CurrentBoard);
    readBool(o, "PlayerOnKingdom", PlayerOnKingdom);
    readBool(o, "PlayerOnCaravan", PlayerOnCaravan);
    readInt(o, "ActiveCaravan", ActiveCaravan);
    readInt(o, "ObstacleIndex", ObstacleIndex);
    readBool(o, "GoldUnlocked", GoldUnlocked);
    readBool(o, "RunesUnlocked", RunesUnlocked);
    readBool(o, "InfluenceUnlocked", InfluenceUnlocked);
    readBool(o, "InAppsUnlocked", InAppsUnlocked);
    readBool(o, "SharingUnlocked", SharingUnlocked);
    readInt(o, "WorkersFromPortalCount", WorkersFromPortalCount);
    WorkersFromPortalCount = heldInt(WorkersFromPortalCount, 0, INT32_MAX, "WorkersFromPortalCount");
    readBool(o, "SeenEndOfPlaytest", SeenEndOfPlaytest);
    // Overrides what "ShowLeaderboardsIcon" set above, so a document that has just the older
    // position of the flag still works. The flag also decides whether friends add to the
    // experience bonus.
    readBool(o, "CanShowLeaderboardsIcon", CanShowLeaderboardsIcon);
    readInt(o, "WatchedRewardAds", WatchedRewardAds);
    readBool(o, "DefeatedPirateBoss", DefeatedPirateBoss);
    readBool(o, "IsLastActiveVillageLocked", IsLastActiveVillageLocked);
    readBool(o, "HasAppliedFixVersion1_3_0", HasAppliedFixVersion1_3_0);
    readBool(o, "HasAppliedFixVersion1_4_0", HasAppliedFixVersion1_4_0);

    // Collected in locals because the manager takes the four values in one call. A missing key
    // therefore arrives as 0 or an empty list instead of keeping the manager's former value.
    uint64_t windowStart = 0;
    uint64_t windowEnd = 0;
    int32_t rewardDay = 0;
    std::vector<int32_t> takenAlternatives;
    // The window's times are 32-bit seconds: a later time is held at the last one rather than cut.
    if (const Value* v = member(o, "DailyRewardWindowStartTime"); v && v->IsUint64())
        windowStart = static_cast<uint64_t>(heldNumber(*v, 0, INT32_MAX, "DailyRewardWindowStartTime"));
    if (const Value* v = member(o, "DailyRewardWindowEndTime"); v && v->IsUint64())
        windowEnd = static_cast<uint64_t>(heldNumber(*v, 0, INT32_MAX, "DailyRewardWindowEndTime"));
    readNumber(o, "DailyRewardCurrentDay", rewardDay, 0);
    forEachInt(o, "DailyRewardTakenAlternativeRewards", true, [&](int32_t id) { takenAlternatives.push_back(id); });
    DailyRewards->LoadFromSave(static_cast<long>(windowStart), static_cast<long>(windowEnd), rewardDay,
                               takenAlternatives);

    if (const Value* v = member(o, "CurrentVillagePosition"); v && v->IsObject()) {
        const Value* x = member(*v, "x");
        const Value* y = member(*v, "y");
        // Both coordinates are needed, and both must fit a float. Otherwise the old position stays
        // whole, so a stored x is not combined with an old y.
        if (x && y && x->IsNumber() && y->IsNumber()) {
            if (fitsFloat(x->GetDouble()) && fitsFloat(y->GetDouble()))
                CurrentVillagePosition =
                    engine::Vec2(static_cast<float>(x->GetDouble()), static_cast<float>(y->GetDouble()));
            else
                ENGINE_ERROR(
                    kTag, "Profile::Load %s: \"CurrentVillagePosition\" (%g, %g) is no position; (%g, %g) kept",
                    kDocumentName, x->GetDouble(), y->GetDouble(), CurrentVillagePosition.x, CurrentVillagePosition.y);
        }
    }
    // Held as every kind of worker is: each free worker is an object at the start.
    readNumber(o, "FreeWorkers", FreeWorkers, 0, kMaxWorkersOfAKind);
    readText(o, "CoatIconName", CoatIconName);
    // The current component is passed in as the fallback, so a missing key changes just that one
    // part of the colour.
    CoatLeftColor.r = colourComponent(o, "CoatLeftColorR", CoatLeftColor.r);
    CoatLeftColor.g = colourComponent(o, "CoatLeftColorG", CoatLeftColor.g);
    CoatLeftColor.b = colourComponent(o, "CoatLeftColorB", CoatLeftColor.b);
    CoatRightColor.r = colourComponent(o, "CoatRightColorR", CoatRightColor.r);
    CoatRightColor.g = colourComponent(o, "CoatRightColorG", CoatRightColor.g);
    CoatRightColor.b = colourComponent(o, "CoatRightColorB", CoatRightColor.b);
    readBool(o, "MandatoryRuneCollected", MandatoryRuneCollected);

    // These go to LoadedWorkers and not to Workers, where they wait for the post-load step; Save
    // merges the two until then.
    forEachIntPair(o, "Workers", "WorkerID", "Count", [&](int32_t id, int32_t n) {
        // Save writes map entries in ascending order, so the end is the right hint and each
        // insertion is cheap. A wrong hint costs time but not correctness. As with a plain
        // emplace, the first record of a repeated id wins.
        LoadedWorkers.emplace_hint(LoadedWorkers.end(), id, heldInt(n, 0, kMaxWorkersOfAKind, "Workers"));
    });
    forEachIntPair(o, "ToolMap", "ToolID", "Count", [&](int32_t id, int32_t n) {
        ToolMap.emplace_hint(ToolMap.end(), id, heldInt(n, 0, INT32_MAX, "ToolMap"));
    });
    forEachInt(o, "Tools", true, [&](int32_t id) { Tools.insert(Tools.end(), id); });
    forEachInt(o, "ChangedPuzzles", true, [&](int32_t id) { ChangedPuzzles.insert(ChangedPuzzles.end(), id); });
    forEachIntPair(o, "Villages", "VillageID", "VillageStatus", [&](int32_t id, int32_t state) {
        // An unknown state is left out and not held to the range: moving 7 to the nearest state,
        // 4, would put the village into endless mode.
        if (state < kVillageStateNotStarted || state > kVillageStateEndless) {
            ENGINE_ERROR(kTag, "Profile::Load %s: \"Villages\" village %d has no state %d; left out", kDocumentName, id,
                         state);
            return;
        }
        SetVillageState(id, state);
    });
    forEachInt(o, "VillagesHistory", false, [&](int32_t id) { AddVillageToHistory(id); });

    forEach(o, "VillagesNames", [&](const Value& e) {
        if (!e.IsObject()) return;
        const Value* id = member(e, "VillageID");
        const Value* name = member(e, "VillageName");
        if (!id || !name || !id->IsInt() || !name->IsString()) return;
        std::string text(name->GetString(), name->GetStringLength());
        const Config* config = Config::GetInstance();
        // Names are tested again on each load, against the language in use now, so a name accepted
        // under one language can be replaced under another. Without a localisation manager the
        // replacement is an empty name.
        if (config && config->IsWordBannedInCurrentLanguage(text)) {
            LocalisationManager* texts = LocalisationManager::GetInstance();
            text = texts ? texts->GetRandomPlaceholderVillageName() : std::string();
        }
        SetVillageName(id->GetInt(), text);
    });

    // Uses the same upper bound as ReachNextLevel, so a level reached in play survives the round
    // trip. A stored 0 becomes 1.
    readNumber(o, "Level", Level, 1, kMaxLevel);
    // Read without a check against the level's limits; matching the two is the work of
    // FitExperienceToLevel, which this function does not call.
    readNumberAsUint(o, "ExpCurrent", ExpCurrent);
    readNumberAsUint(o, "ExpPool", ExpPool);
    // The field spans the full unsigned 64-bit range, so there is nothing to hold; a negative
    // number or one with a fraction is ignored.
    if (const Value* v = member(o, "ExpTotal"); v && v->IsUint64()) ExpTotal = v->GetUint64();
    readInt(o, "KingdomLevel", KingdomLevel);
    KingdomLevel = heldInt(KingdomLevel, 0, kMaxLevel, "KingdomLevel");
    if (const Value* v = member(o, "KingdomName"); v && v->IsString()) {
        KingdomName.assign(v->GetString(), v->GetStringLength());
        const Config* config = Config::GetInstance();
        // The same test as for village names, with the kingdom's own placeholder.
        if (config && config->IsWordBannedInCurrentLanguage(KingdomName)) KingdomName = GetKingdomPlaceholderName();
    }
    forEachIntPair(o, "BuildingsBuiltByPlayerCountersPerVillage", "VillageID", "BuildingsCount",
                   [&](int32_t id, int32_t n) {
                       BuildingsBuiltByPlayerCountersPerVillage.emplace_hint(
                           BuildingsBuiltByPlayerCountersPerVillage.end(), id, n);
                   });
    forEachIntPair(
        o, "BuildingsBuiltByPlayerCountersPerID", "BuildingID", "BuildingsCount", [&](int32_t id, int32_t n) {
            BuildingsBuiltByPlayerCountersPerID.emplace_hint(BuildingsBuiltByPlayerCountersPerID.end(), id, n);
        });
    // Save writes two arrays under this key. Members keeps the first, whose records carry
    // "BoardID", so no score is read twice.
    forEachIntPair(o, "BoardHighscore", "BoardID", "Highscore", [&](int32_t mode, int32_t score) {
        BoardHighscore.emplace_hint(BoardHighscore.end(), mode, score);
    });
    forEach(o, "CollectionRewardStatus", [&](const Value& e) {
        if (!e.IsObject()) return;
        const Value* id = member(e, "ID");
        if (!id || !id->IsInt()) return;
        const Value* status = member(e, "RewardStatus");
        // A record with a valid id but no usable status still creates an entry, set to false.
        CollectionRewardStatus.emplace_hint(CollectionRewardStatus.end(), id->GetInt(),
                                            status && status->IsBool() && status->GetBool());
    });
    forEachInt(o, "UnlockedResources", true,
               [&](int32_t id) { UnlockedResources.insert(UnlockedResources.end(), id); });
    forEachInt(o, "VisibleResources", false, [&](int32_t id) { VisibleResources.insert(VisibleResources.end(), id); });
    forEachInt(o, "CompletedUnlockPuzzleChallenges", true,
               [&](int32_t id) { CompletedUnlockPuzzleChallenges.insert(CompletedUnlockPuzzleChallenges.end(), id); });
    forEachInt(o, "UnlockedPuzzles", true, [&](int32_t id) { UnlockedPuzzles.insert(UnlockedPuzzles.end(), id); });
    forEachInt(o, "UnlockedCollections", false,
               [&](int32_t id) { UnlockedCollections.insert(UnlockedCollections.end(), id); });
    forEach(o, "FoundCollectionItems", [&](const Value& e) {
        if (!e.IsObject()) return;
        const Value* id = member(e, "ID");
        const Value* items = member(e, "Items");
        // Any other length drops the entry, because flags are matched to items by position. Within
        // a full array, an element that is no boolean counts as not found.
        if (!id || !items || !id->IsInt() || !items->IsArray() || items->Size() != 5) return;
        std::array<bool, 5> found{};
        for (rapidjson::SizeType i = 0; i < 5; ++i) found[i] = (*items)[i].IsBool() && (*items)[i].GetBool();
        FoundCollectionItems.emplace_hint(FoundCollectionItems.end(), id->GetInt(), found);
    });
    forEach(o, "ResearchedPuzzles", [&](const Value& e) {
        if (!e.IsObject()) return;
        const Value* id = member(e, "ID");
        const Value* status = member(e, "Researched");
        if (!id || !status || !id->IsInt()) return;
        // The number is the form Save writes. The boolean of older documents can express just two
        // states: true becomes researching and false not started.
        if (status->IsInt())
            ResearchedPuzzles.emplace_hint(ResearchedPuzzles.end(), id->GetInt(),
                                           static_cast<ResearchStatus>(status->GetInt()));
        else if (status->IsBool())  // older documents
            ResearchedPuzzles.emplace_hint(ResearchedPuzzles.end(), id->GetInt(),
                                           status->GetBool() ? kResearchStatusResearching : kResearchStatusNotStarted);
    });
    forEachIntPair(o, "PuzzleResearchProgress", "ID", "Progress", [&](int32_t id, int32_t n) {
        PuzzleResearchProgress.emplace_hint(PuzzleResearchProgress.end(), id, n);
    });
    forEachInt(o, "UsedVillagesNamesIds", false,
               [&](int32_t id) { UsedVillagesNamesIds.insert(UsedVillagesNamesIds.end(), id); });
    forEachIntPair(o, "NewlyUnlockedObjects", "ObjectType", "ObjectID", [&](int32_t mode, int32_t id) {
        // Adding the records one by one rebuilds the grouping by type that Save flattened.
        AddNewlyUnlockedObjectToMap(static_cast<AlmanacMode>(mode), id, false, -1);
    });
    forEachIntPair(o, "NewlyUnlockedChallenges", "ChallengeVillage", "ChallengeID", [&](int32_t village, int32_t id) {
        // Challenges are grouped by village, so the record's village is passed along where the
        // other objects pass -1.
        AddNewlyUnlockedObjectToMap(kAlmanacModeChallenges, id, false, village);
    });
    readNumber(o, "ConstructionsInAllVillagesCount", ConstructionsInAllVillagesCount, 0);
    readNumber(o, "ConstructionsInAllLandsCount", ConstructionsInAllLandsCount, 0);
    readNumber(o, "ResourcesCountInCurrentVillage", ResourcesCountInCurrentVillage, 0);
    readReal(o, "InappsValueSum", InappsValueSum);
    forEach(o, "UnlockedAlmanacTabs", [&](const Value& e) {
        if (!e.IsObject()) return;
        const Value* tab = member(e, "Tab");
        if (!tab || !tab->IsInt()) return;
        // Only tabs already in the map are filled in. A tab number the profile does not know is
        // ignored and adds no entry.
        auto entry = UnlockedAlmanacTabs.find(tab->GetInt());
        if (entry == UnlockedAlmanacTabs.end()) return;
        const Value* flags = member(e, "Members");
        if (!flags || !flags->IsArray()) return;
        // Bounded by both lengths: flags missing from a shorter stored array keep their present
        // value, and surplus ones are ignored. The one-time offers below follow the same rule.
        for (rapidjson::SizeType i = 0; i < flags->Size() && i < kAlmanacFlagCount; ++i)
            if ((*flags)[i].IsBool()) entry->second[i] = (*flags)[i].GetBool();
    });
    if (const Value* v = member(o, "InAppOneTimeOffers"); v && v->IsArray()) {
        for (rapidjson::SizeType i = 0; i < v->Size() && i < InAppOneTimeOffers.size(); ++i)
            if ((*v)[i].IsBool()) InAppOneTimeOffers[i] = (*v)[i].GetBool();
    }
    forEachInt(o, "QueuedImportantChallengesIDs", false, [&](int32_t id) { AddImportantChallengeToQueue(id); });
    forEachInt(o, "OneTimeChallengesToBeSkippedIDs", false, [&](int32_t id) { AddOneTimeChallengeToBeSkipped(id); });
    readInt(o, "DailyIAPIndex", DailyIAPIndex);
    readInt(o, "DailyIAPDay", DailyIAPDay);
    readInt(o, "CurrentInApp", CurrentInApp);
    readInt(o, "RateGameDelay", RateGameDelay);
    readInt(o, "RateGameReminderCount", RateGameReminderCount);
    readBool(o, "ShowRateGamePopup", ShowRateGamePopup);
    readText(o, "PreviousGameVersionString", PreviousGameVersionString);
    forEachInt(o, "CurrentBundleIndeces", false, [&](int32_t id) { CurrentBundleIndeces.push_back(id); });
    forEachInt(o, "UsedBundleIndeces", false, [&](int32_t id) { UsedBundleIndeces.push_back(id); });
    forEachInt(o, "AlreadySeenSpecialOffers", false, [&](int32_t id) { AlreadySeenSpecialOffers.push_back(id); });
    {
        const Value* village = member(o, "PreviousLevelPromoVillageID");
        const Value* level = member(o, "PreviousLevelPromoVillageLocalLevel");
        Config* config = Config::GetInstance();
        // Needs both numbers and a Config. If no definition exists for that village and level any
        // more, the former promo stays.
        if (village && level && village->IsInt() && level->IsInt() && config)
            if (InAppPromoDefinition* promo =
                    config->GetPromoDefinitionForVillageAndLevel(village->GetInt(), level->GetInt()))
                PreviousLevelPromo = promo;
    }
    forEachInt(o, "PurchasedNonConsumableIAPs", false, [&](int32_t id) {
        // Checked against the list built so far, so a repeated id is stored once.
        if (!IsNonConsumableIAPPurchased(id)) PurchasedNonConsumableIAPs.push_back(id);
    });
    readBool(o, "PlayerSex", PlayerSex);
    readBool(o, "ShouldSpawnTutorialMorpher", ShouldSpawnTutorialMorpher);
    forEach(o, "LongChainsCounters", [&](const Value& e) {
        if (!e.IsObject()) return;
        const Value* id = member(e, "PuzzleID");
        const Value* count = member(e, "Count");
        // Accepts any numbers, cut and held to the int range, and adds them through the game's own
        // method instead of writing to the map.
        if (id && count && id->IsNumber() && count->IsNumber())
            AddLongChainToUnlockPuzzle(numberAsInt(*id, "LongChainsCounters"),
                                       numberAsInt(*count, "LongChainsCounters"));
    });
    readNumber(o, "IsPortalBuiltInAnyVillage", IsPortalBuiltInAnyVillage);
    readNumber(o, "IsSettlementBuiltInSecondVillage", IsSettlementBuiltInSecondVillage);
    forEachInt(o, "PreviousActiveFarmPuzzles", false, [&](int32_t id) { PreviousActiveFarmPuzzles.push_back(id); });
    forEachInt(o, "SeenUpdatePopups", false, [&](int32_t id) { SeenUpdatePopups.push_back(id); });
    // Elements that are no strings are skipped. The length of this list feeds
    // GetXPBonusFromFriends, so each entry read here counts toward the experience bonus.
    forEach(o, "FriendList", [&](const Value& e) {
        if (e.IsString()) FriendList.emplace_back(e.GetString(), e.GetStringLength());
    });
    forEach(o, "GrantedInAppTransactions", [&](const Value& e) {
        if (e.IsString()) RecordInAppTransaction(std::string(e.GetString(), e.GetStringLength()));
    });
    forEach(o, "SeenFriendsList", [&](const Value& e) {
        if (e.IsString()) SeenFriendsList.emplace_back(e.GetString(), e.GetStringLength());
    });
    // Success means that the document was read, not that each value was taken: values that were
    // held, skipped or missing do not change the result.
    return kSaveLoadSuccess;
}
