#pragma once
// The icons a player may put on the coat of arms and the editor's table of them.
//
// The catalogue starts with the game's emblem (id 0), then the unlocked tiles the almanac shows that
// need no research or are researched, the ship tile never, in the almanac's order. The table shows
// ColorTableRow::CELL_COUNT icons a row, top-down; the source owns the catalogue's records and keeps
// the selected icon's name, whose cell shows the selection frame.

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

class Profile;
class SRScale9Node;

namespace engine {
class Sprite;
}

/// One icon of the catalogue: the tile's id (0 for the emblem) and its sprite-frame name.
class PuzzleSprite {
public:
    PuzzleSprite(int id, std::string name) : miID(id), msName(std::move(name)) {}
    int miID;
    std::string msName;
};

class IconTableCell : public engine::Node {
public:
    static constexpr float kBackgroundSize = 65.f;
    static constexpr float kFrameSize = 71.f;
    static constexpr float kIconScale = 0.5f;
    static constexpr float kHighlightScale = 0.95f;

    static IconTableCell* create();
    bool init() override;
    /// The first call makes the icon sprite; later ones change its frame.
    void setSprite(const std::string& name);
    void SetSelected(bool selected);
    bool IsSelected() const;

    int miID = 0;
    const std::string& GetName() const { return msName; }
    engine::Sprite* GetIcon() const { return mpIcon; }
    engine::Node* GetContainer() const { return mpContainer; }
    SRScale9Node* GetBackground() const { return mpBackground; }
    SRScale9Node* GetSelectionFrame() const { return mpSelectionFrame; }

protected:
    IconTableCell() = default;

private:
    engine::Sprite* mpIcon = nullptr;
    std::string msName;
    engine::Node* mpContainer = nullptr;
    SRScale9Node* mpBackground = nullptr;
    SRScale9Node* mpSelectionFrame = nullptr;
};

class IconTableRow : public engine::TableViewCell {
public:
    static IconTableRow* create(int index);
    bool init(int index);
    /// Cell k shows entry k; the row's other cells hide.
    void setSprites(const std::vector<const PuzzleSprite*>& entries);
    const std::vector<IconTableCell*>& GetCells() const { return mvCells; }

protected:
    IconTableRow() = default;

private:
    std::vector<IconTableCell*> mvCells;
};

class IconDataSource : public engine::TableViewDataSource {
public:
    /// Takes the records.
    explicit IconDataSource(std::vector<PuzzleSprite*> catalogue);
    ~IconDataSource() override;
    IconDataSource(const IconDataSource&) = delete;
    IconDataSource& operator=(const IconDataSource&) = delete;

    /// The catalogue for the player, in its binding order (records for the caller to own).
    static std::vector<PuzzleSprite*> CreateCatalogue(const Profile* profile);

    const std::vector<PuzzleSprite*>& GetCatalogue() const { return mvCatalogue; }
    void SetSelectedName(const std::string& name) { msSelectedName = name; }
    const std::string& GetSelectedName() const { return msSelectedName; }

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

private:
    std::vector<PuzzleSprite*> mvCatalogue;
    std::string msSelectedName;
    engine::Size mRowSize;
    bool mbRowSizeKnown = false;
};
