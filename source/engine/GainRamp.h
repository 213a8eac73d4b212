#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/**
    A linear fade applied directly to audio buffers: the four ramps of the bypass
    crossfade. A fade-in rises from its floor to 1, a fade-out falls from 1 to its floor.
*/
class GainRamp
{
public:
    enum class Direction
    {
        fadeIn,
        fadeOut
    };

    explicit GainRamp (Direction d = Direction::fadeIn) noexcept
        : direction (d)
    {
    }

    /** Sets the fade length and puts the ramp in its finished state. */
    void prepare (double sampleRate, double milliseconds) noexcept;

    /** Starts the fade from its beginning. */
    void restart() noexcept;

    /** Turns a running fade around from where it is, without a jump. */
    void reverseFrom (float gain) noexcept { value = gain; }

    bool isFinished() const noexcept { return isFadeOut() ? value <= floor : value >= 1.0f; }

    /** Fades every channel of the buffer in place, advancing one step per sample. */
    void apply (juce::AudioBuffer<float>& buffer, int numSamples) noexcept;

    float getValue() const noexcept { return value; }
    float getStep() const noexcept { return step; }
    float getFloor() const noexcept { return floor; }
    bool isFadeOut() const noexcept { return direction == Direction::fadeOut; }

    /** The gain the next sample gets, as apply would use it. */
    float getEffectiveGain() const noexcept;

private:
    float step = 0.0f;
    float value = 1.0f;
    float floor = 0.0f;
    Direction direction;
};

/** Adds channels 0 and 1 of source into destination, sample by sample. */
void addStereo (juce::AudioBuffer<float>& destination, const juce::AudioBuffer<float>& source, int numSamples) noexcept;
