/*
 * Sets ramp lengths in whole samples, dropping fractions.
 */
#include "engine/LinearSmoother.h"

#include <cmath>

int32_t LinearSmoother::stepsFor (double rate, double seconds) noexcept
{
    // 11025 Hz for 0.01 s gives 110.25, so 110 steps.
    return static_cast<int32_t> (std::floor (rate * seconds));
}

void LinearSmoother::reset (double newSampleRate, double seconds) noexcept
{
    sampleRate = newSampleRate;
    steps = stepsFor (newSampleRate, seconds);
    countdown = -1;
    current = target;
}
