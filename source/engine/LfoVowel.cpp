#include "engine/LfoVowel.h"

#include <cmath>

namespace corvel
{
LfoVowel::LfoVowel (juce::int64 seed) : randomGenerator (seed)
{
    setRate (1.0f);
    amount.setTargetValue (1.0f);
}

void LfoVowel::setSampleRate (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    rate = storedRate;
    increment = static_cast<float> (rate / sampleRate * 256.0);
    amount.reset (sampleRate, 0.01);
}

void LfoVowel::setRate (float hz) noexcept
{
    if (hz == storedRate)
        return;

    const auto r = hz <= 0.0f ? 0.01f : hz;
    rate = storedRate = r;
    increment = static_cast<float> (r / sampleRate * 256.0);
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
    const auto steps = static_cast<float> (samples) * increment / 256.0f;
    const auto k = static_cast<int32_t> (std::floor (steps));

    index = (count - 1 - k) % count;

    if (mode == inverseClockwise || mode == inverseClockwiseLoop)
        ++index;

    stepPhase = 256.0f - (steps - static_cast<float> (k)) * 256.0f;
}

float LfoVowel::tick (int32_t mode) noexcept
{
    if (stepPhase >= 256.0f)
    {
        stepPhase -= 256.0f;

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

    stepPhase += increment;

    const auto p = (offset + index) % count;
    return static_cast<float> (p) / static_cast<float> (count - 1);
}
} // namespace corvel
