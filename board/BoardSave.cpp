/*
 * Turns a BoardSave into JSON text and back, and moves that text to and from the cloud save
 * manager. Save and SaveForNextYear differ only in the document name they hand to Write, which
 * runs Serialize into a per-thread buffer and stores the result. Load and LoadForNextYear go
 * through Read, which fetches the text and passes it to FromText, and that calls Deserialize once
 * the text has parsed as an object. The key strings in Serialize and Deserialize must stay
 * identical, because a key that is not found raises no error.
 */
#include "board/BoardSave.h"

#include <cstdio>
#include <string>

#include "core/helpers/JSONHelper.h"
#include "core/helpers/JSONWriting.h"
#include "engine/base/Log.h"
#include "profile/CloudSaveManager.h"

namespace {

using Value = rapidjson::Value;

const std::string kCurrent = "Board/currBoard.vrn";
const std::string kPrevious = "Board/prevBoard.vrn";

using jsonwrite::Writer;

// The member's type picks the overload. Without this one a bool would convert to int and go out
// through writeInt, while the matching Read accepts only true or false.
void Put(Writer& w, const char* key, bool value) { jsonwrite::writeBool(w, key, value); }

void Put(Writer& w, const char* key, int value) { jsonwrite::writeInt(w, key, value); }

// Writes a map as an array of two-element arrays, in the map's own iteration order: {5: 2, 9: 1}
// becomes [[5, 2], [9, 1]]. ReadMap expects exactly this shape.
template <typename Map>
void PutMap(Writer& w, const char* key, const Map& map) {
    jsonwrite::writeArray(w, key, map, [&w](const auto& entry) {
        w.StartArray();
        w.Int(entry.first);
        w.Int(entry.second);
        w.EndArray();
    });
}

// The document is written straight from the members, with no tree in between; a save runs on the
// main thread after every move. One buffer per thread keeps its capacity from one save to the next.
rapidjson::StringBuffer& ReusedBuffer() {
    // Every call on a thread returns this same object, so text taken from it is good only until
    // the next call. Callers copy it or hand it on before they return.
    thread_local rapidjson::StringBuffer buffer;
    // Serialize appends, so without this the new document would follow the previous one in the
    // buffer.
    buffer.Clear();
    return buffer;
}

// Type-tolerant readers: a member of another type (or missing) leaves the target alone.
void Read(const Value& object, const char* key, bool& out) {
    auto found = object.FindMember(key);
    if (found != object.MemberEnd() && found->value.IsBool()) out = found->value.GetBool();
}

// IsInt holds only for whole numbers that fit a 32-bit int, so 2147483648 or 3.0 leaves the target
// as it was. PUZZLE_ID members bind to this reference too, which requires that type to be int
// itself.
void Read(const Value& object, const char* key, int& out) {
    auto found = object.FindMember(key);
    if (found != object.MemberEnd() && found->value.IsInt()) out = found->value.GetInt();
}

// A missing member keeps the old list, while a member that is not an array empties it.
void ReadIntList(const Value& object, const char* key, std::vector<int>& out) {
    auto found = object.FindMember(key);
    if (found == object.MemberEnd()) return;
    if (!found->value.IsArray()) {
        out.clear();
        return;
    }
    const Value& array = found->value;
    // Only slots added by the resize get 0. An element that is not an int keeps its slot, so later
    // indices do not shift: [1, "x", 3] read into an empty list gives 1, 0, 3, and read into 7, 8
    // gives 1, 8, 3.
    out.resize(array.Size(), 0);
    for (rapidjson::SizeType i = 0; i < array.Size(); ++i)
        if (array[i].IsInt()) out[i] = array[i].GetInt();
}

// Unlike the list and record readers, this one empties the map first, so a missing member leaves
// it empty rather than unchanged.
template <typename Map>
void ReadMap(const Value& object, const char* key, Map& out) {
    out.clear();
    auto found = object.FindMember(key);
    if (found == object.MemberEnd() || !found->value.IsArray()) return;
    for (const Value& pair : found->value.GetArray()) {
        // A malformed pair is dropped alone and the rest still load: [[3, 1], [4], [3, 5]] gives
        // the single entry 3 with value 1.
        if (!pair.IsArray() || pair.Size() != 2 || !pair[0].IsInt() || !pair[1].IsInt()) continue;
        out.emplace(pair[0].GetInt(), pair[1].GetInt());  // the first pair of a key wins
    }
}

// Reads an array of objects into a vector, with readRecord filling one element from one object.
// Missing and non-array members are treated as in ReadIntList.
template <typename Record, typename ReadRecord>
void ReadRecords(const Value& object, const char* key, std::vector<Record>& out, ReadRecord readRecord) {
    auto found = object.FindMember(key);
    if (found == object.MemberEnd()) return;
    if (!found->value.IsArray()) {
        out.clear();
        return;
    }
    const Value& array = found->value;
    // The vector takes the array's length even when some elements are not objects; those slots
    // keep their defaults or earlier contents. PuzzleSave has no column or row, so its index is
    // its only position and dropping an element would shift all later ones.
    out.resize(array.Size());
    for (rapidjson::SizeType i = 0; i < array.Size(); ++i)
        if (array[i].IsObject()) readRecord(array[i], out[i]);
}

}  // namespace

