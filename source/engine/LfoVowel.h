#pragma once

#include "engine/LinearSmoother.h"

#include <juce_core/juce_core.h>

#include <cstdint>

namespace corvel
{
/**
    The vowel sequencer: steps through the vowels of the current sequence in one of
    five orbit modes and reports the vowel position.
*/
class LfoVowel
{
public:
    enum Mode : int32_t
    {
        random = 4,
        clockwise = 10,
        inverseClockwise = 11,
        clockwiseLoop = 12,
        inverseClockwiseLoop = 13
    };

    explicit LfoVowel (juce::int64 seed);
    virtual ~LfoVowel() = default;

    void setSampleRate (double newSampleRate) noexcept;
    void setRate (float hz) noexcept;
    void setTempoSync (float tempo, float cyclesPerBar) noexcept;
    void setAmount (float newAmount) noexcept;

    /** Restarts the sequence so that its first step begins after the given samples. */
    void reset (int32_t samples, int32_t mode) noexcept;

    /** Advances one sample and returns the vowel position. */
    float tick (int32_t mode) noexcept;

    float getRate() const noexcept { return rate; }
    float getIncrement() const noexcept { return increment; }
    const LinearSmoother& getAmount() const noexcept { return amount; }

    // The owner sets these directly when the vowel count or phase changes.
    int32_t count = 10;
    int32_t index = 0;
    int32_t offset = 0;
    int32_t maxIndex = 1;
    bool descending = false;
    float stepPhase = 0.0f;

private:
    float rate = 1.0f;
    double sampleRate = 44100.0;
    float increment = 1.0f / 44100.0f * 256.0f;
    LinearSmoother amount;
    float storedRate = 99.0f;
    juce::Random randomGenerator;

    JUCE_DECLARE_NON_COPYABLE (LfoVowel)
};
} // namespace corvel
