#pragma once
// The bubble under the moves bar: one notice at a time, either the tiles collected as free moves
// (shown for a second, then slid away) or the tile that spawns next (kept until hidden). Notices
// that arrive while one is on screen wait in the queue.

#include <map>
#include <vector>

#include "data/PuzzleID.h"
#include "engine/scene/Node.h"

class SRScale9Node;

class TimeBarInfoNode : public engine::Node {
public:
    struct TimeBarInfoQueElement {
        bool mbFreeMove = false;
        /// Free moves: each tile with its remaining free moves (-1 hides the count). Next tile: the
        /// one id with 0.
        std::map<PUZZLE_ID, int> mmPuzzles;
    };

    static constexpr float kSlideSeconds = 0.2f;
    static constexpr float kFreeMoveHoldSeconds = 1.0f;

    static TimeBarInfoNode* create();
    ~TimeBarInfoNode() override;

    void ShowFreeMove(const std::map<PUZZLE_ID, int>& freeMoves);
    void ShowNextPuzzle(PUZZLE_ID kind);
    void ShowNext();
    /// A plain node holding the element's texts and tile pictures in one row; null for null.
    engine::Node* RebuildContent(const TimeBarInfoQueElement* element) const;
    /// The six-frame panel around the content, the content added to it; null for null.
    SRScale9Node* RebuildBackground(const TimeBarInfoQueElement* element, engine::Node* content) const;
    void ResetNode();
    /// Slides a next-tile notice on screen away; a free-moves notice, or one still queued, stays.
    void RemoveNextPuzzleInfo();

    bool IsShowing() const { return mbShowing; }
    engine::Node* GetCurrentBubble() const { return mpCurrentBubble; }
    const std::vector<TimeBarInfoQueElement*>& GetQueue() const { return mvQueue; }

private:
    TimeBarInfoNode() = default;

    bool mbShowing = false;
    engine::Node* mpCurrentBubble = nullptr;
    std::vector<TimeBarInfoQueElement*> mvQueue;
};
