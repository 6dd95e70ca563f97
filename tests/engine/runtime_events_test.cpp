/*
 * Checks who hears a touch or a key and in what order. The fixture puts a layer on stage; listen()
 * and listenKeys() bind listeners to nodes that write what they hear into one log, and each test
 * compares that log as a whole. down(), move() and up() call the dispatcher directly, so no frame
 * has to run. A listener follows a touch only after claiming it at its start, which is why tests
 * begin with down() before they expect moves or ends.
 */
#include <string>
#include <vector>

#include "runtime/EventDispatcher.h"
#include "runtime/EventListenerKeyboard.h"
#include "runtime/EventListenerTouchOneByOne.h"
#include "runtime/Touch.h"
#include "runtime_fixture.h"

namespace engine {
namespace {

using testsupport::RuntimeTest;
using KeyCode = EventKeyboard::KeyCode;

class EventsTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The layer has to be running before listeners are bound to it, because those of a node
        // not yet on stage start paused.
        layer = runLayerScene();
    }
    EventDispatcher* events() { return director()->getEventDispatcher(); }

    /// A touch listener on `node` that logs "name:phase" and claims when `claim` says so.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim = true, bool swallow = false) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // `name` and `claim` are copied, as the handler runs long after listen() has returned. The
        // touch id closes the entry, as in "top:began0", so two fingers can be told apart.
        l->onTouchBegan = [this, name, claim](Touch* t, Event*) {
            log.push_back(name + ":began" + std::to_string(t->getID()));
            return claim;
        };
        l->onTouchMoved = [this, name](Touch* t, Event*) { log.push_back(name + ":moved" + std::to_string(t->getID())); };
        l->onTouchEnded = [this, name](Touch* t, Event*) { log.push_back(name + ":ended" + std::to_string(t->getID())); };
        events()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    EventListenerKeyboard* listenKeys(Node* node, const std::string& name) {
        auto* l = EventListenerKeyboard::create();
        // Only the release is bound, so a key press leaves no entry from these listeners.
        l->onKeyReleased = [this, name](KeyCode code, Event*) {
            log.push_back(name + ":key" + std::to_string(static_cast<int>(code)));
        };
        events()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    Node* child(Node* parent, int z) {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }
    // The position does not matter to the handlers made by listen(): the dispatcher asks them
    // wherever their nodes lie.
    void down(int id = 0) { events()->dispatchTouchBegan(id, Vec2(10, 10)); }
    void move(int id = 0) { events()->dispatchTouchMoved(id, Vec2(12, 12)); }
    void up(int id = 0) { events()->dispatchTouchEnded(id, Vec2(12, 12)); }

    Layer* layer = nullptr;
    std::vector<std::string> log;
};

TEST_F(EventsTest, TheNodeDrawnLastHearsFirst) {
    Node* below = child(layer, -1);   // drawn before the layer
    Node* top = child(layer, 5);
    Node* middle = child(layer, 0);   // z 0 arrives after z 5 but sorts before it
    Node* topChild = child(top, 0);
    Node* global = child(below, 0);
    global->setGlobalZOrder(1);       // global z beats the tree
    listen(layer, "layer", false);
    listen(below, "below", false);
    listen(top, "top", false);
    listen(middle, "middle", false);
    listen(topChild, "topChild", false);
    listen(global, "global", false);
    down();
    // The drawing order is below, layer, middle, top, topChild and, by its global z, global.
    // Touches are offered in reverse. Nobody claims, so the visit runs through all six.
    EXPECT_EQ(log, (std::vector<std::string>{"global:began0", "topChild:began0", "top:began0", "middle:began0",
                                             "layer:began0", "below:began0"}));
}

TEST_F(EventsTest, OnlyClaimersHearMovesAndSwallowStopsTheVisit) {
    Node* top = child(layer, 2);
    Node* mid = child(layer, 1);
    listen(top, "top", false);             // looks, does not claim
    listen(mid, "mid", true, true);        // claims and swallows
    listen(layer, "layer", true);          // never reached
    down();
    move();
    up();
    // `top` declined and hears nothing more. `mid` claimed and swallowed, so the layer was not
    // even asked.
    EXPECT_EQ(log, (std::vector<std::string>{"top:began0", "mid:began0", "mid:moved0", "mid:ended0"}));
}

TEST_F(EventsTest, UnswallowedClaimsReachEveryClaimerBelow) {
    Node* top = child(layer, 1);
    listen(top, "top", true);
    listen(layer, "layer", true);
    down();
    move();
    EXPECT_EQ(log, (std::vector<std::string>{"top:began0", "layer:began0", "top:moved0", "layer:moved0"}));
}

TEST_F(EventsTest, MovesWhileDisabledAreLostAndLaterOnesReachTheClaimer) {
    auto* l = listen(layer, "scene");
    down();
    // Disabling does not give up the claim. The two moves meanwhile are dropped, not saved up, and
    // the third arrives once the listener is on again.
    l->setEnabled(false);
    move();
    move();
    l->setEnabled(true);
    move();
    up();
    EXPECT_EQ(log, (std::vector<std::string>{"scene:began0", "scene:moved0", "scene:ended0"}));
    log.clear();
    l->setEnabled(false);
    down();  // a disabled listener takes no new touch...
    l->setEnabled(true);
    move();  // ...so it hears nothing of it
    up();
    EXPECT_TRUE(log.empty());
}

TEST_F(EventsTest, TouchIdsAreFollowedSeparately) {
    Node* tools = child(layer, 1);
    // The tool panel takes only the first finger; the scene takes any.
    auto* panel = EventListenerTouchOneByOne::create();
    panel->setSwallowTouches(true);
    panel->onTouchBegan = [&](Touch* t, Event*) { return t->getID() == 0; };
    panel->onTouchMoved = [&](Touch* t, Event*) { log.push_back("panel:moved" + std::to_string(t->getID())); };
    events()->addEventListenerWithSceneGraphPriority(panel, tools);
    listen(layer, "scene");
    // The panel claims and swallows finger 0, so the scene gets no "began0". It refuses finger 1,
    // which therefore passes on to the scene.
    down(0);
    down(1);
    EXPECT_EQ(events()->getActiveTouchCount(), 2u);
    move(1);
    move(0);
    up(1);
    move(1);  // after its end: nobody hears
    EXPECT_EQ(log, (std::vector<std::string>{"scene:began1", "scene:moved1", "panel:moved0", "scene:ended1"}));
}

TEST_F(EventsTest, TouchLocationsConvertFromTheViewToGl) {
    Vec2 began, current, previous, start;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        began = t->getLocation();
        return true;
    };
    l->onTouchMoved = [&](Touch* t, Event*) {
        current = t->getLocation();
        previous = t->getPreviousLocation();
        start = t->getStartLocation();
        EXPECT_EQ(t->getLocationInView(), Vec2(300, 700));
        EXPECT_EQ(t->getPreviousLocationInView(), Vec2(100, 68));
    };
    events()->addEventListenerWithSceneGraphPriority(l, layer);
    events()->dispatchTouchBegan(3, Vec2(100, 68));
    events()->dispatchTouchMoved(3, Vec2(300, 700));
    EXPECT_EQ(began, Vec2(100, 700));  // view y points down from the top of the 768 window
    // With no view set, one view point is one window point and y is turned over: 768 - 700 = 68.
    // After a single move the previous and the start location are both still where the touch
    // began.
    EXPECT_EQ(current, Vec2(300, 68));
    EXPECT_EQ(previous, Vec2(100, 700));
    EXPECT_EQ(start, Vec2(100, 700));
}

