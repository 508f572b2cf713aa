#pragma once
// The in-app store (popup type 10) and its payload. Declared for the base scene's popup factory;
// building it comes with the store itself, and until then `create` builds nothing.

#include <string>

#include "core/popups/PopupData.h"
#include "shop/InAppTabs.h"
#include "ui/popups/SRPopup.h"

class InAppPopupData : public PopupData {
public:
    InAppPopupData(InAppTabs tab, std::string source) : meTab(tab), msSource(std::move(source)) {}

    InAppTabs meTab;
    /// The screen that led to the store, for its analytics.
    std::string msSource;
};

class InAppsPopup : public SRPopup {
public:
    static InAppsPopup* create(SRScene*, InAppTabs) { return nullptr; }
    /// The size of the store's tab strip; the scene shifts the popup by half of it.
    static float GetTabOffset() { return 0.f; }
    void SetInputEnabled(bool) override {}

private:
    explicit InAppsPopup(SRScene* scene) : SRPopup(scene, kSRPopupTypeInApps) {}
};
