#include "actions/ActionManager.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "actions/Action.h"
#include "base/Log.h"
#include "base/RefPtr.h"
#include "scene/Node.h"

namespace engine {

namespace {

struct Slot {
    RefPtr<Action> action;
    std::uint64_t bornTick = 0;  // the tick count when added: stepped from the next tick on
    bool removed = false;
};

struct Entry {
    Node* target = nullptr;  // null once dead
    bool paused = false;
    bool dead = false;
    std::size_t live = 0;  // slots not removed
    std::vector<Slot> slots;
};

// References dropped by an operation are released only when it returns: releasing an action
// can free a node whose destructor calls back into the manager, which must then be consistent.
using Graveyard = std::vector<RefPtr<Action>>;

}  // namespace

struct ActionManager::Impl {
    std::vector<std::unique_ptr<Entry>> order;  // targets in order of their first action
    std::unordered_map<const Node*, Entry*> byTarget;
    std::size_t deadEntries = 0;
    std::uint64_t tick = 0;
    bool updating = false;

    Entry* find(const Node* target) const {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    void removeSlot(Entry* e, std::size_t i, bool cancelled) {
        Slot& s = e->slots[i];
        if (s.removed) return;
        s.removed = true;
        Action* a = s.action.get();
        a->managed_ = false;
        a->managedTarget_ = nullptr;
        if (cancelled) a->cancelled_ = true;
        --e->live;
    }

    // Moves the removed slots of `e` to `grave`, keeping the order of the others.
    static void sweep(Entry* e, Graveyard& grave) {
        if (e->live == e->slots.size()) return;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < e->slots.size(); ++i) {
            if (e->slots[i].removed)
                grave.push_back(std::move(e->slots[i].action));
            else if (kept++ != i)
                e->slots[kept - 1] = std::move(e->slots[i]);
        }
        e->slots.resize(kept);
    }

    // After a removal: drops removed slots (not while stepping, when indices must stay put) and
    // the entry once empty.
    void tidy(Entry* e, Graveyard& grave) {
        if (!updating) sweep(e, grave);
        if (e->live == 0 && !e->dead) kill(e, grave);
    }

    // Removes every action of `e` and forgets its target at once (a new node may take the same
    // address); the entry itself goes at the next compaction.
    void kill(Entry* e, Graveyard& grave) {
        for (std::size_t i = 0; i < e->slots.size(); ++i) removeSlot(e, i, true);
        byTarget.erase(e->target);
        e->target = nullptr;
        e->dead = true;
        ++deadEntries;
        if (!updating) {
            for (Slot& s : e->slots) grave.push_back(std::move(s.action));
            e->slots.clear();
        }
    }

    // Removes the first action of `target` that `match` accepts, or every one unless
    // `firstOnly`, as cancelled.
    template <class Match>
    void removeMatching(const Node* target, Match match, bool firstOnly) {
        Graveyard grave;
        Entry* e = find(target);
        if (!e) return;
        for (std::size_t i = 0; i < e->slots.size(); ++i) {
            if (e->slots[i].removed || !match(*e->slots[i].action)) continue;
            removeSlot(e, i, true);
            if (firstOnly) break;
        }
        tidy(e, grave);
        compact(grave, false);
    }

    // Deletes dead entries and removed slots; `always` forces it, otherwise it waits until dead
    // entries make up half of the list.
    void compact(Graveyard& grave, bool always) {
        if (updating) return;
        if (!always && (deadEntries < 32 || deadEntries * 2 < order.size())) return;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < order.size(); ++i) {
            Entry* e = order[i].get();
            if (e->dead) {
                for (Slot& s : e->slots) grave.push_back(std::move(s.action));
                continue;
            }
            sweep(e, grave);
            if (kept++ != i) order[kept - 1] = std::move(order[i]);
        }
        order.resize(kept);
        deadEntries = 0;
    }
};

ActionManager::ActionManager() : impl_(new Impl) {}

