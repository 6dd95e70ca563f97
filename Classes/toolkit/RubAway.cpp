#include "toolkit/RubAway.h"

#include <algorithm>
#include <cstdint>

#include "scene/Node.h"

using namespace engine;

int rubAway(Node* target, int step) {
    if (!target) return 0;
    // Opacity is a byte: clamp, or a rub past zero would wrap round to fully opaque.
    const int opacity = std::clamp(static_cast<int>(target->getOpacity()) - step, 0, 255);
    target->setOpacity(static_cast<std::uint8_t>(opacity));
    return opacity;
}
