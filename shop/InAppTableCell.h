#pragma once
// The store rows of in-app products, as far as the purchase confirmation needs them: a cell of the
// size it is given (the private offer sizes itself) that answers touches on its reward icons. The
// rows' contents (prices, rewards, info bubbles) come with the store; until then a cell is an
// empty node of its size, and no icon is ever touched.

#include "core/localisation/LocalisationManager.h"
#include "shop/InAppStoreState.h"
#include "ui/TableCell.h"

class InAppDefinition;

class InAppTableCell : public TableCell {
public:
    static InAppTableCell* create(InAppDefinition* definition, const engine::Size& size, InAppStoreState state,
                                  float scale, FontConfigType font, ITableCellDestructionListener* listener);
    void SetSelected(bool selected) override { mbSelected = selected; }
    /// The point in the popup's own space; true when the price button was touched.
    virtual bool onTouchEnded(const engine::Vec2&) { return false; }
    InAppDefinition* GetDefinition() const { return mpDefinition; }

protected:
    explicit InAppTableCell(ITableCellDestructionListener* listener) : TableCell(listener) {}
    bool init(InAppDefinition* definition, const engine::Size& size);
    template <typename Cell>
    static Cell* make(InAppDefinition* definition, const engine::Size& size, ITableCellDestructionListener* listener);

    InAppDefinition* mpDefinition = nullptr;
};

/// Bundles (kind 4), with their own reward list.
class InAppTableBundleCell : public InAppTableCell {
public:
    static InAppTableBundleCell* create(InAppDefinition* definition, const engine::Size& size, InAppStoreState state,
                                        float scale, FontConfigType font, ITableCellDestructionListener* listener);

private:
    friend class InAppTableCell;
    explicit InAppTableBundleCell(ITableCellDestructionListener* listener) : InAppTableCell(listener) {}
};

/// Offers without reward icons (kinds 3, 7 and 8).
class InAppTableNonRewardCell : public InAppTableCell {
public:
    static InAppTableNonRewardCell* create(InAppDefinition* definition, const engine::Size& size, InAppStoreState state,
                                           float scale, FontConfigType font, ITableCellDestructionListener* listener);

private:
    friend class InAppTableCell;
    explicit InAppTableNonRewardCell(ITableCellDestructionListener* listener) : InAppTableCell(listener) {}
};

/// The one-time offer (kind 10), which sizes itself.
class InAppTablePrivateOfferCell : public InAppTableCell {
public:
    static constexpr float kWidth = 366.f;
    static constexpr float kHeight = 180.f;
    static InAppTablePrivateOfferCell* create(InAppDefinition* definition, InAppStoreState state, float scale,
                                              FontConfigType font, ITableCellDestructionListener* listener);

private:
    friend class InAppTableCell;
    explicit InAppTablePrivateOfferCell(ITableCellDestructionListener* listener) : InAppTableCell(listener) {}
};
