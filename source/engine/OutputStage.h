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

    /** Takes the filtered signal (left and right, in place) against the dry input through
        gain and mix, width, the soft clipper when clips is set, and the crossfade. */
    void process (float* left,
                  float* right,
                  float* dryLeft,
                  float* dryRight,
                  int numSamples,
                  bool clips,
                  simd::InstructionSet instructionSet,
                  CorvelProcessor::BypassCrossfade& crossfade) noexcept
    {
        applyGainMixAndWidth (left, right, dryLeft, dryRight, numSamples);

        if (clips)
            SoftClip::applyToSamples (left, right, numSamples, instructionSet);

        // Out of bypass with the fades done, the wet signal is the output as it stands.
        if (crossfade.bypassed || ! crossfade.wetFadeIn.isFinished() || ! crossfade.dryFadeOut.isFinished())
            applyBypassCrossfade (left, right, dryLeft, dryRight, numSamples, crossfade);
    }

private:
    void applyGainMixAndWidth (float* left,
                               float* right,
                               const float* dryLeft,
                               const float* dryRight,
                               int numSamples) noexcept;

    /** The same while a ramp moves (kept apart, so that the ramps' buffers cost nothing
        while they stand still). */
    [[gnu::noinline]] void applyMovingGainMixAndWidth (float* left,
                                                       float* right,
                                                       const float* dryLeft,
                                                       const float* dryRight,
                                                       int numSamples) noexcept;

    /** The crossfade, while bypass is on or a fade out of it still runs. */
    static void applyBypassCrossfade (float* left,
                                      float* right,
                                      float* dryLeft,
                                      float* dryRight,
                                      int numSamples,
                                      CorvelProcessor::BypassCrossfade& crossfade) noexcept;

    LinearSmoother gainSmoother, mixSmoother, widthSmoother;
};
