/*
 * Maps a design area onto a frame of pixels. Any change of frame, design size or policy recomputes
 * the scales and the viewport together, and the visible area and both point conversions are
 * derived from them.
 */
#include "engine/base/GLView.h"

#include <algorithm>
#include <cmath>

namespace engine {

GLView* GLView::create(const std::string& viewName) { return createWithRect(viewName, Rect(0.f, 0.f, 2048.f, 1536.f)); }

// Frame and design start out equal, so the scale is 1; the origin of `rect` is not used. The view
// is autoreleased: retain it to keep it past the pool's next drain.
GLView* GLView::createWithRect(const std::string& viewName, const Rect& rect) {
    auto* view = new GLView();
    view->mViewName = viewName;
    view->mFrameSize = rect.size;
    view->mDesignSize = rect.size;
    view->updateDesignResolution();
    view->autorelease();
    return view;
}

void GLView::setFrameSize(float width, float height) {
    mFrameSize = Size(width, height);
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0.f || height <= 0.f) return;
    mDesignSize = Size(width, height);
    mPolicy = policy;
    updateDesignResolution();
}

// For a 1920x1080 frame and a 1024x768 design the raw scales are 1.875 and 1.40625. SHOW_ALL takes
// the smaller: a 1440x1080 viewport with 240 pixels free on either side. NO_BORDER takes the
// larger: 1920x1440, starting at y = -180.
void GLView::updateDesignResolution() {
    if (mDesignSize.width <= 0.f || mDesignSize.height <= 0.f) return;
    mScaleX = mFrameSize.width / mDesignSize.width;
    mScaleY = mFrameSize.height / mDesignSize.height;
    switch (mPolicy) {
        case ResolutionPolicy::SHOW_ALL:
            mScaleX = mScaleY = std::min(mScaleX, mScaleY);
            break;
        case ResolutionPolicy::NO_BORDER:
            mScaleX = mScaleY = std::max(mScaleX, mScaleY);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            mScaleX = mScaleY;
            // The design width passed in is overwritten: in the example above, 1920 / 1.40625
            // rounds up to 1366, so the design area leaves no gap at the sides.
            mDesignSize.width = std::ceil(mFrameSize.width / mScaleX);
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            mScaleY = mScaleX;
            mDesignSize.height = std::ceil(mFrameSize.height / mScaleY);
            break;
        case ResolutionPolicy::EXACT_FIT:
            break;
    }
    float w = mDesignSize.width * mScaleX;
    float h = mDesignSize.height * mScaleY;
    mViewPortRect = Rect((mFrameSize.width - w) / 2.f, (mFrameSize.height - h) / 2.f, w, h);
}

Size GLView::getVisibleSize() const {
    if (mPolicy == ResolutionPolicy::NO_BORDER) return {mFrameSize.width / mScaleX, mFrameSize.height / mScaleY};
    return mDesignSize;
}

Vec2 GLView::getVisibleOrigin() const {
    if (mPolicy == ResolutionPolicy::NO_BORDER) {
        // Half of what is cropped, in design units: a height of 768 with 1080 / 1.875 = 576
        // visible starts at y = 96.
        return {(mDesignSize.width - mFrameSize.width / mScaleX) / 2.f,
                (mDesignSize.height - mFrameSize.height / mScaleY) / 2.f};
    }
    return {};
}

Vec2 GLView::convertToGL(const Vec2& framePoint) const {
    float x = (framePoint.x - mViewPortRect.origin.x) / mScaleX;
    // Flips y before taking off the viewport origin, which is measured from the bottom;
    // convertToUI() undoes these steps in reverse order.
    float yFromBottom = (mFrameSize.height - framePoint.y) - mViewPortRect.origin.y;
    return {x, yFromBottom / mScaleY};
}

Vec2 GLView::convertToUI(const Vec2& designPoint) const {
    float x = designPoint.x * mScaleX + mViewPortRect.origin.x;
    float yFromBottom = designPoint.y * mScaleY + mViewPortRect.origin.y;
    return {x, mFrameSize.height - yFromBottom};
}

}  // namespace engine
