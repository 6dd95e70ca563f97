#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/Recording.h"

namespace engine {

/// What an audio call did, for the event log.
enum class AudioEventKind {
    PlayMusic,
    StopMusic,
    PauseMusic,
    ResumeMusic,
    MusicVolume,
    PlayEffect,
    StopEffect,
    StopAllEffects,
    PauseAllEffects,
    ResumeAllEffects,
    EffectsVolume,
};

/// One recorded audio call.
struct AudioEvent {
    double time = 0;  ///< the game clock when it happened
    AudioEventKind kind = AudioEventKind::PlayEffect;
    std::string file;  ///< the sound named (plays; stops of a playing effect)
    bool loop = false;
    unsigned id = 0;    ///< the effect id (plays and stops of effects)
    float volume = 1;   ///< the new volume for volume events, else the volume in force
    float pitch = 1, pan = 0, gain = 1;  ///< as given to playEffect
};

/// The headless sound system: nothing is heard; every call is recorded with the game clock,
/// and the set of playing sounds is kept as a real backend would.
///
/// Effects get ids 1, 2, 3... An empty file name plays nothing: it returns 0 and records
/// nothing. A file that no asset folder has is reported missing on every play and still
/// "plays". Looped effects play until stopped; one-shots until stopped, or until their clip
/// length has run (paused time does not count): the length set with setClipLength, else the one
/// the sound file's header tells, read once per file. A one-shot whose length is not known plays
/// until stopped. Muted music plays on.
class AudioEngine {
public:
    /// A playing (or paused) effect.
    struct PlayingEffect {
        unsigned id = 0;
        std::string file;
        bool loop = false;
        bool paused = false;
        double playedBefore = 0;  ///< play time accumulated before the last resume
        double resumedAt = 0;     ///< clock time of the start or last resume
    };

    /// The one instance of the process.
    static AudioEngine* getInstance();
    /// The name of an event kind for traces ("playEffect", "stopAllEffects"...).
    static const char* kindName(AudioEventKind kind);

    /// Uses `clock` (seconds) to time events; the default reads 0.
    void setClock(std::function<double()> clock);
    /// The current game clock.
    double now() const;

    /// Starts `file` as the background music, replacing the current track.
    void playBackgroundMusic(const std::string& file, bool loop = false);
    /// Stops the background music.
    void stopBackgroundMusic();
    /// Pauses the background music (it is then not playing).
    void pauseBackgroundMusic();
    /// Resumes paused background music.
    void resumeBackgroundMusic();
    /// Whether a track plays (muted counts as playing, paused does not).
    bool isBackgroundMusicPlaying() const;
    /// The current track ("" when none).
    std::string currentBackgroundMusic() const;
    /// Sets the music volume, clamped to 0..1.
    void setBackgroundMusicVolume(float volume);
    /// The music volume.
    float getBackgroundMusicVolume() const { return musicVolume_; }

    /// Plays an effect and returns its id (0 for an empty name).
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    /// Stops one effect; stale and 0 ids are harmless.
    void stopEffect(unsigned id);
    /// Stops every effect.
    void stopAllEffects();
    /// Pauses every playing effect.
    void pauseAllEffects();
    /// Resumes the effects that pauseAllEffects paused.
    void resumeAllEffects();
    /// Sets the effects volume, clamped to 0..1.
    void setEffectsVolume(float volume);
    /// The effects volume.
    float getEffectsVolume() const { return effectsVolume_; }

    /// Whether effect `id` is in the playing set (paused effects count).
    bool isEffectPlaying(unsigned id) const;
    /// Whether effect `id` is paused.
    bool isEffectPaused(unsigned id) const;
    /// The ids of the playing set, oldest first.
    std::vector<unsigned> playingEffects() const;
    /// The playing effect `id`, or nullptr.
    const PlayingEffect* effect(unsigned id) const;

    /// Gives `file` a known length, so one-shots of it end by themselves (over what its file says).
    void setClipLength(const std::string& file, double seconds);
    /// The length one-shots of `file` play for: the one set, else the one its file tells (read
    /// now if not read before); negative when not known.
    double clipLength(const std::string& file);

    /// Every call recorded since the last reset or clear.
    const Recording<AudioEvent>& events() const { return events_; }
    /// Forgets the recorded events.
    void clearEvents() { events_.clear(); }
    /// Called with each new event (for the runner's trace).
    void setListener(std::function<void(const AudioEvent&)> listener);
    /// Back to the start: nothing plays, ids from 1, volumes 1, no clip lengths (set or read),
    /// no events, default clock, no listener.
    void reset();

private:
    AudioEngine() = default;
    bool ended(const PlayingEffect& e) const;
    double playedFor(const PlayingEffect& e) const;
    void prune();
    void record(AudioEvent event);
    void checkAsset(const std::string& file);

    std::function<double()> clock_;
    std::function<void(const AudioEvent&)> listener_;
    Recording<AudioEvent> events_;
    std::map<std::string, double> clipLengths_;
    std::map<std::string, double> fileLengths_;  // read from the files; negative: not told
    std::vector<PlayingEffect> playing_;
    unsigned nextId_ = 1;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::string music_;
    bool musicLoop_ = false;
    bool musicPaused_ = false;
    double musicPlayedBefore_ = 0;
    double musicResumedAt_ = 0;
};

}  // namespace engine
