/*
 * Small value types for colours and blend factors, compared member by member and usable in
 * constant expressions. The GL factor numbers sit at global scope, and BlendFunc pairs two of them
 * into named presets.
 */
#pragma once
#include <cstdint>

namespace engine {

/// A colour of three bytes.
struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B&) const = default;
    // Only declared here and defined after the struct, because a class is still incomplete inside
    // its own body and cannot hold constexpr members of its own type.
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW, GRAY;
};
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};

/// A colour of four bytes.
struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(Color3B c, std::uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    constexpr bool operator==(const Color4B&) const = default;
    static const Color4B WHITE, BLACK;
};
inline constexpr Color4B Color4B::WHITE{255, 255, 255, 255};
// Alpha is 255, so this is opaque black, not an empty pixel.
inline constexpr Color4B Color4B::BLACK{0, 0, 0, 255};

/// A colour of four floats from 0 to 1.
struct Color4F {
    // Nothing here clamps, so values outside the range are kept as given.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color4F&) const = default;
};

}  // namespace engine

// GL blend factors, by their GL enum values (particle descriptions store these numbers).
inline constexpr unsigned GL_ZERO = 0;
// A GL header that defines these names as macros cannot come before this one, since the macros
// would replace the names being declared.
inline constexpr unsigned GL_ONE = 1;
inline constexpr unsigned GL_SRC_COLOR = 0x0300;
inline constexpr unsigned GL_ONE_MINUS_SRC_COLOR = 0x0301;
inline constexpr unsigned GL_SRC_ALPHA = 0x0302;
inline constexpr unsigned GL_ONE_MINUS_SRC_ALPHA = 0x0303;
inline constexpr unsigned GL_DST_ALPHA = 0x0304;
inline constexpr unsigned GL_ONE_MINUS_DST_ALPHA = 0x0305;
inline constexpr unsigned GL_DST_COLOR = 0x0306;
inline constexpr unsigned GL_ONE_MINUS_DST_COLOR = 0x0307;

namespace engine {

/// A source and a destination blend factor.
struct BlendFunc {
    unsigned src = GL_ONE, dst = GL_ONE_MINUS_SRC_ALPHA;
    constexpr bool operator==(const BlendFunc&) const = default;
    static const BlendFunc ALPHA_PREMULTIPLIED, ALPHA_NON_PREMULTIPLIED, ADDITIVE, DISABLE, ERASE;
};
// With additive blending the result is source x src + destination x dst. White at half alpha is
// stored as 0.5, so over 0.2 it gives 0.5 x 1 + 0.2 x 0.5 = 0.6.
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ADDITIVE{GL_SRC_ALPHA, GL_ONE};
inline constexpr BlendFunc BlendFunc::DISABLE{GL_ONE, GL_ZERO};
// Drops the source colour and scales the destination by one minus the source alpha, so alpha 1
// clears it to 0.
inline constexpr BlendFunc BlendFunc::ERASE{GL_ZERO, GL_ONE_MINUS_SRC_ALPHA};

}  // namespace engine
