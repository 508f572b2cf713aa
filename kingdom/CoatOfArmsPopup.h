#pragma once
// The coat-of-arms editor (popup type 23): a small live coat in the header, three tabs (icon, left
// colour, right colour) over three tables, randomize, done (stores the choice in the profile) and
// close (discards it). The choice being edited lives in the three data sources; the header's coat
// is tinted and given its icon directly, and the profile changes only on done.
//
// Its constructor sets ColorTableRow::CELL_COUNT to 6 for all of its tables (the paint popup sets
// its own count when it is built). A purchase of coat colours (event 265) while it is open
// reloads both colour tables.

#include <vector>

#include "core/events/VRNEvent.h"
#include "core/events/VRNEventListener.h"
#include "engine/ui/TableView.h"
#include "ui/popups/SRPopup.h"

class CoatOfArms;
class ColorDataSource;
class FingerPointer;
class IconDataSource;
class SRButton;
class VRNToggle;

/// 291: the player randomized the coat (the coat-of-arms tutorial waits for it).
class VRNEventChangedCoatOfArms : public VRNEvent {
public:
    VRNEventChangedCoatOfArms() : VRNEvent("ChangedCoatOfArms", kVRNEventChangedCoatOfArms) {}
};

class CoatOfArmsPopup : public SRPopup, public engine::TableViewDelegate, public VRNEventListener {
public:
    static constexpr int kCellCount = 6;
    static constexpr float kPopupWidth = 517.f;
    static constexpr float kPopupHeight = 543.f;
    static constexpr float kPanelInset = 38.f;
    static constexpr float kListWidth = kPopupWidth - kPanelInset - 6.f;
    static constexpr float kListHeight = kPopupHeight - kPanelInset - 145.f - 90.f - 53.f;
    static constexpr float kListRaise = 90.f;
    static constexpr float kCoatFrameSize = 115.f;
    static constexpr float kTabFrameWidth = 324.f;
    static constexpr float kTabButtonSize = 95.f;
    static constexpr float kTabRowWidth = 3.f * kTabButtonSize + 20.f;
    static constexpr float kButtonsY = 48.f;
    static constexpr int kTabSound = 87;
    static constexpr const char* kBuyMoreSource = "paint popup";

    static CoatOfArmsPopup* create(SRScene* scene);
    ~CoatOfArmsPopup() override;

    bool init() override;
    void SetInputEnabled(bool) override {}

    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
    void tableCellHighlight(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) override;
    void tableCellUnhighlight(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point) override;

    void RegisterEvents() override;
    bool HandleEvent(const VRNEvent* event) override;

    void onIconButtonClicked();
    void onLeftColorButtonClicked();
    void onRightColorButtonClicked();
    void randomizeButtonClicked();
    void onDoneButtonClicked();
    void onCloseButtonClicked();
    void onBuyMoreIAP();
    void SuggestClickingRandomize();
    void StopSuggesting();

    ColorDataSource* GetLeftColorSource() const { return mpLeftColorSource; }
    ColorDataSource* GetRightColorSource() const { return mpRightColorSource; }
    IconDataSource* GetIconSource() const { return mpIconSource; }
    CoatOfArms* GetCoat() const { return mpCoat; }
    VRNToggle* GetIconTab() const { return mpIconTab; }
    VRNToggle* GetLeftColorTab() const { return mpLeftColorTab; }
    VRNToggle* GetRightColorTab() const { return mpRightColorTab; }
    engine::TableView* GetLeftColorTable() const { return mpLeftColorTable; }
    engine::TableView* GetRightColorTable() const { return mpRightColorTable; }
    engine::TableView* GetIconTable() const { return mpIconTable; }
    SRButton* GetDoneButton() const { return mpDoneButton; }
    SRButton* GetRandomizeButton() const { return mpRandomizeButton; }
    FingerPointer* GetFingerPointer() const { return mpFingerPointer; }

    /// The randomize rule: floor(u (n - 1) + 0.5) of a fresh u = lrand48() / 2^31; -1 for an empty list.
    static int RandomIndex(int count);

private:
    explicit CoatOfArmsPopup(SRScene* scene);
    engine::Node* createHeader();
    engine::Node* createColorList(const engine::Size& size);
    engine::TableView* createTable(engine::TableViewDataSource* source, const engine::Size& size, bool visible);
    void ShowTab(VRNToggle* tab, engine::TableView* table);
    void ColorCellTouched(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point);
    void IconCellTouched(engine::TableView* table, engine::TableViewCell* cell, engine::Vec2 point);
    /// Tints the header coat's left or right backdrop.
    void TintCoat(bool left, const engine::Color3B& colour);
    static void PlayTabSound();

    ColorDataSource* mpLeftColorSource = nullptr;
    ColorDataSource* mpRightColorSource = nullptr;
    IconDataSource* mpIconSource = nullptr;
    CoatOfArms* mpCoat = nullptr;
    VRNToggle* mpLeftColorTab = nullptr;
    VRNToggle* mpRightColorTab = nullptr;
    VRNToggle* mpIconTab = nullptr;
    engine::TableView* mpLeftColorTable = nullptr;
    engine::TableView* mpRightColorTable = nullptr;
    engine::TableView* mpIconTable = nullptr;
    SRButton* mpDoneButton = nullptr;
    SRButton* mpRandomizeButton = nullptr;
    FingerPointer* mpFingerPointer = nullptr;
    engine::Node* mpPanel = nullptr;
};
