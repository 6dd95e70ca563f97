#pragma once
#include "scene/Node.h"

namespace engine {

/// A node that fills the window, anchored at its centre, scaling and rotating about it while its
/// origin stays at the position.
class Layer : public Node {
public:
    static Layer* create();
    Layer();
    bool init() override;
};

}  // namespace engine
