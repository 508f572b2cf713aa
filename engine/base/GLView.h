#pragma once
// The view: frame size in pixels, design resolution and the policy that maps one onto the other.

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH };

class GLView : public Ref {
public:
    static GLView* create(const std::string& viewName);
    static GLView* createWithRect(const std::string& viewName, const Rect& rect);

    const std::string& getViewName() const { return mViewName; }
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return mFrameSize; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return mDesignSize; }
    ResolutionPolicy getResolutionPolicy() const { return mPolicy; }

    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return mScaleX; }
    float getScaleY() const { return mScaleY; }
    /// Where the design area lies in the frame, in pixels (origin bottom-left).
    const Rect& getViewPortRect() const { return mViewPortRect; }

    /// Frame pixel (origin top-left, y down) to design point (origin bottom-left, y up).
    Vec2 convertToGL(const Vec2& framePoint) const;
    Vec2 convertToUI(const Vec2& designPoint) const;

private:
    GLView() = default;
    void updateDesignResolution();

    std::string mViewName;
    Size mFrameSize{2048.f, 1536.f};
    Size mDesignSize{2048.f, 1536.f};
    ResolutionPolicy mPolicy = ResolutionPolicy::SHOW_ALL;
    float mScaleX = 1.f;
    float mScaleY = 1.f;
    Rect mViewPortRect{0.f, 0.f, 2048.f, 1536.f};
};

}  // namespace engine
