#include "engine/BandFilter.h"

#include "engine/TangentTerms.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.141592653589793238;
} // namespace

float BandFilter::integratorGain (float frequency, float period) noexcept
{
    // tan of the single-precision angle, evaluated in double precision and rounded: within
    // one unit in the last place of std::tan, and several times faster. The filter's angles
    // lie in 0 .. pi / 2 (on [0, pi / 4] the rational approximation, above it tan (x) =
    // 1 / tan (pi / 2 - x)); anything else goes to std::tan.
    const auto angle = static_cast<float> (2.0 * pi * static_cast<double> (frequency)) * period * 0.5f;
    const auto x = static_cast<double> (angle);

    if (! (x >= 0.0 && x < pi * 0.5))
        return std::tan (angle);

    const auto reflect = x > pi * 0.25;
    const TangentTerms<double> terms (reflect ? pi * 0.5 - x : x);
    return static_cast<float> (reflect ? terms.denominator / terms.numerator : terms.numerator / terms.denominator);
}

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
    g = integratorGain (frequency, period);
    coefficientFrequency = frequency;
}
