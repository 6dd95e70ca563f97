/*
 * Models sound playback as bookkeeping over a clock: the play, stop, pause and volume calls change
 * the state and pass an event to record, which stamps it, stores it and tells the listener.
 * Nothing ticks in the background; whether a one-shot or an unlooped track is over is worked out
 * on demand by comparing its played time with a known length. Queries treat an ended effect as
 * gone at once, while its entry stays in the list until a later call such as playEffect prunes it.
 */
#include "audio/AudioEngine.h"

#include <algorithm>

#include "audio/SoundLength.h"
#include "io/FileUtils.h"

namespace engine {

namespace {
// NaN compares unequal even to itself, which is what the first test detects; the range comparisons
// in std::clamp are false for NaN and could let it through.
float clampVolume(float v) { return v != v ? 0.0f : std::clamp(v, 0.0f, 1.0f); }  // NaN mutes
}  // namespace

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine instance;
    return &instance;
}

const char* AudioEngine::kindName(AudioEventKind kind) {
    switch (kind) {
        case AudioEventKind::PlayMusic: return "playMusic";
        case AudioEventKind::StopMusic: return "stopMusic";
        case AudioEventKind::PauseMusic: return "pauseMusic";
        case AudioEventKind::ResumeMusic: return "resumeMusic";
        case AudioEventKind::MusicVolume: return "musicVolume";
        case AudioEventKind::PlayEffect: return "playEffect";
        case AudioEventKind::StopEffect: return "stopEffect";
        case AudioEventKind::StopAllEffects: return "stopAllEffects";
        case AudioEventKind::PauseAllEffects: return "pauseAllEffects";
        case AudioEventKind::ResumeAllEffects: return "resumeAllEffects";
        case AudioEventKind::EffectsVolume: return "effectsVolume";
    }
    return "?";
}

void AudioEngine::setClock(std::function<double()> clock) { clock_ = std::move(clock); }

double AudioEngine::now() const { return clock_ ? clock_() : 0.0; }

void AudioEngine::setListener(std::function<void(const AudioEvent&)> listener) { listener_ = std::move(listener); }

// The event is stored before the listener runs, so a listener that reads events() already finds it
// there.
void AudioEngine::record(AudioEvent event) {
    event.time = now();
    events_.push_back(event);
    if (listener_) listener_(event);
}

void AudioEngine::checkAsset(const std::string& file) {
    if (!FileUtils::getInstance()->isFileExist(file)) FileUtils::getInstance()->reportMissingAsset(file);
}

// Adds the stretches finished by a pause to the one still running. Started at 10, paused at 13 and
// resumed at 20, an effect has played 3 + (22 - 20) = 5 seconds at time 22.
double AudioEngine::playedFor(const PlayingEffect& e) const {
    return e.playedBefore + (e.paused ? 0.0 : now() - e.resumedAt);
}

// A length from setClipLength wins over one read from the file, and an effect with neither never
// ends by itself. This lookup opens no file; it relies on playEffect having filled fileLengths_.
bool AudioEngine::ended(const PlayingEffect& e) const {
    if (e.loop) return false;
    auto it = clipLengths_.find(e.file);
    if (it == clipLengths_.end()) {
        it = fileLengths_.find(e.file);  // read when the effect started
        if (it == fileLengths_.end() || it->second < 0) return false;
    }
    return playedFor(e) >= it->second;
}

double AudioEngine::clipLength(const std::string& file) {
    if (auto it = clipLengths_.find(file); it != clipLengths_.end()) return it->second;
    // The -1 goes in before the file is read, so a file whose length cannot be told is remembered
    // as unknown and is not opened again on the next play.
    auto [it, added] = fileLengths_.emplace(file, -1.0);
    if (added) {
        const std::optional<double> seconds = readSoundLength(FileUtils::getInstance()->fullPathForFilename(file));
        if (seconds) it->second = *seconds;
    }
    return it->second;
}

void AudioEngine::prune() {
    std::erase_if(playing_, [this](const PlayingEffect& e) { return ended(e); });
}

// --- music ------------------------------------------------------------------------------------

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    if (file.empty()) return;
    music_ = file;
    musicLoop_ = loop;
    musicPaused_ = false;
    musicPlayedBefore_ = 0;
    musicResumedAt_ = now();
    AudioEvent event;
    event.kind = AudioEventKind::PlayMusic;
    event.file = file;
    event.loop = loop;
    event.volume = musicVolume_;
    record(event);
    checkAsset(file);
}

void AudioEngine::stopBackgroundMusic() {
    AudioEvent event;
    event.kind = AudioEventKind::StopMusic;
    // Taken before music_ is cleared, so the event names the track being stopped; it is empty when
    // there was none or the track had already run out.
    event.file = currentBackgroundMusic();
    event.volume = musicVolume_;
    music_.clear();
    musicPaused_ = false;
    record(event);
}

void AudioEngine::pauseBackgroundMusic() {
    // Time is added only while the track plays. A repeated pause would otherwise count the stretch
    // since musicResumedAt_ twice; the event is recorded in either case.
    if (isBackgroundMusicPlaying()) {
        musicPlayedBefore_ += now() - musicResumedAt_;
        musicPaused_ = true;
    }
    AudioEvent event;
    event.kind = AudioEventKind::PauseMusic;
    event.file = currentBackgroundMusic();
    event.volume = musicVolume_;
    record(event);
}

