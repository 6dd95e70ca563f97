#pragma once
#include "base/Geometry.h"
#include "scene/Layer.h"

namespace engine {
class Scene;
}

/// The reward layer: after a delay it plays the reward sound and adds a particle burst, the
/// tool-complete burst at a given point or the phase-complete burst at the top centre of the
/// window. One burst is pending at a time: a request while one is pending replaces its kind and
/// position but keeps its time.
class ParticleSetup : public engine::Layer {
public:
    /// A new, empty reward layer; null when its set-up fails.
    static ParticleSetup* create();
    /// A new scene whose only child is a new reward layer.
    static engine::Scene* createScene();
    ~ParticleSetup() override;

    /// The layer's own set-up; nothing else is built.
    bool init() override;
    /// Keeps the kind and position and asks for one burst `delay` seconds from now.
    void ResetParticle(bool isPhaseComplete, const engine::Vec2& position, float delay);
    /// The burst itself; run by the timer ResetParticle schedules.
    void ResetTimer();

    /// Kind of the pending burst: 0 tool complete, otherwise phase complete.
    int isPhaseComplete = 0;
    /// Where a tool-complete burst goes, in this layer's coordinates.
    engine::Vec2 burstPosition;
};
