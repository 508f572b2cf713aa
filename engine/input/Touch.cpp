/*
 * Shifts the current point to the previous one on each update and converts the stored view points
 * to GL on request.
 */
#include "engine/input/Touch.h"

#include "engine/base/Director.h"

namespace engine {

void Touch::setTouchInfo(int id, float viewX, float viewY) {
    mId = id;
    mPrevPoint = mPoint;
    mPoint = Vec2(viewX, viewY);
    // On the first call all three points coincide, so getDelta gives zero.
    if (!mStartPointCaptured) {
        mStartPoint = mPoint;
        mPrevPoint = mPoint;
        mStartPointCaptured = true;
    }
}

Vec2 Touch::getLocation() const { return Director::getInstance()->convertToGL(mPoint); }
Vec2 Touch::getPreviousLocation() const { return Director::getInstance()->convertToGL(mPrevPoint); }
Vec2 Touch::getStartLocation() const { return Director::getInstance()->convertToGL(mStartPoint); }

}  // namespace engine
