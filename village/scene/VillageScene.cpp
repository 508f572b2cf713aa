/*
 * Builds a village's map and keeps it in step with the saved game. init sets the order: the layout
 * JSON creates slots, scenery and paths, Load puts the saved buildings on the slots, the ruleset
 * and village state are settled, and then missing initial buildings, layers, bars and timers
 * follow. The slots are the shared state: they are indexed by ID, type and group, and the markers,
 * the ghost, building and the fading of scenery all work through those indexes. Save writes each
 * slot's history and colours, and Load reads them back in the same order.
 */
#include "village/scene/VillageScene.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "board/GameRuleset.h"
#include "challenges/AchievementManager.h"
#include "challenges/ChallengeEvents.h"
#include "challenges/ChallengeManager.h"
#include "core/actions/PulsateOpacity.h"
#include "core/effects/VRNParticle.h"
#include "core/effects/VRNParticleGenerator.h"
#include "core/events/VRNEvent.h"
#include "core/events/VRNEventManager.h"
#include "core/gameactions/ActionConductor.h"
#include "core/helpers/JSONHelper.h"
#include "core/helpers/JSONWriting.h"
#include "core/helpers/StringHelper.h"
#include "core/localisation/LocalisationManager.h"
#include "core/transitions/TransitionDeferredLoad.h"
#include "data/Config.h"
#include "data/EntityDefinition.h"
#include "data/FarmData.h"
#include "data/MineData.h"
#include "data/SeaData.h"
#include "engine/actions/Actions.h"
#include "engine/anim/AnimationNode.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "kingdom/KingdomScene.h"
#include "kingdom/LandSpotDefinition.h"
#include "menus/BottomMenuBar.h"
#include "menus/DebugMenu.h"
#include "menus/TopBar.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "profile/SetAside.h"
#include "ui/ScrollLayer.h"
#include "village/buildings/EntityGraphicalRepresentation.h"
#include "village/definition/ActionData.h"
#include "village/definition/EndlessDataCollection.h"
#include "village/definition/MapSlotDefinition.h"
#include "village/definition/VillageDefinition.h"
#include "village/drops/BonusDrop.h"
#include "village/paths/MapPath.h"
#include "village/paths/WalkerLaborOffice.h"
#include "village/trade/TradePort.h"

namespace {

constexpr const char* kTag = "VillageScene";
constexpr float kFadeSeconds = 0.2f;
constexpr float kMarkerDrop = 20.f;
const engine::Color3B kSignpostTextColor(92, 43, 0);
const engine::Color4B kSignpostShadowColor(233, 211, 177, 255);

using Value = rapidjson::Value;

// Takes any JSON number and cuts fractions off, so 2.7 becomes 2. A missing member or another
// type, such as the string "5", gives `absent`.
int IntMember(const Value& object, const char* name, int absent) {
    auto found = object.FindMember(name);
    if (found == object.MemberEnd() || !found->value.IsNumber()) return absent;
    return found->value.IsInt() ? found->value.GetInt() : static_cast<int>(found->value.GetDouble());
}

float FloatMember(const Value& object, const char* name) {
    auto found = object.FindMember(name);
    return found != object.MemberEnd() && found->value.IsNumber() ? static_cast<float>(found->value.GetDouble()) : 0.f;
}

// Strict about the type: a 0 or 1 in the JSON is not a boolean and gives `absent`.
bool BoolMember(const Value& object, const char* name, bool absent) {
    auto found = object.FindMember(name);
    return found != object.MemberEnd() && found->value.IsBool() ? found->value.GetBool() : absent;
}

std::string StringMember(const Value& object, const char* name) {
    auto found = object.FindMember(name);
    return found != object.MemberEnd() && found->value.IsString() ? found->value.GetString() : std::string();
}

// The pointer leads into the document and is valid only as long as that lives. Null lets a caller
// skip the whole section.
const Value* ArrayMember(const Value& object, const char* name) {
    auto found = object.FindMember(name);
    return found != object.MemberEnd() && found->value.IsArray() ? &found->value : nullptr;
}

// Returns a shared empty object in place of null, so callers dereference the result without a
// check, and a missing "transformation" reads as zeros.
const Value* ObjectMember(const Value& object, const char* name) {
    static const Value kEmpty(rapidjson::kObjectType);
    auto found = object.FindMember(name);
    return found != object.MemberEnd() && found->value.IsObject() ? &found->value : &kEmpty;
}

void ActivateChallengeManager(ChallengeManagerType manager) {
    sendEvent(new VRNEventActivateGivenChallengeManager(manager));
}

// Makes a new action on each call, because an action object holds the progress of the one node it
// runs on.
engine::FiniteTimeAction* Fade(uint8_t to) {
    return engine::EaseSineInOut::create(engine::FadeTo::create(kFadeSeconds, to));
}

// The colour a slot keeps for a new building: a painted colour stays, a default one follows the
// new entity's default.
engine::Color3B ColourForNewBuilding(const MapSlotDefinition& slot, bool roof, const EntityDefinition& entity) {
    const engine::Color3B current = roof ? slot.mRoofColor : slot.mWallsColor;
    const engine::Color3B fresh = roof ? entity.GetDefaultRoofColor() : entity.GetDefaultWallsColor();
    // An empty slot has no painted colour to carry over, whatever its colour fields hold.
    if (!slot.HasBuilding() || !slot.mpBuilding) return fresh;
    const BaseEntity* standing = slot.mpBuilding->GetEntity();
    // Without the standing entity its default is unknown, so the current colour is treated as
    // painted and kept.
    if (!standing) return current;
    const engine::Color3B standingDefault = roof ? standing->GetDefaultRoofColor() : standing->GetDefaultWallsColor();
    // If the old default is red and the slot is red, the new building gets its own default; if the
    // slot is blue, blue stays. A building painted in exactly its default colour counts as
    // unpainted.
    return standingDefault == current ? fresh : current;
}

}  // namespace

// Static, so the count outlives a single scene and is shared by all village scenes of the run.
int VillageScene::siEntrancesFromPuzzlesCount = 0;

VillageScene::VillageScene(VillageDefinition* village, bool enteredFromKingdom, SceneType previousScene,
                           const GameRuleset* ruleset)
    : SRScene(kSceneTypeVillage),
      mpVillageDefinition(village),
      mbEnteredFromKingdom(enteredFromKingdom),
      mePreviousSceneType(previousScene),
      mpRuleset(ruleset) {
    // Registration happens in the constructor, so events sent while init is still running, such as
    // the activation of a challenge manager, can already reach this scene.
    RegisterEvents();
}

VillageScene* VillageScene::create(VillageDefinition* village, bool enteredFromKingdom, SceneType previousScene,
                                   const GameRuleset* ruleset) {
    auto* scene = new VillageScene(village, enteredFromKingdom, previousScene, ruleset);
    // init has to run while the village's state is still 0: its branch for a fresh village resets
    // achievements and stores the first puzzles. The change to state 1 below would make it skip
    // that work.
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    // A village not started yet becomes active.
    if (Profile* profile = Profile::GetInstance())
        if (profile->GetVillageState(village->GetVillageID()) == 0)
            profile->SetVillageState(village->GetVillageID(), 1);
    scene->autorelease();
    return scene;
}

VillageScene::~VillageScene() {
    // The drops on the map free their records with their nodes: the definition keeps copies, so
    // that its list never points at a freed record and the drops come back at the next entry.
    KeepMapDropsWithDefinition();
    // The frames of this village's atlas were added when the layout was parsed. The name is kept
    // in msAtlasFile so that the same file can be taken out again here.
    if (!msAtlasFile.empty()) engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(msAtlasFile);
    // The callback given to the time manager captures this scene, so it has to go before the scene
    // does.
    if (TimeManager* time = TimeManager::getInstance()) time->removeCallback(this);
    if (mpWalkerLaborOffice) mpWalkerLaborOffice->release();
    for (engine::Node* hint : {mpBuildSpotNotification, mpUpgradeSpotNotification, mpSwapSpotNotification,
                               mpBuildConfirmNotification, mpSwapConfirmNotification})
        if (hint) hint->release();
    if (mpGhostEntity) mpGhostEntity->release();
    // This releases the reference each slot got from `new` in the layout parser. The maps by type
    // and group hold the same pointers without references, so going through one map is enough.
    for (auto& entry : mmSlotsByID) entry.second->release();
    // The lists of enabled paths, streams and trails share these objects, so only the full lists
    // are deleted. Deleting through both would free a path twice.
    for (MapPath* path : mvPaths) delete path;
    for (MapPath* path : mvStreams) delete path;
    for (MapPath* path : mvTrails) delete path;
    // Events still waiting in the delayed list belong to the scene until they are sent.
    for (VRNEvent* event : mvDelayedEvents) delete event;
}

