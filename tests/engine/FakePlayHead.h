/*
 * Gives tests a transport whose tempo, metre, position and loop are plain fields. Each getPosition
 * call builds a new PositionInfo from their present values, so a field changed between two calls
 * shows in the second.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A host transport the tests move by hand. */
struct FakePlayHead : juce::AudioPlayHead
{
    double bpm = 120.0, ppq = 0.0;
    int numerator = 4, denominator = 4;
    bool playing = false, looping = false;
    double loopStart = 0.0, loopEnd = 0.0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        info.setTimeSignature (TimeSignature { numerator, denominator });
        info.setPpqPosition (ppq);
        info.setIsPlaying (playing);
        info.setIsLooping (looping);
        info.setLoopPoints (LoopPoints { loopStart, loopEnd });
        return info;
    }
};
