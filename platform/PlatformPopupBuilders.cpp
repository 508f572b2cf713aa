/*
 * Fills the popup table with builders for both sign-ins and for sharing. The sign-in builders
 * unpack their payload's callbacks into a popup. The share builder either shares at once and makes
 * no popup, or returns a confirmation whose consent is saved and then requests the share popup
 * again. That second request finds the permission set and takes the direct path.
 */
#include "platform/PlatformPopupBuilders.h"

#include <functional>

#include "core/scene/PopupTable.h"
#include "core/scene/SRScene.h"
#include "platform/share/ShareCommand.h"
#include "platform/share/SharePopupData.h"
#include "platform/social/LoginToFacebookPopup.h"
#include "platform/social/LoginToPlayGamesPopup.h"
#include "profile/Settings.h"
#include "ui/popups/ConfirmationPopup.h"

namespace {
SRPopup* BuildShare(SRScene& scene, PopupData* payload) {
    auto* data = dynamic_cast<SharePopupData*>(payload);
    // A null payload or one of another type gives no popup.
    if (!data) return nullptr;
    Settings* settings = Settings::GetInstance();
    if (settings && settings->mbPictureShareEnabled) {
        // The kind shared here follows the scene's type, not the payload's meKind, and the empty
        // function means that no outcome is awaited.
        ShareCommand::SharePicture(
            scene.GetSceneType() == kSceneTypeKingdom ? kSharePopupTypeKingdom : kSharePopupTypeScene,
            kShareTargetShareSheet, std::function<void(bool)>(), false);
        return nullptr;
    }
    // The kind is copied out so that the closures below do not depend on how long the payload
    // lives.
    const SharePopupType kind = data->meKind;
    SRScene* owner = &scene;
    auto share = [owner, kind] {
        if (Settings* current = Settings::GetInstance()) {
            // The permission must be set before the share popup is requested again, or the player
            // would be asked a second time.
            current->mbPictureShareEnabled = true;
            current->Save();
        }
        owner->TryToDestroyPopup(kSRPopupTypePictureShareConfirmation);
        owner->TryToAddPopup(kSRPopupTypeShare, new SharePopupData(kind), true);
    };
    auto cancel = [owner] { owner->TryToDestroyPopup(kSRPopupTypePictureShareConfirmation); };
    return ConfirmationPopup::createPictureShareConfirmation(&scene, share, cancel);
}
}  // namespace

void RegisterPlatformPopups() {
    PopupTableEntry facebook;
    facebook.build = [](SRScene& scene, PopupData* payload, PopupPlacement& place, std::optional<bool>&) -> SRPopup* {
        SRPopup* popup = nullptr;
        // A payload of another type leaves popup null, and the table receives that null.
        if (auto* data = dynamic_cast<LoginToFacebookPopupData*>(payload))
            popup = LoginToFacebookPopup::create(&scene, data->mResultCallback, data->mCancelCallback);
        place.shadow = true;
        return popup;
    };
    PopupTable::Register(kSRPopupTypeLoginToFacebook, std::move(facebook));

    PopupTableEntry games;
    games.build = [](SRScene& scene, PopupData* payload, PopupPlacement& place, std::optional<bool>&) -> SRPopup* {
        SRPopup* popup = nullptr;
        if (auto* data = dynamic_cast<LoginToPlayGamesPopupData*>(payload))
            popup = LoginToPlayGamesPopup::create(&scene, data->mResultCallback, data->mCancelCallback);
        place.shadow = true;
        return popup;
    };
    PopupTable::Register(kSRPopupTypeLoginToPlayGames, std::move(games));

    PopupTableEntry share;
    share.build = [](SRScene& scene, PopupData* payload, PopupPlacement& place,
                     std::optional<bool>& answer) -> SRPopup* {
        SRPopup* popup = BuildShare(scene, payload);
        // Sharing at once is the request's whole work: no popup is wanted then.
        Settings* settings = Settings::GetInstance();
        // A null popup has several causes. Only the right payload with the permission on means the
        // picture was handed over, so only then is the answer false; a wrong payload or a failed
        // confirmation leaves it unset.
        if (!popup && dynamic_cast<SharePopupData*>(payload) && settings && settings->mbPictureShareEnabled)
            answer = false;
        place.shadow = true;
        return popup;
    };
    PopupTable::Register(kSRPopupTypeShare, std::move(share));
}
