#pragma once
// A village's name entry (popup type 14) and the payload that requests it. The name keeps its
// blanks; an empty name removes the player's name, so the land spot's name shows again. Event 140
// tells whether the name changed.

#include <cstdint>
#include <functional>

#include "ui/popups/EnterNamePopup.h"

class EnterVillageNameData : public PopupData {
public:
    EnterVillageNameData(int32_t villageId, std::function<void()> onClose)
        : miVillageID(villageId), mCloseCallback(std::move(onClose)) {}
    int32_t miVillageID;
    /// Runs when the popup closes.
    std::function<void()> mCloseCallback;
};

class EnterVillageNamePopup : public EnterNamePopup {
public:
    static EnterVillageNamePopup* create(SRScene* scene, int villageId, const std::function<void()>& onClose);

    void OnClose() override;
    void SendEventToFlurry() override {}
    void UpdateName(const std::string& name) override;
    std::string GetHeader() const override;
    std::string GetPlaceholderName() const override;
    std::string GetRealName() const override;

    int32_t GetVillageID() const { return miVillageID; }

private:
    EnterVillageNamePopup(SRScene* scene, int villageId, std::function<void()> onClose)
        : EnterNamePopup(scene, kSRPopupTypeEnterVillageName),
          miVillageID(villageId),
          mCloseCallback(std::move(onClose)) {}

    int32_t miVillageID;
    std::function<void()> mCloseCallback;
};
