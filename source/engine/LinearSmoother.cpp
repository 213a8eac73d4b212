#include "engine/LinearSmoother.h"

#include <cmath>

int32_t LinearSmoother::stepsFor (double rate, double seconds) noexcept
{
    return static_cast<int32_t> (std::floor (rate * seconds));
}

void LinearSmoother::reset (double newSampleRate, double seconds) noexcept
{
    sampleRate = newSampleRate;
    steps = stepsFor (newSampleRate, seconds);
    countdown = -1;
    current = target;
}

void LinearSmoother::setTargetValue (float value) noexcept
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

float LinearSmoother::getNextValue() noexcept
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

void LinearSmoother::setCurrentAndTargetValue (float value) noexcept
{
    current = value;
    target = value;
    countdown = -1;
}
