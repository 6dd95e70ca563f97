/*
 * Maps a design space onto a window by keeping a scale per axis and a pixel offset. Setters that
 * change the frame, the design size or the policy end in updateScale(), and the conversions and
 * visible-area queries read what it stored. The default frame size and context attributes are
 * shared by all views.
 */
#include "runtime/GLView.h"

#include <algorithm>

namespace engine {

namespace {
Size defaultFrameSize{1024, 768};
GLContextAttrs contextAttrs;
}  // namespace

GLView* GLView::create(const std::string& viewName) { return createWithFrameSize(viewName, defaultFrameSize); }

GLView* GLView::createWithFrameSize(const std::string& viewName, const Size& frameSize) {
    return createAutoreleased<GLView>(viewName, frameSize);
}

GLView::GLView() = default;

bool GLView::init(const std::string& viewName, const Size& frameSize) {
    // A zero frame side would give a zero scale, by which getVisibleSize() and convertToGL()
    // divide; setFrameSize() keeps the same rule.
    if (frameSize.width <= 0 || frameSize.height <= 0) return false;
    viewName_ = viewName;
    frameSize_ = frameSize;
    updateScale();
    return true;
}

Size GLView::getDefaultFrameSize() { return defaultFrameSize; }

void GLView::setDefaultFrameSize(const Size& size) {
    if (size.width > 0 && size.height > 0) defaultFrameSize = size;
}

GLContextAttrs GLView::getGLContextAttrs() { return contextAttrs; }

void GLView::setGLContextAttrs(const GLContextAttrs& attrs) { contextAttrs = attrs; }

void GLView::setFrameSize(float width, float height) {
    if (width <= 0 || height <= 0) return;
    frameSize_ = Size(width, height);
    updateScale();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // Zero sizes are refused because updateScale() divides by them; a refused call leaves the
    // earlier layout in force.
    if (width <= 0 || height <= 0 || policy == ResolutionPolicy::UNKNOWN) return;
    designSize_ = Size(width, height);
    policy_ = policy;
    updateScale();
}

Size GLView::getDesignResolutionSize() const {
    return policy_ == ResolutionPolicy::UNKNOWN ? frameSize_ : designSize_;
}

// With a 1024 x 768 frame and a 512 x 512 design the raw scales are 2 and 1.5. NO_BORDER takes 2
// and gets the origin (0, -128), cropping top and bottom; SHOW_ALL takes 1.5 and gets (128, 0), a
// border at each side.
void GLView::updateScale() {
    viewportOrigin_ = Vec2::ZERO;
    if (policy_ == ResolutionPolicy::UNKNOWN) {
        scaleX_ = scaleY_ = 1;
        return;
    }
    scaleX_ = frameSize_.width / designSize_.width;
    scaleY_ = frameSize_.height / designSize_.height;
    if (policy_ == ResolutionPolicy::NO_BORDER) scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
    if (policy_ == ResolutionPolicy::SHOW_ALL) scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
    // The design space is centred in the window; the origin shifts by half the leftover pixels.
    viewportOrigin_ = Vec2((frameSize_.width - designSize_.width * scaleX_) / 2,
                           (frameSize_.height - designSize_.height * scaleY_) / 2);
}

Size GLView::getVisibleSize() const {
    if (policy_ == ResolutionPolicy::NO_BORDER) return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
    return getDesignResolutionSize();
}

Vec2 GLView::getVisibleOrigin() const {
    if (policy_ == ResolutionPolicy::NO_BORDER) {
        Size visible = getVisibleSize();
        // Half the cropped design points: 512 x 512 shown at scale 2 in 1024 x 768 leaves 512 x
        // 384 visible, so the origin is (0, 64).
        return Vec2((designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2);
    }
    return Vec2::ZERO;
}

Vec2 GLView::convertToGL(const Vec2& viewPoint) const {
    // The view's y grows downwards from the window's top edge.
    float pixelX = viewPoint.x - viewportOrigin_.x;
    float pixelY = frameSize_.height - viewPoint.y - viewportOrigin_.y;
    return Vec2(pixelX / scaleX_, pixelY / scaleY_);
}

// Exact inverse of convertToGL(): scale and shift first, then flip y against the frame height.
Vec2 GLView::convertToUI(const Vec2& glPoint) const {
    float pixelX = glPoint.x * scaleX_ + viewportOrigin_.x;
    float pixelY = glPoint.y * scaleY_ + viewportOrigin_.y;
    return Vec2(pixelX, frameSize_.height - pixelY);
}

}  // namespace engine
