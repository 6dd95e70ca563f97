#pragma once
#include "base/Log.h"
#include "base/Ref.h"
#include "scene/Scene.h"
#include "toolkit/SceneLayer.h"

/// The factories every scene class shares. A scene writes
/// `class Ear_surgeryView : public SceneTemplate<Ear_surgeryView>` and gets `createScene()` and
/// `create()`; its init() starts with initScene(...). A family of scenes that shares more than
/// SceneLayer names its own base (derived from SceneLayer) as `Base`.
template <class T, class Base = SceneLayer>
class SceneTemplate : public Base {
public:
    /// A new scene holding one new instance as its only child; an empty scene when the
    /// instance cannot be made.
    static engine::Scene* createScene() {
        engine::Scene* scene = engine::Scene::create();
        if (!scene) return nullptr;
        if (T* layer = T::create())
            scene->addChild(layer);
        else
            engine::log("createScene: the layer's set-up failed");
        return scene;
    }

    /// A new autoreleased instance whose init() ran, or null when allocation or init() fails.
    static T* create() { return engine::createAutoreleased<T>(); }
};
