#include "toolkit/ZorderLocal.h"

#include <new>

#include "scene/Node.h"

using namespace engine;

ZorderLocal* ZorderLocal::create(const unsigned& value) {
    auto* action = new (std::nothrow) ZorderLocal();
    if (!action) return nullptr;
    if (!action->init(value)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

ZorderLocal::~ZorderLocal() = default;

bool ZorderLocal::init(const unsigned& v) {
    value = v;
    return true;
}

unsigned ZorderLocal::getFileName() const { return value; }

void ZorderLocal::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) target->setLocalZOrder(static_cast<int>(value));
}
