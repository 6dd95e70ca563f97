#pragma once
#include "app/GameApplication.h"

/// The game's application object: the launch sequence and the two life-cycle handlers.
class AppDelegate : public GameApplication {
public:
    /// Becomes the process's application object.
    AppDelegate();
    /// Nothing in the library destroys the application object; the process end does.
    ~AppDelegate() override;

    // The overrides keep the base's slot order: launch, background, foreground, GL attributes.

    /// The launch sequence: view, language, cache reset, text table, banner defaults, tracker,
    /// screen class, display, first scene, bridge hooks. Always true.
    bool applicationDidFinishLaunching() override;
    /// Pauses the engine and the effects and mutes music and effects.
    void applicationDidEnterBackground() override;
    /// Resumes the engine and the effects and restores the volumes of the switches that are on.
    void applicationWillEnterForeground() override;
    /// Red, green, blue, alpha 8 bits, depth 24, stencil 8.
    void initGLContextAttrs() override;

    /// The analytics tracking id of this build.
    static const char* trackingId();
};
