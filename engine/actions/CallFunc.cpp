#include "actions/CallFunc.h"

#include <utility>

#include "base/RefPtr.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) { return createAutoreleased<CallFunc>(std::move(function)); }

bool CallFunc::init(std::function<void()> function) {
    function_ = std::move(function);
    return true;
}

void CallFunc::update(float) {
    if (!function_) return;
    // The function may drop the last reference to this action.
    RefPtr<CallFunc> keep(this);
    function_();
}

CallFunc* CallFunc::clone() const { return create(function_); }

CallFunc* CallFunc::reverse() const { return create(function_); }

}  // namespace engine
