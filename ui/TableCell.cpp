/*
 * Hands a dying cell's address to its listener, if one remains.
 */
#include "ui/TableCell.h"

TableCell::~TableCell() {
    if (mpDestructionListener) mpDestructionListener->HandleEntityTableCellDestruction(this);
}