std::string VillageScene::GetActiveVillageDesc() const {
    if (!mpVillageDefinition) return "VillageScene::GetActiveVillageDesc - mpVillageDefinition is null???";
    char text[64];
    std::snprintf(text, sizeof(text), "%s %i",
                  mpVillageDefinition->GetVillageState() == 4 ? "Closed village" : "Village",
                  mpVillageDefinition->GetVillageID());
    return text;
}

int32_t VillageScene::GetVillageID() const { return mpVillageDefinition ? mpVillageDefinition->GetVillageID() : -1; }

// Load and Save both build the name here, which keeps them on the same document; village 3 gives
// "VillageScenes/villageSceneSave3.vrn".
std::string VillageScene::GetDocumentName(int villageId) {
    return "VillageScenes/villageSceneSave" + std::to_string(villageId) + ".vrn";
}

unsigned long long VillageScene::GetBuildingBonusTag(int32_t entityId, int32_t villageId) {
    // Packs both IDs into 32 bits, the entity in the upper half: entity 2012 in village 3 gives
    // 2012 * 65536 + 3 = 131858435. Only the low 16 bits of each ID count, so IDs that differ by
    // 65536 would share a tag.
    uint32_t parameter = (static_cast<uint32_t>(entityId & 0xFFFF) << 16) | static_cast<uint32_t>(villageId & 0xFFFF);
    return makeTimeEventTag(kTimeEventBuildingBonus, parameter);
}

// ---- init -----------------------------------------------------------------------------------

bool VillageScene::init() {
    if (!SRScene::init() || !mpVillageDefinition) return false;
    VillageDefinition* village = mpVillageDefinition;
    const int villageId = village->GetVillageID();
    Profile* profile = Profile::GetInstance();
    Config* config = Config::GetInstance();

    SetDelayBonusDrops(true);
    DebugMenu::getInstance()->attach(this);

    // The scroll layer sees every touch first; a touch cancelled by the system is only a cancelled drag.
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    touches->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    touches->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    touches->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) {
        if (mpScrollLayer) mpScrollLayer->onTouchCancelled(touch, event);
    };
    mpTouchListener = touches;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);

    // Has to come before Load, which finds its slots by ID and adds buildings to the map sprite
    // made here.
    ParseVillageDescriptionJSON(village->msDescriptionFile, village->msAtlasName);

    if (profile) {
        profile->SetCurrentVillage(villageId);
        profile->CurrentBoard = -1;
        profile->PlayerOnKingdom = false;
        profile->PlayerOnCaravan = false;
    }

    const int loaded = Load();
    // Needs the buildings from Load, as a slot opens its group only when something stands on it.
    PreprocessUnlockGroups();

    if (profile) {
        // Villages above 1 unlock both at once; village 1 needs at least one entity 131. This also
        // runs the other way: entering village 1 without that entity switches both off.
        const bool unlocked = villageId > 1 || (villageId == 1 && village->GetEntityQuantity(131) > 0);
        profile->InAppsUnlocked = unlocked;
        profile->SharingUnlocked = unlocked;
    }

    GameRuleset* ruleset = village->GetGameRuleset();
    ChallengeManager* challenges = ChallengeManager::GetInstance();
    if (ruleset && ruleset->GetRulesetType() == kRulesetVillage) {
        if (challenges) challenges->ValidateChallenges(0, -1);
        ActivateChallengeManager(kChallengeManagerVillage);
    } else if (ruleset && ruleset->GetRulesetType() == kRulesetEndless) {
        if (challenges) challenges->ValidateChallenges(2, villageId);
        ActivateChallengeManager(kChallengeManagerEndless);
    }

    // Runs only when no document was found. A document that exists but cannot be read returns
    // kSaveLoadFailure and does not count as a first visit.
    if (loaded == Profile::kSaveLoadFileNotFound) village->RunUnlockedPuzzlesActions();
    village->UnlockBuildingsBasedOnMaxInfluence(true);

    // Read once for the choice between the branches for 3 and 0 below. State 3 moves on to 4 in
    // its branch, which is why the later test asks the village again.
    const VillageState state = village->GetVillageState();
    // The end-of-village count leaves the bar empty below the level's start; a village that is
    // entered again would show and convert from there until the next load repairs it.
    if (profile && state != 0) profile->RaiseExperienceToLevelStart();
    // State 3 is left at the first entry: the village goes to 4 and is saved at once, so this
    // branch and mbVillageJustClosed belong to that one visit.
    if (state == 3) {
        ActivateChallengeManager(kChallengeManagerEndless);
        village->SetVillageState(4);
        Save();
        mbVillageJustClosed = true;
    } else if (state == 0) {
        if (config) config->UnlockInAppsForVillageID(villageId);
        if (profile) {
            profile->ReloadDailyIAPBundles(false);
            profile->ExpCurrent = profile->LevelStartExpLimit;
        }
        village->SetActivePuzzlesFromPreset();
        village->StoreActivePuzzlesInVillage();
        // A village started afresh counts its buildings and boards from 0.
        if (AchievementManager* achievements = AchievementManager::GetInstance())
            for (int type : {1025, 1046})
                achievements->ResetUnfinishedAchievementsOfType(type, AchievementManager::kAnyParameter, false);
        if (profile && ruleset)
            for (const auto& [entityId, count] : ruleset->GetEntityAvailabilityCounts())
                profile->SetEntityGlobalMaxQuantity(entityId, count);
    }

    // True both for a village closed earlier and for one that the branch above has just moved to
    // 4.
    if (village->GetVillageState() == 4) {
        const int active = challenges ? challenges->GetActiveChallengesCount(2, villageId) : 0;
        if (!mbEnteredFromKingdom || active > 0) {
            const int tier = challenges ? challenges->GetCurrentTierIDForVillage(2, villageId) : -1;
            const EndlessDataCollection* chosen = village->GetChosenEndlessData();
            // Running challenges keep a preset of their own tier. A new one is drawn when none is
            // chosen, it has no header or its tier differs, for example tier 1 chosen while the
            // challenges are at 2.
            if (active > 0 && (!chosen || !chosen->mpHeader || chosen->mpHeader->miTier != tier))
                village->ChooseRandomPresetDefinition(tier);
        } else {
            // Reached when the player comes from the kingdom with no active challenge; -1 is
            // passed in place of a tier.
            village->ChooseRandomPresetDefinition(-1);
        }
        SetupEndlessPreset();
        if (villageId == 1) village->mbResourceBuyingEnabled = true;
        Save();
    } else {
        village->ForceReloadActivePuzzles();
    }

    if (profile)
        for (const auto& [resourceId, amount] : village->GetResourcesQuantities()) {
            (void)amount;
            profile->AddResourceVisibleInPrice(resourceId);
        }

    // This layer and the ones for icons, trade offers and the context menu are children of the map
    // sprite, so they move with the map when it scrolls. Icons at 4 lie under drops and offers at
    // 5, and the context menu at 6 lies over them.
    mpBonusDropLayer = engine::Node::create();
    mpBonusDropLayer->setAnchorPoint(engine::Vec2(0.f, 0.f));
    mpMapSprite->addChild(mpBonusDropLayer, 5);
    PlaceInitialBuildings();
    PrepareUngatheredBonusDrops();
    // Follows PlaceInitialBuildings so that it also finds a signpost that has only just been
    // placed.
    InitSignpostNode();
    village->PreprocessEntities();
    village->PreprocessToolsEntities();

    mpIconsMenu = engine::Menu::create();
    mpIconsMenu->setAnchorPoint(engine::Vec2(0.f, 0.f));
    mpIconsMenu->setPosition(engine::Vec2(0.f, 0.f));
    mpMapSprite->addChild(mpIconsMenu, 4);
    mpTradeOfferLayer = engine::Node::create();
    mpMapSprite->addChild(mpTradeOfferLayer, 5);
    mpContextMenuLayer = engine::Node::create();
    mpMapSprite->addChild(mpContextMenuLayer, 6);

    mpVillageBottomMenuBar = AddBottomMenuBar(kBottomMenuBarModeVillage, village, nullptr);
    if (mpVillageBottomMenuBar) mpVillageBottomMenuBar->RefreshButtonEnablity();
    SpawnEndVillageCaravan();
    AddTopBar(kTopBarModeVillage, village);
    if (TopBar* bar = GetTopBar()) bar->UpdateAllParts(false);
    initNotifications();
    RefreshAndShowBuildingIcons();

    mpWalkerLaborOffice = WalkerLaborOffice::create(this);
    // The scene keeps its own reference, which the destructor releases.
    mpWalkerLaborOffice->retain();

    if (TimeManager* time = TimeManager::getInstance()) {
        // Registered with replay: the marks of bonuses that ran out while the village was away come back.
        time->addCallback(
            this, [this](TimeManager::TimeEvent event, bool forced) { return onTimeEvent(event, forced); }, true);
    }

    initBonusDrops();
    if (TopBar* bar = GetTopBar()) bar->UpdateAllParts(false);
    if (profile) profile->SaveProfile();
    CheckForSorceressAds();
    return true;
}

