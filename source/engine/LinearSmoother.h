#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

/**
    A control value that moves linearly to a new target over a fixed number of
    samples. Used for every audible control of the engine; runs on the audio thread,
    allocates nothing.
*/
class LinearSmoother
{
public:
    LinearSmoother() = default;

    /** Sets the ramp length for a sample rate and time (computed in double precision)
        and ends any running ramp at its target. */
    void reset (double newSampleRate, double seconds) noexcept;

    /** Starts a ramp to a new target; a value equal to the target changes nothing. */
    void setTargetValue (float value) noexcept;

    /** Advances one sample and returns the value. */
    float getNextValue() noexcept;

    /** getNextValue for each of numValues samples, into values. */
    void getNextValues (float* values, int numValues) noexcept;

    /** getNextValues of several smoothers, each into its own values: their additions run
        side by side, so that no smoother's wait on another's. */
    template <std::size_t numSmoothers>
    static void getNextValues (const std::array<LinearSmoother*, numSmoothers>& smoothers,
                               const std::array<float*, numSmoothers>& values,
                               int numValues) noexcept;

    void setCurrentAndTargetValue (float value) noexcept;

    bool isMoving() const noexcept { return countdown > 0; }
    float getCurrentValue() const noexcept { return isMoving() ? current : target; }
    float getTargetValue() const noexcept { return target; }
    int32_t getNumSteps() const noexcept { return steps; }
    int32_t getCountdown() const noexcept { return countdown; }
    double getSampleRate() const noexcept { return sampleRate; }

    /** Changes the ramp length only; a running ramp finishes with its old step. */
    void setNumSteps (int32_t newSteps) noexcept { steps = newSteps; }

    static int32_t stepsFor (double sampleRate, double seconds) noexcept;

private:
    friend class FormantBankControl;

    double sampleRate = 44100.0;
    float current = 0.01f;
    float target = 0.01f;
    float step = 0.0f;
    int32_t countdown = -1;
    int32_t steps = 441;
};

//==============================================================================
// The per-sample operations are inline: they run for every smoother on every sample.

inline void LinearSmoother::setTargetValue (float value) noexcept
{
    if (value == target)
        return;

    target = value;
    countdown = steps;

    if (steps < 1)
        current = value;
    else
        step = (value - current) / static_cast<float> (steps);
}

inline float LinearSmoother::getNextValue() noexcept
{
    if (countdown < 1)
        return target;

    if (--countdown < 1)
    {
        current = target;
        return target;
    }

    current += step;
    return current;
}

inline void LinearSmoother::setCurrentAndTargetValue (float value) noexcept
{
    current = value;
    target = value;
    countdown = -1;
}

inline void LinearSmoother::getNextValues (float* values, int numValues) noexcept
{
    auto i = 0;

    if (countdown >= 1)
    {
        // The steps before the last one add the step; the last lands on the target.
        // (In locals: values may lie anywhere, so the members would go through memory.)
        const auto adding = countdown - 1 < numValues ? countdown - 1 : numValues;
        auto value = current;
        const auto increment = step;

        for (; i < adding; ++i)
        {
            value += increment;
            values[i] = value;
        }

        current = value;
        countdown -= adding;

        if (i < numValues)
        {
            countdown = 0;
            current = target;
            values[i++] = target;
        }
    }

    for (; i < numValues; ++i)
        values[i] = target;
}

template <std::size_t numSmoothers>
inline void LinearSmoother::getNextValues (const std::array<LinearSmoother*, numSmoothers>& smoothers,
                                           const std::array<float*, numSmoothers>& values,
                                           int numValues) noexcept
{
    // First the steps that every smoother takes by adding its step (none ends its ramp
    // there), in locals; then each smoother's own rest.
    auto adding = numValues;

    for (const auto* smoother : smoothers)
        adding = smoother->countdown >= 1 ? (smoother->countdown - 1 < adding ? smoother->countdown - 1 : adding) : 0;

    if (adding > 0)
    {
        std::array<float, numSmoothers> current, step;

        for (std::size_t s = 0; s < numSmoothers; ++s)
        {
            current[s] = smoothers[s]->current;
            step[s] = smoothers[s]->step;
        }

        for (int i = 0; i < adding; ++i)
        {
            for (std::size_t s = 0; s < numSmoothers; ++s)
            {
                current[s] += step[s];
                values[s][i] = current[s];
            }
        }

        for (std::size_t s = 0; s < numSmoothers; ++s)
        {
            smoothers[s]->current = current[s];
            smoothers[s]->countdown -= adding;
        }
    }

    for (std::size_t s = 0; s < numSmoothers; ++s)
        smoothers[s]->getNextValues (values[s] + adding, numValues - adding);
}
