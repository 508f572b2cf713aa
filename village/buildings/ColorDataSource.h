#pragma once
// The colour tables of the paint and coat-of-arms editors: a table-view data source over a list of
// colours (`ColorDataSource`), its rows (`ColorTableRow`) and their cells (`ColorTableCell`).
//
// Rows hold `ColorTableRow::CELL_COUNT` cells, left to right; the count is one static that each
// editor sets in its own constructor (the paint popup 5, the coat editor 6), so a table must be
// built after its editor's constructor ran. While a colour group sold in the store is still locked
// the list ends with a buy-more cell, after the last colour; when the last row is full it gets a
// row of its own. The source holds the colour chosen in its list; its cell shows the selection
// frame. The colour records are not owned.

#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

class ColorDefinition;
class SRScale9Node;

namespace engine {
class Sprite;
}

class ColorTableCell : public engine::Node {
public:
    static constexpr float CELL_WIDTH = 70.f;
    static constexpr float CELL_HEIGHT = 70.f;
    static constexpr float MARGIN_LEFT = 2.5f;
    static constexpr float MARGIN_RIGHT = 2.5f;
    static constexpr float MARGIN_TOP = 2.5f;
    static constexpr float MARGIN_BOTTOM = 2.5f;
    static constexpr float kHighlightScale = 0.9f;

    static ColorTableCell* create();
    static ColorTableCell* create(const engine::Color3B& colour);
    bool init() override;
    bool init(const engine::Color3B& colour);

    /// Tints the tile; a buy-more cell becomes a colour cell again.
    void setColor(const engine::Color3B& colour) override;
    engine::Color3B getColor() const { return mColour; }
    void SetBuyMore(bool buyMore);
    bool IsBuyMore() const { return mbBuyMore; }
    void setHighlighted(bool highlighted);
    void SetSelected(bool selected);
    bool IsSelected() const;

    engine::Node* GetContainer() const { return mpContainer; }
    SRScale9Node* GetTile() const { return mpTile; }
    SRScale9Node* GetSelectionFrame() const { return mpSelectionFrame; }
    engine::Sprite* GetBuyMoreIcon() const { return mpBuyMoreIcon; }

protected:
    ColorTableCell() = default;

private:
    engine::Color3B mColour = engine::Color3B::WHITE;
    engine::Node* mpContainer = nullptr;
    SRScale9Node* mpTile = nullptr;
    SRScale9Node* mpSelectionFrame = nullptr;
    engine::Sprite* mpBuyMoreIcon = nullptr;
    bool mbBuyMore = false;
};

class ColorTableRow : public engine::TableViewCell {
public:
    static int CELL_COUNT;
    static constexpr float MARGIN_LEFT = 15.f;
    static constexpr float MARGIN_RIGHT = 0.f;
    static constexpr float MARGIN_TOP = 2.5f;
    static constexpr float MARGIN_BOTTOM = 2.5f;

    /// The size of a row for the current CELL_COUNT.
    static engine::Size RowSize();

    static ColorTableRow* create(int index);
    bool init(int index);
    /// Cell i shows colour i; with the buy-more flag the next cell is the buy-more cell; the rest hide.
    void setColors(const std::vector<engine::Color3B>& colours);
    void activateCell(int index);
    void deactivateAllCells();
    void SetBuyMore(bool buyMore) { mbBuyMore = buyMore; }
    bool IsBuyMore() const { return mbBuyMore; }
    const std::vector<ColorTableCell*>& GetCells() const { return mvCells; }

protected:
    ColorTableRow() = default;

private:
    std::vector<ColorTableCell*> mvCells;
    bool mbBuyMore = false;
};

class ColorDataSource : public engine::TableViewDataSource {
public:
    ColorDataSource(const std::vector<ColorDefinition*>& colours, bool coat);

    /// Buy more while the first store colour group found locked exists; none sold: no buy-more.
    void BuyMoreCheck();
    void SetColors(const std::vector<ColorDefinition*>& colours) { mvColors = colours; }
    /// After a purchase: the colours now unlocked (the coat's or the buildings'), the buy-more cell
    /// checked again, and `table` reloaded.
    void ReloadUnlockedColors(engine::TableView* table);
    /// The store offer a buy-more cell asks for: the colour offer while it is active, else its stand-in.
    static int BuyMoreOfferID();
    const std::vector<ColorDefinition*>& GetColors() const { return mvColors; }
    void SetSelectedColor(const engine::Color3B& colour) { mSelectedColor = colour; }
    engine::Color3B GetSelectedColor() const { return mSelectedColor; }
    bool IsBuyMore() const { return mbBuyMore; }
    bool IsCoat() const { return mbCoat; }

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

private:
    std::vector<ColorDefinition*> mvColors;
    engine::Color3B mSelectedColor = engine::Color3B::BLACK;
    bool mbBuyMore = false;
    bool mbCoat = false;
};
