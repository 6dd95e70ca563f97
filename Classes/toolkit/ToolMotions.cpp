/*
 * Builds action sequences for tool nodes and hands them to the node to run, so a call returns at
 * once and the motion plays out afterwards. Each motion starts with a DelayTime, and a null node
 * is ignored. enterTool and exitTool mirror each other and share a sound gate kept in UserDefault
 * under "Sound_Entry"; the two ToolBackAction forms share easeBack. The remaining functions
 * compute an angle, look up a colour or are empty hooks.
 */
#include "toolkit/ToolMotions.h"

#include <cmath>

#include "actions/Actions.h"
#include "io/UserDefault.h"
#include "runtime/Director.h"
#include "scene/Node.h"
#include "toolkit/SoundAction.h"
#include "toolkit/ZorderLocal.h"

using namespace engine;

std::vector<std::string> Helper_Commen_Panla_Img;
int Helper_Choise_Item = 0;

namespace {

// The entry/exit sound plays at most once per 2 s across all tools. The two writes are not
// flushed: the key only matters within a run.
void entrySoundStep(Node* node, float delay, float duration) {
    auto* settings = UserDefault::getInstance();
    // The gate is open only at 1. The duration is compared as a double: 0.1f widens to slightly
    // more than 0.1 and passes, while 0 keeps the move silent.
    if (settings->getIntegerForKey("Sound_Entry") != 1 || !(static_cast<double>(duration) > 0.1)) return;
    node->runAction(Sequence::create(DelayTime::create(delay), SoundAction::create("object entry.mp3", 0.31f, 0), nullptr));
    // The gate closes now, not when the delayed sound starts, so a second tool sent in the same
    // frame finds 0 and stays silent.
    settings->setIntegerForKey("Sound_Entry", 0);
    // The 2 s count from this call, whatever `delay` is. The reopening is an action of this node,
    // so the node has to keep running its actions until then.
    node->runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([] {
                                         UserDefault::getInstance()->setIntegerForKey("Sound_Entry", 1);
                                     }),
                                     nullptr));
}

float winWidth() { return Director::getInstance()->getWinSize().width; }

// The tool's way back to its slot, with its sound.
FiniteTimeAction* easeBack(const Vec2& position) {
    // Both parts start together, and a step placed after this Spawn waits for the longer one.
    // EaseBackOut runs a little past `position` before settling on it.
    return Spawn::create(EaseBackOut::create(MoveTo::create(0.45f, position)),
                         SoundAction::create("Tool back.mp3", 0.2f, 0), nullptr);
}

}  // namespace

void enterTool(Node* node, bool fromRight, float delay, float duration) {
    if (!node) return;
    // This comes before the position test, so a tool that stays put can still play the sound and
    // close the gate.
    entrySoundStep(node, delay, duration);
    const float side = fromRight ? 1.0f : -1.0f;
    // The test uses the node's own x at the time of the call, before `delay` has passed, and not
    // its bounding box.
    const bool offScreen = fromRight ? node->getPositionX() > winWidth() : node->getPositionX() < 0;
    if (!offScreen) return;
    // The three moves add up to 1000 units, so the tool must wait exactly that far from its final
    // place. From the right with duration 1, x goes from 1500 to 500 in 0.8 s, to 570 in 0.1 s and
    // back to 500 in 0.1 s. Show comes first because exitTool leaves the tool hidden.
    node->runAction(Sequence::create(DelayTime::create(delay), Show::create(),
                                     MoveBy::create(0.8f * duration, Vec2(-1000 * side, 0)),
                                     MoveBy::create(0.1f * duration, Vec2(70 * side, 0)),
                                     MoveBy::create(0.1f * duration, Vec2(-70 * side, 0)), nullptr));
}

void exitTool(Node* node, bool toRight, float delay, float duration) {
    if (!node) return;
    entrySoundStep(node, delay, duration);
    const float side = toRight ? 1.0f : -1.0f;
    // A tool standing exactly on the edge passes neither this test nor the one in enterTool, so it
    // does not move either way.
    const bool onScreen = toRight ? node->getPositionX() < winWidth() : node->getPositionX() > 0;
    if (!onScreen) return;
    // The steps of enterTool in reverse: to the right from x = 500, the tool goes to 570, back to
    // 500, then to 1500. The net 1000 units let a later enterTool from the same side bring it back
    // to 500.
    node->runAction(Sequence::create(DelayTime::create(delay), MoveBy::create(0.1f * duration, Vec2(70 * side, 0)),
                                     MoveBy::create(0.1f * duration, Vec2(-70 * side, 0)),
                                     MoveBy::create(0.8f * duration, Vec2(1000 * side, 0)), Hide::create(), nullptr));
}

void ToolBackAction(Node* node, const Vec2& position, float delay) {
    if (!node) return;
    // The z step is last so that the tool keeps its present z order during the flight and takes 1
    // only after landing.
    node->runAction(Sequence::create(DelayTime::create(delay), easeBack(position), ZorderLocal::create(1u), nullptr));
}

void ToolBackAction1(Node* node, const Vec2& position, float delay) {
    if (!node) return;
    node->runAction(Sequence::create(DelayTime::create(delay), easeBack(position), nullptr));
}

void MoveToPositionEffect(Node* node, const Vec2& position, float delay) {
    if (!node) return;
    node->runAction(Sequence::create(DelayTime::create(delay), EaseBackOut::create(MoveTo::create(1.0f, position)), nullptr));
}

void ToolBackToPositionEffect(Node* tool, Node* icon, const Vec2& position, float delay) {
    if (!tool) return;
    auto* jumpHome = Sequence::create(DelayTime::create(delay), JumpTo::create(0.5f, position, 150, 1),
                                      Place::create(Vec2(200000, 200000)), nullptr);
    // Taken from the finished sequence so that the icon's wait follows the jump's timing: a delay
    // of 1 gives about 1.5 s, the moment the tool is parked.
    const float whole = jumpHome->getDuration();
    tool->runAction(jumpHome);
    if (icon) icon->runAction(Sequence::create(DelayTime::create(whole), Show::create(), nullptr));
    // Run beside the jump, not inside it, so the sound starts with the jump and adds nothing to
    // the time the icon waits for.
    tool->runAction(Sequence::create(DelayTime::create(delay), SoundAction::create("Tool back.mp3", 0.16f, 0), nullptr));
}

float rotateNodeToPoint(const Vec2& a, const Vec2& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    // Radians become degrees, the sign is flipped and a quarter turn is taken off. With `b` at the
    // origin, `a` at (10, 0) gives -90, at (0, 10) gives -180 and at (0, -10) gives 0, so with
    // clockwise rotation positive this suits a picture that points down when unrotated. Results
    // lie between -270 and 90, and equal points give -90.
    return -(std::atan2(dy, dx) * 57.29578f) - 90;
}

Color3B getSelectedIceCreamColor(int number) {
    switch (number) {
        case 1: return {189, 77, 29};
        case 2: return {214, 52, 121};
        case 3: return {115, 67, 214};
        case 4: return {206, 147, 49};
        case 5: return {74, 180, 47};
        case 6: return {247, 212, 70};
        case 7: return {255, 51, 41};
        default: return {255, 255, 255};
    }
}

void Helper_panle_Come(Sprite*, const std::string&, Node*, int, int) {}
void Helper_panle_Go() {}
void Helper_Next_Commen() {}
void Helper_Prv_Commen() {}