// Both flags lack a default in the class, so they must be set here. mbCleared starts true, and
// until it is set to false Serialize writes none of the board members.
BoardSave::BoardSave(bool previousMove, bool inCache) : mbPreviousMove(previousMove), mbInCache(inCache) {}

// Returning a reference is fine because both names have static storage. The choice is made on each
// call from mbPreviousMove, which Deserialize can also change.
const std::string& BoardSave::GetDocumentName() const { return mbPreviousMove ? kPrevious : kCurrent; }

// The save id comes before the mode in the name, the reverse of the parameters: saveId 3 with a
// mode of value 1 gives "Board/board_3_1.vrn". With two 11-character ints the name is 39
// characters, so 64 bytes hold it with its terminator.
std::string BoardSave::GetNextYearDocumentName(BoardMode mode, int saveId) {
    char name[64];
    std::snprintf(name, sizeof name, "Board/board_%d_%d.vrn", saveId, static_cast<int>(mode));
    return name;
}

void BoardSave::Serialize(rapidjson::StringBuffer& buffer) const {
    Writer w(buffer);
    w.SetIndent(' ', 4);
    w.StartObject();
    Put(w, "mbCleared", mbCleared);
    // Board members may still hold values here; the flag alone decides that they are left out.
    if (mbCleared) {
        w.EndObject();
        return;
    }
    Put(w, "mbPreviousMove", mbPreviousMove);
    Put(w, "mbBonusIslandSpawned", mbBonusIslandSpawned);
    Put(w, "mbBonusIslandJustSpawned", mbBonusIslandJustSpawned);
    jsonwrite::writeObjects(w, "mvPuzzles", mvPuzzles, [&w](const PuzzleSave& p) {
        Put(w, "puzzleId", p.puzzleId);
        Put(w, "isObstacleActive", p.isObstacleActive);
        Put(w, "isObstacleGroup", p.isObstacleGroup);
        Put(w, "isPoisoned", p.isPoisoned);
        Put(w, "isAlreadyTicked", p.isAlreadyTicked);
        Put(w, "isAlreadyFired", p.isAlreadyFired);
        Put(w, "wasActivatedThisTurn", p.wasActivatedThisTurn);
        Put(w, "isResultOfLongChain", p.isResultOfLongChain);
        Put(w, "isLastPuzzle", p.isLastPuzzle);
        Put(w, "obstacleCounter", p.obstacleCounter);
        Put(w, "power", p.power);
    });
    jsonwrite::writeObjects(w, "mvPresents", mvPresents, [&w](const PresentSave& p) {
        Put(w, "puzzleId", p.puzzleId);
        Put(w, "column", p.column);
        Put(w, "row", p.row);
    });
    // The key below is puzzleID, while the two record types above use puzzleId. Lookup is
    // case-sensitive, so the reader must keep the same spelling for each.
    jsonwrite::writeObjects(w, "mvBackgroundPuzzles", mvBackgroundPuzzles, [&w](const BackgroundPuzzleSave& p) {
        Put(w, "puzzleID", p.puzzleID);
        Put(w, "column", p.column);
        Put(w, "row", p.row);
    });
    PutMap(w, "mmFreeMovesDone", mmFreeMovesDone);
    PutMap(w, "mmPuzzlesFreeMoves", mmPuzzlesFreeMoves);
    Put(w, "miGold", miGold);
    Put(w, "miRunes", miRunes);
    Put(w, "miMoves", miMoves);
    Put(w, "miMaxMoves", miMaxMoves);
    Put(w, "miMaxMineMoves", miMaxMineMoves);
    Put(w, "miIslandMoves", miIslandMoves);
    Put(w, "miMaxIslandMoves", miMaxIslandMoves);
    Put(w, "miMovesMultiplier", miMovesMultiplier);
    Put(w, "miMineMovesExtensions", miMineMovesExtensions);
    Put(w, "miExperienceGained", miExperienceGained);
    Put(w, "miPuzzlesCollected", miPuzzlesCollected);
    jsonwrite::writeInts(w, "mvSeasonsLengths", mvSeasonsLengths);
    jsonwrite::writeInts(w, "mvSeasonsIndices", mvSeasonsIndices);
    Put(w, "miCurrentSeason", miCurrentSeason);
    PutMap(w, "mmToolsQuantities", mmToolsQuantities);
    PutMap(w, "mmCollectiblesQuantities", mmCollectiblesQuantities);
    PutMap(w, "mmResourcesQuantities", mmResourcesQuantities);
    PutMap(w, "mmResearchProgress", mmResearchProgress);
    PutMap(w, "mmPuzzleCooldownMap", mmPuzzleCooldownMap);
    // A nested object needs its key first and its own EndObject, or the members after it would
    // land inside it.
    jsonwrite::key(w, "mTreasure");
    w.StartObject();
    Put(w, "chestDefinitionId", mTreasure.chestDefinitionId);
    Put(w, "treasureDefinitionId", mTreasure.treasureDefinitionId);
    Put(w, "collectionDefinitionId", mTreasure.collectionDefinitionId);
    Put(w, "isMapPresent", mTreasure.isMapPresent);
    Put(w, "isChestPresent", mTreasure.isChestPresent);
    w.EndObject();
    PutMap(w, "mmMorphers", mmMorphers);
    Put(w, "meSpawningMode", meSpawningMode);
    Put(w, "meSpawningType", meSpawningType);
    Put(w, "meQueuedChest", meQueuedChest);
    jsonwrite::key(w, "mShip");
    w.StartObject();
    Put(w, "column", mShip.column);
    Put(w, "row", mShip.row);
    Put(w, "direction", mShip.direction);
    Put(w, "puzzleBeneath", mShip.puzzleBeneath);
    w.EndObject();
    jsonwrite::writeInts(w, "mvInAppDefinitions", mvInAppDefinitions);
    w.EndObject();
}

