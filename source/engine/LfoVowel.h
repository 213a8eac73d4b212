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
    float tick (int32_t mode) noexcept
    {
        if (stepPhase >= 256.0)
            takeStep (mode);

        stepPhase += increment;
        return getPosition();
    }

    /** The vowel positions of a run of samples, as tick gives them one by one (the step's
        phase counts on in a local). Returns whether a step was taken within the run: if not,
        every position is the same. */
    bool tick (int32_t mode, float* positions, int numSamples) noexcept
    {
        // The position changes only with a step (the owner changes nothing meanwhile).
        auto phase = stepPhase;
        auto here = getPosition();
        auto stepped = false;

        for (int i = 0; i < numSamples; ++i)
        {
            if (phase >= 256.0)
            {
                stepPhase = phase;
                takeStep (mode);
                phase = stepPhase;
                here = getPosition();
                stepped = true;
            }

            phase += increment;
            positions[i] = here;
        }

        stepPhase = phase;
        return stepped;
    }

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

    /** The end of a step: moves the index by the mode. */
    void takeStep (int32_t mode) noexcept;

    /** (offset + index) remainder count, over count - 1: it follows from the step, the start
        step and the count, which change far less often than samples pass. */
    float getPosition() noexcept
    {
        if (offset == positionOffset && index == positionIndex && count == positionCount)
            return position;

        return computePosition();
    }

    float computePosition() noexcept;

    float rate = 1.0f;
    double sampleRate = 44100.0;
    double increment = 1.0 / 44100.0 * 256.0;

    // Where the current step began, in steps from the cycle start.
    double stepStart = 0.0;

    // The last position reported, and what it was computed from (a count of 0: none yet).
    float position = 0.0f;
    int32_t positionOffset = 0, positionIndex = 0, positionCount = 0;
    LinearSmoother amount;
    float storedRate = 99.0f;
    juce::Random randomGenerator;

    JUCE_DECLARE_NON_COPYABLE (LfoVowel)
};
} // namespace corvel
