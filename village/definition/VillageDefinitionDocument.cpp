// The village definition's document: what Save writes and the order in which Load replays the
// village's actions and applies what was saved.

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "board/GameRuleset.h"
#include "challenges/ChallengeEvents.h"
#include "challenges/ChallengeManager.h"
#include "challenges/VillageChallengeManager.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/gameactions/ActionConductor.h"
#include "core/helpers/JSONHelper.h"
#include "core/helpers/JSONWriting.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/FarmData.h"
#include "data/MineData.h"
#include "data/PuzzleDefinition.h"
#include "data/ResourceDefinition.h"
#include "data/SeaData.h"
#include "engine/base/Log.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "profile/SetAside.h"
#include "village/definition/ActionData.h"
#include "village/definition/EndlessDataCollection.h"
#include "village/definition/VillageDefinition.h"
#include "village/drops/BonusDrop.h"

namespace {

using rapidjson::Value;

constexpr const char* kTag = "VillageDefinition";
/// The village challenge manager's type, for event 222.

const Value* Member(const Value& object, const char* key) {
    // The object must really be a JSON object, since FindMember asserts on anything else; callers
    // test IsObject first. A missing key gives nullptr, where operator[] would assert. The pointer
    // refers into the document and is good only as long as that document lives.
    auto found = object.FindMember(key);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

// Strict about the form: 3 passes, while 3.0, "3" and 3000000000 come back as nullptr, the same
// answer as for a missing key. Callers therefore need just one test.
const Value* Int(const Value& object, const char* key) {
    const Value* v = Member(object, key);
    return v && v->IsInt() ? v : nullptr;
}

// Accepts 5 as well as 5.0. The result has no fixed form, so callers convert it with WholeNumber
// or FloatNumber and do not call GetInt on it.
const Value* Number(const Value& object, const char* key) {
    const Value* v = Member(object, key);
    return v && v->IsNumber() ? v : nullptr;
}

const Value* Array(const Value& object, const char* key) {
    const Value* v = Member(object, key);
    return v && v->IsArray() ? v : nullptr;
}

// A number of either form as an int, toward zero, stopping at the int range.
int WholeNumber(const Value& v) {
    // 2.9 gives 2, -2.9 gives -2 and 1e12 gives 2147483647. The clamp has to come before the cast,
    // because casting a double outside the int range is undefined. NaN needs its own test, as it
    // would pass through the clamp unchanged.
    if (v.IsInt()) return v.GetInt();
    const double d = v.GetDouble();
    if (std::isnan(d)) return 0;
    return static_cast<int>(std::clamp(d, -2147483648.0, 2147483647.0));
}

// The bound lies just under the largest float, about 3.4e38, so a double such as 1e300 ends as a
// finite float. Infinity and NaN become 0.
float FloatNumber(const Value& v) {
    const double d = v.GetDouble();
    return std::isfinite(d) ? static_cast<float>(std::clamp(d, -3.0e38, 3.0e38)) : 0.f;
}

// Each object of the array with integer `idKey` and "Quantity": `each(entry, id, quantity)`. A
// quantity is never negative: one below 0 is taken as 0, with one line for the array.
template <typename Each>
void ForEachQuantity(const std::string& document, const Value& object, const char* arrayKey, const char* idKey,
                     Each each) {
    const Value* list = Array(object, arrayKey);
    if (!list) return;
    size_t negative = 0;
    for (const Value& entry : list->GetArray()) {
        if (!entry.IsObject()) continue;
        const Value* id = Int(entry, idKey);
        const Value* quantity = Int(entry, "Quantity");
        // An entry lacking either integer is skipped without a log line and `each` never sees it.
        // A negative quantity is different: {id 7, Quantity -5} still reaches `each` as (7, 0).
        if (!id || !quantity) continue;
        if (quantity->GetInt() < 0) ++negative;
        each(entry, id->GetInt(), std::max(quantity->GetInt(), 0));
    }
    if (negative > 0)
        ENGINE_ERROR(kTag, "%s: %zu entries of \"%s\" with a negative \"Quantity\"; 0 taken", document.c_str(),
                     negative, arrayKey);
}

// A count of visits is never negative.
void ReadVisits(const std::string& document, const Value& object, const char* key, int& field) {
    // A missing or non-integer value leaves the field as it was; only a readable one replaces it.
    const Value* v = Int(object, key);
    if (!v) return;
    field = std::max(v->GetInt(), 0);
    if (v->GetInt() < 0) ENGINE_ERROR(kTag, "%s: \"%s\" %d is negative; 0 taken", document.c_str(), key, v->GetInt());
}

/// The village challenge manager's arrays inside a village document.
constexpr const char* kChallengeArrays[] = {"StoryChallenges", "GenericChallenges", "EnabledGenericChallenges",
                                            "CompletedChallenges"};
// Upper end of the states accepted from a document and from the profile in Load. States 0 to 2 use
// the village ruleset, 3 and 4 the endless one.
constexpr int kHighestVillageState = 4;

void RunAction(const ActionDesc& action, VillageDefinition* village) {
    ActionConductor::GetInstance()->RunActionByIDWithParameters(action.miType, action.mfParam1, action.mfParam2,
                                                                village);
}

void RunActions(const std::vector<ActionDesc>& actions, VillageDefinition* village) {
    const std::vector<ActionDesc> copy = actions;  // an action may change the list it came from
    for (const ActionDesc& action : copy) RunAction(action, village);
}

}  // namespace

// Village 3 gives "VillageDefs/villageDefSave3.vrn". Load and Save both take the name from here,
// so a change to the pattern leaves documents stored under the old name unfound.
std::string VillageDefinition::GetDocumentName(int villageId) {
    return "VillageDefs/villageDefSave" + std::to_string(villageId) + ".vrn";
}

// Builds the whole text in memory and hands it to the store in one call at the end. mpGameRuleset
// must be set. Without a Config the document is still written, but with no sell values and with
// "Entities" and "EntitiesMarkedAsNew" empty. The result is 0 on every path.
int VillageDefinition::Save() {
    using namespace jsonwrite;
    const Config* config = Config::GetInstance();
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.SetIndent(' ', 4);
    w.StartObject();
    key(w, "VillageDefinition");
    w.StartObject();
    writeInt(w, "ID", miVillageID);
    writeInts(w, "ActivePuzzles", mvActivePuzzles);
    writeObjects(w, "Resources", mmResourcesQuantities, [&](const std::pair<const int, int>& entry) {
        writeInt(w, "ResID", entry.first);
        writeInt(w, "Quantity", entry.second);
        // The sell values live in the Config's shared resource definition, not in this village's
        // map, so they are stored beside the quantity and ReadDocument puts them back into the
        // definition.
        if (const ResourceDefinition* resource = config ? config->GetResourceDefinition(entry.first) : nullptr) {
            writeInt(w, "miCurrentSellValue", resource->miCurrentSellValue);
            key(w, "mfRealCurrentSellValue");
            w.Double(resource->mfRealCurrentSellValue);
        }
    });
    writeBool(w, "VillageRenamed", mbVillageRenamed);
    writeInt(w, "MineVisits", miMineVisits);
    writeInt(w, "FarmVisits", miFarmVisits);
    writeInt(w, "SeaVisits", miSeaVisits);
    writeBool(w, "IAPBought", mbIAPBought);
    writeInt(w, "ShipLevel", mpGameRuleset->mpSeaData ? mpGameRuleset->mpSeaData->miActiveShip : 0);
    writeObjects(w, "Collectibles", mmCollectiblesQuantities, [&](const std::pair<const PUZZLE_ID, int>& entry) {
        writeInt(w, "ColID", entry.first);
        writeInt(w, "Quantity", entry.second);
    });
    key(w, "Entities");
    w.StartArray();
    for (const auto& [id, quantity] : mmEntitiesQuantities) {
        const EntityDefinition* entity = config ? config->GetEntityDefinition(id) : nullptr;
        // Only buildings are written; an entity of another type, or one the Config does not know,
        // is left out of the document.
        if (!entity || entity->meEntityType != kEntityTypeBuilding) continue;
        w.StartObject();
        writeInt(w, "EntID", id);
        writeInt(w, "Quantity", quantity);
        w.EndObject();
    }
    w.EndArray();
    key(w, "EntitiesMarkedAsNew");
    w.StartArray();
    for (int id : mvUnlockedEntities) {
        const EntityDefinition* entity = config ? config->GetEntityDefinition(id) : nullptr;
        // The "new" mark sits on the entity definition, while the list walked is this village's
        // unlocked entities. A marked entity that is not in mvUnlockedEntities is therefore not
        // saved.
        if (entity && entity->mbNew) w.Int(id);
    }
    w.EndArray();
    writeInt(w, "meVillageState", meVillageState);
    writeObjects(w, "BonusDrops", mvSavedBonusDropsData, [&](const BonusDropData* drop) {
        writeInt(w, "DropType", drop->meType);
        writeInt(w, "Count", drop->miCount);
        key(w, "PosX");
        w.Double(drop->mMapPosition.x);
        key(w, "PosY");
        w.Double(drop->mMapPosition.y);
        writeInt(w, "AdditionalParameter", drop->miAdditionalParameter);
    });
    writeObjects(w, "QueuedBonusDrops", mvQueuedBonusDrops, [&](const BonusDropInfo& queued) {
        // The pointer cannot be stored, so the entity goes out by its ID, or -1 when there is
        // none. ReadDocument looks the ID up again and drops an entry that finds no definition.
        writeInt(w, "Entity", queued.mpEntity ? queued.mpEntity->miID : -1);
        key(w, "PositionX");
        w.Double(queued.mfX);
        key(w, "PositionY");
        w.Double(queued.mfY);
        writeBool(w, "FromTimeManager", queued.mbFromTimeManager);
    });
    writeInts(w, "BuildingsHistory", mvBuildingsHistory);
    // The manager's lists are this village's only while it is bound here; otherwise the lists this
    // village loaded or was handed go back as they are.
    ChallengeManager* challenges = ChallengeManager::GetInstance();
    if (challenges && challenges->AreVillageChallengesBoundTo(this)) {
        rapidjson::Document lists;
        lists.SetObject();
        challenges->SaveVillageChallenges(lists, lists);
        // Swapping documents moves their allocators along with the values, so the new lists stay
        // valid after the local document is gone, and the old ones are released with it.
        mChallengeLists.Swap(lists);
    }
    // The four arrays always, in their order: a list this village never had is empty.
    for (const char* array : kChallengeArrays) {
        key(w, array);
        const Value* list = mChallengeLists.IsObject() ? Array(mChallengeLists, array) : nullptr;
        if (list) {
            // Replays the stored array into the same writer, so it takes on the document's
            // indentation and nothing has to be converted to text first.
            list->Accept(w);
        } else {
            w.StartArray();
            w.EndArray();
        }
    }
    // -1 stands for no preset; ReadDocument only looks up IDs above 0.
    writeInt(w, "CurrentEndlessPresetID", mpEndlessPreset ? mpEndlessPreset->miID : -1);
    writeInts(w, "UsedEndlessPresetIDs", mvUsedEndlessPresetIDs);
    writeBool(w, "FirstTimeEndless", mbFirstTimeEndless);
    writeInt(w, "RolledToolsBoosterID", miRolledToolsBoosterID);
    w.EndObject();
    w.EndObject();
    if (CloudSaveManager* store = CloudSaveManager::GetInstance())
        store->writeSave(GetDocumentName(miVillageID), buffer.GetString(), -1, false);
    // RebuildFromProfile does not set this flag itself; on that path the village counts as loaded
    // through its closing call to Save.
    mbLoaded = true;
    return 0;
}

// Does nothing without a manager, when this village is already bound, or in states 3 and 4.
// Otherwise the manager gets the lists kept in mChallengeLists, provided a load, a save or
// KeepChallengeLists has filled them.
void VillageDefinition::BindChallengesAgain() {
    ChallengeManager* challenges = ChallengeManager::GetInstance();
    if (!challenges || challenges->AreVillageChallengesBoundTo(this) || meVillageState > 2) return;
    // The manager starts a binding empty: the lists this village kept are its progress.
    if (mChallengeLists.IsObject()) challenges->BindVillageAgain(this, mChallengeLists);
}

// Takes a copy of the given manager's lists into this village. While the manager is bound
// elsewhere, Save writes this copy, so it has to be refreshed before the manager lets go of the
// village or later progress is missing from the document.
void VillageDefinition::KeepChallengeLists(VillageChallengeManager& manager) {
    rapidjson::Document lists;
    // A new rapidjson Document is null, and members can only be added to an object.
    lists.SetObject();
    manager.Save(lists, lists);
    mChallengeLists.Swap(lists);
}

// The higher of the document's state and the profile's wins: document 1 with profile 3 gives 3,
// document 4 with profile 2 gives 4. A saved 9 is refused and logged, which leaves the current
// state against the profile's. With no saved value the same comparison is made without a log line.
VillageState VillageDefinition::LoadedState(const Value* saved, const std::string& name) const {
    const Profile* profile = Profile::GetInstance();
    const VillageState recorded = profile ? profile->GetVillageState(miVillageID) : 0;
    VillageState state = meVillageState;
    if (saved && saved->IsInt() && saved->GetInt() >= 0 && saved->GetInt() <= kHighestVillageState) {
        state = saved->GetInt();
    } else if (saved) {
        const std::string text = saved->IsNumber() ? std::to_string(saved->GetDouble()) : "not a number";
        ENGINE_ERROR(kTag, "%s: \"meVillageState\" %s is no state (0..%d); the profile's %d taken", name.c_str(),
                     text.c_str(), kHighestVillageState, recorded);
    }
    // A document older than the profile, or damaged, never takes progress back.
    return std::max(state, recorded);
}

// Used when the document is lost or unreadable but the profile shows progress. Only the state is
// taken from the profile; nothing else of the old document comes back. State and ruleset are set
// before the challenge manager is switched and the start actions run, so these already meet the
// rebuilt state. Returns kSaveLoadFileNotFound even though a new document has been written.
int VillageDefinition::RebuildFromProfile(int profileState, const std::string& name, const char* why) {
    ENGINE_ERROR(kTag, "%s %s; rebuilt from the profile's record (state %d)", name.c_str(), why, profileState);
    meVillageState = profileState;
    mpGameRuleset->SetRulesetType(profileState <= 2 ? kRulesetVillage : kRulesetEndless);
    mpGameRuleset->mbGrantsExperience = true;
    if (profileState <= 2) sendEvent(new VRNEventActivateGivenChallengeManager(kChallengeManagerVillage));
    if (ChallengeManager* challenges = ChallengeManager::GetInstance()) challenges->ChangeVillage(this);
    ApplyStartActionsOnce();
    // Only state 4 gets a preset here, and only if none is held; state 3 has the endless ruleset
    // but is left without one.
    if (profileState == 4 && !mpEndlessPreset) ChooseRandomPresetDefinition(-1);
    UnlockBuildingsBasedOnMaxInfluence(true);
    RollNextToolsBooster();
    // Must come last, so that the new document holds the results of all steps above and the next
    // Load finds it.
    Save();
    return Profile::kSaveLoadFileNotFound;
}

void VillageDefinition::ApplyStartActionsOnce() {
    // Start actions add to what they change (offers, overrides, resources): a definition loaded
    // again after a load without a document must not count them twice.
    if (mbStartActionsApplied) return;
    // Set before the actions run, so an action that led back here would not start them a second
    // time.
    mbStartActionsApplied = true;
    // Reset before the actions: done afterwards, it would wipe out whatever an action had changed
    // in these probabilities.
    if (Config* config = Config::GetInstance()) config->ResetToolsBoostersProbabilities();
    RunActions(mvInitialActions, this);
}

// Three outcomes. With no text, the village starts fresh or is rebuilt from the profile. Text that
// is not a JSON object is set aside, then rebuilt or reported as kSaveLoadFailure. Anything else
// goes to ReadDocument and counts as success.
int VillageDefinition::Load() {
    const std::string name = GetDocumentName(miVillageID);
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    const std::string text = store ? store->readSave(name) : std::string();
    ChallengeManager* challenges = ChallengeManager::GetInstance();
    const Profile* profile = Profile::GetInstance();
    // Clamped before it picks a branch, so a recorded 9 is treated as 4. Without a profile it is
    // 0, and no rebuild takes place.
    const int recorded = profile ? std::clamp(profile->GetVillageState(miVillageID), 0, kHighestVillageState) : 0;
    // Having no store also gives an empty text, so that case runs exactly like a missing document.
    if (text.empty()) {
        // A village never entered has no document, nor has one just reached (state 1, nothing
        // saved yet): both start from the start actions. One done or further has lost it.
        if (recorded >= 2) return RebuildFromProfile(recorded, name, "is missing");
        sendEvent(new VRNEventActivateGivenChallengeManager(kChallengeManagerVillage));
        if (challenges) challenges->ChangeVillage(this);
        ApplyStartActionsOnce();
        UnlockBuildingsBasedOnMaxInfluence(true);
        RollNextToolsBooster();
        // Nothing is saved on this path and mbLoaded is not set here; the village gets its first
        // document from a later Save.
        return Profile::kSaveLoadFileNotFound;
    }
    rapidjson::Document document;
    const bool parsed = JSONHelper::ParseDocument(document, text, name);
    if (!parsed || !document.IsObject()) {
        if (parsed) ENGINE_ERROR(kTag, "%s: the document is not an object", name.c_str());
        // Has to happen before the rebuild, whose Save writes under the same name and would
        // replace the unreadable text.
        if (store) SetAside::SetAsideDocument(*store, name, false, "the village definition does not parse");
        if (recorded >= 1) return RebuildFromProfile(recorded, name, "does not read");
        // Reached only with a recorded state of 0. No start actions have run and the challenge
        // manager has not been switched to this village.
        return Profile::kSaveLoadFailure;
    }
    static const Value kEmpty(rapidjson::kObjectType);
    const Value* object = Member(document, "VillageDefinition");
    // A document without a "VillageDefinition" object is read as an empty one: ReadDocument still
    // binds the challenges and runs the start actions, each field falls back to its missing-value
    // case, and Load reports success.
    ReadDocument(object && object->IsObject() ? *object : kEmpty);
    return Profile::kSaveLoadSuccess;
}

// The order matters throughout. State and ruleset come first, then the challenge lists and
// binding, the endless preset, and the start actions. Saved amounts follow the start actions, and
// the building history is replayed near the end, on top of the restored puzzles. Each field is
// optional, and a missing or wrongly typed one is passed over. `o` must be an object and
// mpGameRuleset must be set.
void VillageDefinition::ReadDocument(const Value& o) {
    Config* config = Config::GetInstance();
    Profile* profile = Profile::GetInstance();
    ChallengeManager* challenges = ChallengeManager::GetInstance();

    const std::string name = GetDocumentName(miVillageID);
    const Value* saved = Member(o, "meVillageState");
    const VillageState state = LoadedState(saved, name);
    // With no saved state and no change against the current one, the ruleset is left as it stands.
    if (saved || state != meVillageState) {
        meVillageState = state;
        // Brings the profile up when the document is ahead: document 3 with profile 2 records 3.
        // The profile is never lowered here, because LoadedState returns at least its value.
        if (profile && profile->GetVillageState(miVillageID) != state) profile->SetVillageState(miVillageID, state);
        mpGameRuleset->SetRulesetType(meVillageState <= 2 ? kRulesetVillage : kRulesetEndless);
        mpGameRuleset->mbGrantsExperience = true;
    }
    // The lists as loaded: written back whole while the manager is bound elsewhere.
    mChallengeLists.SetObject();
    // The values are deep-copied with mChallengeLists' own allocator, since `o` belongs to a
    // document that is local to Load. The keys are only referenced, which is allowed because
    // kChallengeArrays holds string literals.
    for (const char* array : kChallengeArrays)
        if (const Value* list = Array(o, array))
            mChallengeLists.AddMember(rapidjson::StringRef(array), Value(*list, mChallengeLists.GetAllocator()),
                                      mChallengeLists.GetAllocator());
    if (challenges) challenges->ChangeVillage(this);
    if (const Value* preset = Int(o, "CurrentEndlessPresetID"); preset && preset->GetInt() > 0 && config) {
        const EndlessDataCollection* saved = config->GetEndlessDataCollectionByID(preset->GetInt());
        // A preset that no longer exists, or has no header or no tier above 0, is ignored and the
        // current one stays.
        if (saved && saved->mpHeader && saved->mpHeader->miTier > 0) {
            // The village owns this copy and deletes it when another replaces it; the Config's
            // collection is left untouched. The copy is handed on by pointer below, so it must
            // stay alive as long as it is in use there.
            auto* copy = new EndlessDataCollection(*saved);
            delete mpEndlessPreset;
            mpEndlessPreset = copy;
            SetEndlessPresetDefinitions(copy);
            // A part the preset does not have is passed as preset ID 0.
            mpGameRuleset->SetBoardPresets(copy->mpFarmData ? copy->mpFarmData->miPresetID : 0,
                                           copy->mpMineData ? copy->mpMineData->miPresetID : 0,
                                           copy->mpSeaData ? copy->mpSeaData->miPresetID : 0);
            mpGameRuleset->ResetTreasurePresets();
        }
    }
    if (const Value* used = Array(o, "UsedEndlessPresetIDs"))
        for (const Value& id : used->GetArray())
            if (id.IsInt()) mvUsedEndlessPresetIDs.push_back(id.GetInt());
    if (const Value* first = Member(o, "FirstTimeEndless"); first && first->IsBool())
        mbFirstTimeEndless = first->GetBool();
    // Must follow ChangeVillage above: a new binding starts empty, so progress loaded earlier
    // would be lost.
    if (challenges) challenges->LoadVillageChallenges(o);
    // Comes before the saved quantities on purpose. If a start action grants 100 of a resource and
    // the document says 40, SetResourceQuantity is still called with 40 afterwards; the other way
    // round, the grant would be added to the saved 40.
    ApplyStartActionsOnce();
    ForEachQuantity(name, o, "Entities", "EntID",
                    [this](const Value&, int id, int quantity) { ChangeBuildingQuantity(id, quantity); });
    if (const Value* marked = Array(o, "EntitiesMarkedAsNew")) {
        for (const Value& id : marked->GetArray()) {
            if (!id.IsNumber() || !config) continue;
            if (EntityDefinition* entity = config->GetEntityDefinition(WholeNumber(id))) entity->mbNew = true;
        }
    }
    if (const Value* ship = Int(o, "ShipLevel"); ship && mpGameRuleset->mpSeaData)
        mpGameRuleset->mpSeaData->SetupActiveShip(ship->GetInt());
    // Only a saved true has an effect; false does not clear the flag. "IAPBought" below differs
    // and is taken either way.
    if (const Value* renamed = Member(o, "VillageRenamed"); renamed && renamed->IsBool() && renamed->GetBool())
        mbVillageRenamed = true;
    ReadVisits(name, o, "MineVisits", miMineVisits);
    ReadVisits(name, o, "FarmVisits", miFarmVisits);
    ReadVisits(name, o, "SeaVisits", miSeaVisits);
    if (const Value* v = Member(o, "IAPBought"); v && v->IsBool()) mbIAPBought = v->GetBool();
    if (const Value* v = Number(o, "RolledToolsBoosterID")) miRolledToolsBoosterID = WholeNumber(*v);
    // Rolls a new booster when the ID is -1 or the Config has no definition for it, so a stored ID
    // that has since been removed is not kept.
    if (miRolledToolsBoosterID == -1 || !config || !config->GetToolsBoosterDefinition(miRolledToolsBoosterID))
        RollNextToolsBooster();
    ForEachQuantity(name, o, "Resources", "ResID", [this, config](const Value& entry, int id, int quantity) {
        SetResourceQuantity(id, quantity, false, false);
        ResourceDefinition* resource = config ? config->GetResourceDefinition(id) : nullptr;
        if (!resource) return;
        // Either sell value may be missing; the definition then keeps its current one, which still
        // goes through the limits below.
        if (const Value* sell = Number(entry, "miCurrentSellValue")) resource->miCurrentSellValue = WholeNumber(*sell);
        if (const Value* real = Number(entry, "mfRealCurrentSellValue"))
            resource->mfRealCurrentSellValue = FloatNumber(*real);
        // A sell value comes back within what the resource allows, whatever the document says.
        resource->mfRealCurrentSellValue = std::clamp(resource->mfRealCurrentSellValue, 0.f,
                                                      static_cast<float>(std::max(0, resource->miMaxSellValue)));
        // By now the real value is in range: with a miMaxSellValue of 50, a saved 80 has become
        // 50. A negative maximum counts as 0, because std::clamp needs its upper bound to be no
        // lower than its lower one.
        resource->CorrectSellValue();
    });
    ForEachQuantity(name, o, "Collectibles", "ColID",
                    [this](const Value&, int id, int quantity) { SetCollectibleQuantity(id, quantity); });
    if (const Value* drops = Array(o, "BonusDrops")) {
        for (const Value& entry : drops->GetArray()) {
            if (!entry.IsObject()) continue;
            const Value* type = Number(entry, "DropType");
            const Value* count = Number(entry, "Count");
            const Value* parameter = Number(entry, "AdditionalParameter");
            const Value* x = Number(entry, "PosX");
            const Value* y = Number(entry, "PosY");
            // All five fields are needed; an entry missing one is dropped whole, not filled in
            // with defaults.
            if (!type || !count || !parameter || !x || !y) continue;
            mvSavedBonusDropsData.push_back(
                new BonusDropData(static_cast<BonusDropType>(WholeNumber(*type)), WholeNumber(*count),
                                  engine::Vec2(FloatNumber(*x), FloatNumber(*y)), "", WholeNumber(*parameter), false));
        }
    }
    mvQueuedBonusDrops.clear();
    if (const Value* queued = Array(o, "QueuedBonusDrops")) {
        for (const Value& entry : queued->GetArray()) {
            if (!entry.IsObject()) continue;
            const Value* id = Int(entry, "Entity");
            const Value* x = Number(entry, "PositionX");
            const Value* y = Number(entry, "PositionY");
            const Value* timed = Member(entry, "FromTimeManager");
            EntityDefinition* entity = id && config ? config->GetEntityDefinition(id->GetInt()) : nullptr;
            if (!entity || !x || !y || !timed || !timed->IsBool()) continue;
            mvQueuedBonusDrops.push_back({entity, FloatNumber(*x), FloatNumber(*y), timed->GetBool()});
        }
    }
    // The preset's puzzles go first, so the saved selection below is applied after them and has
    // the last word for the groups it names.
    mpGameRuleset->SetActivePuzzlesFromPreset();
    mvActivePuzzles.clear();
    if (const Value* active = Array(o, "ActivePuzzles")) {
        for (const Value& id : active->GetArray()) {
            if (!id.IsNumber()) continue;
            const int tile = WholeNumber(id);
            mvActivePuzzles.push_back(tile);
            // The tile stays in mvActivePuzzles even if no group claims it, so the next Save
            // writes it again.
            if (PuzzleGroup* group = config ? config->GetPuzzleGroupForPuzzle(tile) : nullptr)
                group->SetActivePuzzle(tile);
        }
    }
    // Replays the buildings in the order they were built. For a history of 12, 15 the actions of
    // 12 run and its follow-up entities unlock before 15 is touched. An ID without a definition
    // stays in the history but runs nothing.
    if (const Value* history = Array(o, "BuildingsHistory")) {
        for (const Value& id : history->GetArray()) {
            if (!id.IsNumber()) continue;
            const int built = WholeNumber(id);
            mvBuildingsHistory.push_back(built);
            EntityDefinition* entity = config ? config->GetEntityDefinition(built) : nullptr;
            if (!entity) continue;
            // Copied for the same reason as in RunActions. That function is not used here because
            // some action types must also be recorded during the loop.
            const std::vector<ActionDesc> actions = entity->mvActions;
            for (const ActionDesc& action : actions) {
                // The map's path, stream and trail switches wait for the scene, which replays them.
                if (action.miType >= 76 && action.miType <= 78)
                    mvBuiltEntityActions.push_back(new ActionData(action.miType, action.mfParam1, action.mfParam2));
                // Types 76 to 78 run here as well; they are stored for the scene in addition, not
                // instead.
                RunAction(action, this);
            }
            UnlockAfterBuildEntities(entity, false);
        }
        // Depends on the array being present, not on its length, so an empty history also marks
        // the preset's actions as run.
        if (mpEndlessPreset) mbPresetActionsRun = true;
    }
    RunUnlockedPuzzlesActions();
    // Set before the calls below, so any of them that checks the flag finds a loaded village.
    mbLoaded = true;
    LoadVillageDataIntoAchievementsManager();
    ProcessNotCollectedRewardsFromChallenges();
    // Last, once resources, buildings and history are back. It gets false here, while the paths
    // without a readable document pass true.
    UnlockBuildingsBasedOnMaxInfluence(false);
}
