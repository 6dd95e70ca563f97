/*
 * Ties a sound effect to the run of an interval action: init only stores the settings,
 * startWithTarget plays the effect and keeps its id, and stop ends the effect through that id.
 */
#include "toolkit/SoundAction.h"

#include "audio/AudioEngine.h"
#include "toolkit/Sounds.h"

using namespace engine;

SoundAction* SoundAction::create(const std::string& file, float duration, int loop) {
    return createAutoreleased<SoundAction>(file, duration, loop);
}

SoundAction::~SoundAction() = default;

bool SoundAction::init(const std::string& file, float duration, int loop) {
    if (!initWithDuration(duration)) return false;
    fileName = file;
    loopFlag = loop;
    return true;
}

void SoundAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Each start overwrites soundID, so stop reaches only the effect of the latest start.
    soundID = AudioEngine::getInstance()->playEffect(getFileName(), loopFlag != 0, 1.0f, 0.0f, 1.0f);
}

void SoundAction::stop() {
    ActionInterval::stop();
    stopEffectIfPlaying(soundID);
}

const std::string& SoundAction::getFileName() const { return fileName; }
unsigned int SoundAction::getID() const { return soundID; }
int SoundAction::getIDD() const { return loopFlag; }

// Only the settings are carried over; the copy's soundID stays 0 until it is started itself.
SoundAction* SoundAction::clone() const { return SoundAction::create(getFileName(), getDuration(), loopFlag); }
SoundAction* SoundAction::reverse() const { return SoundAction::create(getFileName(), getDuration(), loopFlag); }