TEST_F(EventsTest, CancelledTouchesReachNoUnboundHandler) {
    listen(layer, "scene");
    down();
    // listen() sets no handler for cancelling, so the dispatcher must pass over the empty one. It
    // still forgets the touch: the move and the end that follow reach nobody.
    events()->dispatchTouchCancelled(0, Vec2(1, 1));
    move();
    up();
    EXPECT_EQ(log, (std::vector<std::string>{"scene:began0"}));
    EXPECT_EQ(events()->getActiveTouchCount(), 0u);
}

TEST_F(EventsTest, TheWholeDispatchSwitchSilencesTouchesAndKeys) {
    listen(layer, "scene");
    listenKeys(layer, "keys");
    down();
    events()->setEnabled(false);
    move();
    events()->dispatchKey(KeyCode::KEY_BACK, false);
    // The end is lost while the dispatcher is off, and turning it on again does not deliver it.
    // The next touch uses another id to start afresh.
    up();
    events()->setEnabled(true);
    down(1);
    events()->dispatchKey(KeyCode::KEY_BACK, false);
    EXPECT_EQ(log, (std::vector<std::string>{"scene:began0", "scene:began1", "keys:key6"}));
}

TEST_F(EventsTest, EveryEnabledKeyListenerHearsTheKey) {
    Node* board = child(layer, 1001);
    // Keys are never swallowed, not even by a listener that stops the event.
    listenKeys(board, "board")->onKeyReleased = [this](KeyCode code, Event* event) {
        log.push_back("board:key" + std::to_string(static_cast<int>(code)));
        // Stopping the event has no effect on the key visit: the scene's listener below still gets
        // its entry.
        event->stopPropagation();
    };
    listenKeys(layer, "scene");
    auto* off = listenKeys(layer, "off");
    off->setEnabled(false);
    auto* pressed = EventListenerKeyboard::create();
    pressed->onKeyPressed = [&](KeyCode code, Event*) { log.push_back("press" + std::to_string(static_cast<int>(code))); };
    events()->addEventListenerWithSceneGraphPriority(pressed, layer);
    events()->dispatchKey(KeyCode::KEY_BACK, true);
    events()->dispatchKey(KeyCode::KEY_BACK, false);
    EXPECT_EQ(log, (std::vector<std::string>{"press6", "board:key6", "scene:key6"}));
    EXPECT_EQ(static_cast<int>(KeyCode::KEY_BACK), 6);
}

