/*
 * Turns a growing and shrinking list of points into sprites under one batch node. Adding or
 * removing a point changes the segments first, then ValidateStartStop brings the end marks into
 * line and ValidateStarsCount the stars and the grey look. The sprite lists only refer to nodes
 * that the batch holds, so a list and the batch must change together. There is one segment fewer
 * than points, and mvStars runs parallel to mvStarPointIndices.
 */
#include "board/ChalkLine.h"

#include <cmath>

#include "board/Board.h"
#include "board/Puzzle.h"
#include "core/audio/AudioManager.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Sprite.h"

namespace {

// Without an audio manager the sound is simply left out.
void PlayOnce(int sound) {
    if (AudioManager* audio = AudioManager::GetInstance())
        audio->PlaySoundFile(static_cast<SoundName>(sound), false, 0.f, 1.f);
}

}  // namespace

ChalkLine* ChalkLine::create(Board* board) {
    auto* line = new ChalkLine();
    if (!line->init()) {
        delete line;
        return nullptr;
    }
    line->mpBoard = board;
    // Made before the line is handed out, because the drawing methods use the batch without
    // checking it.
    line->mpBatch = engine::Node::create();
    line->addChild(line->mpBatch);
    line->autorelease();
    return line;
}

// The first point only gets stored: no segment, mark or sound appears until a second one gives the
// line a direction.
void ChalkLine::AddPoint(const StarPoint& point) {
    mvPoints.push_back(point);
    if (mvPoints.size() < 2) return;
    const StarPoint& a = mvPoints[mvPoints.size() - 2];
    float dx = point.x - a.x;
    float dy = point.y - a.y;
    float length = std::sqrt(dx * dx + dy * dy);
    float angle = std::atan2(dy, dx) * 57.29578f;
    // The length tells neighbours in a row or column from diagonal ones, which use another image.
    // The straight image needs a quarter turn more: a step of (0, 100) has angle 90 and is rotated
    // by -180, while a step of (100, 100) is about 141 long and is rotated by -45.
    bool straight = length < 110.f;
    if (straight) angle += 90.f;
    const char* frame =
        straight ? (meMapLook ? "line_dashed_2.png" : "line_2.png") : (meMapLook ? "line_dashed_3.png" : "line_3.png");
    engine::Sprite* segment = engine::Sprite::createWithSpriteFrameName(frame);
    if (!segment) segment = engine::Sprite::create();
    segment->setPosition(engine::Vec2((a.x + point.x) * 0.5f, (a.y + point.y) * 0.5f));
    // Clockwise engine rotation: the line's direction angle is counter-clockwise.
    segment->setRotation(-angle);
    segment->setScale(Puzzle::sfPuzzlesScale);
    segment->setTag(kSegmentTag);
    mpBatch->addChild(segment, 1);
    mvSegments.push_back(segment);
    PlayDrawLineSound();
    ValidateStartStop();
    ValidateStarsCount();
}

void ChalkLine::RemoveLastPoint() {
    if (!mvPoints.empty()) mvPoints.pop_back();
    if (!mvSegments.empty()) {
        mvSegments.back()->removeFromParentAndCleanup(true);
        mvSegments.pop_back();
        PlayDrawLineSound();
    }
    ValidateStarsCount();
    ValidateStartStop();
}

// Shortens the line from its start. A lone point has no segment and is left alone.
void ChalkLine::RemoveFirstPoint() {
    if (!mvSegments.empty()) {
        if (engine::Node* start = mpBatch->getChildByTag(kStartMarkTag)) {
            // Done before the erase, while index 1 is still the point that becomes the new start.
            // With only two points no line will remain, so the mark goes.
            if (mvPoints.size() < 3)
                start->removeFromParentAndCleanup(true);
            else
                start->setPosition(engine::Vec2(mvPoints[1].x, mvPoints[1].y));
        }
        mvPoints.erase(mvPoints.begin());
        mvSegments.front()->removeFromParentAndCleanup(true);
        mvSegments.erase(mvSegments.begin());
        PlayDrawLineSound();
        // Removing the last segment leaves a single point, which is dropped too, so the validation
        // below finds an empty line and draws no marks.
        if (mvSegments.empty()) {
            mvStarPointIndices.clear();
            mvPoints.clear();
            mvStars.clear();
            mpBatch->removeAllChildrenWithCleanup(true);
        }
    }
    ValidateStarsCount();
    ValidateStartStop();
}

void ChalkLine::ClearLine() {
    mvStarPointIndices.clear();
    mvPoints.clear();
    mvSegments.clear();
    mvStars.clear();
    if (mpBatch) mpBatch->removeAllChildrenWithCleanup(true);
}

engine::Sprite* ChalkLine::MakeMark(int tag, const StarPoint& at) {
    engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName(meMapLook ? "line_dashed_1.png" : "line_1.png");
    if (!mark) mark = engine::Sprite::create();
    mark->setTag(tag);
    mark->setScale(1.5f * Puzzle::sfPuzzlesScale);
    mark->setPosition(engine::Vec2(at.x, at.y));
    mpBatch->addChild(mark, 1);
    return mark;
}

