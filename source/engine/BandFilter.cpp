#include "engine/BandFilter.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.141592653589793238;

/** tan (x) of a single-precision angle, evaluated in double precision and rounded: within
    one unit in the last place of std::tan, and several times faster. The filter's angles
    lie in 0 .. pi / 2 (on [0, pi / 4] a rational approximation, above it tan (x) =
    1 / tan (pi / 2 - x)); anything else goes to std::tan. */
float tangent (float angle) noexcept
{
    constexpr double halfPi = pi * 0.5;
    const auto x = static_cast<double> (angle);

    if (! (x >= 0.0 && x < halfPi))
        return std::tan (angle);

    const auto reflect = x > pi * 0.25;
    const auto y = reflect ? halfPi - x : x;
    const auto z = y * y;
    const auto p = (-1.30936939181383777646e4 * z + 1.15351664838587416140e6) * z - 1.79565251976484877988e7;
    const auto q = (((z + 1.36812963470692954678e4) * z - 1.32089234440210967447e6) * z + 2.50083801823357915839e7) * z
                   - 5.38695755929454629881e7;
    const auto n = y * (q + z * p); // tan (y) = n / q
    return static_cast<float> (reflect ? q / n : n / q);
}
} // namespace

BandFilter::BandFilter() noexcept
{
    gain = gainRamp.getTargetValue();
}

float BandFilter::maxFrequencyFor (double rate) noexcept
{
    return std::min ((static_cast<float> (rate) - 2.0f) * 0.5f, 22000.0f);
}

void BandFilter::resetRamps() noexcept
{
    frequencyRamp.reset (sampleRate, rampSeconds);
    resonanceRamp.reset (sampleRate, rampSeconds);
    gainRamp.reset (sampleRate, rampSeconds);
}

void BandFilter::setSampleRate (double newSampleRate) noexcept
{
    if (newSampleRate == sampleRate)
        return;

    sampleRate = newSampleRate;
    period = 1.0f / static_cast<float> (newSampleRate);
    maxFrequency = maxFrequencyFor (newSampleRate);
    coefficientFrequency = std::numeric_limits<float>::quiet_NaN();
    resetRamps();

    frequency = std::clamp (frequencyRamp.getTargetValue(), 0.0f, maxFrequency);
    frequencyRamp.setCurrentAndTargetValue (frequency);

    gain = gainRamp.getTargetValue();
    q = qForResonance (resonanceRamp.getTargetValue());
    updateCoefficients();
}

void BandFilter::reset() noexcept
{
    s1[0] = s1[1] = s2[0] = s2[1] = 0.0f;
    g = 1.0f;
    damping = 1.0f;
    dampingQ = std::numeric_limits<float>::quiet_NaN();
    gainApplied = 0.0f;
    coefficientFrequency = std::numeric_limits<float>::quiet_NaN();

    resetRamps();

    const auto target = frequencyRamp.getTargetValue();
    frequency = std::clamp (target, 0.0f, maxFrequency);

    // A target beyond the new limit glides down to the limit.
    if (frequency != target)
        frequencyRamp.setTargetValue (frequency);

    gain = gainRamp.getTargetValue();
    q = qForResonance (resonanceRamp.getTargetValue());
    updateCoefficients();
}

void BandFilter::computeIntegratorGain() noexcept
{
    const auto angle = static_cast<float> (2.0 * pi * static_cast<double> (frequency));
    g = tangent (angle * period * 0.5f);
    coefficientFrequency = frequency;
}

void BandFilter::setFrequencies (BandFilter* const* batch, const float* hz, int count) noexcept
{
    count = std::min (count, maxBatch);

    for (int k = 0; k < count; ++k)
    {
        auto& filter = *batch[k];
        const auto f = (hz[k] >= 1.0f) ? std::min (hz[k], filter.maxFrequency) : 1.0f; // NaN gives 1 Hz
        filter.frequencyRamp.setCurrentAndTargetValue (f);
        filter.frequency = f;
    }

    // The tangents one after another, with nothing in between that they wait for.
    for (int k = 0; k < count; ++k)
        if (! (batch[k]->frequency == batch[k]->coefficientFrequency))
            batch[k]->computeIntegratorGain();

    for (int k = 0; k < count; ++k)
        batch[k]->updateCoefficients();
}

void BandFilter::setFrequencyFrom (const BandFilter& other) noexcept
{
    if (other.sampleRate != sampleRate || ! (other.coefficientFrequency == other.frequency))
    {
        setFrequency (other.frequency);
        return;
    }

    frequencyRamp.setCurrentAndTargetValue (other.frequency);
    frequency = other.frequency;
    g = other.g;
    coefficientFrequency = other.coefficientFrequency;
    updateCoefficients();
}
