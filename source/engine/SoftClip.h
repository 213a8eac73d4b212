#pragma once

#include "engine/Simd.h"

#include <cmath>

/**
    The output stage's soft clipper: odd, 1.0 gives about 0.7618, and it tends to about
    1.008. It is computed in double precision; the curve is written once for a number and
    for vectors of them, so that the one-at-a-time and the vectorised paths give the same
    bits.
*/
class SoftClip
{
public:
    /** One sample. */
    static float apply (float sample) noexcept { return static_cast<float> (curve (static_cast<double> (sample))); }

    /** Every sample of two channels: four at a time with AVX2, else one at a time (two-double
        vectors are no faster than single numbers at the curve's divisions). */
    static void applyToSamples (float* left, float* right, int numSamples, simd::InstructionSet set) noexcept;

    /** The curve, for a double or a vector of doubles (always inlined, so that it takes
        the vector instructions of its caller). */
    template <typename T>
    [[gnu::always_inline]] static T curve (T x) noexcept
    {
        const auto a = magnitude (x);
        const auto x2 = x * x;
        const auto numerator =
            ((0.821226666969744 * a + 0.893229853513558) * x2 + 2.45550750702956 * a + 2.45550750702956) * x;
        const auto denominator = magnitude (x + 0.814642734961073 * x * a) * (x2 + 2.44506634652299) + 2.44506634652299;
        return numerator / denominator;
    }

private:
    /** |v|: the sign bit cleared, as std::abs does. */
    static double magnitude (double v) noexcept { return std::abs (v); }

    template <typename T>
    [[gnu::always_inline]] static T magnitude (T v) noexcept
    {
        using Bits = decltype (v < v);
        const auto signBits = (Bits) (-T {}); // -0.0 in every lane
        return (T) ((Bits) v & ~signBits);
    }
};
