#pragma once
// A village's name entry (popup type 14) and the payload that requests it.

#include <cstdint>
#include <functional>

#include "core/popups/PopupData.h"
#include "ui/popups/SRPopup.h"

class EnterVillageNameData : public PopupData {
public:
    EnterVillageNameData(int32_t villageId, std::function<void()> onClose)
        : miVillageID(villageId), mCloseCallback(std::move(onClose)) {}
    int32_t miVillageID;
    /// Runs when the popup closes.
    std::function<void()> mCloseCallback;
};

class EnterVillageNamePopup : public SRPopup {
public:
    static EnterVillageNamePopup* create(SRScene*, int, const std::function<void()>&) { return nullptr; }
    void SetInputEnabled(bool) override {}

private:
    explicit EnterVillageNamePopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeEnterVillageName) {}
};