void VillageScene::SetupEndlessPreset() {
    VillageDefinition* village = mpVillageDefinition;
    // The flag keeps the one-off part from running again when the village is entered with a preset
    // that is already set up. The reload at the end happens either way.
    if (!village->mbPresetActionsRun) {
        // The active puzzles are stored before the new preset replaces them further down; the
        // other order would store the new ones instead.
        village->StoreActivePuzzlesInVillage();
        if (GameRuleset* ruleset = village->GetGameRuleset()) {
            // A farm, mine or sea that the village does not have counts as preset 0.
            ruleset->SetBoardPresets(village->GetFarmData() ? village->GetFarmData()->miPresetID : 0,
                                     village->GetMineData() ? village->GetMineData()->miPresetID : 0,
                                     village->GetSeaData() ? village->GetSeaData()->miPresetID : 0);
            ruleset->ResetTreasurePresets();
        }
        village->RunActionsOnNewPreset();
        village->SetActivePuzzlesFromPreset();
    }
    village->ForceReloadActivePuzzles();
}

void VillageScene::PlaceInitialBuildings() {
    Config* config = Config::GetInstance();
    if (!config || !mpMapSprite) return;
    bool placed = false;
    // Safe to repeat on each entry, because a building is recognised by the slots' histories and
    // not by what stands now. With 5 in the initial list and a slot history of 5, 9, the upgraded
    // building is left alone.
    for (int id : mpVillageDefinition->mvInitialBuildings) {
        EntityDefinition* entity = config->GetEntityDefinition(id);
        if (!entity) continue;
        bool already = false;
        auto range = mmSlotsByType.equal_range(entity->miSlotGroup);
        for (auto it = range.first; it != range.second && !already; ++it) {
            const std::vector<int>& history = it->second->mvBuildingHistory;
            already = std::find(history.begin(), history.end(), id) != history.end();
        }
        if (already) continue;
        MapSlotDefinition* slot = nullptr;
        // An entity that builds on another first looks for that building to replace, and takes a
        // free slot only when there is none.
        if (!entity->mvBuildOnIDs.empty()) slot = GetSomeSpotForEntity(entity, kVillageMarkerUpgrade);
        if (!slot) slot = GetSomeSpotForEntity(entity, kVillageMarkerBuild);
        if (!slot) continue;
        // The placement runs with the same two members set as a choice by the player would have.
        // They are cleared after the loop so that no selection is left behind.
        mpEntityToBuild = entity;
        mpSelectedSlot = slot;
        BuildEntity(slot, entity, true, false);
        placed = true;
    }
    mpEntityToBuild = nullptr;
    mpSelectedSlot = nullptr;
    // Usually nothing is new, and then no document is written.
    if (!placed) return;
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    // The map and the time events are written in one transaction, so that the store gets the new
    // buildings and their timers together.
    if (store) store->startTransaction();
    Save();
    if (TimeManager* time = TimeManager::getInstance()) time->Save(false);
    if (store) store->finishTransaction();
}

void VillageScene::AttachSignpostLabel(engine::Node* node, const std::string& text) {
    LocalisationManager* texts = LocalisationManager::GetInstance();
    engine::Label* label = texts ? texts->CreateLabel("", static_cast<FontConfigType>(3)) : nullptr;
    if (!label) return;
    label->setColor(kSignpostTextColor);
    label->enableShadow(kSignpostShadowColor, engine::Size(0.f, -1.f), 2);
    const engine::Size size = node->getContentSize();
    // Placed by fractions of the signpost's size: on a sign of 100 by 80 the label sits at (51,
    // 55.2).
    label->setPosition(engine::Vec2(0.51f * size.width, 0.69f * size.height));
    node->addChild(label);
    mpSignpostLabel = label;
    SetSignpostText(text);
}

void VillageScene::InitSignpostNode() {
    Config* config = Config::GetInstance();
    if (!config) return;
    EntityDefinition* signpost = config->GetEntityDefinition(kSignpostEntityID);
    // Villages may know either signpost. The definition found is used for its slot group, and the
    // loop below then accepts both IDs on those slots.
    if (!signpost) signpost = config->GetEntityDefinition(kOldSignpostEntityID);
    if (!signpost) return;
    auto range = mmSlotsByType.equal_range(signpost->miSlotGroup);
    for (auto it = range.first; it != range.second; ++it) {
        const int standing = it->second->GetCurrentEntityID();
        if ((standing == kOldSignpostEntityID || standing == kSignpostEntityID) && it->second->mpBuilding) {
            mpSignpostNode = it->second->mpBuilding;
            break;
        }
    }
    // Without a standing signpost there is no label, and SetSignpostText does nothing.
    if (!mpSignpostNode) return;
    Profile* profile = Profile::GetInstance();
    const std::string name = profile ? profile->GetVillageName(GetVillageID()) : std::string();
    // The placement of a new signpost has labelled it already.
    if (mpSignpostLabel && mpSignpostLabel->getParent() == mpSignpostNode) {
        SetSignpostText(name);
        return;
    }
    AttachSignpostLabel(mpSignpostNode, name);
}

void VillageScene::SetSignpostText(const std::string& text) {
    if (!mpSignpostLabel) return;
    mpSignpostLabel->setString(text);
    const engine::Size size = mpSignpostLabel->getContentSize();
    // An empty name has no size to fit.
    if (size.width <= 0.f || size.height <= 0.f) {
        mpSignpostLabel->setScale(1.f);
        return;
    }
    // Fits the name into 125 by 20 and keeps its proportions: a text of 250 by 25 gets min(0.5,
    // 0.8) = 0.5. Short names grow, as 50 by 10 gets min(2.5, 2) = 2.
    mpSignpostLabel->setScale(std::min(125.f / size.width, 20.f / size.height));
}

// ---- the layout -----------------------------------------------------------------------------

void VillageScene::EnsureMap() {
    // Calling this again changes nothing, so the map, its marker layer and the scroll layer exist
    // once.
    if (mpMapSprite) return;
    mpMapSprite = engine::Sprite::create();
    mpMapSprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    mpMapSprite->setPosition(director->getVisibleOrigin() + engine::Vec2(visible.width / 2.f, visible.height / 2.f));
    mpMarkersLayer = engine::Node::create();
    mpMarkersLayer->setAnchorPoint(engine::Vec2(0.f, 0.f));
    mpMarkersLayer->setPosition(engine::Vec2(0.f, 0.f));
    // INT_MAX puts the spot markers above everything else on the map, including buildings, whose
    // order follows their height on the screen.
    mpMapSprite->addChild(mpMarkersLayer, INT_MAX);
    mpScrollLayer = ScrollLayer::create(mpMapSprite);
    addChild(mpScrollLayer, 0);
}

