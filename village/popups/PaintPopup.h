/*
 * Declares a popup for recolouring one building and the event that carries the chosen colours to
 * the rest of the game. The popup object is also the delegate of its tables and an event listener,
 * so cell touches, button clicks and game events all arrive at one object and act on the same
 * members. Roof and walls run in parallel: each has a colour, a source, a table and a toggle.
 * create and init both take the building's entity together with the two colours to start from.
 */
#pragma once
// The paint popup of a building (popup type 12): a preview of the building in the chosen colours,
// a roof and a walls tab over two colour tables, and the paint button with its price. Painting
// charges the price and sends event 132 with both colours; closing charges nothing. A part that
// cannot be painted gets a "none" mark and no table, and painting sends the default colour for it.

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "core/popups/PaintPopupData.h"
#include "core/popups/PopupData.h"
#include "engine/base/Types.h"
#include "engine/ui/TableView.h"
#include "ui/popups/SRPopup.h"

class BaseEntity;
class ColorDataSource;
class EntityGraphicalRepresentation;
class SRButton;
class VRNToggle;

namespace engine {
class Label;
}

/// Event 132: the colours chosen for the building, roof first.
class VRNEventBuildingPainted : public VRNEvent {
public:
    // Both colours are copied into the event, so it stays valid after the popup that sent it is
    // gone.
    VRNEventBuildingPainted(const engine::Color3B& roof, const engine::Color3B& wall)
        : VRNEvent("VRNEventType::kVRNEventBuildingPainted", kVRNEventBuildingPainted),
          mRoofColor(roof),
          mWallColor(wall) {}
    const engine::Color3B& GetRoofColor() const { return mRoofColor; }
    const engine::Color3B& GetWallColor() const { return mWallColor; }

private:
    engine::Color3B mRoofColor;
    engine::Color3B mWallColor;
};

class PaintPopup : public SRPopup, public engine::TableViewDelegate, public VRNEventListener {
public:
    static constexpr int kCellCount = 5;
    static constexpr float kPopupWidth = 430.f;
    static constexpr float kPopupHeight = 490.f;
    static constexpr float kPanelInset = 38.f;
    // 430 - 38 - 6 = 386, so a change of the popup's width or inset carries over to the lists.
    static constexpr float kListWidth = kPopupWidth - kPanelInset - 6.f;
    // 490 - 38 - 145 - 90 = 217. The last 90 equals kListRaise but is written out here, so a
    // change to one does not move the other.
    static constexpr float kListHeight = kPopupHeight - kPanelInset - 145.f - 90.f;
    static constexpr float kListRaise = 90.f;
    static constexpr float kPreviewSize = 115.f;
    static constexpr float kTogglePanelWidth = 221.f;
    static constexpr float kToggleSize = 95.f;
    // Two toggles of kToggleSize take 190 of these 200, and the whole stays within the 221 of
    // kTogglePanelWidth.
    static constexpr float kTogglesWidth = 200.f;
    static constexpr float kPaintRowY = 48.f;
    static constexpr float kPaintRowGap = 12.f;
    static constexpr int kTabSound = 87;

    static PaintPopup* create(SRScene* scene, BaseEntity* entity, const engine::Color3B& roof,
                              const engine::Color3B& wall);
    ~PaintPopup() override;
    bool init(BaseEntity* entity, const engine::Color3B& roof, const engine::Color3B& wall);
    void SetInputEnabled(bool enabled) override;

    // The delegate interface also reports scrolling and zooming; the empty bodies mean that
    // neither changes any state of the popup.
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
    void tableCellHighlight(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) override;
    void tableCellUnhighlight(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) override;

    void RegisterEvents() override;
    bool HandleEvent(const VRNEvent* event) override;

    void onPaintButtonClicked();
    void onCloseButtonClicked();
    void onRoofButtonClicked();
    void onWallsButtonClicked();
    void onBuyMoreIAP();
    void UpdatePaintNodeVisibility();

    // The getters hand out the popup's own pointers without a retain, so a caller must not release
    // them or keep them beyond the popup's life.
    ColorDataSource* GetRoofSource() const { return mpRoofSource; }
    ColorDataSource* GetWallsSource() const { return mpWallsSource; }
    engine::TableView* GetRoofList() const { return mpRoofList; }
    engine::TableView* GetWallsList() const { return mpWallsList; }
    VRNToggle* GetRoofToggle() const { return mpRoofToggle; }
    VRNToggle* GetWallsToggle() const { return mpWallsToggle; }
    EntityGraphicalRepresentation* GetPreview() const { return mpPreview; }
    SRButton* GetPaintButton() const { return mpPaintButton; }
    engine::Label* GetPriceLabel() const { return mpPriceLabel; }
    engine::Node* GetPanel() const { return mpPanel; }

private:
    // Private, so that outside code has to go through create instead of building a popup that init
    // has not set up.
    explicit PaintPopup(SRScene* scene);
    engine::Node* createHeader();
    engine::Node* createColorList(const engine::Size& size);
    void createGraphicalRepresentation();
    engine::TableView* createTable(ColorDataSource* source, const engine::Size& size, bool visible);
    void PlayTabSound() const;

    BaseEntity* mpEntity = nullptr;
    engine::Color3B mRoofColor;
    engine::Color3B mWallColor;
    // This and the pointers below default to null, so a getter called before the popup is set up
    // can return null.
    ColorDataSource* mpRoofSource = nullptr;
    ColorDataSource* mpWallsSource = nullptr;
    EntityGraphicalRepresentation* mpPreview = nullptr;
    engine::Node* mpPreviewPanel = nullptr;
    VRNToggle* mpRoofToggle = nullptr;
    VRNToggle* mpWallsToggle = nullptr;
    engine::TableView* mpRoofList = nullptr;
    engine::TableView* mpWallsList = nullptr;
    SRButton* mpPaintButton = nullptr;
    engine::Label* mpPriceLabel = nullptr;
    engine::Node* mpPanel = nullptr;
    bool mbInitialised = false;
    bool mbInputEnabled = true;
};
