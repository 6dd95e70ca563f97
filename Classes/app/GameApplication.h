#pragma once
#include "toolkit/AppServices.h"

// The engine layer has no application class, so the game brings its own base: the virtuals the
// engine's host glue calls at fixed moments, plus the two the game adds.

/// The one application object of the process, seen by its life-cycle handlers.
class GameApplication : public AppServices {
public:
    /// Registers this object as the application object.
    GameApplication();
    /// Unregisters this object.
    ~GameApplication() override;
    GameApplication(const GameApplication&) = delete;
    GameApplication& operator=(const GameApplication&) = delete;

    /// The application object, or null before the library init entry made it.
    static GameApplication* getInstance();

    /// The surface is ready: prepares the process and runs the first scene.
    virtual bool applicationDidFinishLaunching() = 0;
    /// The app left the screen.
    virtual void applicationDidEnterBackground() = 0;
    /// The app came back.
    virtual void applicationWillEnterForeground() = 0;
    /// Sets the GL context attributes before the surface exists.
    virtual void initGLContextAttrs() = 0;

    /// The device language as an index of the language table (13 when it has none).
    int getCurrentLanguageID() override;
    /// Asks the host for a full-screen advertisement.
    void ShowFullScreenAd() override;

    /// What the host glue does once the surface exists: the GL attributes, then the launch.
    bool run();
};