void VillageScene::ParseVillageDescriptionJSON(const std::string& layoutFile, const std::string& atlasFile) {
    msAtlasFile = "Atlases/" + atlasFile + ".plist";
    // The frames have to be in the cache before the items below ask for sprites by frame name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(msAtlasFile);
    const std::string path = "Villages/" + layoutFile;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string text = StringHelper::StringWithContentsOfFile(files->fullPathForFilename(path));
    rapidjson::Document document;
    std::string error;
    const bool parsed = !text.empty() && JSONHelper::ParseDocument(document, text, path, &error);
    // Without a readable layout the village still gets its (empty) map, so the later steps have
    // somewhere to put buildings and layers.
    EnsureMap();
    if (!parsed || !document.IsObject()) {
        if (text.empty())
            ENGINE_ERROR(kTag, "%s: the village layout is missing or empty", path.c_str());
        else if (parsed)
            ENGINE_ERROR(kTag, "%s: the village layout is not an object", path.c_str());
        return;
    }

    if (const Value* spots = ArrayMember(document, "spots")) {
        for (const Value& spot : spots->GetArray()) {
            if (!spot.IsObject()) continue;
            const int id = IntMember(spot, "id", 0);
            if (mmSlotsByID.count(id)) {
                // A slot outside the id map would take buildings that are never saved.
                ENGINE_ERROR(kTag, "%s: spot id %d is listed twice; the second is left out", path.c_str(), id);
                continue;
            }
            // -1 means no group. A spot without "unlockGroupId" gets -1 for both values, as
            // "unlocksGroupId" is read only together with it.
            int unlockGroup = -1;
            int unlocksGroup = -1;
            if (spot.HasMember("unlockGroupId")) {
                unlockGroup = IntMember(spot, "unlockGroupId", 0);
                unlocksGroup = IntMember(spot, "unlocksGroupId", 0);
            }
            const Value& transformation = *ObjectMember(spot, "transformation");
            // A missing "removeGroupId" reads as 0, which is an ordinary group; a spot outside any
            // remove group has to say -1. The slot keeps the reference from `new` until the
            // scene's destructor releases it.
            auto* slot = new MapSlotDefinition(
                id, IntMember(spot, "spotType", 0), IntMember(spot, "removeGroupId", 0), unlockGroup, unlocksGroup,
                engine::Vec2(FloatMember(transformation, "x"), FloatMember(transformation, "y")),
                FloatMember(transformation, "rotation"));
            mmSlotsByID[id] = slot;
            // The type and group maps hold several slots per key and serve the later range
            // lookups. They must be filled along with mmSlotsByID, or a slot would be saved but
            // not found for building.
            mmSlotsByType.emplace(slot->miSpotType, slot);
            if (slot->miRemoveGroupID != -1) mmRemoveGroupSlots.emplace(slot->miRemoveGroupID, slot);
            if (slot->miUnlockGroupID != -1) mmUnlockGroupSlots.emplace(slot->miUnlockGroupID, slot);
            if (slot->miUnlocksGroupID != -1) mmUnlockingSlots.emplace(slot->miUnlocksGroupID, slot);
        }
    }

    engine::Node* background = nullptr;
    if (const Value* items = ArrayMember(document, "items")) {
        for (const Value& item : items->GetArray()) {
            if (!item.IsObject()) continue;
            const std::string image = StringMember(item, "imageName");
            engine::Node* node = nullptr;
            if (BoolMember(item, "isAnimation", false)) {
                auto* animation = engine::AnimationNode::create(files->fullPathForFilename("Animations/" + image));
                if (animation && animation->isLoaded()) {
                    animation->playSection("01", true);
                    node = animation;
                }
            } else {
                node = engine::Sprite::createWithSpriteFrameName(image);
            }
            // An image or animation that cannot be made is left out and the rest of the layout
            // still loads.
            if (!node) continue;
            const Value& transformation = *ObjectMember(item, "transformation");
            JSONHelper::setupNodeTransformationWithAnchor(node, transformation);
            // The order is the negative height, so what stands lower on the screen is drawn in
            // front: y 100 gives -100 and covers y 300 with -300.
            mpMapSprite->addChild(node, static_cast<int>(-node->getPositionY()));
            const int removeGroup = IntMember(item, "removeGroupId", 0);
            if (removeGroup != -1) mmRemoveGroupNodes.emplace(removeGroup, node);
            const int unlockGroup = IntMember(item, "unlockGroupId", -1);
            if (unlockGroup != -1) {
                mmUnlockGroupNodes.emplace(unlockGroup, node);
                // Scenery that belongs to an unlock group starts hidden and transparent, so that
                // its later fade begins at 0. Load or PlaceStep shows it when the unlocking
                // building stands.
                node->setVisible(false);
                node->setOpacity(0);
            }
            // Overwritten by each item, so the last one that could be made serves as the
            // background.
            background = node;
        }
    }
    if (background) {
        // INT_MIN puts the background behind all other items. Its size becomes the map's size.
        background->setLocalZOrder(INT_MIN);
        background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        mpMapSprite->setContentSize(background->getContentSize());
    }

    if (const Value* particles = ArrayMember(document, "particles")) {
        for (const Value& entry : particles->GetArray()) {
            if (!entry.IsObject()) continue;
            VRNParticle* particle = VRNParticleGenerator::GetInstance()->GetParticleWithFile(
                "Particles/" + StringMember(entry, "particleName"));
            if (!particle) continue;
            JSONHelper::setupParticleTransformation(particle, *ObjectMember(entry, "transformation"));
            mpMapSprite->addChild(particle, static_cast<int>(-particle->getPositionY()));
            const int removeGroup = IntMember(entry, "removeGroupId", 0);
            if (removeGroup != -1) mmRemoveGroupNodes.emplace(removeGroup, particle);
            const int unlockGroup = IntMember(entry, "unlockGroupId", -1);
            if (unlockGroup != -1) mmUnlockGroupNodes.emplace(unlockGroup, particle);
        }
    }

    if (const Value* paths = ArrayMember(document, "paths")) {
        for (const Value& entry : paths->GetArray()) {
            if (!entry.IsObject()) continue;
            const int id = IntMember(entry, "id", 0);
            auto pathFor = [&](const char* name) {
                auto found = entry.FindMember(name);
                return found != entry.MemberEnd() ? &found->value : nullptr;
            };
            // Each entry gives two paths with the same ID, told apart by mbOpposite. A direction
            // that is not in the JSON passes null to its path.
            auto* forward = new MapPath(pathFor("path"), id, false);
            auto* opposite = new MapPath(pathFor("oppositePath"), id, true);
            mvPaths.push_back(forward);
            mvPaths.push_back(opposite);
            // Paths are enabled unless the layout says otherwise. The enabled list repeats the
            // pointers and owns nothing.
            if (BoolMember(entry, "enabled", true)) {
                mvEnabledPaths.push_back(forward);
                mvEnabledPaths.push_back(opposite);
            }
        }
    }

    // Streams and trails have the same format. Unlike a path, a lane joins several parts into one
    // list of edges and has no opposite direction.
    auto readLanes = [&](const char* name, std::vector<MapPath*>& all, std::vector<MapPath*>& enabled) {
        const Value* lanes = ArrayMember(document, name);
        if (!lanes) return;
        for (const Value& entry : lanes->GetArray()) {
            if (!entry.IsObject()) continue;
            auto* lane = new MapPath(IntMember(entry, "id", 0), false);
            if (const Value* parts = ArrayMember(entry, "paths")) {
                for (const Value& part : parts->GetArray()) {
                    const size_t before = lane->mvEdges.size();
                    lane->loadFromJson(&part);
                    // Marks where each part ends inside the joined list: parts of 3, 0 and 2 edges
                    // mark the third and the fifth. The size check skips a part that added
                    // nothing, which would otherwise call back() on a list that may be empty.
                    if (lane->mvEdges.size() > before) lane->mvEdges.back().mbSegmentEnd = true;
                }
            }
            all.push_back(lane);
            if (BoolMember(entry, "enabled", true)) enabled.push_back(lane);
        }
    };
    readLanes("streams", mvStreams, mvEnabledStreams);
    readLanes("trails", mvTrails, mvEnabledTrails);

    if (const Value* caravans = ArrayMember(document, "caravans")) {
        for (const Value& entry : caravans->GetArray()) {
            if (!entry.IsObject()) continue;
            const Value& t = *ObjectMember(entry, "transformation");
            // With several entries the last one sets the position.
            mCaravanPosition = engine::Vec2(FloatMember(t, "x"), FloatMember(t, "y"));
        }
    }
    if (const Value* bounds = ArrayMember(document, "bounds")) {
        for (const Value& entry : bounds->GetArray()) {
            if (!entry.IsObject()) continue;
            const Value& t = *ObjectMember(entry, "transformation");
            const float width = FloatMember(t, "width");
            const float height = FloatMember(t, "height");
            // The JSON gives the centre, while the scroll layer takes the lower left corner:
            // centre (0, 0) with 800 by 600 gives the corner (-400, -300).
            mpScrollLayer->setContentBound(
                engine::Vec2(FloatMember(t, "x") - width / 2.f, FloatMember(t, "y") - height / 2.f),
                engine::Size(width, height));
        }
    }
    CalculateCaravanSpawnEdge();
}

