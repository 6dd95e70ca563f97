#pragma once
#include "base/Color.h"
#include "runtime/TransitionScene.h"

/// The iris wipe behind nearly every scene change: a round picture at the window centre shrinks
/// from 17 times its size to its own size over the old scene, the scenes swap at half time, and
/// it grows back over the new scene. The colour is kept and never drawn.
class TransitionRoundFade : public engine::TransitionScene {
public:
    /// Tag of the round picture while the transition runs (the bit pattern 0xFADEFADE).
    static constexpr int PictureTag = static_cast<int>(0xFADEFADEu);

    /// A transition of `duration` seconds to `scene`; null when the scene cannot be brought in.
    static TransitionRoundFade* create(float duration, engine::Scene* scene, const engine::Color3B& color);
    /// The same with black.
    static TransitionRoundFade* create(float duration, engine::Scene* scene);
    ~TransitionRoundFade() override;

    /// Input off, the incoming scene enters hidden, and the wipe starts.
    void onEnter() override;
    /// Input on, the old scene exits, and the round picture goes.
    void onExit() override;

    /// The base set-up, then the colour with alpha 0.
    virtual bool initWithDuration(float duration, engine::Scene* scene, const engine::Color3B& color);
    /// The three-argument form with black.
    bool initWithDuration(float duration, engine::Scene* scene) override;

    /// The colour given (alpha 0); nothing draws it.
    const engine::Color4B& getColor4B() const { return color; }

private:
    engine::Color4B color{0, 0, 0, 0};
};
