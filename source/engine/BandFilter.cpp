#include "engine/BandFilter.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.141592653589793238;
}

BandFilter::BandFilter() noexcept
{
    gain = gainRamp.getTargetValue();
}

float BandFilter::qForResonance (float resonance) noexcept
{
    return static_cast<float> (1.0 / (2.0 * (1.0 - static_cast<double> (resonance))));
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
    maxFrequency = maxFrequencyFor (newSampleRate);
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
    gainApplied = 0.0f;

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

void BandFilter::setFrequency (float hz) noexcept
{
    const auto f = (hz >= 1.0f) ? std::min (hz, maxFrequency) : 1.0f; // NaN gives 1 Hz

    frequencyRamp.setCurrentAndTargetValue (f);
    frequency = f;
    updateCoefficients();
}

void BandFilter::setResonance (float resonance) noexcept
{
    const auto r = resonance > 0.0f ? std::min (resonance, 1.0f) : 0.0f;
    resonanceRamp.setTargetValue (r);
}

bool BandFilter::advanceRamps() noexcept
{
    if (frequencyRamp.isMoving())
        frequency = frequencyRamp.getNextValue();
    else if (! resonanceRamp.isMoving() && ! gainRamp.isMoving())
        return false;
    else
        frequency = frequencyRamp.getTargetValue();

    q = qForResonance (resonanceRamp.isMoving() ? resonanceRamp.getNextValue() : resonanceRamp.getTargetValue());
    gain = gainRamp.isMoving() ? gainRamp.getNextValue() : gainRamp.getTargetValue();
    return true;
}

void BandFilter::updateCoefficients() noexcept
{
    const auto period = 1.0f / static_cast<float> (sampleRate);
    const auto angle = static_cast<float> (2.0 * pi * static_cast<double> (frequency));
    g = std::tan (angle * period * 0.5f);
    gainApplied = gain;
    damping = 1.0f / (q + q);
}

float BandFilter::processSample (float x, int32_t channel) noexcept
{
    if (channel == 0 && advanceRamps())
        updateCoefficients();

    auto& z1 = s1[channel];
    auto& z2 = s2[channel];
    const auto r = damping;

    const auto hp = (x - (2.0f * r + g) * z1 - z2) / (2.0f * r * g + 1.0f + g * g);
    const auto bp = hp * g + z1;
    const auto lp = bp * g + z2;
    z1 = bp + hp * g;
    z2 = bp * g + lp;

    switch (mode)
    {
        case lowPass:
            return lp;
        case bandPass:
            return bp;
        case highPass:
            return hp;
        case unitBandPass:
            return 2.0f * r * bp;
        case bandBoost:
            return x + gainApplied * 2.0f * r * bp;
        case notch:
            return x - 2.0f * r * bp;
        case allPass:
            return x - 4.0f * r * bp;
        case peak:
            return lp - hp;
        default:
            return 0.0f;
    }
}