void VillageScene::PreprocessUnlockGroups() {
    // Goes from each slot that opens a group to all slots of that group. It only switches slots to
    // unlocked, so an unbuilt unlocker does not lock what another building has opened.
    for (const auto& [group, unlocking] : mmUnlockingSlots) {
        if (!unlocking->HasBuilding()) continue;
        auto range = mmUnlockGroupSlots.equal_range(group);
        for (auto it = range.first; it != range.second; ++it) it->second->mbUnlocked = true;
    }
}

MapSlotDefinition* VillageScene::GetSlot(int id) const {
    auto found = mmSlotsByID.find(id);
    return found == mmSlotsByID.end() ? nullptr : found->second;
}

MapPath* VillageScene::GetPath(int id, bool opposite) const {
    // Both directions share an index, so the flag is needed to tell them apart.
    for (MapPath* path : mvPaths)
        if (path->miIndex == id && path->mbOpposite == opposite) return path;
    return nullptr;
}

namespace {
MapPath* FirstWithID(const std::vector<MapPath*>& paths, int id) {
    for (MapPath* path : paths)
        if (path->miIndex == id) return path;
    return nullptr;
}
}  // namespace

// Takes no direction: the forward path is listed before its opposite, so the forward one is found.
MapPath* VillageScene::GetEnabledPath(int id) const { return FirstWithID(mvEnabledPaths, id); }
MapPath* VillageScene::GetStream(int id) const { return FirstWithID(mvStreams, id); }
MapPath* VillageScene::GetEnabledStream(int id) const { return FirstWithID(mvEnabledStreams, id); }
MapPath* VillageScene::GetTrail(int id) const { return FirstWithID(mvTrails, id); }
MapPath* VillageScene::GetEnabledTrail(int id) const { return FirstWithID(mvEnabledTrails, id); }

// ---- queries --------------------------------------------------------------------------------

std::string VillageScene::GetPngNameOfCurrentBuildingOnSpot(int spotType) const {
    // Answers for the first built slot of this type that the loop meets and looks no further, so a
    // slot whose definition is missing gives an empty name.
    const Config* config = Config::GetInstance();
    for (const auto& [id, slot] : mmSlotsByID) {
        (void)id;
        if (!slot->HasBuilding() || slot->miSpotType != spotType) continue;
        const EntityDefinition* entity = config ? config->GetEntityDefinition(slot->GetCurrentEntityID()) : nullptr;
        return entity ? entity->msGraphicName + ".png" : std::string();
    }
    return std::string();
}

// Null means that no slot holds the entity, or that the first slot holding it has no node, as
// happens when its graphic could not be made.
EntityGraphicalRepresentation* VillageScene::GetBuildingNodeOfEntity(int entityId) const {
    for (const auto& [id, slot] : mmSlotsByID) {
        (void)id;
        if (slot->HasBuilding() && slot->GetCurrentEntityID() == entityId) return slot->mpBuilding;
    }
    return nullptr;
}

namespace {
bool MenuHasTag(const engine::Menu* menu, int tag) { return menu && menu->getChildByTag(tag); }
}  // namespace

bool VillageScene::HasMineIcon() const { return MenuHasTag(mpIconsMenu, MINE_ICON_TAG); }
bool VillageScene::HasPortalIcon() const { return MenuHasTag(mpIconsMenu, PORTAL_ICON_TAG); }
bool VillageScene::HasLeaderboardIcon() const { return MenuHasTag(mpIconsMenu, SETTLEMENT_ICON_TAG); }

bool VillageScene::CanShowPortalInThisVillage() const {
    const Profile* profile = Profile::GetInstance();
    // Compares with the last active village, the same test by which Load decides between the
    // portal and its ruins.
    return profile && profile->LastActiveVillageID == GetVillageID();
}

// ---- spots ----------------------------------------------------------------------------------

bool VillageScene::IsSpotAvailableForEntity(MapSlotDefinition* slot, EntityDefinition* entity,
                                            VillageMarkerType type) const {
    // A locked slot is refused for every marker type, including Any and Swap.
    if (!slot || !entity || !slot->mbUnlocked) return false;
    switch (type) {
        case kVillageMarkerBuild:
            return !slot->HasBuilding() && slot->miSpotType == entity->miSlotGroup;
        case kVillageMarkerUpgrade:
            // The slot type is not compared here; callers get that from searching only the slots
            // of the entity's group.
            return slot->HasBuilding() && entity->CanBuildOnID(slot->GetCurrentEntityID());
        case kVillageMarkerAny:
        case kVillageMarkerSwap:
            return true;
    }
    return false;
}

std::vector<MapSlotDefinition*> VillageScene::GetSpotsForEntity(EntityDefinition* entity,
                                                                VillageMarkerType type) const {
    std::vector<MapSlotDefinition*> spots;
    if (!entity) return spots;
    // The range limits the search to slots of the entity's group, so Any and Swap return its
    // unlocked slots and not those of the whole map.
    auto range = mmSlotsByType.equal_range(entity->miSlotGroup);
    for (auto it = range.first; it != range.second; ++it)
        if (IsSpotAvailableForEntity(it->second, entity, type)) spots.push_back(it->second);
    return spots;
}

MapSlotDefinition* VillageScene::GetSomeSpotForEntity(EntityDefinition* entity, VillageMarkerType type) const {
    if (!entity) return nullptr;
    auto range = mmSlotsByType.equal_range(entity->miSlotGroup);
    for (auto it = range.first; it != range.second; ++it)
        if (IsSpotAvailableForEntity(it->second, entity, type)) return it->second;
    return nullptr;
}

int VillageScene::SpotMarkersCount(int spotType) const { return static_cast<int>(mmSlotsByType.count(spotType)); }

EntityDefinition* VillageScene::GetSomeEntityNeededToUnlockSpotForEntity(const EntityDefinition* entity) const {
    // An entity that is built on another needs a standing building and not a free slot, so there
    // is nothing to unlock for it.
    if (!entity || !entity->mvBuildOnIDs.empty() || !mpVillageDefinition) return nullptr;
    std::vector<MapSlotDefinition*> candidates;
    auto range = mmSlotsByType.equal_range(entity->miSlotGroup);
    for (auto it = range.first; it != range.second; ++it) {
        MapSlotDefinition* slot = it->second;
        if (slot->HasBuilding()) continue;
        if (slot->mbUnlocked) return nullptr;  // a place exists already
        candidates.push_back(slot);
    }
    // For each locked empty slot this finds a slot that unlocks its group, then a building in the
    // shop that fits there. For example, if the slot belongs to group 4 and a slot of type 7 opens
    // group 4, the first shop building with slot group 7 is returned.
    for (const MapSlotDefinition* candidate : candidates) {
        auto unlocking = mmUnlockingSlots.find(candidate->miUnlockGroupID);
        if (unlocking == mmUnlockingSlots.end()) continue;
        for (EntityDefinition* offered : mpVillageDefinition->GetShopBuildings())
            if (offered->miSlotGroup == unlocking->second->miSpotType) return offered;
    }
    return nullptr;
}