// The readers are called as ::Read because inside the class the plain name finds the member
// Read(name), which hides them.
void BoardSave::Deserialize(const Value& root) {
    if (!root.IsObject()) return;
    // Without a readable cleared flag the document holds no board.
    bool cleared = true;
    ::Read(root, "mbCleared", cleared);
    // Going through a local that starts true matters when this object already holds a board:
    // reading straight into mbCleared would keep its old false if the flag were missing.
    mbCleared = cleared;
    // A cleared document changes nothing but the flag; the other members keep what they held.
    if (mbCleared) return;
    ::Read(root, "mbPreviousMove", mbPreviousMove);
    ::Read(root, "mbBonusIslandSpawned", mbBonusIslandSpawned);
    ::Read(root, "mbBonusIslandJustSpawned", mbBonusIslandJustSpawned);
    ReadRecords(root, "mvPuzzles", mvPuzzles, [](const Value& o, PuzzleSave& p) {
        ::Read(o, "puzzleId", p.puzzleId);
        ::Read(o, "isObstacleActive", p.isObstacleActive);
        ::Read(o, "isObstacleGroup", p.isObstacleGroup);
        ::Read(o, "isPoisoned", p.isPoisoned);
        ::Read(o, "isAlreadyTicked", p.isAlreadyTicked);
        ::Read(o, "isAlreadyFired", p.isAlreadyFired);
        ::Read(o, "wasActivatedThisTurn", p.wasActivatedThisTurn);
        ::Read(o, "isResultOfLongChain", p.isResultOfLongChain);
        ::Read(o, "isLastPuzzle", p.isLastPuzzle);
        ::Read(o, "obstacleCounter", p.obstacleCounter);
        ::Read(o, "power", p.power);
    });
    ReadRecords(root, "mvPresents", mvPresents, [](const Value& o, PresentSave& p) {
        ::Read(o, "puzzleId", p.puzzleId);
        ::Read(o, "column", p.column);
        ::Read(o, "row", p.row);
    });
    ReadRecords(root, "mvBackgroundPuzzles", mvBackgroundPuzzles, [](const Value& o, BackgroundPuzzleSave& p) {
        ::Read(o, "puzzleID", p.puzzleID);
        ::Read(o, "column", p.column);
        ::Read(o, "row", p.row);
    });
    ReadMap(root, "mmFreeMovesDone", mmFreeMovesDone);
    ReadMap(root, "mmPuzzlesFreeMoves", mmPuzzlesFreeMoves);
    // Plain int members are paired with their keys, and lookup is by name, so the order need not
    // match Serialize. The first entry spells out its type so that the braced ones after it can
    // convert to it.
    for (auto [key, member] : {std::pair<const char*, int*>{"miGold", &miGold},
                               {"miRunes", &miRunes},
                               {"miMoves", &miMoves},
                               {"miMaxMoves", &miMaxMoves},
                               {"miMaxMineMoves", &miMaxMineMoves},
                               {"miIslandMoves", &miIslandMoves},
                               {"miMaxIslandMoves", &miMaxIslandMoves},
                               {"miMovesMultiplier", &miMovesMultiplier},
                               {"miMineMovesExtensions", &miMineMovesExtensions},
                               {"miExperienceGained", &miExperienceGained},
                               {"miPuzzlesCollected", &miPuzzlesCollected},
                               {"miCurrentSeason", &miCurrentSeason},
                               {"meSpawningMode", &meSpawningMode},
                               {"meSpawningType", &meSpawningType},
                               {"meQueuedChest", &meQueuedChest}})
        ::Read(root, key, *member);
    ReadIntList(root, "mvSeasonsLengths", mvSeasonsLengths);
    ReadIntList(root, "mvSeasonsIndices", mvSeasonsIndices);
    ReadIntList(root, "mvInAppDefinitions", mvInAppDefinitions);
    ReadMap(root, "mmToolsQuantities", mmToolsQuantities);
    ReadMap(root, "mmCollectiblesQuantities", mmCollectiblesQuantities);
    ReadMap(root, "mmResourcesQuantities", mmResourcesQuantities);
    ReadMap(root, "mmResearchProgress", mmResearchProgress);
    ReadMap(root, "mmPuzzleCooldownMap", mmPuzzleCooldownMap);
    ReadMap(root, "mmMorphers", mmMorphers);
    // If the object is missing, mTreasure stays as it was; if it is present, each field is still
    // read on its own, so one bad field does not affect the others. The ship below follows the
    // same rule.
    auto treasure = root.FindMember("mTreasure");
    if (treasure != root.MemberEnd() && treasure->value.IsObject()) {
        const Value& o = treasure->value;
        ::Read(o, "chestDefinitionId", mTreasure.chestDefinitionId);
        ::Read(o, "treasureDefinitionId", mTreasure.treasureDefinitionId);
        ::Read(o, "collectionDefinitionId", mTreasure.collectionDefinitionId);
        ::Read(o, "isMapPresent", mTreasure.isMapPresent);
        ::Read(o, "isChestPresent", mTreasure.isChestPresent);
    }
    auto ship = root.FindMember("mShip");
    if (ship != root.MemberEnd() && ship->value.IsObject()) {
        const Value& o = ship->value;
        ::Read(o, "column", mShip.column);
        ::Read(o, "row", mShip.row);
        ::Read(o, "direction", mShip.direction);
        ::Read(o, "puzzleBeneath", mShip.puzzleBeneath);
    }
}

