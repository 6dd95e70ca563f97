#pragma once
#include <string>

#include "base/Geometry.h"
#include "base/Ref.h"

namespace engine {

/// How the design space is laid over the window.
enum class ResolutionPolicy {
    /// Both axes stretched independently: no border, no crop.
    EXACT_FIT,
    /// One scale for both axes, the window filled, the overflow cropped.
    NO_BORDER,
    /// One scale for both axes, all of the design space shown, borders left over.
    SHOW_ALL,
    /// No design resolution set: design points are window pixels.
    UNKNOWN,
};

/// The bits of the GL context the app asks for, in the order the host takes them.
struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

/// The window: its frame size in pixels and the design resolution laid over it.
/// Headless: nothing is shown, the sizes only drive the coordinate conversions.
class GLView : public Ref {
public:
    /// A new autoreleased view named `viewName`, framed at the default frame size.
    static GLView* create(const std::string& viewName);
    /// A new autoreleased view named `viewName` with a frame of `frameSize` pixels.
    static GLView* createWithFrameSize(const std::string& viewName, const Size& frameSize);
    /// An unnamed view; init() gives it its frame.
    GLView();
    /// Set-up for create(); false for a non-positive frame.
    bool init(const std::string& viewName, const Size& frameSize);

    /// The frame size new views get (1024 x 768 unless a test changes it).
    static Size getDefaultFrameSize();
    /// Changes the frame size of views created from now on.
    static void setDefaultFrameSize(const Size& size);
    /// The context attributes asked for by the app.
    static GLContextAttrs getGLContextAttrs();
    /// Records the context attributes the app asks for.
    static void setGLContextAttrs(const GLContextAttrs& attrs);

    /// The view's name.
    const std::string& getViewName() const { return viewName_; }
    /// The window size in pixels.
    const Size& getFrameSize() const { return frameSize_; }
    /// Changes the window size (the design resolution is laid over it again).
    void setFrameSize(float width, float height);
    /// Lays a design space of `width` x `height` points over the window under `policy`.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    /// The design size (the frame size when none is set).
    Size getDesignResolutionSize() const;
    /// The policy in use (UNKNOWN when no design resolution is set).
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    /// The part of the design space that is on screen.
    Size getVisibleSize() const;
    /// The lower left corner of the visible part of the design space.
    Vec2 getVisibleOrigin() const;
    /// Pixels per design point, horizontally.
    float getScaleX() const { return scaleX_; }
    /// Pixels per design point, vertically.
    float getScaleY() const { return scaleY_; }
    /// A view point (pixels, y down) in design points (y up).
    Vec2 convertToGL(const Vec2& viewPoint) const;
    /// A design point (y up) in view pixels (y down).
    Vec2 convertToUI(const Vec2& glPoint) const;

private:
    void updateScale();

    std::string viewName_;
    Size frameSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::UNKNOWN;
    float scaleX_ = 1, scaleY_ = 1;
    Vec2 viewportOrigin_;  // pixels from the window's lower left to the design origin
};

}  // namespace engine
