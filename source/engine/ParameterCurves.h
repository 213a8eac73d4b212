#pragma once

#include <cmath>

/** The curves from normalised parameter values to engine quantities, each with its inverse. */
namespace ParameterCurves
{
inline float clampToUnit (float v) noexcept
{
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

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

/** The value whose free rate is hz, within 0..1; 0 for a rate that is not positive. */
inline float freeRateValue (float hz, bool extendedRange) noexcept
{
    if (hz <= 0.0f)
        return 0.0f;

    const auto lo = std::log (freeRateLow (extendedRange));
    const auto hi = std::log (freeRateHigh (extendedRange));
    return clampToUnit ((std::log (hz) - lo) / (hi - lo));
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

/** The value whose formant gain is g. */
inline float formantGainValue (float g) noexcept
{
    return g > 1.0f ? (g - 1.0f) * 0.325f + 0.675f : std::sqrt (g) * 0.675f;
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

/** The value whose output gain is g. */
inline float outputGainValue (float g) noexcept
{
    return g > 1.0f ? (g - 1.0f) * 0.16666667f + 0.5f : std::sqrt (g) * 0.5f;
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

/** The value whose vowel count is count (not limited: a count outside 2..10 gives a value outside 0..1). */
inline float vowelAmountValue (float count) noexcept
{
    return (count - 2.0f) * 0.125f;
}

/** Drift range in whole hertz: 0 to 1000. */
inline int driftRangeHz (float v) noexcept
{
    return static_cast<int> (v * 1000.0f);
}

/** The value whose drift range is hz, within 0..1. */
inline float driftRangeValue (float hz) noexcept
{
    return (hz < 0.0f ? 0.0f : (hz > 1000.0f ? 1000.0f : hz)) / 1000.0f;
}

/** The step (0-based) among count vowels that a value selects: "Vowel", and the vowel LFO's phase and amount. */
inline int vowelStepFor (float v, int count) noexcept
{
    return static_cast<int> (static_cast<float> (count - 1) * v);
}

/** A value well inside the range whose vowel step among count vowels is k. */
inline float vowelStepValue (int k, int count) noexcept
{
    if (k <= 0 || count < 2)
        return 0.0f;

    if (k >= count - 1)
        return 1.0f;

    return static_cast<float> (k) / static_cast<float> (count - 1) + 1.0e-5f;
}
} // namespace ParameterCurves
