/*
 * Keeps the spent and maximum counts of ship and island moves and passes each change on to the
 * strip, which shows what remains. Both Reset forms end in MoveIndicator, which also picks the
 * season and announces a change.
 */
#include "modes/sea/SeaTimeFlowBar.h"

#include "board/GameRuleset.h"
#include "core/events/VRNEventManager.h"
#include "data/SeaData.h"
#include "modes/field/FarmTimeFlowBar.h"
#include "modes/sea/SeaMovesBar.h"

SeaTimeFlowBar* SeaTimeFlowBar::create(BoardMode, float width) {
    auto* bar = new SeaTimeFlowBar();
    if (!bar->init(width)) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

bool SeaTimeFlowBar::init(float width) {
    if (!engine::Node::init()) return false;
    mfWidth = width;
    setContentSize(engine::Size(width, kHeight));
    mpMovesBar = SeaMovesBar::create(width);
    if (mpMovesBar) addChild(mpMovesBar);
    return true;
}

void SeaTimeFlowBar::Reset(GameRuleset* ruleset) {
    const SeaData* sea = ruleset ? ruleset->mpSeaData : nullptr;
    const int ship = sea ? sea->miShipMoves : 0;
    const int island = sea ? sea->miIslandMoves : 0;
    // One season with index 1 spans all ship moves. Starting from -1 makes the first MoveIndicator
    // announce it, provided there is at least one ship move.
    Reset(0, ship, 0, 0, island, 1, {ship}, {1}, -1);
}

void SeaTimeFlowBar::Reset(int moves, int maxMoves, int, int islandMoves, int maxIslandMoves, int,
                           const std::vector<int>& lengths, const std::vector<int>& indices, int season) {
    miTime = moves;
    miMaxTime = maxMoves;
    miIslandMoves = islandMoves;
    miMaxIslandMoves = maxIslandMoves;
    mvSeasonLengths = lengths;
    mvSeasonIndices = indices;
    miCurrentSeason = season;
    if (mpMovesBar) {
        // The strip only takes differences, so the shown count is subtracted: with 3 shown and 10
        // left, 7 is added.
        mpMovesBar->AddShipMoves(GetTimeLeft() - mpMovesBar->GetShipMoves());
        mpMovesBar->AddIslandMoves(GetIslandMovesLeft() - mpMovesBar->GetIslandMoves());
    }
    // Zero moves leave the counts alone and only settle the season.
    MoveIndicator(0, 0.f);
}

void SeaTimeFlowBar::MoveIndicator(int moves, float) {
    miTime += moves;
    if (moves != 0 && mpMovesBar) mpMovesBar->AddShipMoves(-moves);
    int sum = 0;
    for (size_t i = 0; i < mvSeasonLengths.size() && i < mvSeasonIndices.size(); ++i) {
        sum += mvSeasonLengths[i];
        // A season covers times below its running sum. With a length of 20, time 19 is inside; at
        // 20 the loop runs out and the current season stays.
        if (sum <= miTime) continue;
        if (mvSeasonIndices[i] != miCurrentSeason) {
            miCurrentSeason = mvSeasonIndices[i];
            sendEvent(new VRNEventSeasonChanged());
        }
        return;
    }
}

void SeaTimeFlowBar::HandleSeaIslandMove(int moves) {
    if (moves == 0) return;
    miIslandMoves += moves;
    // Spent moves count up here while the strip counts down by the same amount.
    if (mpMovesBar) mpMovesBar->AddIslandMoves(-moves);
}
