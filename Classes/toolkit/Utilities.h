#pragma once
#include <string>

#include "base/Geometry.h"

namespace engine {
class Node;
class ParticleSystem;
}  // namespace engine

/// Adds a reward-particle layer to `parent` (z 1000) and asks it for one burst after `delay` seconds.
void setParticle(engine::Node* parent, const engine::Vec2& position, float delay, bool isPhaseComplete);
/// A particle system from `file` at `position`, added to `parent` at `z`; it leaves its parent when
/// finished if `removeWhenFinished`, and stops emitting at once if `stopAtOnce`.
engine::ParticleSystem* AddParticle(engine::Node* parent, const std::string& file, const engine::Vec2& position,
                                    bool stopAtOnce, bool removeWhenFinished, int z);
/// Fills out[0..n-1] with a random permutation of 0..n-1, logging each value.
void GenerateRandomUniqueNSValue(int n, int* out);
/// `format` filled with `value` by printf rules. A format that is not one integer conversion
/// (plus literal text and "%%") is returned as it stands, with a log line.
std::string getFormatedString(const std::string& format, int value);
