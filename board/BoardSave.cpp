#include "board/BoardSave.h"

#include <cstdio>

#include "core/helpers/JSONHelper.h"
#include "engine/base/Log.h"
#include "profile/CloudSaveManager.h"

namespace {

using Value = rapidjson::Value;
using Allocator = rapidjson::Document::AllocatorType;

const std::string kCurrent = "Board/currBoard.vrn";
const std::string kPrevious = "Board/prevBoard.vrn";

void Put(Value& object, const char* key, Value value, Allocator& allocator) {
    object.AddMember(rapidjson::StringRef(key), value, allocator);
}

template <typename Map>
Value MapValue(const Map& map, Allocator& allocator) {
    Value array(rapidjson::kArrayType);
    for (const auto& entry : map) {
        Value pair(rapidjson::kArrayType);
        pair.PushBack(entry.first, allocator).PushBack(entry.second, allocator);
        array.PushBack(pair, allocator);
    }
    return array;
}

Value IntList(const std::vector<int>& list, Allocator& allocator) {
    Value array(rapidjson::kArrayType);
    for (int item : list) array.PushBack(item, allocator);
    return array;
}

// Type-tolerant readers: a member of another type (or missing) leaves the target alone.
void Read(const Value& object, const char* key, bool& out) {
    auto found = object.FindMember(key);
    if (found != object.MemberEnd() && found->value.IsBool()) out = found->value.GetBool();
}

void Read(const Value& object, const char* key, int& out) {
    auto found = object.FindMember(key);
    if (found != object.MemberEnd() && found->value.IsInt()) out = found->value.GetInt();
}

void ReadIntList(const Value& object, const char* key, std::vector<int>& out) {
    auto found = object.FindMember(key);
    if (found == object.MemberEnd()) return;
    if (!found->value.IsArray()) {
        out.clear();
        return;
    }
    const Value& array = found->value;
    out.resize(array.Size(), 0);
    for (rapidjson::SizeType i = 0; i < array.Size(); ++i)
        if (array[i].IsInt()) out[i] = array[i].GetInt();
}

template <typename Map>
void ReadMap(const Value& object, const char* key, Map& out) {
    out.clear();
    auto found = object.FindMember(key);
    if (found == object.MemberEnd() || !found->value.IsArray()) return;
    for (const Value& pair : found->value.GetArray()) {
        if (!pair.IsArray() || pair.Size() != 2 || !pair[0].IsInt() || !pair[1].IsInt()) continue;
        out.emplace(pair[0].GetInt(), pair[1].GetInt());  // the first pair of a key wins
    }
}

template <typename Record, typename ReadRecord>
void ReadRecords(const Value& object, const char* key, std::vector<Record>& out, ReadRecord readRecord) {
    auto found = object.FindMember(key);
    if (found == object.MemberEnd()) return;
    if (!found->value.IsArray()) {
        out.clear();
        return;
    }
    const Value& array = found->value;
    out.resize(array.Size());
    for (rapidjson::SizeType i = 0; i < array.Size(); ++i)
        if (array[i].IsObject()) readRecord(array[i], out[i]);
}

}  // namespace

BoardSave::BoardSave(bool previousMove, bool inCache) : mbPreviousMove(previousMove), mbInCache(inCache) {}

const std::string& BoardSave::GetDocumentName() const { return mbPreviousMove ? kPrevious : kCurrent; }

std::string BoardSave::GetNextYearDocumentName(BoardMode mode, int saveId) {
    char name[64];
    std::snprintf(name, sizeof name, "Board/board_%d_%d.vrn", saveId, static_cast<int>(mode));
    return name;
}