std::string BoardSave::ToText() const {
    rapidjson::StringBuffer& buffer = ReusedBuffer();
    Serialize(buffer);
    // The copy is required, since the next save on this thread overwrites the buffer.
    return std::string(buffer.GetString(), buffer.GetSize());
}

// All checks come before Deserialize, so a nonzero result means no member was touched. The text {}
// passes them: it returns 0 and marks the save cleared.
int BoardSave::FromText(const std::string& text, const std::string& sourceName) {
    if (text.empty()) return 1;
    rapidjson::Document document;
    if (!JSONHelper::ParseDocument(document, text, sourceName)) return 3;
    // Valid JSON such as [] gets this far. Deserialize would ignore it silently, so it is logged
    // and reported as 3 here.
    if (!document.IsObject()) {
        engine::log("BoardSave", engine::LogLevel::Error, "%s: the document is not an object", sourceName.c_str());
        return 3;
    }
    Deserialize(document);
    return 0;
}

// The result is 0 on every path, including when there is no store and nothing is written.
int BoardSave::Write(const std::string& name) {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (!store) return 0;
    rapidjson::StringBuffer& buffer = ReusedBuffer();
    Serialize(buffer);
    // Read tests the same flag, so one object loads from the archive it saves to. The flag is not
    // part of the document, so a load cannot change it.
    if (mbInCache)
        store->writeCache(name, buffer.GetString(), -1, false);
    else
        store->writeSave(name, buffer.GetString(), -1, false);
    return 0;
}

