#include "toolkit/ZorderGlobal.h"

#include <new>

#include "scene/Node.h"

using namespace engine;

ZorderGlobal* ZorderGlobal::create(const unsigned& value) {
    auto* action = new (std::nothrow) ZorderGlobal();
    if (!action) return nullptr;
    if (!action->init(value)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

ZorderGlobal::~ZorderGlobal() = default;

bool ZorderGlobal::init(const unsigned& v) {
    value = v;
    return true;
}

unsigned ZorderGlobal::getFileName() const { return value; }

void ZorderGlobal::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) target->setGlobalZOrder(static_cast<float>(value));
}