void BoardSave::Serialize(Value& root, Allocator& a) const {
    if (mbCleared) {
        Put(root, "mbCleared", Value(true), a);
        return;
    }
    Put(root, "mbCleared", Value(false), a);
    Put(root, "mbPreviousMove", Value(mbPreviousMove), a);
    Put(root, "mbBonusIslandSpawned", Value(mbBonusIslandSpawned), a);
    Put(root, "mbBonusIslandJustSpawned", Value(mbBonusIslandJustSpawned), a);
    Value puzzles(rapidjson::kArrayType);
    for (const PuzzleSave& p : mvPuzzles) {
        Value record(rapidjson::kObjectType);
        Put(record, "puzzleId", Value(p.puzzleId), a);
        Put(record, "isObstacleActive", Value(p.isObstacleActive), a);
        Put(record, "isObstacleGroup", Value(p.isObstacleGroup), a);
        Put(record, "isPoisoned", Value(p.isPoisoned), a);
        Put(record, "isAlreadyTicked", Value(p.isAlreadyTicked), a);
        Put(record, "isAlreadyFired", Value(p.isAlreadyFired), a);
        Put(record, "wasActivatedThisTurn", Value(p.wasActivatedThisTurn), a);
        Put(record, "isResultOfLongChain", Value(p.isResultOfLongChain), a);
        Put(record, "isLastPuzzle", Value(p.isLastPuzzle), a);
        Put(record, "obstacleCounter", Value(p.obstacleCounter), a);
        Put(record, "power", Value(p.power), a);
        puzzles.PushBack(record, a);
    }
    Put(root, "mvPuzzles", std::move(puzzles), a);
    Value presents(rapidjson::kArrayType);
    for (const PresentSave& p : mvPresents) {
        Value record(rapidjson::kObjectType);
        Put(record, "puzzleId", Value(p.puzzleId), a);
        Put(record, "column", Value(p.column), a);
        Put(record, "row", Value(p.row), a);
        presents.PushBack(record, a);
    }
    Put(root, "mvPresents", std::move(presents), a);
    Value backgrounds(rapidjson::kArrayType);
    for (const BackgroundPuzzleSave& p : mvBackgroundPuzzles) {
        Value record(rapidjson::kObjectType);
        Put(record, "puzzleID", Value(p.puzzleID), a);
        Put(record, "column", Value(p.column), a);
        Put(record, "row", Value(p.row), a);
        backgrounds.PushBack(record, a);
    }
    Put(root, "mvBackgroundPuzzles", std::move(backgrounds), a);
    Put(root, "mmFreeMovesDone", MapValue(mmFreeMovesDone, a), a);
    Put(root, "mmPuzzlesFreeMoves", MapValue(mmPuzzlesFreeMoves, a), a);
    Put(root, "miGold", Value(miGold), a);
    Put(root, "miRunes", Value(miRunes), a);
    Put(root, "miMoves", Value(miMoves), a);
    Put(root, "miMaxMoves", Value(miMaxMoves), a);
    Put(root, "miMaxMineMoves", Value(miMaxMineMoves), a);
    Put(root, "miIslandMoves", Value(miIslandMoves), a);
    Put(root, "miMaxIslandMoves", Value(miMaxIslandMoves), a);
    Put(root, "miMovesMultiplier", Value(miMovesMultiplier), a);
    Put(root, "miMineMovesExtensions", Value(miMineMovesExtensions), a);
    Put(root, "miExperienceGained", Value(miExperienceGained), a);
    Put(root, "miPuzzlesCollected", Value(miPuzzlesCollected), a);
    Put(root, "mvSeasonsLengths", IntList(mvSeasonsLengths, a), a);
    Put(root, "mvSeasonsIndices", IntList(mvSeasonsIndices, a), a);
    Put(root, "miCurrentSeason", Value(miCurrentSeason), a);
    Put(root, "mmToolsQuantities", MapValue(mmToolsQuantities, a), a);
    Put(root, "mmCollectiblesQuantities", MapValue(mmCollectiblesQuantities, a), a);
    Put(root, "mmResourcesQuantities", MapValue(mmResourcesQuantities, a), a);
    Put(root, "mmResearchProgress", MapValue(mmResearchProgress, a), a);
    Put(root, "mmPuzzleCooldownMap", MapValue(mmPuzzleCooldownMap, a), a);
    Value treasure(rapidjson::kObjectType);
    Put(treasure, "chestDefinitionId", Value(mTreasure.chestDefinitionId), a);
    Put(treasure, "treasureDefinitionId", Value(mTreasure.treasureDefinitionId), a);
    Put(treasure, "collectionDefinitionId", Value(mTreasure.collectionDefinitionId), a);
    Put(treasure, "isMapPresent", Value(mTreasure.isMapPresent), a);
    Put(treasure, "isChestPresent", Value(mTreasure.isChestPresent), a);
    Put(root, "mTreasure", std::move(treasure), a);
    Put(root, "mmMorphers", MapValue(mmMorphers, a), a);
    Put(root, "meSpawningMode", Value(meSpawningMode), a);
    Put(root, "meSpawningType", Value(meSpawningType), a);
    Put(root, "meQueuedChest", Value(meQueuedChest), a);
    Value ship(rapidjson::kObjectType);
    Put(ship, "column", Value(mShip.column), a);
    Put(ship, "row", Value(mShip.row), a);
    Put(ship, "direction", Value(mShip.direction), a);
    Put(ship, "puzzleBeneath", Value(mShip.puzzleBeneath), a);
    Put(root, "mShip", std::move(ship), a);
    Put(root, "mvInAppDefinitions", IntList(mvInAppDefinitions, a), a);
}

void BoardSave::Deserialize(const Value& root) {
    if (!root.IsObject()) return;
    // Without a readable cleared flag the document holds no board.
    bool cleared = true;
    ::Read(root, "mbCleared", cleared);
    mbCleared = cleared;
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
    rapidjson::Document document(rapidjson::kObjectType);
    Serialize(document, document.GetAllocator());
    return JSONHelper::stringify(document, nullptr, true);
}

int BoardSave::FromText(const std::string& text, const std::string& sourceName) {
    if (text.empty()) return 1;
    rapidjson::Document document;
    if (!JSONHelper::ParseDocument(document, text, sourceName)) return 3;
    if (!document.IsObject()) {
        engine::log("BoardSave", engine::LogLevel::Error, "%s: the document is not an object", sourceName.c_str());
        return 3;
    }
    Deserialize(document);
    return 0;
}

int BoardSave::Write(const std::string& name) {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (!store) return 0;
    std::string text = ToText();
    if (mbInCache)
        store->writeCache(name, text.c_str(), -1, false);
    else
        store->writeSave(name, text.c_str(), -1, false);
    return 0;
}

int BoardSave::Read(const std::string& name) {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (!store) return 1;
    return FromText(mbInCache ? store->readCache(name) : store->readSave(name), name);
}

int BoardSave::Save() { return Write(GetDocumentName()); }

int BoardSave::Load() { return Read(GetDocumentName()); }

int BoardSave::SaveForNextYear(BoardMode mode, int saveId) { return Write(GetNextYearDocumentName(mode, saveId)); }

int BoardSave::LoadForNextYear(BoardMode mode, int saveId) { return Read(GetNextYearDocumentName(mode, saveId)); }

bool BoardSave::CanLoadForNextYear(BoardMode mode, int saveId, bool inCache) {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (!store) return false;
    std::string name = GetNextYearDocumentName(mode, saveId);
    return inCache ? store->doesCacheExist(name) : store->doesSaveExist(name);
}

void BoardSave::RemoveNextYear(BoardMode mode, int saveId, bool inCache) {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (!store) return;
    std::string name = GetNextYearDocumentName(mode, saveId);
    if (inCache)
        store->removeCache(name, false);
    else
        store->removeSave(name, false);
}
