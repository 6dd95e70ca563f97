#pragma once
#include "base/RefPtr.h"
#include "scene/Scene.h"

namespace engine {

class Renderer;

/// A scene that takes the running scene (outgoing) over to a new one (incoming). Both scenes run
/// and are drawn while it runs; the whole event dispatch is off from its enter to its exit.
/// Subclasses animate and call finish() at their end.
class TransitionScene : public Scene {
public:
    /// A plain transition of `duration` seconds to `scene` (it only finishes when told to).
    static TransitionScene* create(float duration, Scene* scene);
    /// An empty transition; initWithDuration sets it up.
    TransitionScene();
    /// Lets go of both scenes.
    ~TransitionScene() override;

    /// Takes `scene` as the incoming scene and the running scene as the outgoing one; false
    /// for a missing scene or a scene that is already the running one.
    virtual bool initWithDuration(float duration, Scene* scene);

    /// Input off, the outgoing scene is told its exit starts, the incoming scene enters.
    void onEnter() override;
    /// Input on, the outgoing scene exits and is cleaned up, the incoming scene's enter ends.
    void onExit() override;
    /// Draws the outgoing scene, the incoming scene, then the transition's own children.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

    /// Hides the outgoing scene and shows the incoming one.
    void hideOutShowIn();
    /// Resets both scenes' position, scale and rotation and makes the incoming scene the
    /// running scene through the replace switch.
    virtual void finish();

    /// The scene being brought in.
    Scene* getInScene() const { return inScene.get(); }
    /// The scene being left.
    Scene* getOutScene() const { return outScene.get(); }
    /// The length in seconds.
    float getDuration() const { return duration; }


protected:
    RefPtr<Scene> inScene;
    RefPtr<Scene> outScene;
    float duration = 0;

private:
    bool finished_ = false;
};

}  // namespace engine
