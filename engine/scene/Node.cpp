/*
 * Implements the scene tree: transforms, child ownership and ordering, enter and exit propagation,
 * and recursive drawing. A parent owns its children through RefPtr, while a child points back with
 * a plain pointer that the parent clears on removal or destruction. Actions, timers and listeners
 * live in services reached through the Director and are keyed by the node; entering resumes them,
 * exiting pauses them and cleanup removes them. Adding a child or changing its z order just marks
 * the list dirty, and the sort happens when the children are next visited or asked for. Loops that
 * call into children walk a copy of the list, because those calls may change the tree.
 */
#include "scene/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

#include "actions/ActionManager.h"
#include "base/Log.h"
#include "render/Renderer.h"
#include "runtime/Director.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Scheduler.h"

namespace engine {

namespace {
// Shared by all nodes and only ever counted up, so no two nodes hold the same arrival number and
// equal z orders have a definite order.
std::uint64_t nextArrival = 0;

Scheduler& scheduler() { return *Director::getInstance()->getScheduler(); }
ActionManager& actions() { return *Director::getInstance()->getActionManager(); }
EventDispatcher& events() { return *Director::getInstance()->getEventDispatcher(); }
}  // namespace

Node* Node::create() { return createAutoreleased<Node>(); }

Node::Node() : arrival_(nextArrival++) {}

Node::~Node() {
    // A node released without clean-up must not leave its services pointing at it.
    scheduler().unscheduleAllForTarget(this);
    actions().removeAllActionsFromTarget(this);
    events().removeEventListenersForTarget(this);
    // Children can outlive this node when someone else holds a reference, so their back pointers
    // must not be left dangling.
    for (auto& child : children_) child->parent_ = nullptr;
}

bool Node::init() { return true; }

void Node::setPosition(const Vec2& position) { position_ = position; }
void Node::setAnchorPoint(const Vec2& anchor) { anchor_ = anchor; }
void Node::setContentSize(const Size& size) { contentSize_ = size; }
// Writes both fields directly, so overrides of setScaleX and setScaleY are not called from here.
void Node::setScale(float scale) { scaleX_ = scaleY_ = scale; }
void Node::setScaleX(float sx) { scaleX_ = sx; }
void Node::setScaleY(float sy) { scaleY_ = sy; }
void Node::setRotation(float degrees) { rotation_ = degrees; }
void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }

// With size 100x50, anchor (0.5, 0.5), position (200, 100), scale 2 and no rotation, the anchor is
// (50, 25) in points, a and d are 2, and the translation is (200 - 100, 100 - 50) = (100, 50). The
// local point (50, 25) then lands on (200, 100), the position. At 90 degrees and scale 1, (1, 0)
// turns into (0, -1), which is clockwise with y pointing up.
AffineTransform Node::getNodeToParentTransform() const {
    // node -> parent: move the anchor to the origin, scale, rotate (clockwise), then place.
    Vec2 anchor = getAnchorPointInPoints();
    // Adding the anchor here cancels its subtraction below at scale 1 and no rotation, so the
    // node's origin sits at the position while scaling and turning still happen about the anchor.
    Vec2 place = ignoreAnchor_ ? position_ + anchor : position_;
    float rad = degreesToRadians(rotation_);
    float cs = std::cos(rad), sn = std::sin(rad);
    AffineTransform t;
    t.a = cs * scaleX_;
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    t.tx = place.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = place.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Order matters: each ancestor's transform is applied after those below it, the same order
    // visit uses when it passes the world transform down.
    for (const Node* p = parent_; p; p = p->parent_) t = t.concat(p->getNodeToParentTransform());
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// The short forms end in the virtual three-argument addChild, so a subclass that overrides that
// one sees these calls too.
void Node::addChild(Node* child) {
    if (child) addChild(child, child->localZ_, child->tag_);
}

void Node::addChild(Node* child, int z) {
    if (child) addChild(child, z, child->tag_);
}

void Node::addChild(Node* child, int z, int tag) {
    if (!child) return;
    // Also refuses a child that already belongs to this node. To move a node, remove it from its
    // old parent first.
    if (child->parent_) {
        assertReport(false, "child already added; it cannot be added again");
        return;
    }
    child->localZ_ = z;
    child->tag_ = tag;
    // A fresh number places a re-added node behind siblings of equal z, whatever number it got
    // when it was constructed.
    child->arrival_ = nextArrival++;
    child->parent_ = this;
    children_.emplace_back(child);
    childrenDirty_ = true;
    // The child is fully linked before its handlers run, so they can use getParent(). Both enter
    // calls come at once since the parent is already on stage. A parent that is not running passes
    // onEnter on later from its own.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Looks at direct children, in stored order: when a sort is pending, the first match may differ
// from the first in drawing order.
Node* Node::getChildByTag(int tag) const {
    for (const auto& child : children_)
        if (child->tag_ == tag) return child.get();
    return nullptr;
}

// Returns the live list, not a copy. Adding or removing children while iterating over it
// invalidates the iterators.
const std::vector<RefPtr<Node>>& Node::getChildren() const {
    sortAllChildren();
    return children_;
}

// Const because it runs from getters; the list and the flag are mutable for this. Children with
// (z, arrival) of (0, 7), (-1, 9) and (0, 8) end up as 9, 7, 8.
void Node::sortAllChildren() const {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
        return a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

// The index must be valid. Exit calls and clean-up run while the child still has its parent, so
// handlers can reach it; the link is cut afterwards. If a handler already removed the child, the
// search finds nothing and the erase is skipped.
void Node::detachChild(std::size_t index, bool cleanup) {
    RefPtr<Node> child = children_[index];  // alive until this function returns
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    // onExit may have changed the children: find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

// Takes the last child each time, so the erase has nothing to shift, and reads the size afresh
// because exit handlers may change the list.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent may have held the last reference, so this node can be gone when the call returns.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::setLocalZOrder(int z) {
    if (z == localZ_) return;
    localZ_ = z;
    if (parent_) parent_->childrenDirty_ = true;
}

// The running flag is set before the children enter, so a child added by one of their handlers is
// entered by addChild; the copied list does not contain it, and it is not entered twice. The
// parent check skips children removed in the meantime, and `keep` protects this node if a handler
// drops its last outside reference.
void Node::onEnter() {
    RefPtr<Node> keep(this);
    running_ = true;
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
    events().resumeEventListenersForTarget(this);
    auto children = children_;
    for (auto& child : children)
        if (child->parent_ == this) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    auto children = children_;
    for (auto& child : children)
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    auto children = children_;
    for (auto& child : children)
        if (child->parent_ == this) child->onExitTransitionDidStart();
}

// Services are paused, not removed, so a node taken out without clean-up carries on where it
// stopped when it enters again.
void Node::onExit() {
    RefPtr<Node> keep(this);
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
    events().pauseEventListenersForTarget(this);
    running_ = false;
    auto children = children_;
    for (auto& child : children)
        if (child->parent_ == this) child->onExit();
}

void Node::cleanup() {
    RefPtr<Node> keep(this);
    stopAllActions();
    unscheduleAllCallbacks();
    events().removeEventListenersForTarget(this);
    auto children = children_;
    for (auto& child : children) child->cleanup();
}

void Node::update(float) {}

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // The last argument starts the action paused while the node is not running; onEnter resumes
    // it.
    actions().addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actions().removeAllActionsFromTarget(this); }
// This node is not passed along, unlike in the calls by tag.
void Node::stopAction(Action* action) { actions().removeAction(action); }
void Node::stopActionByTag(int tag) { actions().removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { actions().removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actions().getActionByTag(tag, this); }
std::size_t Node::getNumberOfRunningActions() const { return actions().getNumberOfRunningActionsInTarget(this); }

void Node::schedule(TimerCallback callback, const std::string& key) {
    scheduler().schedule(std::move(callback), this, key, 0, REPEAT_FOREVER, 0, !running_);
}

void Node::schedule(TimerCallback callback, float interval, const std::string& key) {
    // The interval doubles as the delay, so the first call waits one full interval.
    scheduler().schedule(std::move(callback), this, key, interval, REPEAT_FOREVER, interval, !running_);
}

// Interval 0.5, repeat 2 and delay 1 give three calls, at about 1, 1.5 and 2 seconds.
void Node::schedule(TimerCallback callback, float interval, unsigned repeat, float delay, const std::string& key) {
    scheduler().schedule(std::move(callback), this, key, interval, repeat, delay, !running_);
}

void Node::scheduleOnce(TimerCallback callback, float delay, const std::string& key) {
    scheduler().schedule(std::move(callback), this, key, 0, 0, delay, !running_);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(key, this); }
void Node::scheduleUpdate() { scheduler().scheduleUpdate(this, !running_); }
void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }
void Node::unscheduleAllCallbacks() { scheduler().unscheduleAllForTarget(this); }

// An invisible node hides its whole subtree. Children with negative z go before the node itself
// and the rest after it: with z orders -1, 0 and 2, the order is -1, the node, 0, 2. The split
// relies on the sort just before.
void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    AffineTransform world = getNodeToParentTransform().concat(parentToWorld);
    sortAllChildren();
    auto children = children_;
    std::size_t i = 0;
    for (; i < children.size() && children[i]->localZ_ < 0; ++i) children[i]->visit(renderer, world);
    renderer.submit(this, world);
    for (; i < children.size(); ++i) children[i]->visit(renderer, world);
}

void Node::draw(Renderer&, const AffineTransform&) {}

std::string Node::getDescription() const {
    int status = 0;
    // __cxa_demangle returns malloc'd memory, hence std::free as the deleter. When it fails, the
    // raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(*this).name();
    // Namespaces (engine::, an anonymous one) are not part of the class name.
    auto cut = name.rfind("::", name.find('<'));
    // The search for "::" starts at the first '<', so template arguments stay whole:
    // "engine::Foo<engine::Bar>" becomes "Foo<engine::Bar>".
    if (cut != std::string::npos) name = name.substr(cut + 2);
    return name;
}

}  // namespace engine