bool VillageScene::SpawnSpotsMakersForEntity(EntityDefinition* entity, VillageMarkerType type, bool animated) {
    // Indexed by the marker type, so the order must follow the enumerators. The null entry stands
    // for a type without a picture.
    static const char* const kPictures[] = {"map_marker_build.png", "map_marker_upgrade.png", nullptr,
                                            "map_marker_swap.png"};
    const std::vector<MapSlotDefinition*> spots = GetSpotsForEntity(entity, type);
    const char* picture = type >= 0 && type <= 3 ? kPictures[type] : nullptr;
    // The result tells whether there are spots, not whether markers were drawn, so a type without
    // a picture still gets a useful answer.
    if (!picture || !mpMarkersLayer) return !spots.empty();
    for (MapSlotDefinition* slot : spots) {
        engine::Sprite* marker = engine::Sprite::createWithSpriteFrameName(picture);
        if (!marker) continue;
        marker->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        // The marker hangs from its bottom centre, 20 below the slot's own point.
        marker->setPosition(engine::Vec2(slot->mPosition.x, slot->mPosition.y - kMarkerDrop));
        marker->setRotation(slot->mfRotation);
        mpMarkersLayer->addChild(marker, 0);
        // Lets the ghost code find the marker of one slot, to fade it out while the ghost covers
        // it.
        mmSpotMarkers[slot] = marker;
        if (animated) {
            marker->setOpacity(0);
            marker->runAction(Fade(255));
        }
    }
    return !spots.empty();
}

void VillageScene::RemoveSpotsMarkers(bool animated) {
    if (mpMarkersLayer) {
        if (animated) {
            // The fading markers remain children of the layer until RemoveSelf runs at the end of
            // each sequence.
            for (engine::Node* child : mpMarkersLayer->getChildren())
                child->runAction(engine::Sequence::create(Fade(0), engine::RemoveSelf::create(true), nullptr));
        } else {
            mpMarkersLayer->removeAllChildrenWithCleanup(true);
        }
    }
    // Cleared at once, even while markers are still fading, so that ghost code cannot run actions
    // on markers that are about to be removed.
    mmSpotMarkers.clear();
}

// ---- the ghost ------------------------------------------------------------------------------

void VillageScene::SetGhostEntity(EntityGraphicalRepresentation* ghost) {
    // The new ghost is retained before the old one is released. If both are the same object, the
    // other order could free it in between.
    if (ghost) ghost->retain();
    if (mpGhostEntity) mpGhostEntity->release();
    mpGhostEntity = ghost;
    mGhostOffset = ghost ? ghost->mPositionOffset : engine::Vec2();
    miGhostZOrderBase = ghost ? ghost->miZOrderBase : 0;
}

engine::Sprite* VillageScene::CreateGhost(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    // A texture needs at least one pixel in each direction, hence the lower limit of 1 for nodes
    // without a size.
    engine::RenderTexture* texture = engine::RenderTexture::create(std::max(1, static_cast<int>(size.width)),
                                                                   std::max(1, static_cast<int>(size.height)));
    if (!texture) return nullptr;
    const engine::Vec2 anchor = node->getAnchorPoint();
    const engine::Vec2 position = node->getPosition();
    // The whole node falls inside the texture.
    node->setPosition(engine::Vec2(anchor.x * size.width, anchor.y * size.height));
    texture->beginWithClear(0.f, 0.f, 0.f, 0.f);
    node->visit(engine::Director::getInstance()->getRenderer(), engine::AffineTransform::IDENTITY, true);
    texture->end();
    node->setPosition(position);
    engine::Sprite* sprite = texture->getSprite();
    // The sprite belongs to the texture node. The retain keeps it alive while it is detached, and
    // the autorelease then gives that reference up, so the caller has to add it to a parent soon
    // to keep it.
    sprite->retain();
    sprite->removeFromParentAndCleanup(false);
    sprite->autorelease();
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    // Pixels drawn into a render texture already contain their alpha, so the opacity has to scale
    // the colours too, or the ghost would look too bright.
    sprite->setOpacityModifyRGB(true);
    // Hidden until ShowGhostEntity has given it a position and order. The pulsing between 96 and
    // 144 is already running by then.
    sprite->setVisible(false);
    sprite->setOpacity(96);
    sprite->runAction(PulsateOpacity::create(96, 144));
    return sprite;
}

void VillageScene::ShowGhostEntity(bool noPrice) {
    // Undoes the changes at the previous slot first, as mpGhostSlot is about to be overwritten and
    // is the only record of them.
    HideGhostEntity();
    // The ghost keeps its own slot pointer, so the right slot is restored even if the selection
    // moves on before the ghost is hidden.
    mpGhostSlot = mpSelectedSlot;
    if (meMode == kVillageSceneModeSwap) ShowSwapPriceBadge(noPrice ? nullptr : mpGhostSlot);
    MapSlotDefinition* slot = mpGhostSlot;
    if (!slot || !mpGhostEntity || !mpMapSprite) return;
    if (meMode == kVillageSceneModeBuild) {
        if (const auto* entity = dynamic_cast<EntityDefinition*>(mpGhostEntity->GetEntity())) {
            // The colours have to be set before CreateGhost, since the sprite is a fixed picture
            // of the entity and would not show later changes.
            mpGhostEntity->setRoofColor(ColourForNewBuilding(*slot, true, *entity));
            mpGhostEntity->setWallsColor(ColourForNewBuilding(*slot, false, *entity));
        }
    }
    if (mpGhostSprite) mpGhostSprite->removeFromParentAndCleanup(true);
    mpGhostSprite = CreateGhost(mpGhostEntity);
    if (!mpGhostSprite) return;
    mpMapSprite->addChild(mpGhostSprite);
    mpGhostSprite->setPosition(slot->mPosition + mGhostOffset);
    // Same rule as for buildings: the base order minus the slot's height, so the ghost is covered
    // by what stands lower on the screen.
    mpGhostSprite->setLocalZOrder(static_cast<int>(miGhostZOrderBase - slot->mPosition.y));
    mpGhostSprite->setRotation(slot->mfRotation);
    mpGhostSprite->setVisible(true);
    auto marker = mmSpotMarkers.find(slot);
    if (marker != mmSpotMarkers.end()) marker->second->runAction(Fade(0));
    HideRemoveGroupItemsUnderSlot(slot, true);
    if (slot->HasBuilding() && slot->mpBuilding) {
        if (meMode == kVillageSceneModeBuild) {
            // The standing building is hidden while the ghost shows what would replace it;
            // HideGhostEntity makes it visible again.
            slot->mpBuilding->setVisible(false);
        } else if (meMode == kVillageSceneModeSwap && mpSwapSourceSlot) {
            EntityGraphicalRepresentation* building = slot->mpBuilding;
            // Previews the exchange: the building of the target slot moves to the slot that the
            // other one comes from. Its offset and order are worked out from that slot, since both
            // depend on the place. The slot data stays unchanged.
            building->setPosition(mpSwapSourceSlot->mPosition + building->mPositionOffset);
            building->setLocalZOrder(static_cast<int>(building->miZOrderBase - mpSwapSourceSlot->mPosition.y));
            HideRemoveGroupItemsUnderSlot(mpSwapSourceSlot, true);
        }
    }
}

