#pragma once
// The loading popup (popup type 30): a framed text, with the looping hourglass beside it when
// asked, or a framed node of the caller's. It takes no input at all and the back key never closes
// it: the requester destroys it when the awaited work is done.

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
    static constexpr const char* kHourglassAnimation = "Animations/clepsidra.sam";

    static LoadingPopup* create(SRScene* scene, engine::Node* content);
    static LoadingPopup* create(SRScene* scene, const std::string& text, bool withAnimation);
    bool init(engine::Node* content);
    bool init(const std::string& text, bool withAnimation);

    void SetInputEnabled(bool) override {}

    engine::Node* GetBackground() const { return mpBackground; }
    engine::Node* GetPanel() const { return mpPanel; }
    engine::Node* GetContent() const { return mpContent; }

private:
    explicit LoadingPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeLoading) {}

    engine::Node* mpBackground = nullptr;
    engine::Node* mpPanel = nullptr;
    engine::Node* mpContent = nullptr;
};
