#pragma once

#include <cmath>

/** The curves from normalised parameter values to engine quantities. */
namespace ParameterCurves
{
inline float freeRateLow (bool extendedRange) noexcept
{
    return extendedRange ? 0.01f : 0.1f;
}

inline float freeRateHigh (bool extendedRange) noexcept
{
    return extendedRange ? 2000.0f : 1000.0f;
}

/** Free-running LFO rate in hertz: logarithmic from 0.1 to 1000 Hz (0.01 to 2000 Hz extended). */
inline float freeRate (float r, bool extendedRange) noexcept
{
    const auto lo = std::log (freeRateLow (extendedRange));
    const auto hi = std::log (freeRateHigh (extendedRange));
    return std::exp (lo + (hi - lo) * r);
}

/** Formant gain: unity at 0.675, 2.0 at 1.0. */
inline float formantGain (float v) noexcept
{
    if (static_cast<double> (v) <= 0.675)
    {
        const auto x = v * 1.4814814f;
        return x * x;
    }

    return 1.0f + (v - 0.675f) * 3.0769231f;
}

/** Output gain: unity at 0.5, 4.0 at 1.0. */
inline float outputGain (float v) noexcept
{
    if (v <= 0.5f)
    {
        const auto x = 2.0f * v;
        return x * x;
    }

    return 1.0f + (v - 0.5f) * 6.0f;
}

/** Formant glide time in seconds for the "Smooth" value. */
inline float glideSeconds (float v, bool extendedSmooth) noexcept
{
    return extendedSmooth ? v * v + 0.0002f : v * v * 0.45f + 0.0001f;
}

/** Vowel count (2 to 10) for the "Vowel Amount" value. */
inline int vowelCountFor (float v) noexcept
{
    const auto count = 2 - static_cast<int> (v * -8.0f);
    return count < 2 ? 2 : (count > 10 ? 10 : count);
}
} // namespace ParameterCurves
