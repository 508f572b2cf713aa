/*
 * Prepares table cells for challenge rows and takes them apart again. TakeCell empties or creates
 * a cell, then PlaceRow and AddNewMark fill it under tags. ForgetNewMark and DetachRow later find
 * the children by those tags, so the tags must match.
 */
#include "challenges/ChallengeTabRows.h"

#include "challenges/ChallengeCell.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TableView.h"
#include "profile/Profile.h"
#include "ui/GUINodes.h"

namespace challengetabs {

namespace {
constexpr AlmanacMode kChallengesMode = kAlmanacModeChallenges;
constexpr float kRowMiddle = 80.f;
}  // namespace

engine::TableViewCell* TakeCell(engine::TableView* table, int index) {
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell)
        cell->removeAllChildrenWithCleanup(true);
    else
        cell = engine::TableViewCell::create();
    cell->setIdx(index);
    cell->setLocalZOrder(-index);
    return cell;
}

void PlaceRow(engine::TableViewCell* cell, engine::TableView* table, ChallengeCell* row, int tag) {
    if (!row) return;
    const engine::Size size = row->getContentSize();
    // A 500 x 120 row in a table 600 wide goes to (50, 20).
    row->setPosition(table->getViewSize().width / 2.f - size.width / 2.f, kRowMiddle - size.height / 2.f);
    cell->addChild(row, 0, tag);
}

void AddNewMark(engine::TableViewCell* cell, const engine::Size& rowSize, int tag) {
    engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("gui_almanac_notification_01.png");
    if (!mark) return;
    mark->setPosition(0.05f * rowSize.width + mark->getContentSize().width / 2.f, 0.9f * rowSize.height);
    mark->runAction(GUINodes::CreateNotificationPulseAction());
    cell->addChild(mark, 1, tag);
}

void ForgetNewMark(engine::TableViewCell* cell, int tag) {
    if (!cell) return;
    // The mark goes even if the cell holds no challenge row; the profile entry needs the row's
    // challenge for its ID.
    cell->removeChildByTag(kMarkTag, true);
    auto* row = dynamic_cast<ChallengeCell*>(cell->getChildByTag(tag));
    Profile* profile = Profile::GetInstance();
    if (row && row->GetChallenge() && profile)
        profile->RemoveNewlyUnlockedObjectFromMap(kChallengesMode, row->GetChallenge()->miID, true, -1);
}

void DetachRow(engine::TableViewCell* cell, int tag, ITableCellDestructionListener* listener) {
    auto* row = cell ? dynamic_cast<TableCell*>(cell->getChildByTag(tag)) : nullptr;
    if (!row) return;
    // The listener hears of the row first; after the clearing the row no longer refers to it.
    if (listener) listener->HandleEntityTableCellDestruction(row);
    row->ClearDestructionListener();
}

void DetachTable(engine::TableView* table, int tag, ITableCellDestructionListener* listener) {
    if (!table) return;
    for (engine::TableViewCell* cell : table->getCellsUsed()) DetachRow(cell, tag, listener);
    table->setDataSource(nullptr);
    table->setDelegate(nullptr);
}

void ReloadKeepingTop(engine::TableView* table) {
    if (!table) return;
    const float oldHeight = table->getContainer()->getContentSize().height;
    const engine::Vec2 offset = table->getContentOffset();
    table->reloadData();
    const float newHeight = table->getContainer()->getContentSize().height;
    // The content offset counts from the bottom, so growth must be subtracted. With height 800
    // growing to 1000, offset -300 becomes -500, and the top edge stays at 500.
    table->setContentOffset(engine::Vec2(offset.x, offset.y + oldHeight - newHeight), false);
}

}  // namespace challengetabs