// No store gives 1, the same code FromText returns for an empty text. The document name is passed
// along as the source name for error messages.
int BoardSave::Read(const std::string& name) {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (!store) return 1;
    return FromText(mbInCache ? store->readCache(name) : store->readSave(name), name);
}

int BoardSave::Save() { return Write(GetDocumentName()); }

int BoardSave::Load() { return Read(GetDocumentName()); }

// Writes the same content as Save under another name. It calls Write directly, so an override of
// the virtual Save does not affect it.
int BoardSave::SaveForNextYear(BoardMode mode, int saveId) { return Write(GetNextYearDocumentName(mode, saveId)); }

int BoardSave::LoadForNextYear(BoardMode mode, int saveId) { return Read(GetNextYearDocumentName(mode, saveId)); }

// Being static, it has no mbInCache to consult, so inCache must match the flag of the object that
// wrote the document. It checks existence only; a later load can still return 3.
bool BoardSave::CanLoadForNextYear(BoardMode mode, int saveId, bool inCache) {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (!store) return false;
    std::string name = GetNextYearDocumentName(mode, saveId);
    return inCache ? store->doesCacheExist(name) : store->doesSaveExist(name);
}

// Removes the document from the one archive inCache selects; a document of the same name in the
// other is not touched here.
void BoardSave::RemoveNextYear(BoardMode mode, int saveId, bool inCache) {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (!store) return;
    std::string name = GetNextYearDocumentName(mode, saveId);
    if (inCache)
        store->removeCache(name, false);
    else
        store->removeSave(name, false);
}