void VillageScene::HideGhostEntity() {
    // Reverses ShowGhostEntity for the slot it was shown on. The branches depend on meMode, so
    // this has to run before the mode changes, or a hidden or moved building would stay that way.
    if (MapSlotDefinition* slot = mpGhostSlot) {
        EntityGraphicalRepresentation* building = slot->HasBuilding() ? slot->mpBuilding : nullptr;
        if (building) {
            if (meMode == kVillageSceneModeBuild) {
                building->setVisible(true);
            } else if (meMode == kVillageSceneModeSwap) {
                building->setPosition(slot->mPosition + building->mPositionOffset);
                building->setLocalZOrder(static_cast<int>(building->miZOrderBase - slot->mPosition.y));
                ShowRemoveGroupItemsUnderSlot(mpSwapSourceSlot, true);
            }
        }
        // Scenery comes back only where no visible building covers it. The building's visibility
        // was restored above, so a slot that is still occupied keeps its scenery hidden.
        if (!building || !building->isVisible()) ShowRemoveGroupItemsUnderSlot(slot, true);
        auto marker = mmSpotMarkers.find(slot);
        if (marker != mmSpotMarkers.end()) marker->second->runAction(Fade(255));
        mpGhostSlot = nullptr;
    }
    // The sprite is only hidden here and stays on the map. RemoveGhostEntity or the next
    // ShowGhostEntity takes it away.
    if (mpGhostSprite) mpGhostSprite->setVisible(false);
}

void VillageScene::RemoveGhostEntity() {
    // The slot is restored first; dropping the sprite alone would leave the standing building
    // hidden or out of place.
    HideGhostEntity();
    if (mpGhostSprite) mpGhostSprite->removeFromParentAndCleanup(true);
    mpGhostSprite = nullptr;
}

// ---- groups ---------------------------------------------------------------------------------

void VillageScene::FadeGroupNodes(const std::multimap<int, engine::Node*>& nodes, int group, bool show, bool animated) {
    auto range = nodes.equal_range(group);
    for (auto it = range.first; it != range.second; ++it) {
        engine::Node* node = it->second;
        // Stops a fade that is still under way. Otherwise an earlier fade out could reach its Hide
        // step after the node was shown again.
        node->stopAllActions();
        if (show) {
            // Must come before the fade, because an invisible node is not drawn whatever its
            // opacity.
            node->setVisible(true);
            if (animated)
                node->runAction(Fade(255));
            else
                node->setOpacity(255);
        } else if (animated) {
            // Hidden only after the fade has ended; hiding it first would make the node vanish at
            // once.
            node->runAction(engine::Sequence::create(Fade(0), engine::Hide::create(), nullptr));
        } else {
            node->setOpacity(0);
            node->setVisible(false);
        }
    }
}

// Null stands for the selected slot, here and in the three methods below. The group used is the
// one this slot opens, miUnlocksGroupID, and not miUnlockGroupID, the group it waits in itself.
void VillageScene::ShowUnlockGroupItemsUnderSlot(MapSlotDefinition* slot, bool animated) {
    if (!slot) slot = mpSelectedSlot;
    if (!slot || slot->miUnlocksGroupID == -1) return;
    FadeGroupNodes(mmUnlockGroupNodes, slot->miUnlocksGroupID, true, animated);
}

void VillageScene::HideUnlockGroupItemsUnderSlot(MapSlotDefinition* slot, bool animated) {
    if (!slot) slot = mpSelectedSlot;
    if (!slot || slot->miUnlocksGroupID == -1) return;
    FadeGroupNodes(mmUnlockGroupNodes, slot->miUnlocksGroupID, false, animated);
}

// Hides the scenery that would stand where the building goes. Several slots may share a group, so
// this can clear items around more than one slot.
void VillageScene::HideRemoveGroupItemsUnderSlot(MapSlotDefinition* slot, bool animated) {
    if (!slot) slot = mpSelectedSlot;
    if (!slot || slot->miRemoveGroupID == -1) return;
    FadeGroupNodes(mmRemoveGroupNodes, slot->miRemoveGroupID, false, animated);
}

void VillageScene::ShowRemoveGroupItemsUnderSlot(MapSlotDefinition* slot, bool animated) {
    if (!slot) slot = mpSelectedSlot;
    if (!slot || slot->miRemoveGroupID == -1) return;
    // The items stay away while one building of the group stands.
    auto range = mmRemoveGroupSlots.equal_range(slot->miRemoveGroupID);
    // With two slots in group 4, taking a ghost off the first leaves the scenery hidden while the
    // second has a visible building. A building hidden behind a ghost does not count.
    for (auto it = range.first; it != range.second; ++it)
        if (it->second->HasBuilding() && it->second->mpBuilding && it->second->mpBuilding->isVisible()) return;
    FadeGroupNodes(mmRemoveGroupNodes, slot->miRemoveGroupID, true, animated);
}

// The visibility checks keep a bar that is already hidden from being moved again. The back button
// goes up by 150 and ShowInterfaceForSwapAndBuildMode brings it down by the same amount, so the
// two values have to match.
void VillageScene::HideInterfaceForSwapAndBuildMode() {
    SetCanShowNotifications(false);
    if (BottomMenuBar* bar = GetBottomMenuBar(); bar && bar->isVisible()) bar->Hide();
    engine::Node* back = GetTopBar() ? GetTopBar()->GetBackButtonGroup() : nullptr;
    if (back && back->isVisible())
        back->runAction(engine::Sequence::create(
            engine::EaseOut::create(engine::MoveBy::create(0.3f, engine::Vec2(0.f, 150.f)), 0.3f),
            engine::Hide::create(), nullptr));
}

void VillageScene::ShowInterfaceForSwapAndBuildMode() {
    if (BottomMenuBar* bar = GetBottomMenuBar(); bar && !bar->isVisible()) {
        bar->Show();
        // Notifications wait for the bar to be back.
        runAction(engine::Sequence::create(engine::DelayTime::create(0.3f),
                                           engine::CallFunc::create([this] { SetCanShowNotifications(true); }),
                                           nullptr));
    }
    engine::Node* back = GetTopBar() ? GetTopBar()->GetBackButtonGroup() : nullptr;
    if (back && !back->isVisible()) {
        // The button was hidden at the end of its way out, so it has to be visible before it
        // slides back in.
        back->setVisible(true);
        back->runAction(engine::EaseIn::create(engine::MoveBy::create(0.3f, engine::Vec2(0.f, -150.f)), 0.3f));
    }
}

// ---- building -------------------------------------------------------------------------------

void VillageScene::PlaceStep(MapSlotDefinition* slot, EntityDefinition* entity, EntityGraphicalRepresentation* building,
                             bool animated) {
    // Both colours are worked out while the old building is still on the slot, because they depend
    // on its default colours. Removing it first would reset painted buildings to the new default.
    const engine::Color3B roof = ColourForNewBuilding(*slot, true, *entity);
    const engine::Color3B walls = ColourForNewBuilding(*slot, false, *entity);
    slot->mRoofColor = roof;
    slot->mWallsColor = walls;
    if (slot->HasBuilding() && slot->mpBuilding) slot->mpBuilding->removeFromParentAndCleanup(true);
    slot->mpBuilding = building;
    // The history grows even when there is no graphic. Its last entry is the one Load builds from,
    // and the earlier ones tell PlaceInitialBuildings what has been here.
    slot->mvBuildingHistory.push_back(entity->miID);
    if (building) {
        // addChild takes a reference of its own, so the release further down gives up the one the
        // caller passed in. Releasing before adding could destroy the building.
        mpMapSprite->addChild(building, static_cast<int>(building->miZOrderBase - slot->mPosition.y));
        building->setRoofColor(slot->mRoofColor);
        building->setWallsColor(slot->mWallsColor);
        building->release();
    }
    HideRemoveGroupItemsUnderSlot(slot, animated);
    ShowUnlockGroupItemsUnderSlot(slot, animated);
    // Comes after the slot has its new building, so the restoring steps act on that one and the
    // scenery under it stays hidden.
    HideGhostEntity();
    if ((entity->miID == kSignpostEntityID || entity->miID == kOldSignpostEntityID) && building) {
        mpSignpostNode = building;
        Profile* profile = Profile::GetInstance();
        std::string name = profile ? profile->GetVillageName(GetVillageID()) : std::string();
        // Without a name of its own the village takes the localised default of its land spot,
        // which is also stored in the profile so that later reads find it there.
        if (name.empty()) {
            const Config* config = Config::GetInstance();
            const LandSpotDefinition* spot = config ? config->GetLandSpotDefinitionForVillage(GetVillageID()) : nullptr;
            LocalisationManager* texts = LocalisationManager::GetInstance();
            if (spot && texts) name = texts->GetValue(spot->msDefaultVillageName);
            if (profile && !name.empty()) profile->SetVillageName(GetVillageID(), name);
        }
        // The old label was a child of the building just replaced and went with it, so the new
        // signpost needs a label of its own.
        AttachSignpostLabel(building, name);
    }
}

