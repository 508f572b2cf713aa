#pragma once
// The kingdom's name entry (popup type 13). An accepted name is trimmed and saved with the profile
// at once; event 141 follows.

#include "ui/popups/EnterNamePopup.h"

class EnterKingdomNamePopup : public EnterNamePopup {
public:
    static EnterKingdomNamePopup* create(SRScene* scene);

    void SendEventToFlurry() override;
    void UpdateName(const std::string& name) override;
    std::string GetHeader() const override;
    std::string GetPlaceholderName() const override;
    std::string GetRealName() const override;

private:
    explicit EnterKingdomNamePopup(SRScene* scene) : EnterNamePopup(scene, kSRPopupTypeEnterKingdomName) {}
};
