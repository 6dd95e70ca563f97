#pragma once
#include <cstdint>
#include <random>

namespace engine {

/// The one seedable random source of the process. Both the 32-bit source and the
/// standard-library style generator draw from it, so one seed fixes every draw.
class Random {
public:
    static Random& instance();
    /// Restarts the sequence from `seed`.
    void seed(std::uint32_t seed);
    /// A uniform 32-bit value (the arc4random-style source).
    std::uint32_t next32();
    /// A uniform value from 0 to 2147483647 (the standard rand() range).
    std::int32_t nextStd();
    /// The generator itself, for std distributions and std::shuffle.
    std::mt19937& generator() { return engine_; }

private:
    std::mt19937 engine_{1u};
};

/// Shorthands for the two sources.
inline std::uint32_t random32() { return Random::instance().next32(); }
inline std::int32_t randomStd() { return Random::instance().nextStd(); }

}  // namespace engine
