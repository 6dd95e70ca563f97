#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/Color.h"
#include "base/Geometry.h"
#include "base/Ref.h"
#include "base/RefPtr.h"

namespace engine {

class Action;
class Renderer;

/// The base of every scene-graph object: a transform, a look, children, and the
/// services (actions, timers, listeners) that hang off it while it runs.
class Node : public Ref {
public:
    /// Tag of a node that was never given one.
    static constexpr int INVALID_TAG = -1;

    /// A new autoreleased plain node.
    static Node* create();
    Node();
    ~Node() override;

    /// Set-up after construction; false makes `create` fail.
    virtual bool init();

    // --- transform -------------------------------------------------------------------------
    /// Where the anchor point sits in the parent's space (the lower left corner for layers).
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    /// The anchor as a fraction of the content size.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    /// The anchor in the node's own points.
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
    /// The untransformed size of the node's content.
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    /// Uniform scale (both axes).
    virtual void setScale(float scale);
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    /// The x scale (the uniform scale when both axes agree).
    float getScale() const { return scaleX_; }
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    /// Rotation in degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    /// Layers and scenes keep their origin at the position and scale about their anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    /// Parent space from node space.
    AffineTransform getNodeToParentTransform() const;
    /// World space from node space, through every ancestor.
    AffineTransform getNodeToWorldTransform() const;
    /// Node space from world space.
    AffineTransform getWorldToNodeTransform() const;
    /// A world point in this node's space.
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    /// A point of this node's space in world space.
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// As convertToNodeSpace, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    /// As convertToWorldSpace, for a point relative to the anchor point.
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    /// The content rectangle's axis-aligned box in the parent's space.
    virtual Rect getBoundingBox() const;

    // --- look ------------------------------------------------------------------------------
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    /// Opacity 0..255 (not cascaded to children).
    virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    std::uint8_t getOpacity() const { return opacity_; }
    /// Tint colour (not cascaded to children).
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }

    // --- tree ------------------------------------------------------------------------------
    /// Adds a child with its current local z and tag.
    virtual void addChild(Node* child);
    /// Adds a child at local z order `z`.
    virtual void addChild(Node* child, int z);
    /// Adds a child at local z order `z` with `tag`.
    virtual void addChild(Node* child, int z, int tag);
    /// The first child with `tag`, or null.
    Node* getChildByTag(int tag) const;
    /// Children in drawing order (local z, then order of arrival).
    const std::vector<RefPtr<Node>>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    /// Removes `child`; with `cleanup` its actions, timers and listeners go too.
    virtual void removeChild(Node* child, bool cleanup = true);
    /// Removes the first child with `tag`.
    void removeChildByTag(int tag, bool cleanup = true);
    /// Removes every child.
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    /// Leaves the parent, with clean-up.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    /// Local z order among siblings.
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    /// Global z order for drawing (higher draws later).
    virtual void setGlobalZOrder(float z) { globalZ_ = z; }
    float getGlobalZOrder() const { return globalZ_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    /// A free slot for the game.
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    /// The arrival number used to order equal z orders.
    std::uint64_t getOrderOfArrival() const { return arrival_; }

    // --- life ------------------------------------------------------------------------------
    /// The node joins a running scene: its actions, timers and listeners start.
    virtual void onEnter();
    /// Called when the transition that brought the node in has finished.
    virtual void onEnterTransitionDidFinish();
    /// Called when a transition that takes the node away starts.
    virtual void onExitTransitionDidStart();
    /// The node leaves the running scene: its actions, timers and listeners pause.
    virtual void onExit();
    /// Drops actions, timers and listeners of the node and its children.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    /// Per-frame update, called once `scheduleUpdate` was asked for.
    virtual void update(float dt);

    // --- actions ---------------------------------------------------------------------------
    /// Starts `action` on this node at once; returns it.
    Action* runAction(Action* action);
    /// Removes every action of this node (their stop() is not called).
    void stopAllActions();
    /// Removes `action` (its stop() is not called).
    void stopAction(Action* action);
    /// Removes the first action with `tag`.
    void stopActionByTag(int tag);
    /// Removes every action with `tag`.
    void stopAllActionsByTag(int tag);
    /// The first running action with `tag`, or null.
    Action* getActionByTag(int tag) const;
    /// How many started, unfinished actions the node has.
    std::size_t getNumberOfRunningActions() const;

    // --- timers ----------------------------------------------------------------------------
    using TimerCallback = std::function<void(float)>;
    /// Sentinel repeat count: call for ever.
    static constexpr unsigned REPEAT_FOREVER = 0xfffffffeu;

    /// Every frame under `key`.
    void schedule(TimerCallback callback, const std::string& key);
    /// Every `interval` seconds for ever, the first call after `interval`.
    void schedule(TimerCallback callback, float interval, const std::string& key);
    /// `repeat` + 1 calls, `interval` apart, the first after `delay`.
    void schedule(TimerCallback callback, float interval, unsigned repeat, float delay, const std::string& key);
    /// Once after `delay` seconds.
    void scheduleOnce(TimerCallback callback, float delay, const std::string& key);
    /// Cancels the timer under `key`.
    void unschedule(const std::string& key);
    /// Whether a timer under `key` is pending.
    bool isScheduled(const std::string& key) const;
    /// Calls `update(dt)` every frame.
    void scheduleUpdate();
    /// Stops the per-frame `update`.
    void unscheduleUpdate();
    /// Cancels every timer of the node, `update` included.
    void unscheduleAllCallbacks();

    // Member-function timers: the member function is the timer's identity, so asking again
    // for a pending one changes only its interval.
    template <class T> void schedule(void (T::*fn)(float)) { schedule(bind(fn), memberKey(fn)); }
    template <class T> void schedule(void (T::*fn)(float), float interval) { schedule(bind(fn), interval, memberKey(fn)); }
    template <class T> void schedule(void (T::*fn)(float), float interval, unsigned repeat, float delay) {
        schedule(bind(fn), interval, repeat, delay, memberKey(fn));
    }
    template <class T> void scheduleOnce(void (T::*fn)(float), float delay) { scheduleOnce(bind(fn), delay, memberKey(fn)); }
    template <class T> void unschedule(void (T::*fn)(float)) { unschedule(memberKey(fn)); }
    template <class T> bool isScheduled(void (T::*fn)(float)) const { return isScheduled(memberKey(fn)); }
    template <class T> void schedule(void (T::*fn)()) { schedule(bind(fn), memberKey(fn)); }
    template <class T> void schedule(void (T::*fn)(), float interval) { schedule(bind(fn), interval, memberKey(fn)); }
    template <class T> void schedule(void (T::*fn)(), float interval, unsigned repeat, float delay) {
        schedule(bind(fn), interval, repeat, delay, memberKey(fn));
    }
    template <class T> void scheduleOnce(void (T::*fn)(), float delay) { scheduleOnce(bind(fn), delay, memberKey(fn)); }
    template <class T> void unschedule(void (T::*fn)()) { unschedule(memberKey(fn)); }
    template <class T> bool isScheduled(void (T::*fn)()) const { return isScheduled(memberKey(fn)); }

    /// The timer key of a member function: its type and its bytes.
    template <class F> static std::string memberKey(F fn) {
        std::string key = typeid(F).name();
        key.push_back('#');
        char bytes[sizeof(F)];
        std::memcpy(bytes, &fn, sizeof(F));
        for (char c : bytes) {
            static const char* hex = "0123456789abcdef";
            key.push_back(hex[(c >> 4) & 15]);
            key.push_back(hex[c & 15]);
        }
        return key;
    }

    // --- drawing ---------------------------------------------------------------------------
    /// Hands this node and its visible children to `renderer` in drawing order.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    /// Draws the node's own content with its world transform (nothing for a plain node).
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);

    /// The node's class name without namespaces, for traces and tree dumps.
    virtual std::string getDescription() const;

protected:
    /// Sorts children by (local z, arrival) when needed.
    void sortAllChildren() const;

private:
    template <class T> TimerCallback bind(void (T::*fn)(float)) {
        T* self = static_cast<T*>(this);
        return [self, fn](float dt) { (self->*fn)(dt); };
    }
    template <class T> TimerCallback bind(void (T::*fn)()) {
        T* self = static_cast<T*>(this);
        return [self, fn](float) { (self->*fn)(); };
    }
    void detachChild(std::size_t index, bool cleanup);

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3B color_ = Color3B::WHITE;
    int localZ_ = 0;
    float globalZ_ = 0;
    int tag_ = INVALID_TAG;
    std::string name_;
    void* userData_ = nullptr;
    std::uint64_t arrival_ = 0;
    Node* parent_ = nullptr;
    mutable std::vector<RefPtr<Node>> children_;
    mutable bool childrenDirty_ = false;
    bool running_ = false;
};

/// The node `child` holds while it is still a child of `parent`, else null: a node that keeps a
/// handle on one of its children learns this way that someone removed it.
template <class T>
T* heldChild(const Node* parent, const RefPtr<T>& child) {
    return child && child->getParent() == parent ? child.get() : nullptr;
}

}  // namespace engine
