#pragma once

namespace engine {
class Node;
}

// Busy marks: a scene marks a step as busy, or a voice as still playing, by letting some node
// run a plain delay, and refuses a tap while that node runs any action. No separate flag exists,
// so the mark ends by itself and goes with the node.

/// Stops every action of `node` and lets it run a plain delay of `seconds`: busy until then.
void holdBusy(engine::Node* node, float seconds);
/// Whether `node` runs any action (its busy mark or any other); a null node is never busy.
bool isBusy(const engine::Node* node);
