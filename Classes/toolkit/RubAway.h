#pragma once

namespace engine {
class Node;
}

// Rubbing gestures: each move that keeps a tool over its target makes the target a little more
// transparent until it is gone. Scenes choose the step and the opacity at which a target is done.

/// One rub: lowers `target`'s opacity by `step`, never below 0, and returns the new opacity.
int rubAway(engine::Node* target, int step);
