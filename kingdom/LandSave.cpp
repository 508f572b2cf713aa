/*
 * Keeps one land's progress: spot states, the caravan's position, bonus drops, decoration
 * histories and counts, and the castle colours. Save streams them into a JSON document; Load reads
 * them back through Clear, Deserialize and Refresh, in that order. Unlocked entities, the shop
 * switch and the shop list are not in the document: village actions and addUnlockedEntity fill the
 * first two again after a load, and Refresh derives the list from the unlocked entities and the
 * build counts. Bonus drops sit in two sets, one listing them and one marking those this object
 * must delete.
 */
#include "kingdom/LandSave.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <string>

#include "core/helpers/JSONHelper.h"
#include "core/helpers/JSONWriting.h"
#include "data/CastleEntityDefinition.h"
#include "data/ColorDefinition.h"
#include "data/Config.h"
#include "kingdom/LandDefinition.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "profile/SetAside.h"
#include "village/definition/VillageDefinition.h"
#include "village/drops/BonusDrop.h"

namespace {

using Value = rapidjson::Value;

// The two village action types handled by runAction, which returns false for other types.
constexpr int kActionUnlockCastleEntity = 68;
constexpr int kActionEnableCastleShop = 67;

// FindMember requires an object, so callers check that first; ArrayMember does the check itself.
const Value* Member(const Value& object, const char* name) {
    auto found = object.FindMember(name);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

const Value* ArrayMember(const Value& object, const char* name) {
    const Value* found = object.IsObject() ? Member(object, name) : nullptr;
    return found && found->IsArray() ? found : nullptr;
}

// Leaves out untouched on failure, which lets Deserialize keep the value a field had before.
bool IntMember(const Value& object, const char* name, int& out) {
    const Value* found = Member(object, name);
    if (!found || !found->IsInt()) return false;
    out = found->GetInt();
    return true;
}

// Any JSON number as an int: integers as they are, other numbers truncated and kept in range.
int NumberAsInt(const Value& number) {
    if (number.IsInt()) return number.GetInt();
    // The range is tested before the cast, because converting an out-of-range double to int is
    // undefined. 3e9 becomes INT_MAX and -2.7 becomes -2.
    const double d = number.GetDouble();
    if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(std::trunc(d));
}

// Any JSON number as a float, kept in the float range so that it is written back as a number.
float NumberAsFloat(const Value& number) {
    return static_cast<float>(
        std::clamp(number.GetDouble(), -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}

// A missing, empty or non-string member leaves the colour as it was, so the defaults set by the
// constructor survive.
void ReadColor(const Value& object, const char* name, engine::Color3B& color) {
    const Value* found = Member(object, name);
    if (found && found->IsString() && found->GetStringLength() > 0) color = stringToColor(found->GetString());
}

// One buffer per thread, emptied on each call while its memory is kept. The text of the last
// caller is gone after the next call on that thread, so it must be handed over before then.
rapidjson::StringBuffer& ReusedBuffer() {
    thread_local rapidjson::StringBuffer buffer;
    buffer.Clear();
    return buffer;
}

const Profile* PlayerProfile() { return Profile::GetInstance(); }

}  // namespace

// The fallback colours apply when the config or its default colours are missing, so both colours
// have a value before any document is read.
LandSave::LandSave(LandDefinition* land)
    : mpLand(land), mCastleRoofColor(kFallbackRoofColor), mCastleWallsColor(kFallbackWallsColor) {
    if (const Config* config = Config::GetInstance()) {
        if (const ColorDefinition* roof = config->GetDefaultRoofColor()) mCastleRoofColor = roof->GetColor();
        if (const ColorDefinition* walls = config->GetDefaultWallsColor()) mCastleWallsColor = walls->GetColor();
    }
}

LandSave::~LandSave() { clearBonusDrops(); }

// The land's name identifies its document, so renaming a land separates it from its saved
// progress. Without a land the result is "Land/.vrn".
std::string LandSave::GetDocumentName() const {
    return "Land/" + (mpLand ? mpLand->GetName() : std::string()) + ".vrn";
}

// Writes the same keys that Deserialize reads and Serialize builds; a change to one of them has to
// be made in all three.
int LandSave::Save() {
    rapidjson::StringBuffer& buffer = ReusedBuffer();
    jsonwrite::Writer w(buffer);
    w.SetIndent(' ', 4);
    w.StartObject();
    // Stored as pairs of entity and count: entity 12 built twice becomes [12, 2].
    jsonwrite::writeArray(w, "DecorsCounts", mmDecorsCounts, [&w](const auto& entry) {
        w.StartArray();
        w.Int(entry.first);
        w.Int(entry.second);
        w.EndArray();
    });
    jsonwrite::writeObjects(w, "SpotsStates", mmSpotsStates, [&w](const auto& entry) {
        jsonwrite::writeInt(w, "SpotId", entry.first);
        jsonwrite::writeInt(w, "State", entry.second);
    });
    jsonwrite::writeInt(w, "CurrentObstacleIndex", miCurrentObstacleIndex);
    jsonwrite::writeInt(w, "TravellingToSpot", miTravellingToSpot);
    // Writes every listed drop, including those owned elsewhere. When read back they all belong to
    // this object.
    jsonwrite::writeObjects(w, "BonusDrops", msBonusDrops, [&w](const BonusDropData* drop) {
        jsonwrite::writeInt(w, "DropType", drop->meType);
        jsonwrite::writeInt(w, "Count", drop->miCount);
        jsonwrite::key(w, "PosX");
        w.Double(drop->mMapPosition.x);
        jsonwrite::key(w, "PosY");
        w.Double(drop->mMapPosition.y);
        jsonwrite::writeInt(w, "AdditionalParameter", drop->miAdditionalParameter);
    });
    jsonwrite::writeObjects(w, "SpotsDecorsHistory", mmSpotsDecorsHistory, [&w](const auto& entry) {
        jsonwrite::writeInt(w, "DecorSpotID", entry.first);
        jsonwrite::writeInts(w, "History", entry.second);
    });
    const std::string roof = colorToString(mCastleRoofColor);
    const std::string walls = colorToString(mCastleWallsColor);
    jsonwrite::key(w, "CastleRoofColor");
    w.String(roof.c_str(), static_cast<rapidjson::SizeType>(roof.size()));
    jsonwrite::key(w, "CastleWallsColor");
    w.String(walls.c_str(), static_cast<rapidjson::SizeType>(walls.size()));
    w.EndObject();
    if (CloudSaveManager* store = CloudSaveManager::GetInstance())
        store->writeSave(GetDocumentName(), buffer.GetString(), -1, false);
    return Profile::kSaveLoadSuccess;
}

// Tells a missing save from a damaged one: no store or no text gives "file not found", while text
// that cannot be used is set aside and gives "failure". In both cases the current state is left
// unchanged.
int LandSave::Load() {
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    if (!store) return Profile::kSaveLoadFileNotFound;
    const std::string name = GetDocumentName();
    const std::string text = store->readSave(name);
    // A document made up of null characters alone counts as absent, not as damaged.
    if (text.empty() || text.find_first_not_of('\0') == std::string::npos) return Profile::kSaveLoadFileNotFound;
    rapidjson::Document document;
    const bool parsed = JSONHelper::ParseDocument(document, text, name);
    if (!parsed || !document.IsObject()) {
        // The land layer saves right after loading: without this the kingdom would be written over.
        SetAside::SetAsideDocument(*store, name, false,
                                   parsed ? "the land document is not an object" : "the land document does not parse");
        return Profile::kSaveLoadFailure;
    }
    // Clear comes first because Deserialize keeps the obstacle index and travel target when their
    // keys are missing; after Clear that means -1. It also forgets which village actions have run,
    // so they can be replayed.
    Clear();
    Deserialize(document);
    // No entity is unlocked at this point, so the shop list comes out empty until the unlocks have
    // been replayed and Refresh is called again.
    Refresh();
    mbLoaded = true;
    return Profile::kSaveLoadSuccess;
}

// Builds in memory the same layout that Save streams. AddMember does not replace existing members,
// so an object passed in must not hold these keys yet.
void LandSave::Serialize(Value& value, rapidjson::Document::AllocatorType& allocator) const {
    if (!value.IsObject()) value.SetObject();
    Value counts(rapidjson::kArrayType);
    for (const auto& [entity, count] : mmDecorsCounts) {
        Value pair(rapidjson::kArrayType);
        pair.PushBack(entity, allocator).PushBack(count, allocator);
        // PushBack moves the pair into the array and leaves the local value null, so it cannot be
        // used afterwards.
        counts.PushBack(pair, allocator);
    }
    value.AddMember("DecorsCounts", counts, allocator);
    Value states(rapidjson::kArrayType);
    for (const auto& [spot, state] : mmSpotsStates) {
        Value entry(rapidjson::kObjectType);
        entry.AddMember("SpotId", spot, allocator).AddMember("State", state, allocator);
        states.PushBack(entry, allocator);
    }
    value.AddMember("SpotsStates", states, allocator);
    value.AddMember("CurrentObstacleIndex", miCurrentObstacleIndex, allocator);
    value.AddMember("TravellingToSpot", miTravellingToSpot, allocator);
    Value drops(rapidjson::kArrayType);
    for (const BonusDropData* drop : msBonusDrops) {
        Value entry(rapidjson::kObjectType);
        entry.AddMember("DropType", static_cast<int>(drop->meType), allocator)
            .AddMember("Count", drop->miCount, allocator)
            .AddMember("PosX", static_cast<double>(drop->mMapPosition.x), allocator)
            .AddMember("PosY", static_cast<double>(drop->mMapPosition.y), allocator)
            .AddMember("AdditionalParameter", drop->miAdditionalParameter, allocator);
        drops.PushBack(entry, allocator);
    }
    value.AddMember("BonusDrops", drops, allocator);
    Value histories(rapidjson::kArrayType);
    for (const auto& [decorSpot, history] : mmSpotsDecorsHistory) {
        Value entities(rapidjson::kArrayType);
        for (int entity : history) entities.PushBack(entity, allocator);
        Value entry(rapidjson::kObjectType);
        entry.AddMember("DecorSpotID", decorSpot, allocator).AddMember("History", entities, allocator);
        histories.PushBack(entry, allocator);
    }
    value.AddMember("SpotsDecorsHistory", histories, allocator);
    // The allocator makes a copy of the text, which is needed because the string from
    // colorToString ends with this statement.
    value.AddMember("CastleRoofColor", Value(colorToString(mCastleRoofColor).c_str(), allocator), allocator);
    value.AddMember("CastleWallsColor", Value(colorToString(mCastleWallsColor).c_str(), allocator), allocator);
}

// Reads leniently: a malformed entry is skipped alone and the rest of its list is still used.
// Lists are replaced even when their key is missing, while the two caravan numbers and the colours
// then keep their values.
void LandSave::Deserialize(const Value& value) {
    static const Value kEmpty(rapidjson::kObjectType);
    // A value that is not an object is read as an empty one, which gives empty lists.
    const Value& root = value.IsObject() ? value : kEmpty;

    mmDecorsCounts.clear();
    if (const Value* counts = ArrayMember(root, "DecorsCounts")) {
        for (const Value& pair : counts->GetArray()) {
            if (!pair.IsArray() || pair.Size() != 2 || !pair[0].IsInt() || !pair[1].IsInt()) continue;
            // emplace keeps the first entry for a repeated entity: [5, 1] followed by [5, 3]
            // leaves a count of 1.
            mmDecorsCounts.emplace(pair[0].GetInt(), pair[1].GetInt());
        }
    }

    mmSpotsStates.clear();
    if (const Value* states = ArrayMember(root, "SpotsStates")) {
        for (const Value& entry : states->GetArray()) {
            int spot = 0, state = 0;
            if (!entry.IsObject() || !IntMember(entry, "SpotId", spot) || !IntMember(entry, "State", state)) continue;
            // Here the last entry for a repeated spot wins, and kLandSpotStateNone removes an
            // earlier one.
            setSpotState(spot, state);
        }
    }

    IntMember(root, "CurrentObstacleIndex", miCurrentObstacleIndex);
    IntMember(root, "TravellingToSpot", miTravellingToSpot);

    // Frees the owned drops of an earlier read before new ones are created.
    clearBonusDrops();
    if (const Value* drops = ArrayMember(root, "BonusDrops")) {
        // The order matters: the indices 0 to 4 below refer to these names.
        static constexpr const char* kFields[] = {"DropType", "Count", "PosX", "PosY", "AdditionalParameter"};
        for (const Value& entry : drops->GetArray()) {
            if (!entry.IsObject()) continue;
            const Value* fields[5] = {};
            bool numbers = true;
            // Stops at the first missing or non-numeric field, so the remaining pointers stay
            // null; the drop is created only when all five are numbers.
            for (int i = 0; i < 5 && numbers; ++i) {
                fields[i] = Member(entry, kFields[i]);
                numbers = fields[i] && fields[i]->IsNumber();
            }
            if (!numbers) continue;
            auto* drop = new BonusDropData();
            drop->meType = static_cast<BonusDropType>(NumberAsInt(*fields[0]));
            drop->miCount = NumberAsInt(*fields[1]);
            drop->mMapPosition = {NumberAsFloat(*fields[2]), NumberAsFloat(*fields[3])};
            drop->miAdditionalParameter = NumberAsInt(*fields[4]);
            msBonusDrops.insert(drop);
            // Marks the drop as allocated here, so that removeBonusDrop and clearBonusDrops delete
            // it.
            msOwnedBonusDrops.insert(drop);
        }
    }

    mmSpotsDecorsHistory.clear();
    if (const Value* histories = ArrayMember(root, "SpotsDecorsHistory")) {
        for (const Value& entry : histories->GetArray()) {
            int decorSpot = 0;
            if (!entry.IsObject() || !IntMember(entry, "DecorSpotID", decorSpot)) continue;
            std::vector<int> list;
            // A missing history still creates an entry with an empty list, which hasAnyEntity
            // treats as an undecorated spot.
            if (const Value* history = ArrayMember(entry, "History")) {
                for (const Value& entity : history->GetArray())
                    if (entity.IsInt()) list.push_back(entity.GetInt());
            }
            mmSpotsDecorsHistory.emplace(decorSpot, std::move(list));
        }
    }

    ReadColor(root, "CastleRoofColor", mCastleRoofColor);
    ReadColor(root, "CastleWallsColor", mCastleWallsColor);
}

// Resets progress along with the unlocks and shop state derived from it, but leaves the castle
// colours alone. Pointers to owned drops and to histories are invalid afterwards.
void LandSave::Clear() {
    msVillagesWithStartActionsRun.clear();
    msVillagesWithEndActionsRun.clear();
    mvCastleShopList.clear();
    msUnlockedEntities.clear();
    mbCastleShopEnabled = false;
    mmDecorsCounts.clear();
    mmSpotsDecorsHistory.clear();
    mmSpotsStates.clear();
    clearBonusDrops();
    miCurrentObstacleIndex = -1;
    miTravellingToSpot = -1;
    mbLoaded = false;
}

// Rebuilds the shop list from the land's visible entities. It has to be called again after unlocks
// or builds, since neither updates the list. Without a config, a land or definitions the old list
// stays.
void LandSave::Refresh() {
    const Config* config = Config::GetInstance();
    const std::vector<CastleEntityDefinition*>* entities =
        config && mpLand ? config->GetCastleDefinitionsForLand(mpLand->GetID()) : nullptr;
    if (!entities) return;
    mvCastleShopList.clear();
    for (CastleEntityDefinition* entity : *entities)
        if (isEntityVisible(entity)) mvCastleShopList.push_back(entity);
    // The stable sort keeps the config's order among equal priorities: A with 2, B with 1 and C
    // with 1 become B, C, A.
    std::stable_sort(
        mvCastleShopList.begin(), mvCastleShopList.end(),
        [](const CastleEntityDefinition* a, const CastleEntityDefinition* b) { return a->miPriority < b->miPriority; });
}

int LandSave::getSpotState(int spot) const {
    auto found = mmSpotsStates.find(spot);
    return found == mmSpotsStates.end() ? kLandSpotStateNone : found->second;
}

void LandSave::setSpotState(int spot, int state) {
    // The none state is expressed by absence, so resetting a spot removes it from the map and from
    // the next save.
    if (state == kLandSpotStateNone) {
        mmSpotsStates.erase(spot);
    } else {
        mmSpotsStates[spot] = state;
    }
}

// Points into the map, so the result is valid only until the histories are cleared or read again.
// Null means no entry, but an entry may also be empty; callers have to check both.
const std::vector<int>* LandSave::getSpotDecorsHistory(int decorSpot) const {
    auto found = mmSpotsDecorsHistory.find(decorSpot);
    return found == mmSpotsDecorsHistory.end() ? nullptr : &found->second;
}

bool LandSave::hasAnyEntity(int decorSpot) const {
    const std::vector<int>* history = getSpotDecorsHistory(decorSpot);
    return history && !history->empty();
}

// Gives -1 for a spot without decorations.
int LandSave::getLastEntityAtSpot(int decorSpot) const {
    const std::vector<int>* history = getSpotDecorsHistory(decorSpot);
    return history && !history->empty() ? history->back() : -1;
}

// History and count have to change together: the history holds the build order on one spot, the
// count the total over the whole land. New entries start empty and at 0.
void LandSave::addDecorToSpotHistory(int decorSpot, int entity) {
    mmSpotsDecorsHistory[decorSpot].push_back(entity);
    ++mmDecorsCounts[entity];
}

int LandSave::getEntityCount(int entity) const {
    auto found = mmDecorsCounts.find(entity);
    return found == mmDecorsCounts.end() ? 0 : found->second;
}

bool LandSave::isEntityBuilt(int entity) const { return getEntityCount(entity) > 0; }

// Unlike isEntityBuilt, this ignores covered entities: with the history [3, 8] it is true for 8,
// and for 3 only if another spot ends with it.
bool LandSave::isEntityBuiltLastOnAnySpot(int entity) const {
    for (const auto& [spot, history] : mmSpotsDecorsHistory)
        if (!history.empty() && history.back() == entity) return true;
    return false;
}

bool LandSave::isEntityUnlocked(int entity) const { return msUnlockedEntities.count(entity) > 0; }

// An entity is offered until it has been built once; it then drops out of the shop list at the
// next Refresh.
bool LandSave::isEntityVisible(const CastleEntityDefinition* entity) const {
    return entity && isEntityUnlocked(entity->miID) && getEntityCount(entity->miID) < 1;
}

// An entity without requirements passes, a null one does not.
bool LandSave::areAllRequiredEntitiesBuilt(const CastleEntityDefinition* entity) const {
    if (!entity) return false;
    for (int required : entity->mvRequiredEntities)
        if (getEntityCount(required) == 0) return false;
    return true;
}

// Covers the requirements and the player's level only; price, unlocking and the spot itself are
// checked elsewhere in this class.
bool LandSave::canBuildEntity(const CastleEntityDefinition* entity) const {
    const Profile* profile = PlayerProfile();
    return entity && profile && areAllRequiredEntitiesBuilt(entity) && profile->Level >= entity->miRequiredLevel;
}

bool LandSave::canBuildEntityOnSpot(const CastleEntityDefinition* entity, int decorSpot) const {
    if (!entity) return false;
    // An entity that builds on nothing needs an empty spot. Otherwise the last entity there must
    // be listed: with the list {3}, the history [3] allows it and [3, 8] does not.
    if (entity->mvBuildOnIDs.empty()) return !hasAnyEntity(decorSpot);
    const int last = getLastEntityAtSpot(decorSpot);
    return last != -1 &&
           std::find(entity->mvBuildOnIDs.begin(), entity->mvBuildOnIDs.end(), last) != entity->mvBuildOnIDs.end();
}

// Also false when the entity is priced in another currency, which is why canAnyEntityBeBuilt asks
// this and hasEnoughGold before ruling an entity out.
bool LandSave::hasEnoughInfluence(const CastleEntityDefinition* entity) const {
    const Profile* profile = PlayerProfile();
    return entity && profile && entity->meCurrency == kCurrencyInfluence &&
           profile->GetCurrencyValue(kCurrencyInfluence) >= entity->GetBuyNowPrice();
}

bool LandSave::hasEnoughGold(const CastleEntityDefinition* entity) const {
    const Profile* profile = PlayerProfile();
    return entity && profile && entity->meCurrency == kCurrencyCoins &&
           profile->GetCurrencyValue(kCurrencyCoins) >= entity->GetBuyNowPrice();
}

// Looks through the list made by the last Refresh, so the answer is only as current as that list.
bool LandSave::canAnyEntityBeBuilt(bool mustBeAffordable) const {
    for (const CastleEntityDefinition* entity : mvCastleShopList) {
        if (!canBuildEntity(entity)) continue;
        if (mustBeAffordable && !hasEnoughInfluence(entity) && !hasEnoughGold(entity)) continue;
        return true;
    }
    return false;
}

int LandSave::getBuiltDecorationsCount() const {
    const Config* config = Config::GetInstance();
    if (!config) return 0;
    // Counts are read from the document and may be large, so they are summed in a wider type: two
    // counts of 2000000000 end as INT_MAX instead of overflowing.
    long long count = 0;
    for (const auto& [entity, built] : mmDecorsCounts) {
        // Castle parts and entities the config does not know are left out.
        const CastleEntityDefinition* definition = config->GetCastleDefinitionByID(entity);
        if (definition && !definition->mbCastle) count += built;
    }
    return static_cast<int>(std::clamp<long long>(count, INT_MIN, INT_MAX));
}

// The entity ID arrives as a float and is truncated to an int. The third parameter is not used by
// either action.
bool LandSave::runAction(int type, float p1, float) {
    if (type == kActionUnlockCastleEntity) {
        addUnlockedEntity(static_cast<int>(p1));
        return true;
    }
    if (type == kActionEnableCastleShop) {
        mbCastleShopEnabled = p1 != 0.f;
        return true;
    }
    return false;
}

void LandSave::addUnlockedEntity(int entity) { msUnlockedEntities.insert(entity); }

void LandSave::runVillageStartActions(VillageDefinition* village) { RunVillageActions(village, false); }

void LandSave::runVillageEndActions(VillageDefinition* village) { RunVillageActions(village, true); }

// Runs a village's actions at most once per kind until Clear empties the two sets, so repeated
// calls on entry do no harm. A null village is ignored.
void LandSave::RunVillageActions(VillageDefinition* village, bool end) {
    std::set<VillageDefinition*>& done = end ? msVillagesWithEndActionsRun : msVillagesWithStartActionsRun;
    if (!village || done.count(village)) return;
    // The village runs its other actions itself.
    for (const ActionDesc& action : end ? village->mvEndActions : village->mvInitialActions)
        runAction(action.miType, action.mfParam1, action.mfParam2);
    done.insert(village);
}

// The drop is listed and saved but not owned: the caller must keep it alive while it is listed and
// delete it.
void LandSave::addBonusDrop(BonusDropData* drop) {
    if (drop) msBonusDrops.insert(drop);
}

// Unknown pointers are ignored. An owned drop is deleted here, so the caller must not use it
// afterwards; any other drop is just taken off the list.
void LandSave::removeBonusDrop(BonusDropData* drop) {
    if (!msBonusDrops.erase(drop)) return;
    if (msOwnedBonusDrops.erase(drop)) delete drop;
}

// Deletes through the owned set, since the full list may hold drops that belong to others.
void LandSave::clearBonusDrops() {
    for (BonusDropData* drop : msOwnedBonusDrops) delete drop;
    msOwnedBonusDrops.clear();
    msBonusDrops.clear();
}

// Hands the deletion over to the caller. The drop stays listed and is still saved until
// removeBonusDrop, so it must not be deleted before that call.
void LandSave::releaseBonusDrop(BonusDropData* drop) { msOwnedBonusDrops.erase(drop); }
