/*
 * Scales buffers by a gain that moves one step per sample and persists between calls, so a fade
 * can span several blocks.
 */
#include "engine/GainRamp.h"

void GainRamp::prepare (double sampleRate, double milliseconds) noexcept
{
    // 10 ms at 48000 Hz is 480 samples, so the step is 1/480.
    step = 1.0f / static_cast<float> (milliseconds / 1000.0 * sampleRate);
    value = isFadeOut() ? floor : 1.0f;
}

void GainRamp::restart() noexcept
{
    value = isFadeOut() ? 1.0f : floor;
}

// Clamped because apply can leave the value past its limit after the last sample.
float GainRamp::getEffectiveGain() const noexcept
{
    if (isFadeOut())
        return juce::jmax (floor, value);

    return juce::jmin (1.0f, value);
}

void GainRamp::apply (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    if (numSamples < 1)
        return;

    const auto numChannels = buffer.getNumChannels();
    auto* const* channels = buffer.getArrayOfWritePointers();

    if (isFadeOut())
    {
        for (int i = 0; i < numSamples; ++i)
        {
            // The previous subtraction may have gone below the floor.
            if (floor > value)
                value = floor;

            for (int ch = 0; ch < numChannels; ++ch)
                channels[ch][i] *= value;

            value -= step;
        }
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
        {
            // From 1 on, samples pass untouched while the value keeps rising.
            if (value < 1.0f)
                for (int ch = 0; ch < numChannels; ++ch)
                    channels[ch][i] *= value;

            value += step;
        }
    }
}

void addStereo (juce::AudioBuffer<float>& destination, const juce::AudioBuffer<float>& source, int numSamples) noexcept
{
    // Both buffers need two channels of at least numSamples.
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::add (destination.getWritePointer (ch), source.getReadPointer (ch), numSamples);
}
