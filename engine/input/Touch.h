#pragma once
// One finger: locations in view (frame pixels, y down) and GL (design points, y up) coordinates.

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Touch : public Ref {
public:
    Touch() = default;
    /// Sets the view location; the first call also sets the start location.
    void setTouchInfo(int id, float viewX, float viewY);
    int getID() const { return mId; }

    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    Vec2 getStartLocation() const;
    Vec2 getDelta() const { return getLocation() - getPreviousLocation(); }
    Vec2 getLocationInView() const { return mPoint; }
    Vec2 getPreviousLocationInView() const { return mPrevPoint; }
    Vec2 getStartLocationInView() const { return mStartPoint; }

private:
    int mId = 0;
    bool mStartPointCaptured = false;
    Vec2 mStartPoint;
    Vec2 mPoint;
    Vec2 mPrevPoint;
};

}  // namespace engine
