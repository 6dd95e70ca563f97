#pragma once
#include <string>

#include "runtime/Director.h"

/// Room for the host's banner: the host reports how much of the height the game keeps, the
/// running scene is squeezed to it, and every later scene is given the same squeeze by the
/// scene switches.
class BannerRoom {
public:
    /// How a host report reads.
    enum class Reading { Ok, NoDigits, Negative, Overflow, AboveOne };

    /// Reads the host's decimal text as the C library's string-to-int does (blanks, sign,
    /// digits up to the first other character) without overflowing; Ok only for 0 to 99.
    static Reading readHostNumber(const std::string& text, int& number);
    /// A short description of a reading for log lines.
    static const char* describe(Reading reading);
    /// The host's report, on the main thread: sets ScalePixels and squeezes the running scene;
    /// a text that reads other than Ok is ignored with a log line.
    static void applyHostReport(const std::string& text);

    /// Installs the scene-switch hook on the director.
    static void install();
    /// The hook: after a queued replace the incoming scene gets "Scale_Ratio"; after a queued
    /// push or pop it gets "AdScaleRatio" when the host asked for it.
    static void onSceneSwitch(engine::SceneSwitch kind, engine::Scene* running, engine::Scene* incoming,
                              bool queued);
    /// Whether a stored ratio may be applied to a scene: in (0, 1].
    static bool isUsableRatio(float ratio);
};