void AudioEngine::resumeBackgroundMusic() {
    if (!music_.empty() && musicPaused_) {
        musicPaused_ = false;
        musicResumedAt_ = now();
    }
    AudioEvent event;
    event.kind = AudioEventKind::ResumeMusic;
    event.file = currentBackgroundMusic();
    event.volume = musicVolume_;
    record(event);
}

// music_ keeps its name after an unlooped track has run out; only the answer turns empty. The end
// is judged by lengths from setClipLength alone, so a track without one stays current until it is
// stopped or replaced.
std::string AudioEngine::currentBackgroundMusic() const {
    if (music_.empty() || musicLoop_) return music_;
    auto it = clipLengths_.find(music_);
    double played = musicPlayedBefore_ + (musicPaused_ ? 0.0 : now() - musicResumedAt_);
    return it != clipLengths_.end() && played >= it->second ? std::string() : music_;
}

bool AudioEngine::isBackgroundMusicPlaying() const { return !musicPaused_ && !currentBackgroundMusic().empty(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    AudioEvent event;
    event.kind = AudioEventKind::MusicVolume;
    event.file = currentBackgroundMusic();
    event.volume = musicVolume_;
    record(event);
}

// --- effects ----------------------------------------------------------------------------------

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    if (file.empty()) return 0;  // "sounds nothing": no id, no event, no report
    prune();
    PlayingEffect effect;
    effect.id = nextId_++;
    effect.file = file;
    effect.loop = loop;
    effect.resumedAt = now();
    // Called for its side effect: it caches the length that ended() looks up later. Looped effects
    // never end by length and skip the read.
    if (!loop) clipLength(file);
    playing_.push_back(effect);

    AudioEvent event;
    event.kind = AudioEventKind::PlayEffect;
    event.file = file;
    event.loop = loop;
    event.id = effect.id;
    event.volume = effectsVolume_;
    event.pitch = pitch;
    event.pan = pan;
    event.gain = gain;
    record(event);
    checkAsset(file);
    return effect.id;
}

void AudioEngine::stopEffect(unsigned id) {
    // Pruning first makes an effect that has run out count as stale, so its stop event is still
    // recorded but carries no file name.
    prune();
    AudioEvent event;
    event.kind = AudioEventKind::StopEffect;
    event.id = id;
    event.volume = effectsVolume_;
    auto it = std::find_if(playing_.begin(), playing_.end(), [id](const PlayingEffect& e) { return e.id == id; });
    if (it != playing_.end()) {
        event.file = it->file;
        event.loop = it->loop;
        playing_.erase(it);
    }
    record(event);
}

void AudioEngine::stopAllEffects() {
    playing_.clear();
    AudioEvent event;
    event.kind = AudioEventKind::StopAllEffects;
    event.volume = effectsVolume_;
    record(event);
}

void AudioEngine::pauseAllEffects() {
    prune();
    // One clock reading serves the whole loop, so the effects all pause at the same instant.
    double t = now();
    for (auto& e : playing_) {
        // An effect already paused has its time in playedBefore; adding again would count the
        // pause as play.
        if (e.paused) continue;
        e.playedBefore += t - e.resumedAt;
        e.paused = true;
    }
    AudioEvent event;
    event.kind = AudioEventKind::PauseAllEffects;
    event.volume = effectsVolume_;
    record(event);
}

void AudioEngine::resumeAllEffects() {
    double t = now();
    for (auto& e : playing_) {
        if (!e.paused) continue;
        e.paused = false;
        // Moving the start of the running stretch to now leaves the pause out, while playedBefore
        // keeps what was played earlier.
        e.resumedAt = t;
    }
    AudioEvent event;
    event.kind = AudioEventKind::ResumeAllEffects;
    event.volume = effectsVolume_;
    record(event);
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    AudioEvent event;
    event.kind = AudioEventKind::EffectsVolume;
    event.volume = effectsVolume_;
    record(event);
}

// The pointer leads into playing_, so use it before the next call that adds or removes effects.
const AudioEngine::PlayingEffect* AudioEngine::effect(unsigned id) const {
    for (const auto& e : playing_)
        if (e.id == id) return ended(e) ? nullptr : &e;
    return nullptr;
}

bool AudioEngine::isEffectPlaying(unsigned id) const { return effect(id) != nullptr; }

bool AudioEngine::isEffectPaused(unsigned id) const {
    const PlayingEffect* e = effect(id);
    return e && e->paused;
}

std::vector<unsigned> AudioEngine::playingEffects() const {
    std::vector<unsigned> ids;
    for (const auto& e : playing_)
        if (!ended(e)) ids.push_back(e.id);
    return ids;
}

void AudioEngine::setClipLength(const std::string& file, double seconds) { clipLengths_[file] = seconds; }

void AudioEngine::reset() {
    clock_ = nullptr;
    listener_ = nullptr;
    events_.clear();
    clipLengths_.clear();
    fileLengths_.clear();
    playing_.clear();
    // Ids start over, so an id kept from before the reset can match a new effect.
    nextId_ = 1;
    musicVolume_ = effectsVolume_ = 1.0f;
    music_.clear();
    musicLoop_ = musicPaused_ = false;
    musicPlayedBefore_ = musicResumedAt_ = 0;
}

}  // namespace engine
