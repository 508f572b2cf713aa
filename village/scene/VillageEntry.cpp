/*
 * Resolves which village to enter, checks that it exists and wraps the making of its scene in a
 * cloud transition. EnterVillage hands that transition to the director, while
 * PrepareVillageTransition lets a caller place it himself.
 */
#include "village/scene/VillageEntry.h"

#include "core/scene/SceneType.h"
#include "core/startup/Loading.h"
#include "core/transitions/TransitionDeferredLoad.h"
#include "data/Config.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "profile/CloudSaveManager.h"
#include "profile/Profile.h"
#include "village/definition/VillageDefinition.h"
#include "village/scene/VillageScene.h"

namespace {
constexpr const char* kTag = "VillageEntry";
constexpr int kFirstVillageID = 1;
}  // namespace

int VillageEntry::ChooseVillage(int villageId) {
    const Profile* profile = Profile::GetInstance();
    if (!profile) return -1;
    // -1 stands for "no choice made", both in the argument and in the profile's CurrentVillage.
    if (villageId != -1) return villageId;
    return profile->CurrentVillage != -1 ? profile->CurrentVillage : kFirstVillageID;
}

engine::Node* VillageEntry::PrepareVillageTransition(int villageId) {
    const int chosen = ChooseVillage(villageId);
    if (chosen == -1) {
        ENGINE_ERROR(kTag, "cannot enter a village before the profile exists");
        return nullptr;
    }
    const Config* config = Config::GetInstance();
    VillageDefinition* village = config ? config->GetVillageDefinition(chosen) : nullptr;
    if (!village) {
        ENGINE_ERROR(kTag, "there is no village %d to enter", chosen);
        return nullptr;
    }
    if (CloudSaveManager* store = CloudSaveManager::GetInstance()) store->enableSaveDumping();
    engine::log(kTag, engine::LogLevel::Info, "entering village %d", chosen);
    // The lambda is run by the transition, not here, so the atlases and the scene are loaded
    // later. It captures the bare definition pointer, which must stay valid until then.
    return TransitionDissolveClouds::create([village]() -> engine::Node* {
        if (!Loading::sbAdditionalAtlasesLoaded) Loading::LoadAdditionalAtlases();
        village->PreprocessEntities();
        return VillageScene::create(village, false, kSceneTypeMainMenu, nullptr);
    });
}

bool VillageEntry::EnterVillage(int villageId) {
    // The cast of null is null, so a refused village and a node that is not a scene both end as
    // false.
    auto* transition = dynamic_cast<engine::Scene*>(PrepareVillageTransition(villageId));
    if (!transition) return false;
    engine::Director::getInstance()->replaceScene(transition);
    return true;
}
