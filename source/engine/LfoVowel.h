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

    /**
        Moves the sequence to where it stands the given number of steps after its cycle
        start (the first step of the last reset). A small difference only moves the next
        step's time; a larger one (the host's position jumped) places the sequence afresh.
    */
    void alignToSteps (double steps, int32_t mode) noexcept;

    /** Advances one sample and returns the vowel position. */
    float tick (int32_t mode) noexcept;

    /** The vowel positions of a run of samples, as tick gives them one by one. */
    void tick (int32_t mode, float* positions, int numSamples) noexcept;

    float getRate() const noexcept { return rate; }
    double getIncrement() const noexcept { return increment; }
    const LinearSmoother& getAmount() const noexcept { return amount; }

    // The owner sets these directly when the vowel count or phase changes.
    int32_t count = 10;
    int32_t index = 0;
    int32_t offset = 0;
    int32_t maxIndex = 1;
    bool descending = false;
    double stepPhase = 0.0;

private:
    /** Places the sequence so that its cycle starts after the given steps (negative: that
        many steps ago). */
    void place (double steps, int32_t mode) noexcept;

    float rate = 1.0f;
    double sampleRate = 44100.0;
    double increment = 1.0 / 44100.0 * 256.0;

    // Where the current step began, in steps from the cycle start.
    double stepStart = 0.0;
    LinearSmoother amount;
    float storedRate = 99.0f;
    juce::Random randomGenerator;

    JUCE_DECLARE_NON_COPYABLE (LfoVowel)
};
} // namespace corvel
