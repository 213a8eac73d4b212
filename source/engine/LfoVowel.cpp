#include "engine/LfoVowel.h"

#include <cmath>

namespace corvel
{
LfoVowel::LfoVowel (juce::int64 seed)
    : randomGenerator (seed)
{
    setRate (1.0f);
    amount.setTargetValue (1.0f);
}

void LfoVowel::setSampleRate (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    rate = storedRate;
    increment = rate / sampleRate * 256.0;
    amount.reset (sampleRate, 0.01);
}

void LfoVowel::setRate (float hz) noexcept
{
    if (hz == storedRate)
        return;

    const auto r = hz > 0.0f ? hz : 0.01f; // zero, negative and NaN rates give the slowest rate
    rate = storedRate = r;
    increment = r / sampleRate * 256.0;
}

void LfoVowel::setTempoSync (float tempo, float cyclesPerBar) noexcept
{
    setRate (tempo / 240.0f * cyclesPerBar);
}

void LfoVowel::setAmount (float newAmount) noexcept
{
    amount.setTargetValue (newAmount);
    maxIndex = static_cast<int32_t> (static_cast<float> (count - 1) * newAmount);
}

void LfoVowel::reset (int32_t samples, int32_t mode) noexcept
{
    const auto steps = static_cast<double> (samples) * increment / 256.0;
    place (std::isfinite (steps) && steps > 0.0 ? steps : 0.0, mode);
}

void LfoVowel::alignToSteps (double steps, int32_t mode) noexcept
{
    if (! std::isfinite (steps))
        return;

    const auto difference = steps - (stepStart + stepPhase / 256.0);

    // Within a step the state machine stays as it is; a step now due is taken at the
    // next tick, one taken early waits a little longer for the next.
    if (std::abs (difference) < 1.0)
        stepPhase += difference * 256.0;
    else
        place (-steps, mode);
}

void LfoVowel::place (double steps, int32_t mode) noexcept
{
    // Whole steps that begin before the cycle start; the step that begins on it is one more.
    const auto wholeSteps = std::floor (steps);
    const auto fraction = steps - wholeSteps;

    // Each mode's motion is periodic; place the sequence that many steps before its
    // first vowel: 0 for the clockwise modes, the top of the span for the inverse ones.
    const auto top = juce::jmax (0, maxIndex);
    const auto stepsBack = [wholeSteps] (int period)
    { return (period - 1 - static_cast<int> (std::fmod (wholeSteps, static_cast<double> (period)))) % period; };

    descending = false;

    switch (mode)
    {
        case clockwise:
            index = stepsBack (top + 1);
            break;

        case inverseClockwise:
            index = top - stepsBack (top + 1);
            break;

        case clockwiseLoop:
        case inverseClockwiseLoop:
        {
            // A loop turn visits both end points once: 2 x top steps (two for a span of one vowel).
            const auto period = juce::jmax (2, 2 * top);
            const auto p = stepsBack (period);

            if (p == period - 1 && fraction == 0.0)
            {
                // The first step starts on the first tick, so the state before it is never
                // reported: one step outside the span, moving in the mode's first direction.
                index = mode == clockwiseLoop ? -1 : top + 1;
                break;
            }

            descending = p > top; // on the way back when the cycle start comes

            if (mode == clockwiseLoop)
                index = descending ? 2 * top - p : p;
            else
                index = descending ? p - top : top - p;
            break;
        }

        default:
            index = 0;
            break;
    }

    stepPhase = 256.0 - fraction * 256.0;
    stepStart = -wholeSteps - 1.0;
}

void LfoVowel::takeStep (int32_t mode) noexcept
{
    stepPhase -= 256.0;
    stepStart += 1.0;

    switch (mode)
    {
        case clockwise:
            if (++index > maxIndex)
                index = 0;
            break;

        case inverseClockwise:
            if (--index < 0)
                index = maxIndex;
            break;

        case clockwiseLoop:
        case inverseClockwiseLoop:
        {
            const auto goingDown = (mode == clockwiseLoop) == descending;

            if (goingDown)
            {
                if (index - 1 < 0)
                {
                    descending = ! descending;
                    index = index + 1;
                }
                else
                {
                    --index;
                }
            }
            else
            {
                if (index + 1 > maxIndex)
                {
                    descending = ! descending;
                    index = index - 1;
                }
                else
                {
                    ++index;
                }
            }
            break;
        }

        case random:
            index = randomGenerator.nextInt (maxIndex + 1);
            break;

        default:
            break;
    }
}

float LfoVowel::computePosition() noexcept
{
    positionOffset = offset;
    positionIndex = index;
    positionCount = count;
    position = static_cast<float> ((offset + index) % count) / static_cast<float> (count - 1);
    return position;
}

} // namespace corvel
