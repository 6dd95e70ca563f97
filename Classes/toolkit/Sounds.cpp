/*
 * Plays the game's one-shot sounds and runs scale pulses on nodes. Every sound started here goes
 * through playOnce. Voices and rub sounds are each held back by a lock made of a global flag and
 * the game time at which it was taken; a reset function clears the flag at once, otherwise the
 * next query clears it when the time is up. Pulses tagged PulseActionTag can be found on their
 * node, which the delayed pulse uses so as not to stack.
 */
#include "toolkit/Sounds.h"

#include "actions/Actions.h"
#include "core/DesignSpace.h"
#include "audio/AudioEngine.h"
#include "base/Random.h"
#include "runtime/Director.h"
#include "scene/Node.h"

using namespace engine;

// The flag alone does not tell whether the lock still holds: it stays at 1 after the time is up
// until isVocalLocked is called.
int appmanage = 0;
unsigned int sndVocal = 0;
unsigned int rubSFX = 0;
bool isRubbed = false;

namespace {

// When each lock was taken, in game time.
double vocalLockedAt = 0;
double rubLockedAt = 0;

double gameTime() { return Director::getInstance()->getTotalTime(); }

// A lock expires by the clock, so a node that stops its actions or goes away cannot keep it.
// A clock that went back (an engine reset) also counts as expired.
bool stillHeld(double lockedAt, double span) {
    // With a span of 2, a lock taken at 10.0 holds at 11.9 and is over at 12.0. If the clock then
    // reads 3.0, now lies before lockedAt and the lock is over too.
    double now = gameTime();
    return now >= lockedAt && now - lockedAt < span;
}

unsigned playOnce(const std::string& file) {
    return AudioEngine::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

}  // namespace

AudioEngine* audio() { return AudioEngine::getInstance(); }

void TapSound() { playOnce("Tap Button.mp3"); }
void TapButtonSound() { playOnce("Other button.mp3"); }
void PopupOpenSound() { playOnce("window pop up open.mp3"); }
void PopupCloseSound() { playOnce("window pop up close.mp3"); }
void PutSound() { playOnce("put sound.mp3"); }
void ToolEntrySound() { playOnce("tool entry.mp3"); }
void ToolBackSound() { playOnce("Tool back.mp3"); }
void ToolEntry() { playOnce("object entry.mp3"); }
void ToolExit() { playOnce("object entry.mp3"); }
void PopUpEntry() { playOnce("pop up Window open.mp3"); }
void PopUpExit() { playOnce("pop up Window close.mp3"); }
void playSFX(const std::string& file) { playOnce(file); }

void stopEffectIfPlaying(unsigned id) {
    AudioEngine* audio = AudioEngine::getInstance();
    if (id != 0 && audio->isEffectPlaying(id)) audio->stopEffect(id);
}

void PlaySparkle() {
    static const char* const sparkles[4] = {"Sparkle 2.mp3", "Sparkle 3.mp3", "Sparkle 4.mp3", "Sparkle 5.mp3"};
    // The mask keeps the two lowest bits, an index from 0 to 3, so it fits only a table of four
    // names.
    playOnce(sparkles[random32() & 3]);
}

bool isVocalLocked() {
    if (appmanage > 0 && !stillHeld(vocalLockedAt, VocalLockSeconds)) appmanage = 0;
    return appmanage > 0;
}

bool isRubLocked() {
    if (isRubbed && !stillHeld(rubLockedAt, RubLockSeconds)) isRubbed = false;
    return isRubbed;
}

void playVocal(Node*, const std::string& file) {
    if (isVocalLocked()) return;
    appmanage = 1;
    // The time counts from the start of the voice, not its end, so a voice longer than the lock
    // can be cut off by the next one.
    vocalLockedAt = gameTime();
    stopEffectIfPlaying(sndVocal);
    sndVocal = playOnce(file);
}

void Appriciation(Node* node) {
    static const char* const voices[7] = {"thats perfect.mp3",   "thats splended.mp3",  "great.mp3",
                                          "great job.mp3",       "excellent.mp3",       "thats beautiful.mp3",
                                          "thats suprer nice.mp3"};
    playVocal(node, voices[random32() % 7]);
}

// Only the flag is cleared; a voice still sounding goes on until the next playVocal stops it.
void Appriciation_Manage() { appmanage = 0; }

void playRubSFX(Node*, const std::string& file) {
    if (isRubLocked()) return;
    isRubbed = true;
    rubLockedAt = gameTime();
    stopEffectIfPlaying(rubSFX);
    rubSFX = playOnce(file);
}

void reSetIsRub() { isRubbed = false; }

void ScaleInOutEffect(Node* node) {
    if (!node) return;
    const float s = SCALEXY();
    auto* breathe = RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 1.1f * s), ScaleTo::create(0.5f, s), nullptr));
    breathe->setTag(PulseActionTag);
    node->runAction(breathe);
}

void ScaleInOutEffect(Node* node, float delay) {
    if (!node || node->getActionByTag(PulseActionTag)) return;
    // The scale is read now, not after the delay, so a scale change made while waiting is undone
    // by the pulse. A node at 0.8 swings between 0.9 and 0.8.
    const float sx = node->getScaleX();
    const float sy = node->getScaleY();
    // Absolute targets, so the step is +0.1 on each axis, not a factor.
    auto* pulse = Sequence::create(ScaleTo::create(0.5f, sx + 0.1f, sy + 0.1f), ScaleTo::create(0.5f, sx, sy), nullptr);
    // The repeat count is the largest 32-bit value, which at one second a pulse lasts about 136
    // years. The tag goes on the outer sequence, so a second call during the delay is turned away
    // as well.
    auto* wait = Sequence::create(DelayTime::create(delay), Repeat::create(pulse, 4294967295u), nullptr);
    wait->setTag(PulseActionTag);
    node->runAction(wait);
}

void ScaleInOutEffectOnce(Node* node) {
    if (!node) return;
    const float s = SCALEXY();
    auto* bounce = Sequence::create(ScaleTo::create(0.15f, 1.1f * s), ScaleTo::create(0.15f, s), nullptr);
    bounce->setTag(PulseActionTag);
    node->runAction(bounce);
}

void TapEffect(Node* node) {
    if (!node) return;
    const float s = SCALEXY();
    // The easing spans the whole 0.4 s sequence, not each half. No tag is set, so a tap bounce
    // does not keep a delayed pulse from starting.
    node->runAction(EaseBackOut::create(
        Sequence::create(ScaleTo::create(0.2f, 1.1f * s, 1.1f * s), ScaleTo::create(0.2f, s), nullptr)));
}
