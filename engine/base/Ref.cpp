/*
 * Counts references inside each object and defers releases through one shared pool. Autorelease
 * leaves the count unchanged and queues the pointer; drain later calls release, which deletes the
 * object at zero.
 */
#include "base/Ref.h"

#include <algorithm>
#include <atomic>

#include "base/Log.h"

namespace engine {

namespace {
std::atomic<std::int64_t> liveRefs{0};
}  // namespace

std::int64_t liveRefCount() { return liveRefs.load(); }

Ref::Ref() { ++liveRefs; }

Ref::~Ref() { --liveRefs; }

void Ref::retain() { ++refCount_; }

void Ref::release() {
    if (refCount_ == 0) {
        assertReport(false, "release of an object without references");
        return;
    }
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    ReleasePool::current().add(this);
    return this;
}

ReleasePool& ReleasePool::current() {
    static ReleasePool pool;
    return pool;
}

void ReleasePool::add(Ref* object) {
    if (object) objects_.push_back(object);
}

void ReleasePool::drain() {
    // Swapping first empties objects_, so a destructor that autoreleases another object appends
    // there and cannot invalidate the loop below.
    std::vector<Ref*> pending;
    pending.swap(objects_);
    for (Ref* object : pending) object->release();
}

bool ReleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
