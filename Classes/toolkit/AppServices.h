#pragma once

/// What the toolkit asks of the application object: the language in use and the full-screen
/// advertisement. The start-up's application class implements it; the toolkit never includes the
/// start-up, so it reaches the application only through here.
class AppServices {
public:
    AppServices(const AppServices&) = delete;
    AppServices& operator=(const AppServices&) = delete;

    /// The application's services, or null while no application object exists.
    static AppServices* get();

    /// The device language as an index of the language table (13 when it has none).
    virtual int getCurrentLanguageID() = 0;
    /// Asks the host for a full-screen advertisement.
    virtual void ShowFullScreenAd() = 0;

protected:
    /// Registers this object as the application's services.
    AppServices();
    /// Unregisters this object.
    virtual ~AppServices();
};
