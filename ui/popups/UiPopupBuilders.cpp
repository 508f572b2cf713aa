/*
 * Fills the popup table with a builder for each popup type handled here. A builder gets the scene,
 * the request's payload and a placement it may adjust, casts the payload to the class it needs, if
 * it needs one, and calls the popup's factory. A missing or wrong payload gives null where one is
 * needed, and so does a factory that fails. The shadow is asked for in two ways: through the
 * placement, or through mbUsesShadow on the finished popup.
 */
#include "ui/popups/UiPopupBuilders.h"

#include "core/popups/InAppConfirmationPopupData.h"
#include "core/popups/PopupData.h"
#include "core/scene/PopupTable.h"
#include "core/scene/SRScene.h"
#include "ui/popups/ConfirmationPopup.h"
#include "ui/popups/EnterKingdomNamePopup.h"
#include "ui/popups/EnterVillageNamePopup.h"
#include "ui/popups/LoadingPopup.h"
#include "ui/popups/MessagePopup.h"

namespace {
void Register(SRPopupType type, PopupTableEntry::Builder build) {
    PopupTableEntry entry;
    entry.build = std::move(build);
    PopupTable::Register(type, std::move(entry));
}

using MessageFactory = MessagePopup* (*)(SRScene*, const MessagePopup::Callback&);

void RegisterMessage(SRPopupType type, MessageFactory factory) {
    // The return type is spelled out because the body returns both nullptr and a MessagePopup*,
    // from which none could be deduced. The factory pointer is captured by value, since the lambda
    // outlives this call.
    Register(type, [factory](SRScene& scene, PopupData* payload, PopupPlacement&, std::optional<bool>&) -> SRPopup* {
        auto* data = dynamic_cast<MessagePopupData*>(payload);
        if (!data) return nullptr;
        // The popup copies the callback in its init, so it does not depend on the payload living
        // on.
        return factory(&scene, data->mOkCallback);
    });
}
}  // namespace

void RegisterUiPopups() {
    Register(kSRPopupTypeEnterKingdomName, [](SRScene& scene, PopupData*, PopupPlacement& place, std::optional<bool>&) {
        SRPopup* popup = EnterKingdomNamePopup::create(&scene);
        place.shadow = true;
        return popup;
    });
    Register(kSRPopupTypeEnterVillageName,
             [](SRScene& scene, PopupData* payload, PopupPlacement& place, std::optional<bool>&) {
                 SRPopup* popup = nullptr;
                 // A null payload or one of another class makes the cast null, and the builder
                 // then returns null.
                 if (auto* data = dynamic_cast<EnterVillageNameData*>(payload))
                     popup = EnterVillageNamePopup::create(&scene, data->miVillageID, data->mCloseCallback);
                 place.shadow = true;
                 return popup;
             });
    Register(kSRPopupTypeConfirmation,
             [](SRScene& scene, PopupData* payload, PopupPlacement&, std::optional<bool>&) -> SRPopup* {
                 auto* data = dynamic_cast<ConfirmationPopupData*>(payload);
                 // A payload of the in-app class is turned away even if the first cast accepts it,
                 // because that kind has its own builder below.
                 if (!data || dynamic_cast<InAppConfirmationPopupData*>(payload)) return nullptr;
                 SRPopup* popup = ConfirmationPopup::create(&scene, data->msTitle, data->msText, data->mYesCallback,
                                                            data->mNoCallback, data->msYesText, data->msNoText);
                 if (popup) popup->mbUsesShadow = data->mbUsesShadow;
                 return popup;
             });
    Register(kSRPopupTypeInAppConfirmation,
             [](SRScene& scene, PopupData* payload, PopupPlacement&, std::optional<bool>&) -> SRPopup* {
                 auto* data = dynamic_cast<InAppConfirmationPopupData*>(payload);
                 if (!data) return nullptr;
                 // Unlike the plain confirmation, this one is given no callback or text for No,
                 // only those for Yes.
                 SRPopup* popup = ConfirmationPopup::createInAppConfirmation(&scene, data->msTitle, data->msText,
                                                                             data->mbProductCell, data->mpDefinition,
                                                                             data->mYesCallback, data->msYesText);
                 if (popup) popup->mbUsesShadow = data->mbUsesShadow;
                 return popup;
             });
    Register(kSRPopupTypePassBarrierConfirmation,
             [](SRScene& scene, PopupData* payload, PopupPlacement&, std::optional<bool>&) -> SRPopup* {
                 auto* data = dynamic_cast<PassBarrierConfirmationPopupData*>(payload);
                 if (!data) return nullptr;
                 return ConfirmationPopup::createPassBarrierConfirmation(&scene, data->msTitle, data->msText,
                                                                         data->miRunePrice, data->mConfirmCallback,
                                                                         data->mCancelCallback);
             });
    // In each of these pairs the type must be the one the factory gives its popup: the table files
    // the builder under this type, while SelfDestroy asks the scene by the popup's own.
    RegisterMessage(kSRPopupTypeFieldTutorial, &MessagePopup::createAsFieldTutorial);
    RegisterMessage(kSRPopupTypeBarrier, &MessagePopup::createAsBarrierPopup);
    RegisterMessage(kSRPopupTypeLongChainsTutorial, &MessagePopup::createAsLongChainsTutorial);
    RegisterMessage(kSRPopupTypeSeaIslandMovesTutorial, &MessagePopup::createAsSeaIslandMovesTutorial);
    RegisterMessage(kSRPopupTypeSeaShipMovesTutorial, &MessagePopup::createAsSeaShipMovesTutorial);
    RegisterMessage(kSRPopupTypeUpdateGame, &MessagePopup::createAsUpdateGamePopup);
    RegisterMessage(kSRPopupTypeSavesNotWritten, &MessagePopup::createAsSavesNotWrittenPopup);
    RegisterMessage(kSRPopupTypeCloudTurnedOff, &MessagePopup::createAsCloudTurnedOffPopup);
    Register(kSRPopupTypeLoading,
             [](SRScene& scene, PopupData* payload, PopupPlacement&, std::optional<bool>&) -> SRPopup* {
                 auto* data = dynamic_cast<LoadingPopupData*>(payload);
                 if (!data) return nullptr;
                 // Content wins over text: when it is set, msText and mbHourglass are not used.
                 SRPopup* popup = data->mpContent ? LoadingPopup::create(&scene, data->mpContent)
                                                  : LoadingPopup::create(&scene, data->msText, data->mbHourglass);
                 if (popup) popup->mbUsesShadow = data->mbShadow;
                 return popup;
             });
    Register(kSRPopupTypeInvitationConfirmation,
             [](SRScene& scene, PopupData* payload, PopupPlacement& place, std::optional<bool>&) -> SRPopup* {
                 auto* data = dynamic_cast<IntBoolData*>(payload);
                 if (!data) return nullptr;
                 SRScene* owner = &scene;
                 // The first callback destroys the popup by its type through the captured scene
                 // pointer, so the scene has to outlive the popup; the second callback is empty.
                 SRPopup* popup = ConfirmationPopup::createInvitationConfirmation(
                     &scene, data->mbFlag, [owner] { owner->TryToDestroyPopup(kSRPopupTypeInvitationConfirmation); },
                     std::function<void()>());
                 place.shadow = true;
                 return popup;
             });
}
