#include "toolkit/TagChange.h"

#include <new>

#include "scene/Node.h"

using namespace engine;

TagChange* TagChange::create(const unsigned& value) {
    auto* action = new (std::nothrow) TagChange();
    if (!action) return nullptr;
    if (!action->init(value)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

TagChange::~TagChange() = default;

bool TagChange::init(const unsigned& v) {
    value = v;
    return true;
}

unsigned TagChange::getFileName() const { return value; }

void TagChange::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) target->setTag(static_cast<int>(value));
}
