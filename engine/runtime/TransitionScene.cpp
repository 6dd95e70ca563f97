/*
 * Runs two scenes side by side while one replaces the other. initWithDuration() picks both ends,
 * onEnter() starts the incoming scene, and finish() asks the director to replace this transition,
 * whose onExit() then completes the outgoing scene's exit and the incoming scene's enter. Event
 * dispatch stays off between onEnter() and onExit(), so the two must be paired.
 */
#include "runtime/TransitionScene.h"

#include "base/Log.h"
#include "runtime/Director.h"
#include "runtime/EventDispatcher.h"

namespace engine {

namespace {
void resetPlacement(Scene* scene) {
    scene->setPosition(Vec2::ZERO);
    scene->setScale(1.0f);
    scene->setRotation(0);
}
}  // namespace

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
    return createAutoreleasedWith<TransitionScene>(
        [&](TransitionScene& transition) { return transition.initWithDuration(duration, scene); });
}

TransitionScene::TransitionScene() = default;

TransitionScene::~TransitionScene() = default;

bool TransitionScene::initWithDuration(float d, Scene* scene) {
    if (!scene) {
        assertReport(false, "a transition needs an incoming scene");
        return false;
    }
    if (!Scene::init()) return false;
    Director* director = Director::getInstance();
    // The outgoing end is the running scene, so accepting it here would make one scene both ends.
    if (scene == director->getRunningScene()) {
        assertReport(false, "a transition cannot bring in the running scene");
        return false;
    }
    duration = d;
    inScene = scene;
    outScene = director->getRunningScene();
    if (!outScene) {
        // Nothing to leave: an empty scene stands in, so both ends always exist.
        outScene = Scene::create();
        if (!outScene) return false;
    }
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director* director = Director::getInstance();
    director->getEventDispatcher()->setEnabled(false);
    // The outgoing scene only hears that its exit starts; its onExit() waits for the transition's
    // own, so it keeps running meanwhile.
    outScene->onExitTransitionDidStart();
    inScene->onEnter();
    director->notifySceneEntered(inScene.get());
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    // The local handle keeps the outgoing scene alive through both calls, even if outScene is
    // changed by them.
    RefPtr<Scene> out = outScene;
    out->onExit();
    out->cleanup();
    inScene->onEnterTransitionDidFinish();
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    // Drawn first, so the incoming scene covers the outgoing one.
    outScene->visit(renderer, parentToWorld);
    inScene->visit(renderer, parentToWorld);
    Scene::visit(renderer, parentToWorld);
}

void TransitionScene::hideOutShowIn() {
    inScene->setVisible(true);
    outScene->setVisible(false);
}

void TransitionScene::finish() {
    // A transition already taken over by another switch, or finished, does nothing more.
    Director* director = Director::getInstance();
    if (finished_ || director->getRunningScene() != this) return;
    // Set before the switch, so a repeated call returns at the check above.
    finished_ = true;
    inScene->setVisible(true);
    outScene->setVisible(false);
    // Undoes whatever placement an animation left, so either scene can be shown normally
    // afterwards.
    resetPlacement(inScene.get());
    resetPlacement(outScene.get());
    director->replaceScene(inScene.get());
}

}  // namespace engine
