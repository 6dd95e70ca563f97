#pragma once
#include "scene/Node.h"

namespace engine {

/// The root of a scene graph; fills the window like a layer.
class Scene : public Node {
public:
    static Scene* create();
    Scene();
    bool init() override;
};

}  // namespace engine
