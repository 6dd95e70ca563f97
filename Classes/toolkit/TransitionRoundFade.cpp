/*
 * Drives the whole scene change from one action sequence on a sprite. onEnter adds the sprite and
 * starts the sequence, which calls hideOutShowIn when the sprite is smallest and finish when it
 * has grown back; onExit removes it. The forms without a colour pass black to the three-argument
 * ones.
 */
#include "toolkit/TransitionRoundFade.h"

#include "actions/Actions.h"
#include "base/Log.h"
#include "runtime/Director.h"
#include "scene/Sprite.h"

using namespace engine;

TransitionRoundFade* TransitionRoundFade::create(float duration, Scene* scene, const Color3B& color) {
    return createAutoreleasedWith<TransitionRoundFade>([&](TransitionRoundFade& transition) {
        if (transition.initWithDuration(duration, scene, color)) return true;
        // A missing scene, or the one already running, cannot be brought in.
        log("TransitionRoundFade: no scene to bring in");
        return false;
    });
}

TransitionRoundFade* TransitionRoundFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::BLACK);
}

TransitionRoundFade::~TransitionRoundFade() = default;

bool TransitionRoundFade::initWithDuration(float seconds, Scene* scene, const Color3B& c) {
    if (!TransitionScene::initWithDuration(seconds, scene)) return false;
    color = Color4B(c.r, c.g, c.b, 0);
    return true;
}

bool TransitionRoundFade::initWithDuration(float seconds, Scene* scene) {
    return initWithDuration(seconds, scene, Color3B::BLACK);
}

void TransitionRoundFade::onEnter() {
    TransitionScene::onEnter();
    Sprite* picture = Sprite::create("TransitionRoundFade.png");
    const Size win = Director::getInstance()->getWinSize();
    picture->setPosition(Vec2(win.width / 2, win.height / 2));
    picture->setScale(17.0f);
    // Keeps the new scene from being drawn until hideOutShowIn runs at half time.
    inScene->setVisible(false);
    // The tag is how the next statement and onExit find the picture again, so no pointer to it is
    // kept.
    addChild(picture, 2, PictureTag);
    const float half = duration / 2;
    // With a duration of 1, the picture shrinks until 0.5 s, the scenes swap, and it grows until 1
    // s. finish must come last, as it ends the transition. The callbacks use `this`, and the
    // picture that runs them is a child of this transition.
    getChildByTag(PictureTag)->runAction(Sequence::create(ScaleTo::create(half, 1.0f),
                                                          CallFunc::create([this] { hideOutShowIn(); }),
                                                          ScaleTo::create(half, 17.0f),
                                                          CallFunc::create([this] { finish(); }), nullptr));
}

void TransitionRoundFade::onExit() {
    TransitionScene::onExit();
    removeChildByTag(PictureTag, false);
}
