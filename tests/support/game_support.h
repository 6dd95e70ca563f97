#pragma once
// What the game and play suites share: a fresh process's globals and the host glue's start-up.
#include <string>
#include <variant>
#include <vector>

#include "app/GameApplication.h"
#include "core/Globals.h"
#include "app/LibraryInit.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "host/Host.h"
#include "host/InProcessHost.h"

namespace game_support {

/// The game's process-wide state back at its values of a fresh process.
inline void resetGameGlobals() {
    isIphone5 = false;
    I5_Width = 0;
    isIphone = false;
    LanguageID = 13;
    music = 1;
    effects = 1;
    only_once_music = 0;
    which_level = 0;
    eye_frame_value = 0;
    ScalePixels = 100;
}

/// The app as the host glue starts it: the init entry, then the GL attributes and the launch.
inline void launchApp() {
    moonclinic_library_init(nullptr);
    GameApplication::getInstance()->run();
}

/// The class of each level's first scene, by level number (entry 0 unused).
inline const char* const kFirstScenes[12] = {"",
                                             "Ear_surgeryView",
                                             "MirelHandSurgeryPhase",
                                             "Leg_ModelView",
                                             "StomachView_Story",
                                             "Throat_doctor_view",
                                             "Velmira_drop_clean",
                                             "FluDoctor",
                                             "game_solemender_view",
                                             "Foot_SurgeryView",
                                             "Cut_Wise_View",
                                             "ResurrectionView1"};

/// The text arguments of every call of the host method `method`, in order.
inline std::vector<std::string> hostArgsOf(const std::string& method) {
    std::vector<std::string> out;
    for (const auto& call : engine::Host::inProcess()->callsOf(method))
        for (const auto& arg : call.args)
            if (const auto* text = std::get_if<std::string>(&arg)) out.push_back(*text);
    return out;
}

/// Whether a captured log line (of any kind) reads exactly `text`.
inline bool logged(const std::string& text) {
    for (const auto& line : engine::LogCapture::instance().lines())
        if (line.text == text) return true;
    return false;
}

/// How often the effect `file` was started since the engine booted.
inline int timesPlayed(const std::string& file) {
    int count = 0;
    for (const auto& event : engine::AudioEngine::getInstance()->events())
        if (event.kind == engine::AudioEventKind::PlayEffect && event.file == file) ++count;
    return count;
}

}  // namespace game_support
