#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

/// Intrusive reference count shared by every engine object.
/// A new object starts with one reference; `autorelease` hands that reference to the
/// current release pool, which drops it at the end of the frame.
class Ref {
public:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    /// Adds one reference.
    void retain();
    /// Drops one reference; the object is deleted when none is left.
    void release();
    /// Queues one release for the end of the frame and returns this object.
    Ref* autorelease();
    /// The current number of references.
    unsigned getReferenceCount() const { return refCount_; }

private:
    unsigned refCount_ = 1;
};

/// The objects waiting for their deferred release.
class ReleasePool {
public:
    /// The one pool of the process.
    static ReleasePool& current();
    /// Remembers `object` for one release at the next drain.
    void add(Ref* object);
    /// Releases every object added so far (objects added while draining wait for the next drain).
    void drain();
    /// Whether `object` waits in the pool.
    bool contains(const Ref* object) const;
    /// The number of pending releases.
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

/// Live engine objects (created and not yet deleted); lets tests catch leaks and double frees.
std::int64_t liveRefCount();

}  // namespace engine

#include <new>

namespace engine {

/// The create() pattern: allocate without throwing (members value-initialised), run `init`
/// with `args`, hand the object to the release pool; null when allocation or `init` fails.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (!object) return nullptr;
    if (!object->init(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

/// The create() pattern for set-ups with other names: `init(object)` returns whether the new
/// object is usable (e.g. `[&](Sprite& s) { return s.initWithTexture(texture); }`).
template <class T, class Init>
T* createAutoreleasedWith(Init&& init) {
    T* object = new (std::nothrow) T();
    if (!object) return nullptr;
    if (!std::forward<Init>(init)(*object)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace engine