TEST_F(EventsTest, ListenersOfNodesNotRunningStartPausedAndResumeOnEnter) {
    Node* later = Node::create();
    listen(later, "later");  // registered in an init(), before the node is in the scene
    down();
    up();
    EXPECT_TRUE(log.empty());
    layer->addChild(later);
    down();
    EXPECT_EQ(log, (std::vector<std::string>{"later:began0"}));
    // The listener claimed this touch, but leaving the stage pauses it, so the move adds no entry.
    // Without clean-up it stays registered.
    layer->removeChild(later, false);  // exit without clean-up: held
    move();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(EventsTest, CleanupAndRemovalDuringDispatchAreSafe) {
    Node* popup = child(layer, 10);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("popup:began");
        // The handler answers true after its own node has gone. The claim comes to nothing, and
        // the move and the end reach `other` alone.
        popup->removeFromParent();  // the popup (and its listener) goes in its own handler
        return true;
    };
    events()->addEventListenerWithSceneGraphPriority(l, popup);
    Node* other = child(layer, 5);
    listen(other, "other");
    auto* removed = listen(layer, "removed");
    auto* remover = EventListenerTouchOneByOne::create();
    remover->onTouchBegan = [&](Touch*, Event*) {
        events()->removeEventListener(removed);  // removed while the visit is under way
        listen(layer, "added");                  // added during the visit: hears the next touch
        return false;
    };
    // Bound to the same node after "other", so it runs second there, yet before the layer's
    // listeners. "removed" therefore goes before its turn and leaves no entry.
    events()->addEventListenerWithSceneGraphPriority(remover, other);
    down();
    move();
    up();
    EXPECT_EQ(log, (std::vector<std::string>{"popup:began", "other:began0", "other:moved0", "other:ended0"}));
    log.clear();
    down(1);
    // The remover runs again and adds a further listener, which likewise waits for the next touch,
    // so "added" appears once here.
    EXPECT_EQ(log, (std::vector<std::string>{"other:began1", "added:began1"}));
}

TEST_F(EventsTest, ListenersAreRetainedUntilRemoved) {
    std::int64_t before = liveRefCount();
    {
        auto* l = EventListenerTouchOneByOne::create();
        events()->addEventListenerWithSceneGraphPriority(l, layer);
    }
    // Draining the pool gives up the reference that create() left there. The count of `before` + 1
    // then shows that the dispatcher holds the listener by itself.
    ReleasePool::current().drain();
    EXPECT_EQ(events()->getListenerCount(), 1u);
    EXPECT_EQ(liveRefCount(), before + 1);
    // Cleaning up a node removes its listeners, and the dispatcher's was the last reference, so
    // the object goes at once without another drain.
    layer->cleanup();
    EXPECT_EQ(events()->getListenerCount(), 0u);
    EXPECT_EQ(liveRefCount(), before);
}

}  // namespace
}  // namespace engine
