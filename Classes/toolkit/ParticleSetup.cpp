/*
 * Splits a reward into a request and its burst: ResetParticle stores the kind and position in
 * members, and ResetTimer reads them when the timer fires.
 */
#include "toolkit/ParticleSetup.h"

#include "core/DesignSpace.h"
#include "audio/AudioEngine.h"
#include "runtime/Director.h"
#include "scene/ParticleSystem.h"
#include "scene/Scene.h"

using namespace engine;

ParticleSetup* ParticleSetup::create() { return createAutoreleased<ParticleSetup>(); }

Scene* ParticleSetup::createScene() {
    Scene* scene = Scene::create();
    // If the layer cannot be made, the scene is still returned, without a child.
    if (ParticleSetup* layer = ParticleSetup::create()) scene->addChild(layer);
    return scene;
}

ParticleSetup::~ParticleSetup() = default;

bool ParticleSetup::init() { return Layer::init(); }

// For example, a request with delay 2, followed a second later by one with delay 5, gives a single
// burst at second 2 with the second request's kind and position.
void ParticleSetup::ResetParticle(bool phaseComplete, const Vec2& position, float delay) {
    isPhaseComplete = phaseComplete ? 1 : 0;
    burstPosition = position;
    // The member function is the timer's identity: a pending burst keeps its time.
    scheduleOnce(&ParticleSetup::ResetTimer, delay);
}

void ParticleSetup::ResetTimer() {
    const bool phase = isPhaseComplete != 0;
    AudioEngine::getInstance()->playEffect(phase ? "FUll Partical.mp3" : "Tool Complete 1.mp3", false, 1.0f, 0.0f, 1.0f);
    ParticleSystem* burst = ParticleSystem::create(phase ? "PhaseCompleteParticle.plist" : "ToolCompleteParticle.plist");
    burst->setScaleX(POSX());
    burst->setScaleY(POSY());
    if (phase) {
        const Size win = Director::getInstance()->getWinSize();
        // The stored position is ignored for this kind.
        burst->setPosition(Vec2(win.width / 2, win.height));
        addChild(burst, 9990);
    } else {
        burst->setPosition(burstPosition);
        addChild(burst, 10000);
    }
}
