#pragma once
// The loading popup (popup type 30): a framed text or node with an hourglass, taking no input,
// and the payload that requests it.

#include <string>

#include "core/popups/PopupData.h"
#include "ui/popups/SRPopup.h"

class LoadingPopupData : public PopupData {
public:
    LoadingPopupData(std::string text, engine::Node* content, bool hourglass, bool shadow)
        : msText(std::move(text)), mpContent(content), mbHourglass(hourglass), mbShadow(shadow) {}
    std::string msText;
    /// Null for the text form; not owned.
    engine::Node* mpContent;
    bool mbHourglass;
    bool mbShadow;
};

class LoadingPopup : public SRPopup {
public:
    static LoadingPopup* create(SRScene*, engine::Node*) { return nullptr; }
    static LoadingPopup* create(SRScene*, const std::string&, bool) { return nullptr; }
    void SetInputEnabled(bool) override {}

private:
    explicit LoadingPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeLoading) {}
};
