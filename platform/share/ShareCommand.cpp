/*
 * Carries a share from the request to its outcome. SharePicture makes sure the singleton exists,
 * and Share asks the running scene for a picture and passes the file's name to the manager of the
 * chosen target. The managers get the same free function as their callback, which looks the
 * singleton up again and enters ShareCallback. That method works from the kind, target, callback
 * and flag that Share stored, so these must be in place before a manager is called.
 */
#include "platform/share/ShareCommand.h"

#include "core/localisation/LocalisationManager.h"
#include "core/scene/SRScene.h"
#include "engine/base/Log.h"
#include "kingdom/KingdomScene.h"
#include "kingdom/LandDefinition.h"
#include "kingdom/LandLayer.h"
#include "menus/BottomMenuBar.h"
#include "platform/analytics/Fuseboxx.h"
#include "platform/analytics/FuseboxxEvent.h"
#include "platform/share/AndroidShareManager.h"
#include "platform/social/FacebookManager.h"
#include "platform/social/InstagramManager.h"
#include "platform/social/TwitterManager.h"
#include "ui/popups/ConfirmationPopup.h"
#include "village/definition/VillageDefinition.h"

ShareCommand* ShareCommand::spInstance = nullptr;

namespace {
constexpr const char* kTag = "ShareCommand";

// Without a localisation manager the key itself becomes the text, so the result popup still gets a
// string.
std::string text(const char* key) {
    const LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->GetValue(key) : std::string(key);
}

// Looks the command up again: the answer may come after Cleanup.
void answer(bool shared) {
    // When no singleton exists the answer is dropped, and the stored callback has gone with the
    // old instance.
    if (ShareCommand* command = ShareCommand::GetInstance()) command->ShareCallback(shared);
}

// The cast gives null for a null scene as well as for another scene type. -1 therefore covers
// three cases: no kingdom, no land layer, or a layer without a land definition.
int sharedLandId(SRScene* scene) {
    auto* kingdom = dynamic_cast<KingdomScene*>(scene);
    LandLayer* layer = kingdom ? kingdom->GetLandLayer() : nullptr;
    return layer && layer->mpLandDefinition ? layer->mpLandDefinition->GetID() : -1;
}
}  // namespace

void ShareCommand::Cleanup() {
    delete spInstance;
    // The reset lets GetInstance return null, and the next SharePicture builds a fresh command.
    spInstance = nullptr;
}

const char* ShareCommand::GetTargetName(ShareTarget target) {
    switch (target) {
        case kShareTargetFacebook:
            return "Facebook";
        case kShareTargetTwitter:
            return "Twitter";
        case kShareTargetInstagram:
            return "Instagram";
        case kShareTargetShareSheet:
            return "Android";
    }
    return "Unknown target";
}

std::string ShareCommand::GetShareText(const std::string& fileName) {
    const LocalisationManager* texts = LocalisationManager::GetInstance();
    return texts ? texts->GetValue(fileName) : fileName;
}

void ShareCommand::SharePicture(SharePopupType kind, ShareTarget target, const std::function<void(bool)>& callback,
                                bool showResult) {
    if (!spInstance) spInstance = new ShareCommand();
    // Share returns false before it has called a manager, so no answer would follow for this
    // request and the callback is told here.
    if (spInstance->Share(kind, target, callback, showResult)) return;
    if (callback) callback(false);
}

bool ShareCommand::Share(SharePopupType kind, ShareTarget target, const std::function<void(bool)>& callback,
                         bool showResult) {
    SRScene* scene = SRScene::GetRunningSRScene();
    if (!scene) {
        engine::log(kTag, engine::LogLevel::Info, "no game scene runs: nothing to share");
        return false;
    }
    // Stored only after the scene check, so a request without a scene leaves the previous share's
    // callback in place.
    meSharePopupType = kind;
    meShareTarget = target;
    mfCallback = callback;
    mbShowResult = showResult;
    const std::string name = scene->PrepareSceneScreenshot();
    if (name.empty()) {
        engine::log(kTag, engine::LogLevel::Info, "this scene has no picture to share");
        return false;
    }
    switch (target) {
        case kShareTargetFacebook:
            FacebookManager::GetInstance()->sharePicture(name, answer);
            break;
        case kShareTargetTwitter:
            TwitterManager::GetInstance()->sharePicture(name, answer);
            break;
        case kShareTargetInstagram:
            InstagramManager::GetInstance()->sharePicture(name, answer);
            break;
        case kShareTargetShareSheet:
            AndroidShareManager::getInstance()->sharePicture(name, GetShareText(name), answer);
            break;
    }
    return true;
}

void ShareCommand::ShareCallback(bool shared) {
    SRScene* scene = SRScene::GetRunningSRScene();
    // The scene is the one running when the answer arrives, which need not be the one in the
    // picture. With none running, the answer ends here.
    if (!scene) return;
    if (BottomMenuBar* bar = scene->GetBottomMenuBar()) bar->HideShareButtonAnimation();
    // A stored callback takes the place of the result popup, whatever the flag says.
    if (mfCallback) {
        // A copy: the callback may start the next share, which replaces the stored one.
        std::function<void(bool)> callback = mfCallback;
        callback(shared);
    } else if (mbShowResult) {
        auto close = [scene] { scene->TryToDestroyPopup(kSRPopupTypeConfirmation); };
        scene->TryToAddPopup(kSRPopupTypeConfirmation,
                             new ConfirmationPopupData(text(shared ? "share_success_h" : "share_failed_h"),
                                                       text(shared ? "share_success_t" : "share_failed_t"), close,
                                                       close, text("ok_button"), false, std::string()),
                             true);
    }
    if (!shared || !Fuseboxx::IsSupported()) return;
    Fuseboxx* analytics = Fuseboxx::GetInstance();
    if (!analytics) return;
    // This event depends on the scene's type and carries an id: a kingdom on land 3 sends 3, a
    // village without a definition sends -1. Other scene types send only the event below.
    if (scene->GetSceneType() == kSceneTypeKingdom) {
        analytics->SendFuseboxxEvent(new FuseboxxEventKingdomShared(sharedLandId(scene)));
    } else if (scene->GetSceneType() == kSceneTypeVillage) {
        const VillageDefinition* village = scene->GetCurrentVillageDefinition();
        analytics->SendFuseboxxEvent(new FuseboxxEventVillageShared(village ? village->GetVillageID() : -1));
    }
    // Here the requested kind decides, not the scene's type. Kind 2 with target 2 sends the
    // village event with "Twitter".
    analytics->SendFuseboxxEvent(new FuseboxxEventShareTarget(
        meSharePopupType == kSharePopupTypeKingdom ? kFuseboxxEventKingdomShared : kFuseboxxEventVillageShared,
        GetTargetName(meShareTarget)));
}
