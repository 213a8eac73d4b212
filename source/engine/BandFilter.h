#pragma once

#include "engine/LinearSmoother.h"

#include <cstdint>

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

private:
    static float qForResonance (float resonance) noexcept;
    static float maxFrequencyFor (double rate) noexcept;
    void resetRamps() noexcept;
    bool advanceRamps() noexcept;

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
    float rampSeconds = 0.01f;
};
