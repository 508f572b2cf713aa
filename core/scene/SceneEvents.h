#pragma once
// The bus events a scene sends, and the payloads of the requests a scene answers: a currency
// shortage (246), an in-app purchase confirmation (254) and a "buy more" button (294).

#include <cstdint>
#include <functional>
#include <string>

#include "core/events/ActionIntStringData.h"
#include "core/events/VRNEvent.h"
#include "core/popups/InAppTabs.h"
#include "data/CurrencyType.h"

class InAppDefinition;
namespace engine {
class Scene;
}

/// 187: the scene's entry transition has finished; the payload holds the scene.
class VRNEventSceneChanged : public VRNEvent {
public:
    explicit VRNEventSceneChanged(engine::Scene* scene)
        : VRNEvent("Scene changed event", kVRNEventSceneChanged, new VRNEventData<engine::Scene*>(scene)) {}
};

/// 274: sent after the scene's achievement check; the payload holds the scene.
class VRNEventSceneChangedAfterAchievementCheck : public VRNEvent {
public:
    explicit VRNEventSceneChangedAfterAchievementCheck(engine::Scene* scene)
        : VRNEvent("Scene changed event", kVRNEventSceneChangedAfterAchievementCheck,
                   new VRNEventData<engine::Scene*>(scene)) {}
};

/// 188: the scene's exit transition starts.
class VRNEventSceneChanging : public VRNEvent {
public:
    VRNEventSceneChanging() : VRNEvent("Scene changing event", kVRNEventSceneChanging) {}
};

/// 247: the open store switches to a tab.
class VRNEventChangeInAppTab : public VRNEvent {
public:
    explicit VRNEventChangeInAppTab(InAppTabs tab)
        : VRNEvent("VRNEventchangeInAppTab", kVRNEventChangeInAppTab, new VRNEventData<InAppTabs>(tab)) {}
};

/// The payload of 246.
class ShowPopupForCurrencyData : public IVRNEventData {
public:
    ShowPopupForCurrencyData(CurrencyType currency, std::string source)
        : meCurrency(currency), msSource(std::move(source)) {}
    CurrencyType meCurrency;
    std::string msSource;
};

/// 246: asks the running scene for more of a currency; the text says where the player was short.
class VRNEventShowPopupForCurrency : public VRNEvent {
public:
    VRNEventShowPopupForCurrency(CurrencyType currency, std::string source)
        : VRNEvent("ShowPopupForCurrency", kVRNEventShowPopupForCurrency,
                   new ShowPopupForCurrencyData(currency, std::move(source))) {}
};

/// The payload of 254: what the purchase confirmation shows.
class ShowInAppConfirmationData : public IVRNEventData {
public:
    std::string msTitle;
    std::string msText;
    bool mbProductCell = false;
    InAppDefinition* mpDefinition = nullptr;
    std::function<void()> mConfirmCallback;
    std::string msButtonText;
    bool mbShadow = false;
};

/// 294: a buy-more button asks the running scene for the store offer of that id; the text says
/// where the button was.
class VRNEventBuyMoreButtonPressed : public VRNEvent {
public:
    VRNEventBuyMoreButtonPressed(int32_t inAppId, std::string source)
        : VRNEvent("show in app popup", kVRNEventBuyMoreButtonPressed,
                   new ActionIntStringData(inAppId, std::move(source))) {}
};

/// 254: asks the running scene for the purchase confirmation popup.
class VRNEventShowInAppConfirmation : public VRNEvent {
public:
    VRNEventShowInAppConfirmation(std::string title, std::string text, bool succeeded, InAppDefinition* definition,
                                  std::function<void()> onConfirm, std::string buttonText, bool displayFlag)
        : VRNEvent("VRNEventShowInAppConfirmation", kVRNEventShowInAppConfirmation,
                   makeData(std::move(title), std::move(text), succeeded, definition, std::move(onConfirm),
                            std::move(buttonText), displayFlag)) {}

private:
    static ShowInAppConfirmationData* makeData(std::string title, std::string text, bool succeeded,
                                               InAppDefinition* definition, std::function<void()> onConfirm,
                                               std::string buttonText, bool displayFlag) {
        auto* data = new ShowInAppConfirmationData();
        data->msTitle = std::move(title);
        data->msText = std::move(text);
        data->mbProductCell = succeeded;
        data->mpDefinition = definition;
        data->mConfirmCallback = std::move(onConfirm);
        data->msButtonText = std::move(buttonText);
        data->mbShadow = displayFlag;
        return data;
    }
};
