#include "shop/InAppTableCell.h"

template <typename Cell>
Cell* InAppTableCell::make(InAppDefinition* definition, const engine::Size& size,
                           ITableCellDestructionListener* listener) {
    auto* cell = new Cell(listener);
    if (!cell->init(definition, size)) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

bool InAppTableCell::init(InAppDefinition* definition, const engine::Size& size) {
    if (!engine::Node::init()) return false;
    mpDefinition = definition;
    setContentSize(size);
    return true;
}

InAppTableCell* InAppTableCell::create(InAppDefinition* definition, const engine::Size& size, InAppStoreState, float,
                                       FontConfigType, ITableCellDestructionListener* listener) {
    return make<InAppTableCell>(definition, size, listener);
}

InAppTableBundleCell* InAppTableBundleCell::create(InAppDefinition* definition, const engine::Size& size,
                                                   InAppStoreState, float, FontConfigType,
                                                   ITableCellDestructionListener* listener) {
    return make<InAppTableBundleCell>(definition, size, listener);
}

InAppTableNonRewardCell* InAppTableNonRewardCell::create(InAppDefinition* definition, const engine::Size& size,
                                                         InAppStoreState, float, FontConfigType,
                                                         ITableCellDestructionListener* listener) {
    return make<InAppTableNonRewardCell>(definition, size, listener);
}

InAppTablePrivateOfferCell* InAppTablePrivateOfferCell::create(InAppDefinition* definition, InAppStoreState, float,
                                                               FontConfigType,
                                                               ITableCellDestructionListener* listener) {
    return make<InAppTablePrivateOfferCell>(definition, engine::Size(kWidth, kHeight), listener);
}