ActionManager::~ActionManager() {
    {
        // Empty the manager before the actions go: their release may free nodes, whose
        // destructors call back in here.
        Graveyard grave;
        std::vector<std::unique_ptr<Entry>> order;
        order.swap(impl_->order);
        impl_->byTarget.clear();
        impl_->deadEntries = 0;
        for (auto& e : order)
            for (Slot& s : e->slots) {
                if (s.action) s.action->managed_ = false;
                grave.push_back(std::move(s.action));
            }
        order.clear();
    }
    delete impl_;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        assertReport(false, "addAction needs an action and a target");
        return;
    }
    if (action->managed_) {
        assertReport(false, "the action is already running; it is not started again");
        return;
    }
    RefPtr<Action> keep(action);
    Entry* e = impl_->find(target);
    if (!e) {
        auto entry = std::make_unique<Entry>();
        entry->target = target;
        entry->paused = paused;
        e = entry.get();
        impl_->order.push_back(std::move(entry));
        impl_->byTarget.emplace(target, e);
    }
    Slot slot;
    slot.action = keep;
    slot.bornTick = impl_->tick;
    e->slots.push_back(std::move(slot));
    ++e->live;
    action->managed_ = true;
    action->managedTarget_ = target;
    action->cancelled_ = false;
    action->driver_ = nullptr;
    action->startWithTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Graveyard grave;
    if (Entry* e = impl_->find(target)) impl_->kill(e, grave);
    impl_->compact(grave, false);
}

void ActionManager::removeAction(Action* action) {
    if (!action || !action->managed_) return;
    impl_->removeMatching(action->managedTarget_, [action](const Action& a) { return &a == action; }, true);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    impl_->removeMatching(target, [tag](const Action& a) { return a.getTag() == tag; }, true);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    impl_->removeMatching(target, [tag](const Action& a) { return a.getTag() == tag; }, false);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Entry* e = impl_->find(target);
    if (!e) return nullptr;
    for (const Slot& s : e->slots)
        if (!s.removed && s.action->getTag() == tag) return s.action.get();
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* e = impl_->find(target);
    return e ? e->live : 0;
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t n = 0;
    for (const auto& e : impl_->order)
        if (!e->dead) n += e->live;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* e = impl_->find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = impl_->find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Entry* e = impl_->find(target);
    return e && e->paused;
}

void ActionManager::update(float dt) {
    if (impl_->updating) {
        assertReport(false, "action update called from inside an action; ignored");
        return;
    }
    if (!(dt > 0)) dt = 0;
    Graveyard grave;
    impl_->updating = true;
    const std::uint64_t now = ++impl_->tick;
    // Entries are never deleted while updating, so `e` stays valid; targets and slots added
    // meanwhile go to the back and are not stepped before the next tick.
    const std::size_t targets = impl_->order.size();
    for (std::size_t i = 0; i < targets; ++i) {
        Entry* e = impl_->order[i].get();
        if (e->dead || e->paused) continue;
        RefPtr<Node> keepTarget(e->target);
        for (std::size_t j = 0; j < e->slots.size(); ++j) {
            if (e->dead || e->paused) break;
            if (e->slots[j].removed || e->slots[j].bornTick >= now) continue;
            RefPtr<Action> action = e->slots[j].action;
            action->step(dt);
            if (e->dead || e->slots[j].removed) continue;
            if (action->isDone()) {
                action->stop();
                if (!e->dead && !e->slots[j].removed) impl_->removeSlot(e, j, false);
            }
        }
        if (!e->dead && e->live == 0) impl_->kill(e, grave);
        // Dropping the target may free it; its destructor only marks its entry dead here.
        keepTarget.reset();
    }
    impl_->updating = false;
    impl_->compact(grave, true);
}

void ActionManager::removeAllActions() {
    Graveyard grave;
    for (std::size_t i = 0; i < impl_->order.size(); ++i) {
        Entry* e = impl_->order[i].get();
        if (!e->dead) impl_->kill(e, grave);
    }
    impl_->compact(grave, true);
}

}  // namespace engine