// Creates the start mark if it is missing but never moves it; RemoveFirstPoint does that. The end
// mark follows the last point and exists only from two points on.
void ChalkLine::ValidateStartStop() {
    if (!mvPoints.empty() && !mpBatch->getChildByTag(kStartMarkTag)) MakeMark(kStartMarkTag, mvPoints.front());
    engine::Node* end = mpBatch->getChildByTag(kEndMarkTag);
    if (mvPoints.size() < 2) {
        if (end) end->removeFromParentAndCleanup(true);
        return;
    }
    if (end)
        end->setPosition(engine::Vec2(mvPoints.back().x, mvPoints.back().y));
    else
        MakeMark(kEndMarkTag, mvPoints.back());
}

// Segments plus one is the number of chained tiles. With a minimum of 3, one segment is grey and
// two are not. The default minimum of -1 never greys the line.
bool ChalkLine::IsGreyNow() const {
    return mbForcedInactive || static_cast<int>(mvSegments.size()) + 1 < miMinimumLength;
}

void ChalkLine::ValidateStarsCount() {
    SetGreyColor(IsGreyNow());
    // Stars already shown stay as they are when stars are switched off or have no spacing.
    if (miStarSpacing <= 0 || !mbStarsEnabled) return;
    int counted = 0;
    for (const StarPoint& point : mvPoints)
        if (!point.mbExcluded) ++counted;
    // One star per full group of counted points: 7 points at a spacing of 3 give 2 stars. A limit
    // of -1 means no cap.
    int wanted = counted / miStarSpacing;
    if (miStarLimit != -1) wanted = std::min(wanted, miStarLimit);
    while (static_cast<int>(mvStars.size()) > wanted) {
        mvStars.back()->removeFromParentAndCleanup(true);
        mvStars.pop_back();
        mvStarPointIndices.pop_back();
    }
    while (static_cast<int>(mvStars.size()) < wanted) {
        // Each stored index is the one just past the star's point, so the next search resumes
        // there. At a spacing of 3 with nothing excluded, the first star sits on point 2 and
        // stores 3, the second sits on point 5 and stores 6.
        int index = mvStarPointIndices.empty() ? 0 : mvStarPointIndices.back();
        int passed = 0;
        while (index < static_cast<int>(mvPoints.size()) && passed < miStarSpacing) {
            if (!mvPoints[static_cast<size_t>(index)].mbExcluded) ++passed;
            ++index;
        }
        const StarPoint& on = mvPoints[static_cast<size_t>(std::max(index - 1, 0))];
        engine::Sprite* star = engine::Sprite::createWithSpriteFrameName(msStarImage);
        if (!star) star = engine::Sprite::create();
        star->setScale(mfStarScale * Puzzle::sfPuzzlesScale);
        star->setPosition(engine::Vec2(on.x, on.y));
        if (mpBoard && (mpBoard->GetBoardMode() == kBoardModeField || mpBoard->GetBoardMode() == kBoardModeMine))
            star->runAction(engine::RepeatForever::create(engine::RotateBy::create(4.f, 360.f)));
        mpBatch->addChild(star, 3);
        mvStars.push_back(star);
        mvStarPointIndices.push_back(index);
        PlayOnce(92);
    }
    // Repeated because stars added above were not yet in the batch at the first call.
    SetGreyColor(IsGreyNow());
}

void ChalkLine::SetStarsSpaceBetween(int spacing) {
    if (spacing == miStarSpacing) return;
    miStarSpacing = spacing;
    if (spacing != -1) {
        ValidateStarsCount();
        return;
    }
    // ValidateStarsCount returns early at this spacing, so the stars have to be removed here.
    while (!mvStars.empty()) {
        mvStars.back()->removeFromParentAndCleanup(true);
        mvStars.pop_back();
    }
    mvStarPointIndices.clear();
}

std::vector<engine::Vec2> ChalkLine::GetStarsWorldPositions() const {
    std::vector<engine::Vec2> positions;
    for (const engine::Sprite* star : mvStars)
        positions.push_back(star->getParent()->convertToWorldSpace(star->getPosition()));
    return positions;
}

void ChalkLine::SetGreyColor(bool grey) {
    mbGrey = grey;
    for (engine::Node* child : mpBatch->getChildren()) {
        child->setColor(grey ? engine::Color3B(10, 10, 10) : engine::Color3B(255, 255, 255));
        child->setOpacity(grey ? 100 : 255);
    }
}

void ChalkLine::UpdateColorization() { SetGreyColor(IsGreyNow()); }

// Forgets the stars without removing their sprites, which stay in the batch until it is emptied.
void ChalkLine::ClearStarsInfo() {
    mvStars.clear();
    mvStarPointIndices.clear();
}

void ChalkLine::PlayDrawLineSound() { PlayOnce(18); }
