#pragma once
// What the frames of the two foot scenes share: the back key's checklist rule and the exit requests
// (only the first counts).

namespace engine {
class Node;
}

namespace footframe {

/// The back key on a fully open checklist popup (scale 1) closes it at once; true when it did.
bool closeOpenChecklist(engine::Node* checklist);
/// Claims the scene's exit: true for the first request, false once an exit is on its way (the
/// home button's 0.5 s before its scene change, or a back key already taken), so that no second
/// scene replacement cuts into the first.
bool claimExit(bool& leaving);
/// The back key's exit: every effect stopped, then the level select through a 0.25 s white round fade.
void leaveByBackKey();

}  // namespace footframe
