#pragma once

#include "engine/LinearSmoother.h"

#include <algorithm>
#include <cstdint>
#include <limits>

/**
    A second-order state-variable filter in topology-preserving (trapezoidal) form,
    with eight selectable responses and the state of two channels, so that one object
    filters a stereo pair with shared coefficients.
*/
class BandFilter
{
public:
    enum Mode : int32_t
    {
        lowPass = 0,
        bandPass = 1,
        highPass = 2,
        unitBandPass = 3,
        bandBoost = 4,
        notch = 5,
        allPass = 6,
        peak = 7
    };

    BandFilter() noexcept;

    void setMode (int32_t newMode) noexcept { mode = newMode; }
    void setSampleRate (double newSampleRate) noexcept;
    void reset() noexcept;

    /** Sets the frequency at once (no ramp), limited to 1 Hz .. getMaxFrequency(). */
    void setFrequency (float hz) noexcept;

    /** Ramps the resonance (0..1) to a new value. */
    void setResonance (float resonance) noexcept;

    void updateCoefficients() noexcept;

    /** The integrator gain g = tan (pi x frequency x period), period being 1 / sample rate. */
    static float integratorGain (float frequency, float period) noexcept;

    /** Advances the internal ramps one sample and updates the coefficients when they
        moved: the part of processSample for channel 0 that precedes the filtering. */
    void advanceRamps() noexcept;

    /** Filters one sample with the current coefficients, without advancing the ramps. */
    float filterSample (float x, int32_t channel) noexcept;

    /** Filters one sample; for each sample, channel 0 must come before channel 1. */
    float processSample (float x, int32_t channel) noexcept;

    int32_t getMode() const noexcept { return mode; }
    float getFrequency() const noexcept { return frequency; }
    float getQ() const noexcept { return q; }
    float getDamping() const noexcept { return damping; }
    float getG() const noexcept { return g; }
    float getMaxFrequency() const noexcept { return maxFrequency; }
    double getSampleRate() const noexcept { return sampleRate; }
    const LinearSmoother& getResonanceRamp() const noexcept { return resonanceRamp; }

    /** True while one of the internal ramps still moves the coefficients. */
    bool hasMovingRamps() const noexcept
    {
        return frequencyRamp.isMoving() || resonanceRamp.isMoving() || gainRamp.isMoving();
    }

private:
    friend class FormantBankKernel;
    friend class FormantBankControl;

    static float qForResonance (float resonance) noexcept;
    static float maxFrequencyFor (double rate) noexcept;
    void resetRamps() noexcept;
    bool stepRamps() noexcept;
    void computeIntegratorGain() noexcept;

    int32_t mode = lowPass;
    float frequency = 1000.0f;
    float q = 1.0f;
    float gain = 0.0f;
    double sampleRate = 44100.0;
    float g = 1.0f;
    float damping = 1.0f;
    float gainApplied = 0.0f;
    float s1[2] { 0.0f, 0.0f };
    float s2[2] { 0.0f, 0.0f };
    LinearSmoother frequencyRamp, resonanceRamp, gainRamp;
    float maxFrequency = 22000.0f;
    double rampSeconds = 0.01;

    // 1 / sampleRate in single precision.
    float period = 1.0f / 44100.0f;

    // The frequency g was last computed for; NaN when g must be computed afresh.
    float coefficientFrequency = std::numeric_limits<float>::quiet_NaN();

    // The q the damping was last computed from.
    float dampingQ = std::numeric_limits<float>::quiet_NaN();
};

//==============================================================================
// The per-sample operations are inline: they run for six filters on every sample.

inline float BandFilter::qForResonance (float resonance) noexcept
{
    return static_cast<float> (1.0 / (2.0 * (1.0 - static_cast<double> (resonance))));
}

inline void BandFilter::setResonance (float resonance) noexcept
{
    const auto r = resonance > 0.0f ? std::min (resonance, 1.0f) : 0.0f;
    resonanceRamp.setTargetValue (r);
}

inline void BandFilter::setFrequency (float hz) noexcept
{
    const auto f = (hz >= 1.0f) ? std::min (hz, maxFrequency) : 1.0f; // NaN gives 1 Hz

    frequencyRamp.setCurrentAndTargetValue (f);
    frequency = f;
    updateCoefficients();
}

inline void BandFilter::updateCoefficients() noexcept
{
    // g depends on the frequency alone; the tangent is only taken when that changed.
    if (! (frequency == coefficientFrequency))
        computeIntegratorGain();

    gainApplied = gain;

    if (! (q == dampingQ))
    {
        damping = 1.0f / (q + q);
        dampingQ = q;
    }
}

inline bool BandFilter::stepRamps() noexcept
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

inline void BandFilter::advanceRamps() noexcept
{
    if (stepRamps())
        updateCoefficients();
}

inline float BandFilter::processSample (float x, int32_t channel) noexcept
{
    if (channel == 0)
        advanceRamps();

    return filterSample (x, channel);
}

inline float BandFilter::filterSample (float x, int32_t channel) noexcept
{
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
