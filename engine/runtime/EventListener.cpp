#include "runtime/EventListener.h"

namespace engine {

// Listeners start held: they hear nothing until they are registered for a running node.
EventListener::EventListener(Type type) : type_(type) {}

}  // namespace engine
