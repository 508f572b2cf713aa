#pragma once
// The line drawn along the chain being traced: a segment between each two consecutive chained
// tiles, a mark at both ends, and a star per group of tiles that will make a next-level tile. The
// line is grey while the chain is too short to collect. Points are in board space.

#include <string>
#include <vector>

#include "engine/scene/Node.h"

class Board;

namespace engine {
class Sprite;
}

struct StarPoint {
    float x = 0.f;
    float y = 0.f;
    /// Not counted for stars.
    bool mbExcluded = false;
};

class ChalkLine : public engine::Node {
public:
    static constexpr int kSegmentTag = 1999;
    static constexpr int kStartMarkTag = 2000;
    static constexpr int kEndMarkTag = 2001;

    static ChalkLine* create(Board* board);

    void AddPoint(const StarPoint& point);
    void RemoveLastPoint();
    void RemoveFirstPoint();
    void ClearLine();
    /// -1 removes every star.
    void SetStarsSpaceBetween(int spacing);
    void ValidateStartStop();
    void ValidateStarsCount();
    std::vector<engine::Vec2> GetStarsWorldPositions() const;
    void SetGreyColor(bool grey);
    void UpdateColorization();
    void SetForceInactive(bool inactive) { mbForcedInactive = inactive; }
    void ClearStarsInfo();
    void PlayDrawLineSound();

    const std::vector<StarPoint>& GetPoints() const { return mvPoints; }
    const std::vector<engine::Sprite*>& GetSegments() const { return mvSegments; }
    const std::vector<engine::Sprite*>& GetStars() const { return mvStars; }
    engine::Node* GetBatchNode() const { return mpBatch; }
    bool IsGrey() const { return mbGrey; }

    // Written by the board at each gesture and chain change.
    bool mbStarsEnabled = true;
    int miStarLimit = -1;
    int meMapLook = 0;
    int miMinimumLength = -1;
    std::string msStarImage = "line_star_01.png";
    float mfStarScale = 1.f;

protected:
    bool IsGreyNow() const;
    engine::Sprite* MakeMark(int tag, const StarPoint& at);

    std::vector<StarPoint> mvPoints;
    std::vector<int> mvStarPointIndices;
    std::vector<engine::Sprite*> mvSegments;
    std::vector<engine::Sprite*> mvStars;
    int miStarSpacing = -1;
    bool mbForcedInactive = false;
    bool mbGrey = false;
    Board* mpBoard = nullptr;
    // Parent of every segment, mark and star.
    engine::Node* mpBatch = nullptr;
};
