/*
 * Checks a gain ramp that scales a buffer sample by sample, and the stereo sum used beside it. The
 * ramp tests call prepare() to set the length, restart() to set the ramp going, then apply() on
 * buffers of ones, so the samples read back are the gains themselves. Without restart() a prepared
 * ramp already counts as finished.
 */
#include "engine/GainRamp.h"

#include <gtest/gtest.h>

namespace
{
juce::AudioBuffer<float> ones (int channels, int samples)
{
    juce::AudioBuffer<float> buffer (channels, samples);

    for (int ch = 0; ch < channels; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 1.0f, samples);

    return buffer;
}
} // namespace

TEST (GainRamp, PreparedRampsAreFinished)
{
    GainRamp in (GainRamp::Direction::fadeIn), out (GainRamp::Direction::fadeOut);
    in.prepare (44100.0, 40.0);
    out.prepare (44100.0, 40.0);

    EXPECT_TRUE (in.isFinished());
    EXPECT_TRUE (out.isFinished());
    // 40 ms at 44100 Hz is 44100 * 0.04 = 1764 samples, so the gain moves by 1 / 1764 per sample.
    EXPECT_FLOAT_EQ (in.getStep(), 1.0f / 1764.0f);
}

TEST (GainRamp, FadeOutReachesSilenceAndStaysThere)
{
    GainRamp out (GainRamp::Direction::fadeOut);
    out.prepare (44100.0, 40.0);
    out.restart();

    auto buffer = ones (2, 2000);
    out.apply (buffer, buffer.getNumSamples());

    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_FLOAT_EQ (buffer.getSample (ch, 0), 1.0f);
        EXPECT_NEAR (buffer.getSample (ch, 1), 1.0f - 1.0f / 1764.0f, 1.0e-6f);
        EXPECT_NEAR (buffer.getSample (ch, 1763), 1.0f / 1764.0f, 2.0e-4f);

        // Sample 1764 is left out: rounding summed over the steps may leave a trace there. From
        // 1765 on the gain must be exactly 0.
        for (int i = 1765; i < 2000; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), 0.0f) << i;
    }

    EXPECT_TRUE (out.isFinished());

    auto next = ones (2, 64);
    out.apply (next, 64);
    EXPECT_EQ (next.getMagnitude (0, 64), 0.0f);
}

TEST (GainRamp, FinishedFadeInLeavesSamplesUntouched)
{
    GainRamp in (GainRamp::Direction::fadeIn);
    in.prepare (48000.0, 10.0);
    in.restart();

    auto buffer = ones (2, 1000);
    in.apply (buffer, 1000);

    EXPECT_EQ (buffer.getSample (0, 0), 0.0f);
    EXPECT_NEAR (buffer.getSample (1, 240), 0.5f, 1.0e-3f);

    // 10 ms at 48 kHz is 480 samples, which puts 0.5 at sample 240; two samples of slack absorb
    // rounding.
    for (int i = 482; i < 1000; ++i)
        ASSERT_EQ (buffer.getSample (0, i), 1.0f) << i;
}

TEST (GainRamp, ApplyWithNoSamplesChangesNothing)
{
    GainRamp out (GainRamp::Direction::fadeOut);
    out.prepare (44100.0, 40.0);
    out.restart();

    auto buffer = ones (2, 8);
    out.apply (buffer, 0);

    EXPECT_EQ (out.getValue(), 1.0f);
    EXPECT_EQ (buffer.getSample (0, 0), 1.0f);
}

TEST (GainRamp, AddStereoSumsBothChannels)
{
    // 37 is no multiple of 4 or 8, so samples left over after whole SIMD blocks are checked too.
    auto destination = ones (2, 37);
    auto source = ones (2, 37);
    source.applyGain (0.25f);

    addStereo (destination, source, 37);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 37; ++i)
            ASSERT_EQ (destination.getSample (ch, i), 1.25f);
}