// ---- the document ---------------------------------------------------------------------------

int VillageScene::Save() {
    using namespace jsonwrite;
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.SetIndent(' ', 4);
    w.StartObject();
    key(w, "VillageInfo");
    w.StartObject();
    writeInt(w, "ID", GetVillageID());
    key(w, "Slots");
    w.StartArray();
    // Writes every slot of the layout, also empty ones, which get an empty history and their
    // current colours.
    for (const auto& [id, slot] : mmSlotsByID) {
        w.StartObject();
        writeInt(w, "SlotID", id);
        key(w, "BuildingHistory");
        w.StartArray();
        for (int entity : slot->mvBuildingHistory) w.Int(entity);
        w.EndArray();
        key(w, "Colors");
        w.StartArray();
        // Six numbers, roof red, green, blue and then walls. Load assigns them by position, so the
        // order must be the same in both places.
        for (uint8_t c : {slot->mRoofColor.r, slot->mRoofColor.g, slot->mRoofColor.b, slot->mWallsColor.r,
                          slot->mWallsColor.g, slot->mWallsColor.b})
            w.Int(c);
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    w.EndObject();
    if (CloudSaveManager* store = CloudSaveManager::GetInstance())
        store->writeSave(GetDocumentName(GetVillageID()), buffer.GetString(), -1, false);
    // The result is that of the definition's save. Without a store the map document is not
    // written, but the definition is still saved.
    return mpVillageDefinition ? mpVillageDefinition->Save() : 0;
}

int VillageScene::Load() {
    VillageDefinition* village = mpVillageDefinition;
    if (!village) return Profile::kSaveLoadFileNotFound;
    if (!village->IsLoaded()) {
        village->Load();
    } else {
        // Loaded on an earlier entry: the manager may serve a village loaded since, and this one's
        // challenges would hear nothing until the next start.
        village->BindChallengesAgain();
    }
    // The definition's own load has activated the ruleset's challenge manager already when it read
    // its document; the scene announces it again for the scene's listeners.
    if (GameRuleset* ruleset = village->GetGameRuleset()) {
        if (ruleset->GetRulesetType() == kRulesetVillage)
            ActivateChallengeManager(kChallengeManagerVillage);
        else if (ruleset->GetRulesetType() == kRulesetEndless)
            ActivateChallengeManager(kChallengeManagerEndless);
    }
    const std::string name = GetDocumentName(GetVillageID());
    CloudSaveManager* store = CloudSaveManager::GetInstance();
    const std::string text = store ? store->readSave(name) : std::string();
    // Reported apart from a document that cannot be parsed, because init treats a missing one as a
    // first visit.
    if (text.empty()) return Profile::kSaveLoadFileNotFound;
    rapidjson::Document document;
    if (!JSONHelper::ParseDocument(document, text, name) || !document.IsObject()) {
        // Kept aside, so that the initial buildings placed next do not save over the only copy.
        if (store) SetAside::SetAsideDocument(*store, name, false, "the village scene document does not parse");
        return Profile::kSaveLoadFailure;
    }
    const Profile* profile = Profile::GetInstance();
    const bool portalVillage = profile && profile->LastActiveVillageID == GetVillageID();
    Config* config = Config::GetInstance();
    const Value& info = *ObjectMember(document, "VillageInfo");
    if (const Value* slots = ArrayMember(info, "Slots")) {
        for (const Value& entry : slots->GetArray()) {
            if (!entry.IsObject()) continue;
            MapSlotDefinition* slot = GetSlot(IntMember(entry, "SlotID", 0));
            // An entry for a slot that the layout does not have is skipped, and the next Save,
            // which goes by the layout's slots, no longer contains it.
            if (!slot) continue;
            const Value* history = ArrayMember(entry, "BuildingHistory");
            // Any history on a slot of this type means that the port has been built, so it is
            // initialised here unless that has happened already.
            if (slot->miSpotType == kTradePortSpotType && history && !history->Empty())
                if (TradePort* port = village->GetTradePort(); port && !port->IsInitialized()) port->Initialize();
            if (history) {
                const rapidjson::SizeType count = history->Size();
                for (rapidjson::SizeType i = 0; i < count; ++i) {
                    const Value& value = (*history)[i];
                    if (!value.IsInt()) continue;
                    int id = value.GetInt();
                    // The portal stands only in the village that has it; elsewhere its ruins do.
                    if (id == kPortalEntityID && !portalVillage) id = kPortalRuinsEntityID;
                    // The ID is stored after the exchange above, so the next Save writes the ruins
                    // and not the portal.
                    slot->mvBuildingHistory.push_back(id);
                    // Only the last entry gets a graphic: for the history 5, 9, 12 all three are
                    // kept and 12 is built.
                    if (i + 1 != count) continue;
                    EntityDefinition* entity = config ? config->GetEntityDefinition(1, id) : nullptr;
                    EntityGraphicalRepresentation* building =
                        entity ? config->GenerateBuildingFromStruct(entity, true) : nullptr;
                    if (building && mpMapSprite) {
                        building->setPosition(slot->mPosition + building->mPositionOffset);
                        building->setRotation(slot->mfRotation);
                        // Order and offset follow the same rule as in PlaceStep, so a loaded
                        // building lies between its neighbours exactly as a new one does.
                        mpMapSprite->addChild(building, static_cast<int>(building->miZOrderBase - slot->mPosition.y));
                        slot->mpBuilding = building;
                    }
                    // Shown without a fade, as the map is only being set up. This covers the
                    // scenery; the slots of the group are unlocked by PreprocessUnlockGroups after
                    // Load.
                    ShowUnlockGroupItemsUnderSlot(slot, false);
                }
            }
            if (const Value* colours = ArrayMember(entry, "Colors")) {
                // A short list sets what it has; the rest of the colours stay.
                uint8_t* targets[6] = {&slot->mRoofColor.r,  &slot->mRoofColor.g,  &slot->mRoofColor.b,
                                       &slot->mWallsColor.r, &slot->mWallsColor.g, &slot->mWallsColor.b};
                // Keeps the low 8 bits of each number, so 300 becomes 44 and -1 becomes 255.
                // Entries beyond the sixth are ignored, and one that is not an integer leaves its
                // colour part as it was.
                for (rapidjson::SizeType i = 0; i < colours->Size() && i < 6; ++i)
                    if ((*colours)[i].IsInt64())
                        *targets[i] = static_cast<uint8_t>(static_cast<uint64_t>((*colours)[i].GetInt64()) & 0xFFu);
                // The building was made before its colours were read, so it has to take them over
                // now.
                if (slot->HasBuilding() && slot->mpBuilding) slot->RefreshColors();
            }
        }
    }
    // A separate pass once all slots are filled, since a remove group can span several slots. It
    // does not fade, because nothing is on screen to change from.
    for (const auto& [id, slot] : mmSlotsByID) {
        (void)id;
        if (slot->HasBuilding()) HideRemoveGroupItemsUnderSlot(slot, false);
    }
    // Runs the actions of the built entities again for this village. The early returns above skip
    // this step, so it happens only when a document was read.
    if (ActionConductor* actions = ActionConductor::GetInstance())
        for (const ActionData* action : village->mvBuiltEntityActions)
            actions->RunActionByIDWithParameters(action->miType, action->mfParam1, action->mfParam2, village);
    if (BottomMenuBar* bar = GetBottomMenuBar()) bar->RefreshButtonEnablity();
    return Profile::kSaveLoadSuccess;
}
