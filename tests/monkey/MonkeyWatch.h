#pragma once
// What the monkey fails a run on besides a crash, a sanitizer report and a leak, checked frame by
// frame as play goes: the log and the engine's records keep only their newest entries, so a long
// run would lose early reports if they were looked for at the end.
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/RefPtr.h"
#include "io/FileUtils.h"
#include "runtime/Director.h"
#include "runtime/EventDispatcher.h"
#include "runtime/TransitionScene.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "testing/Driver.h"

namespace monkey {

/// Counts assertion reports and missing assets as they come, and finds, frame by frame, a tool
/// left held with every finger up and a sound loop playing on after the scene that started it.
class MonkeyWatch {
public:
    /// The tool the scene headed by `layer` records as held, or null.
    using HeldTool = std::function<engine::Node*(engine::Node* layer)>;
    /// Seconds a tool may stay recorded as held with every finger up and no input.
    static constexpr double kStrandedSeconds = 5;

    explicit MonkeyWatch(HeldTool heldTool) : heldTool_(std::move(heldTool)) {}
    ~MonkeyWatch() { detach(); }
    MonkeyWatch(const MonkeyWatch&) = delete;
    MonkeyWatch& operator=(const MonkeyWatch&) = delete;

    /// Starts watching the engine `driver` booted (again after every boot: a boot drops the
    /// listeners); `onFrame` runs at the start of every frame.
    void attach(engine::Driver& driver, std::function<void()> onFrame = nullptr) {
        detach();
        attached_ = true;
        onFrame_ = std::move(onFrame);
        logSink_ = engine::LogCapture::instance().addSink([this](const engine::LogLine& line) {
            if (line.kind == engine::LogLine::Kind::Assertion) note(assertions_, assertionTexts_, line.text);
        });
        missingListener_ = engine::FileUtils::getInstance()->addMissingAssetListener(
            [this](const std::string& name) { note(missing_, missingNames_, name); });
        // Loops are owned by the scene running as they start.
        driver.setTraceListener([this](const engine::TraceLine& line) {
            if (line.kind == "sound") noteLoops();
        });
        driver_ = &driver;
        engine::Director::getInstance()->setFrameStartHook([this] { frame(); });
    }
    /// Stops watching and lets go of the scenes it kept.
    void detach() {
        if (!attached_) return;
        attached_ = false;
        engine::LogCapture::instance().removeSink(logSink_);
        engine::FileUtils::getInstance()->removeMissingAssetListener(missingListener_);
        engine::Director::getInstance()->setFrameStartHook(nullptr);
        if (driver_) driver_->setTraceListener(nullptr);
        driver_ = nullptr;
        loops_.clear();
        candidate_ = reported_ = nullptr;
        onFrame_ = nullptr;
    }

    /// Assertion reports since the watch was made, and the first few of them.
    int assertions() const { return assertions_; }
    const std::vector<std::string>& assertionTexts() const { return assertionTexts_; }
    /// Missing assets reported since the watch was made, and the first few names.
    int missing() const { return missing_; }
    const std::vector<std::string>& missingNames() const { return missingNames_; }
    /// Stranded tools and loops left playing, each once, with the game time.
    const std::vector<std::string>& faults() const { return faults_; }

    /// Whether the scene records a tool as held while every finger is up: the monkey then rests
    /// long enough for a stranded tool to show.
    bool toolHeldWithFingersUp() const { return fingersDown() == 0 && heldNow() != nullptr; }

private:
    struct Loop {
        std::string file;
        std::vector<engine::RefPtr<engine::Scene>> owners;  // the running scene, both sides of a transition
    };

    static void note(int& count, std::vector<std::string>& first, const std::string& text) {
        ++count;
        if (first.size() < 5) first.push_back(text);
    }
    static std::vector<engine::Scene*> scenesNow() {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        std::vector<engine::Scene*> scenes{running};
        if (auto* transition = dynamic_cast<engine::TransitionScene*>(running)) {
            scenes.push_back(transition->getInScene());
            scenes.push_back(transition->getOutScene());
        }
        return scenes;
    }
    static std::size_t fingersDown() {
        return engine::Director::getInstance()->getEventDispatcher()->getActiveTouchCount();
    }
    engine::Node* heldNow() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene || scene->getChildren().empty() || !heldTool_) return nullptr;
        return heldTool_(scene->getChildren().front().get());
    }
    void fault(const std::string& what) {
        faults_.push_back(engine::formatString("%.3f s: ", engine::Director::getInstance()->getTotalTime()) + what);
    }

    static std::string ownerNames(const Loop& loop) {
        std::string names;
        for (const auto& owner : loop.owners) {
            if (dynamic_cast<engine::TransitionScene*>(owner.get())) continue;
            names += (names.empty() ? "" : " or ") + engine::Driver::sceneName(owner.get());
        }
        return names;
    }

    void noteLoops() {
        auto* audio = engine::AudioEngine::getInstance();
        for (unsigned id : audio->playingEffects()) {
            const auto* effect = audio->effect(id);
            if (!effect || !effect->loop || loops_.count(id)) continue;
            Loop loop{effect->file, {}};
            for (engine::Scene* scene : scenesNow())
                if (scene) loop.owners.emplace_back(scene);
            loops_.emplace(id, std::move(loop));
        }
    }

    void frame() {
        noteLoops();  // those that started before the watch did
        auto* audio = engine::AudioEngine::getInstance();
        const std::vector<engine::Scene*> now = scenesNow();
        for (auto it = loops_.begin(); it != loops_.end();) {
            bool ownerRuns = it->second.owners.empty();  // started before any scene: nobody to outlive
            for (const auto& owner : it->second.owners)
                for (engine::Scene* scene : now) ownerRuns = ownerRuns || owner.get() == scene;
            if (!audio->isEffectPlaying(it->first)) {
                it = loops_.erase(it);
            } else if (!ownerRuns) {
                fault("the sound loop \"" + it->second.file + "\" (id " + std::to_string(it->first) +
                      ") plays on after the scene that started it (" + ownerNames(it->second) + ") is gone");
                it = loops_.erase(it);
            } else {
                ++it;
            }
        }

        const double clock = engine::Director::getInstance()->getTotalTime();
        engine::Node* held = fingersDown() == 0 ? heldNow() : nullptr;
        if (held != candidate_) {
            candidate_ = held;
            heldSince_ = clock;
        } else if (held && held != reported_ && clock - heldSince_ >= kStrandedSeconds) {
            fault("a tool (" + engine::Driver::classNameOf(held) + ") is still held with every finger up for " +
                  engine::formatString("%g", kStrandedSeconds) + " s in " + engine::Driver::sceneName(now.front()));
            reported_ = held;
        }
        if (onFrame_) onFrame_();
    }

    HeldTool heldTool_;
    bool attached_ = false;
    engine::Driver* driver_ = nullptr;
    std::function<void()> onFrame_;
    int logSink_ = 0;
    int missingListener_ = 0;
    int assertions_ = 0;
    int missing_ = 0;
    std::vector<std::string> assertionTexts_;
    std::vector<std::string> missingNames_;
    std::vector<std::string> faults_;
    std::map<unsigned, Loop> loops_;
    engine::Node* candidate_ = nullptr;  // held with every finger up since heldSince_
    engine::Node* reported_ = nullptr;
    double heldSince_ = 0;
};

}  // namespace monkey
