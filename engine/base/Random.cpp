/*
 * Draws each value from one shared Mersenne Twister, so next32 and nextStd both advance the same
 * sequence.
 */
#include "base/Random.h"

namespace engine {

Random& Random::instance() {
    static Random random;
    return random;
}

void Random::seed(std::uint32_t seed) { engine_.seed(seed); }

std::uint32_t Random::next32() { return static_cast<std::uint32_t>(engine_()); }

std::int32_t Random::nextStd() { return static_cast<std::int32_t>(engine_() >> 1); }

}  // namespace engine
