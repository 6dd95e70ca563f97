/*
 * The stored value is unsigned, so it is cast to the int that a tag takes.
 */
#include "toolkit/TagChange.h"

void TagChange::apply(engine::Node& target) { target.setTag(static_cast<int>(value)); }
