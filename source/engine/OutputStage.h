#pragma once

#include "engine/CorvelProcessor.h"
#include "engine/LinearSmoother.h"
#include "engine/Simd.h"
#include "engine/SoftClip.h"

#include <juce_audio_basics/juce_audio_basics.h>

/**
    The end of the audio path, after the formant filters: the output gain and the mix
    against the dry input, the stereo width, the soft clipper and the bypass crossfade.
    Audio thread, except the targets, which come under the processor's callback lock.
*/
class OutputStage
{
public:
    /** Resets the gain, mix and width ramps to their targets, 10 ms long from now on. */
    void prepare (double sampleRate) noexcept;

    void setGain (float gain) noexcept { gainSmoother.setTargetValue (gain); }
    void setMix (float mix) noexcept { mixSmoother.setTargetValue (mix); }
    void setWidth (float width) noexcept { widthSmoother.setTargetValue (width); }

    /** Takes the filtered signal (channels 0 and 1 of wet) against the dry input through
        gain and mix, width, the soft clipper when clips is set, and the crossfade. */
    void process (juce::AudioBuffer<float>& wet,
                  juce::AudioBuffer<float>& dry,
                  int numSamples,
                  bool clips,
                  simd::InstructionSet instructionSet,
                  CorvelProcessor::BypassCrossfade& crossfade) noexcept
    {
        auto* const left = wet.getWritePointer (0);
        auto* const right = wet.getWritePointer (1);

        applyGainMixAndWidth (left, right, dry.getReadPointer (0), dry.getReadPointer (1), numSamples);

        if (clips)
        {
            SoftClip::applyToSamples (left, numSamples, instructionSet);
            SoftClip::applyToSamples (right, numSamples, instructionSet);
        }

        applyBypassCrossfade (wet, dry, numSamples, crossfade);
    }

private:
    void applyGainMixAndWidth (float* left,
                               float* right,
                               const float* dryLeft,
                               const float* dryRight,
                               int numSamples) noexcept;

    static void applyBypassCrossfade (juce::AudioBuffer<float>& wet,
                                      juce::AudioBuffer<float>& dry,
                                      int numSamples,
                                      CorvelProcessor::BypassCrossfade& crossfade) noexcept;

    LinearSmoother gainSmoother, mixSmoother, widthSmoother;
};
