#pragma once
// What the frames of the two foot scenes share: the back key's rule (a fully open checklist closes,
// otherwise the scene is left for the level select).

class SceneLayer;

namespace engine {
class Node;
}

namespace footframe {

/// The back key on a fully open checklist popup (scale 1) closes it at once; true when it did.
bool closeOpenChecklist(engine::Node* checklist);
/// The back key: closes a fully open `checklist`, else leaves `scene` for the level select through
/// a 0.25 s white round fade with every effect stopped. True when this press took the way out.
bool backKey(SceneLayer& scene, engine::Node* checklist);

}  // namespace footframe
