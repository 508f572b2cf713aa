#pragma once
// The in-app store (popup type 10): a book with three tabs down its left edge (extras, runes,
// coins) and the chosen tab's page. The tabs carry a mark while an unseen special offer of theirs
// waits. Closing the store reports what happened in it to the analytics.

#include <string>
#include <vector>

#include "core/events/VRNEventListener.h"
#include "core/popups/InAppTabs.h"
#include "core/popups/PopupData.h"
#include "core/popups/StorePopupData.h"
#include "ui/popups/SRPopup.h"

class InAppsTab;
class PopupTab;
class SRDecoratedLabel;

namespace engine {
class Menu;
}

class InAppsPopup : public SRPopup, public VRNEventListener {
public:
    static constexpr engine::Size POPUP_SIZE{816.f, 556.f};
    static constexpr int EXCLAMATION_MARK_TAG = 111;
    static constexpr engine::Size PAGE_SIZE{764.f, 490.f};
    static constexpr engine::Vec2 PAGE_POSITION{18.f, 11.f};
    static constexpr float TITLE_Y = 520.f;
    static constexpr float FIRST_TAB_Y = 497.2f;
    static constexpr float TAB_STEP = 0.97f;
    static constexpr float TAB_OFFSET_SHARE = 0.65f;
    static constexpr float ACTIVE_TAB_SHARE = 0.48f;
    static constexpr float ACTIVE_TAB_GAP = 4.f;
    static constexpr float INACTIVE_TAB_GAP = 5.f;

    struct TabDefinition {
        std::string msBackgroundFrame;
        std::string msIconFrame;
        InAppTabs meTab;
        bool mbMark;
    };

    static InAppsPopup* create(SRScene* scene, InAppTabs tab);

    void ChangeMode(int tab);
    void ChangeTabState(int tab, bool active);
    void ReorderTabs();
    void FillContent(bool sameTab);
    void CloseCallback();
    void SetInputEnabled(bool enabled) override;
    /// How far the tab strip reaches out of the book; the scene shifts the popup by half of it.
    float GetTabOffset() const { return mfTabOffset; }

    bool HandleEvent(const VRNEvent* event) override;
    void RegisterEvents() override;

    InAppsTab* GetPage() const { return mpPage; }
    InAppTabs GetCurrentTab() const { return meCurrentTab; }
    PopupTab* GetTab(int tab) const;
    const std::vector<PopupTab*>& GetTabs() const { return mvTabs; }
    SRDecoratedLabel* GetTitle() const { return mpTitle; }
    engine::Menu* GetCloseMenu() const { return mpCloseMenu; }
    int GetTabChanges() const { return miTabChanges; }
    bool WasAnyIAPBought() const { return mbAnyIAPBought; }
    bool WereAnyCoinsBought() const { return mbAnyCoinsBought; }

private:
    explicit InAppsPopup(SRScene* scene);
    bool InitPopup();
    void InitTabs(InAppTabs tab);
    /// The tab definitions in building order, each with whether an unseen offer of its kinds waits.
    static std::vector<TabDefinition> TabDefinitions();
    static void SetMark(PopupTab* tab, bool shown);

    engine::Menu* mpCloseMenu = nullptr;
    SRDecoratedLabel* mpTitle = nullptr;
    InAppsTab* mpPage = nullptr;
    InAppTabs meCurrentTab = kInAppTabDefault;
    std::vector<PopupTab*> mvTabs;
    int miTabChanges = 0;
    bool mbAnyIAPBought = false;
    bool mbAnyCoinsBought = false;
    float mfTabOffset = 0.f;
};
