#pragma once
#include <string>

#include "actions/ActionInterval.h"

/// Plays a sound effect (looped or not) for exactly the action's duration: it starts when the
/// action starts and is stopped when the engine stops the action (its time is up, or an
/// enclosing sequence or spawn ends or moves past it). Removing the action (stop-all, stop by
/// tag, clean-up) does not stop it, so the effect then plays on.
class SoundAction : public engine::ActionInterval {
public:
    /// An action of `duration` seconds playing `file`, looped when `loop` is not 0.
    static SoundAction* create(const std::string& file, float duration, int loop);
    ~SoundAction() override;

    /// Plays the effect and keeps its id; the target is not touched.
    void startWithTarget(engine::Node* target) override;
    /// Stops the effect this action started.
    void stop() override;

    /// The sound file.
    virtual const std::string& getFileName() const;
    /// The effect id of the sound started (0 before the start).
    virtual unsigned int getID() const;
    /// The loop flag.
    virtual int getIDD() const;
    /// Keeps the duration, the file and the loop flag; always succeeds.
    virtual bool init(const std::string& file, float duration, int loop);
    /// A fresh action with the same sound, duration and loop flag.
    SoundAction* clone() const override;
    /// The same sound again: a sound has no reverse.
    SoundAction* reverse() const override;

private:
    std::string fileName;
    unsigned int soundID = 0;
    int loopFlag = 0;
};
