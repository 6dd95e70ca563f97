#pragma once
#include <string>

namespace engine {
class AudioEngine;
class Node;
}

/// The action tag of every scale pulse, so a running pulse can be found on its node.
constexpr int PulseActionTag = 5556;

/// 1 while the praise-voice lock of playVocal is held.
extern int appmanage;
/// Effect id of the last voice started by playVocal.
extern unsigned int sndVocal;
/// Effect id of the last sound started by playRubSFX.
extern unsigned int rubSFX;
/// True while the rub-sound lock of playRubSFX is held.
extern bool isRubbed;

/// Seconds the praise-voice lock lasts after a voice starts.
constexpr double VocalLockSeconds = 2.0;
/// Seconds the rub-sound lock lasts after a rub sound starts.
constexpr double RubLockSeconds = 0.5;

/// The sound system, as the scenes write it.
engine::AudioEngine* audio();
/// The click of an accepted tap ("Tap Button.mp3").
void TapSound();
/// The click when a tool is picked up ("Other button.mp3").
void TapButtonSound();
/// "window pop up open.mp3".
void PopupOpenSound();
/// "window pop up close.mp3".
void PopupCloseSound();
/// "put sound.mp3".
void PutSound();
/// "tool entry.mp3".
void ToolEntrySound();
/// "Tool back.mp3".
void ToolBackSound();
/// "object entry.mp3".
void ToolEntry();
/// "object entry.mp3" too: entry and exit share the sound.
void ToolExit();
/// "pop up Window open.mp3".
void PopUpEntry();
/// "pop up Window close.mp3".
void PopUpExit();
/// Plays `file` once.
void playSFX(const std::string& file);
/// Stops the effect `id` when it is playing (or paused); an id of 0, or of an effect that has
/// ended or was stopped, names nothing to stop and is left alone.
void stopEffectIfPlaying(unsigned id);
/// One of the four sparkle sounds, at random.
void PlaySparkle();

/// Plays a voice unless a voice started less than VocalLockSeconds ago (game time); the new
/// voice stops the previous one. `node` is kept for the callers' sake: the lock needs no node.
void playVocal(engine::Node* node, const std::string& file);
/// One of the seven praise voices, at random, through playVocal.
void Appriciation(engine::Node* node);
/// Releases the praise-voice lock at once.
void Appriciation_Manage();
/// Whether the praise-voice lock is held now (clears `appmanage` once it has expired).
bool isVocalLocked();
/// Plays a rub sound unless one started less than RubLockSeconds ago; the new one cuts the old.
void playRubSFX(engine::Node* node, const std::string& file);
/// Releases the rub-sound lock at once.
void reSetIsRub();
/// Whether the rub-sound lock is held now (clears `isRubbed` once it has expired).
bool isRubLocked();

/// Endless breathing between 1.1 x SCALEXY and SCALEXY, whatever the node's scale was.
void ScaleInOutEffect(engine::Node* node);
/// After `delay`, an endless pulse of +0.1 around the node's own scale; nothing when a pulse runs.
void ScaleInOutEffect(engine::Node* node, float delay);
/// One press bounce to 1.1 x SCALEXY and back in 0.3 s.
void ScaleInOutEffectOnce(engine::Node* node);
/// One back-out eased bounce to 1.1 x SCALEXY and back.
void TapEffect(engine::Node* node);
