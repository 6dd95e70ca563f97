#pragma once
#include "toolkit/SceneTemplate.h"

namespace engine {
class Ref;
}

/// A plain template scene: a title label, a centred picture and a close button that ends the
/// game loop. The language chooser leaves to it.
class HelloWorld : public SceneTemplate<HelloWorld> {
public:
    /// Builds the button, the label and the picture.
    bool init() override;
    /// The close button: ends the game loop.
    void menuCloseCallback(engine::Ref* sender);
};
