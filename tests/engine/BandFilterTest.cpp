/*
 * Checks BandFilter against values worked out from its formulas, and FormantBankKernel against
 * BandFilter itself. The filter tests cover the frequency limits, the resonance ramp, the gain in
 * several modes, and the state of the two channels. They depend on channel 0 being the one that
 * advances the ramps, so a sample is normally run on channel 0 before channel 1. The kernel test
 * sends the same noise through six scalar filters and through the kernel, and demands
 * bit-identical output and final states.
 */
#include "engine/BandFilter.h"
#include "engine/FormantBankKernel.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <iostream>

namespace
{
/** Peak output amplitude of a settled sine through a filter, relative to the input. */
float steadyStateGain (BandFilter& filter, float frequency, double sampleRate)
{
    // The sine has amplitude 1, so the largest output after settling is the gain itself.
    const auto omega = juce::MathConstants<double>::twoPi * frequency / sampleRate;
    const auto settle = static_cast<int> (sampleRate); // one second
    auto peak = 0.0f;

    // The measured stretch must hold a whole period to catch a peak: the lowest probe used here,
    // 20 Hz at 48 kHz, has a period of 2400 samples, well within 4096.
    for (int i = 0; i < settle + 4096; ++i)
    {
        const auto y = filter.processSample (static_cast<float> (std::sin (omega * i)), 0);

        if (i >= settle)
            peak = std::max (peak, std::abs (y));
    }

    return peak;
}

// Returns a filter with its resonance settled and its state cleared, so a test starts from silence
// with constant coefficients. The 1000 silent samples outlast a 10 ms ramp at rates up to 100 kHz;
// at the default 48 kHz it takes 480.
BandFilter makeFilter (int mode, float frequency, float resonance, double sampleRate = 48000.0)
{
    BandFilter filter;
    filter.setMode (mode);
    filter.setSampleRate (sampleRate);
    filter.reset();
    filter.setResonance (resonance);
    filter.setFrequency (frequency);

    // Let the resonance ramp (10 ms) arrive.
    for (int i = 0; i < 1000; ++i)
        filter.processSample (0.0f, 0);

    filter.reset();
    filter.setFrequency (frequency);
    return filter;
}
} // namespace

TEST (BandFilter, LimitsTheFrequency)
{
    struct Case
    {
        double sampleRate;
        float requested, expected;
    };

    // The upper limit in these cases is the lower of 22000 Hz and half the sample rate less 1:
    // 32000 / 2 - 1 = 15999, while 44100 / 2 - 1 = 22049 leaves 22000 in force. The lower limit is
    // 1 Hz, which also stands in for NaN.
    const Case cases[] = {
        { 44100.0, 1000.0f, 1000.0f },
        { 44100.0, 0.5f, 1.0f },
        { 44100.0, -20.0f, 1.0f },
        { 44100.0, 30000.0f, 22000.0f },
        { 32000.0, 30000.0f, 15999.0f },
        { 96000.0, 30000.0f, 22000.0f },
        { 44100.0, std::numeric_limits<float>::quiet_NaN(), 1.0f },
    };

    for (const auto& c : cases)
    {
        BandFilter filter;
        filter.setSampleRate (c.sampleRate);
        filter.setFrequency (c.requested);
        EXPECT_EQ (filter.getFrequency(), c.expected) << c.sampleRate << " Hz, asked " << c.requested;
    }

    BandFilter at32k;
    at32k.setSampleRate (32000.0);
    EXPECT_EQ (at32k.getMaxFrequency(), 15999.0f);
}

TEST (BandFilter, ResonanceGivesQAndDamping)
{
    struct Case
    {
        float resonance, q, damping;
    };

    // Resonance is held to 0..1, damping is R = 1 - resonance and Q is 1 / (2R). So 0.85 gives R =
    // 0.15 and Q = 1 / 0.3 = 3.33; 1.5 counts as 1, where R is 0 and Q infinite; -1 counts as 0.
    const Case cases[] = { { 0.0f, 0.5f, 1.0f },
                           { 0.85f, 3.3333333f, 0.15f },
                           { 1.5f, INFINITY, 0.0f },
                           { -1.0f, 0.5f, 1.0f } };

    for (const auto& c : cases)
    {
        BandFilter filter;
        filter.setSampleRate (48000.0);
        filter.setResonance (c.resonance);

        for (int i = 0; i < 480; ++i) // the 10 ms resonance ramp
            filter.processSample (0.0f, 0);

        // EXPECT_FLOAT_EQ accepts two equal infinities, which the case with zero damping needs.
        EXPECT_FLOAT_EQ (filter.getQ(), c.q) << c.resonance;
        EXPECT_NEAR (filter.getDamping(), c.damping, 1.0e-6f) << c.resonance;
        EXPECT_FALSE (filter.hasMovingRamps());
    }
}

TEST (BandFilter, SteadyStateGainPerMode)
{
    // Probes at the filter frequency check the peak or null, and those far away check what passes.
    // The notch at 100 Hz with R = 0.5 gives 0.99 / |0.99 + 0.1j| = 0.995, hence its tolerance of
    // 0.02. The band boost adds 0.01 times a band-pass peak of 1 to the input, making 1.01. Mode 9
    // has a tolerance of 0, so an unknown mode must give exact silence.
    struct Case
    {
        int mode;
        float resonance, frequency, probe, expected, tolerance;
    };

    // Damping R = 1 - resonance; a band-pass peaks at 1 / (2R): 0.5 at resonance 0.
    const Case cases[] = {
        { BandFilter::bandPass, 0.0f, 1000.0f, 1000.0f, 0.5f, 0.005f },
        { BandFilter::bandPass, 0.85f, 1000.0f, 1000.0f, 1.0f / 0.3f, 0.02f },
        { BandFilter::bandPass, 0.85f, 1000.0f, 100.0f, 0.101f, 0.003f }, // 0.1 / |0.99 + 0.03j|
        { BandFilter::unitBandPass, 0.85f, 1000.0f, 1000.0f, 1.0f, 0.01f },
        { BandFilter::lowPass, 0.0f, 1000.0f, 20.0f, 1.0f, 0.01f },
        { BandFilter::lowPass, 0.0f, 1000.0f, 15000.0f, 0.0f, 0.01f },
        { BandFilter::highPass, 0.0f, 1000.0f, 20.0f, 0.0f, 0.01f },
        { BandFilter::highPass, 0.0f, 1000.0f, 15000.0f, 1.0f, 0.01f },
        { BandFilter::notch, 0.5f, 1000.0f, 1000.0f, 0.0f, 0.01f },
        { BandFilter::notch, 0.5f, 1000.0f, 100.0f, 1.0f, 0.02f },
        { BandFilter::allPass, 0.5f, 1000.0f, 300.0f, 1.0f, 0.01f },
        { BandFilter::allPass, 0.5f, 1000.0f, 3000.0f, 1.0f, 0.01f },
        { BandFilter::bandBoost, 0.5f, 1000.0f, 1000.0f, 1.01f, 0.005f }, // the internal gain rests at 0.01
        { BandFilter::peak, 0.0f, 1000.0f, 20.0f, 1.0f, 0.01f },
        { 9, 0.5f, 1000.0f, 1000.0f, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        auto filter = makeFilter (c.mode, c.frequency, c.resonance);
        EXPECT_NEAR (steadyStateGain (filter, c.probe, 48000.0), c.expected, c.tolerance)
            << "mode " << c.mode << ", resonance " << c.resonance << ", probe " << c.probe << " Hz";
    }
}

TEST (BandFilter, IntegratorGainIsTheTangentWithinOneUlp)
{
    for (const auto sampleRate : { 8000.0, 44100.0, 48000.0, 192000.0 })
    {
        BandFilter filter;
        filter.setSampleRate (sampleRate);

        // Steps of 1 % cover the range evenly in pitch. The maximum lies below half the sample
        // rate, where the tangent has its pole, so the expected value stays finite.
        for (auto hz = 1.0f; hz < filter.getMaxFrequency(); hz *= 1.01f)
        {
            filter.setFrequency (hz);
            const auto period = 1.0f / static_cast<float> (sampleRate);
            const auto angle = static_cast<float> (2.0 * juce::MathConstants<double>::pi * hz);
            // This is tan (pi * hz / sampleRate): 1000 Hz at 48 kHz gives tan (0.06545) = 0.06554.
            const auto expected = std::tan (angle * period * 0.5f);
            // The distance from expected to the next float above it is the one ULP allowed.
            EXPECT_LE (std::abs (filter.getG() - expected), std::nextafter (expected, INFINITY) - expected) << hz;
        }
    }
}

TEST (BandFilter, ChannelsKeepTheirOwnStateAndChannelOneUsesTheLastCoefficients)
{
    // Two identical filters, one run on channel 1 alone and the other on channel 0. With no ramp
    // moving both do the same arithmetic, so the outputs can be compared exactly.
    auto filter = makeFilter (BandFilter::bandPass, 500.0f, 0.5f);
    auto reference = makeFilter (BandFilter::bandPass, 500.0f, 0.5f);

    // Channel 1 only: filtered with the coefficients as they stand, so the same as channel 0.
    for (int i = 0; i < 100; ++i)
    {
        const auto x = std::sin (0.1f * static_cast<float> (i));
        EXPECT_EQ (filter.processSample (x, 1), reference.processSample (x, 0));
    }

    // Now a resonance ramp is running: channel 1 read before channel 0 of a sample uses the
    // previous sample's coefficients, i.e. it lags one sample behind channel 0.
    filter.reset();
    filter.setResonance (0.9f);
    // Damping starts at 0.5 and heads for 0.1, so a change in it shows that the ramp has taken a
    // step.
    const auto dampingBefore = filter.getDamping();
    filter.processSample (0.0f, 1);
    EXPECT_EQ (filter.getDamping(), dampingBefore);
    filter.processSample (0.0f, 0);
    EXPECT_NE (filter.getDamping(), dampingBefore);
}

// Feeds a constant 1 into channel 0 and then resets. Any state left behind would ring on through
// the zero input, so the output must be exactly 0 on both channels.
TEST (BandFilter, ResetStartsFromSilence)
{
    for (int mode = 0; mode < 8; ++mode)
    {
        auto filter = makeFilter (mode, 800.0f, 0.7f);

        for (int i = 0; i < 100; ++i)
            filter.processSample (1.0f, 0);

        filter.reset();

        for (int i = 0; i < 100; ++i)
        {
            ASSERT_EQ (filter.processSample (0.0f, 0), 0.0f) << "mode " << mode;
            ASSERT_EQ (filter.processSample (0.0f, 1), 0.0f) << "mode " << mode;
        }
    }
}

TEST (BandFilter, RampsLastTenMillisecondsToTheSample)
{
    struct Case
    {
        double sampleRate;
        int samples;
    };

    // 10 ms is a hundredth of the sample rate: 44100 / 100 = 441 samples.
    const Case cases[] = { { 44100.0, 441 }, { 48000.0, 480 }, { 96000.0, 960 } };

    for (const auto& c : cases)
    {
        BandFilter filter;
        filter.setSampleRate (c.sampleRate);
        filter.reset();
        filter.setResonance (0.5f);

        auto samples = 0;

        // The bound of 2000, about twice the longest case, ends the loop if a ramp never arrives.
        while (filter.hasMovingRamps() && samples < 2000)
        {
            filter.processSample (0.0f, 0);
            // Channel 1 must not advance the ramp; if it did, the count would come out at about
            // half.
            filter.processSample (0.0f, 1);
            ++samples;
        }

        EXPECT_EQ (samples, c.samples) << c.sampleRate << " Hz";
    }
}

TEST (FormantBankKernel, EqualsFilteringEachFilterInTurn)
{
    using Set = FormantBankKernel::InstructionSet;

    // Level patterns of the three formants: each instruction set has its own path for all
    // formants at level 1, all on at other levels, and some off (level 0 or below).
    // With sharedStages the two stages' filters have the same coefficients and gains, and
    // the chunks hand the kernel stage 0's records alone (stage 1's hold NaN).
    struct Case
    {
        const char* what;
        float levels[3];
        bool sharedStages = false;
    };

    const Case cases[] = {
        { "all on at level 1", { 1.0f, 1.0f, 1.0f } },
        { "all on, some fading", { 0.5f, 1.0f, 0.25f } },
        { "F1 off", { 0.0f, 1.0f, 1.0f } },
        { "F2 off", { 1.0f, 0.0f, 0.75f } },
        { "F3 below 0", { 1.0f, 1.0f, -1.0f } },
        { "stages sharing records, all on at level 1", { 1.0f, 1.0f, 1.0f }, true },
        { "stages sharing records, some fading", { 0.5f, 1.0f, 0.25f }, true },
        { "stages sharing records, F2 off", { 1.0f, 0.0f, 0.75f }, true },
    };

    // The first 700 samples with one record for all; then chunks of per-sample records in
    // which the case's levels alternate with all formants at level 1.
    constexpr int numSamples = 1000, constantSamples = 700;
    // After the constant part the levels change every five samples: 700 / 5 = 140 is even, so
    // samples 700 to 704 take the case's levels, and 705 to 709 are all at level 1. This makes the
    // kernel change path between neighbouring records.
    const auto levelAt = [] (const Case& c, int n, int formant)
    { return n < constantSamples || (n / 5) % 2 == 0 ? c.levels[formant] : 1.0f; };

    // Indexed by formant * 2 + stage, as the filters are: index 3 is the second formant in stage
    // 1, at 1250 Hz with gain 1.5.
    const float hz[] = { 300.0f, 320.0f, 1200.0f, 1250.0f, 2600.0f, 2500.0f };
    const float gains[] = { 1.0f, 0.5f, 2.0f, 1.5f, 0.7f, 1.0f };

    for (const auto set : { Set::sse, Set::avx2 })
    {
        if (! FormantBankKernel::isSupported (set))
        {
            std::cout << "[          ] AVX2 not supported here: only the four-float path is checked\n";
            continue;
        }

        for (const auto& c : cases)
        {
            const auto context = juce::String (set == Set::avx2 ? "AVX2, " : "SSE, ") + c.what;

            // Six filters with different frequencies and resonances.
            FormantBankKernel::Filters scalar, vectorised;

            // The filter whose settings filter i takes.
            const auto settingsOf = [&] (int i) { return c.sharedStages ? i - i % 2 : i; };

            for (int i = 0; i < 6; ++i)
            {
                for (auto* f : { &scalar[(size_t) i], &vectorised[(size_t) i] })
                {
                    f->setMode (BandFilter::bandPass);
                    f->setSampleRate (48000.0);
                    f->reset();
                    // With shared stages an odd filter takes the settings of the even one before
                    // it, so filter 3 gets resonance 0.1 * (2 + 2) = 0.4 instead of 0.5.
                    f->setResonance (0.1f * static_cast<float> (settingsOf (i) + 2));

                    // 480 steps are the whole 10 ms ramp at 48 kHz. Damping must be at rest before
                    // the test, because the records read it from filters that do not advance while
                    // the kernel runs, whereas processSample would move it in the scalar ones.
                    for (int k = 0; k < 480; ++k)
                        f->advanceRamps();

                    f->setFrequency (hz[settingsOf (i)]);
                }
            }

            FormantBankKernel kernel;
            kernel.setInstructionSet (set);
            ASSERT_EQ (kernel.getInstructionSet(), set);
            // The kernel takes over the filters' states here and hands them back in storeStates,
            // so the filters must not be run in between.
            kernel.loadStates (vectorised);

            const auto recordFor = [&] (int n)
            {
                FormantBankKernel::SampleControl control;

                // Filter i belongs to stage i % 2 and formant i / 2, the reverse of the index
                // formula.
                for (int i = 0; i < 6; ++i)
                    control[(size_t) (i % 2)].set (i / 2,
                                                   vectorised[(size_t) i].getG(),
                                                   gains[settingsOf (i)],
                                                   vectorised[(size_t) i].getDamping(),
                                                   levelAt (c, n, i / 2));

                return control;
            };

            // The fixed seed gives each case the same noise, so a failure can be repeated.
            juce::Random random (7);
            juce::HeapBlock<float> left (numSamples), right (numSamples), expectedLeft (numSamples),
                expectedRight (numSamples);

            for (int n = 0; n < numSamples; ++n)
            {
                left[n] = expectedLeft[n] = random.nextFloat() * 2.0f - 1.0f;
                right[n] = expectedRight[n] = random.nextFloat() * 2.0f - 1.0f;

                // The stages run in series: the sum of the three formants from stage 0 is the
                // input of stage 1.
                for (int stage = 0; stage < 2; ++stage)
                {
                    auto sumLeft = 0.0f, sumRight = 0.0f;

                    for (int formant = 0; formant < 3; ++formant)
                    {
                        const auto level = levelAt (c, n, formant);

                        // A formant that is off is not run at all, so its state stands still. The
                        // kernel has to freeze it likewise, or the outputs part when the
                        // alternating levels switch the formant on again.
                        if (level <= 0.0f)
                            continue;

                        auto& f = scalar[(size_t) (formant * 2 + stage)];
                        const auto g = gains[settingsOf (formant * 2 + stage)];
                        // The order of the products and of the sum matters, since float arithmetic
                        // rounds at each step and the kernel's result is compared exactly.
                        sumLeft += f.processSample (expectedLeft[n], 0) * g * level;
                        sumRight += f.processSample (expectedRight[n], 1) * g * level;
                    }

                    expectedLeft[n] = sumLeft;
                    expectedRight[n] = sumRight;
                }
            }

            // Record 0 serves for all 700 samples because levelAt ignores n in that range.
            kernel.processConstant (recordFor (0), left, right, constantSamples);

            for (int start = constantSamples; start < numSamples; start += FormantBankKernel::chunkSize)
            {
                // The last chunk may be shorter than chunkSize.
                const auto count = std::min (FormantBankKernel::chunkSize, numSamples - start);

                for (int k = 0; k < count; ++k)
                {
                    auto& record = kernel.getChunkControl (k);
                    record = recordFor (start + k);

                    // Should the kernel read a stage 1 record despite the shared flag, NaN would
                    // reach the output, and NaN compares equal to nothing.
                    if (c.sharedStages)
                        for (int formant = 0; formant < 3; ++formant)
                            record[1].set (formant, NAN, NAN, NAN, NAN);
                }

                kernel.processChunk (left + start, right + start, count, false, c.sharedStages);
            }

            // Must follow the last chunk, as the final check runs these filters on from the states
            // the kernel reached.
            kernel.storeStates (vectorised);

            for (int n = 0; n < numSamples; ++n)
            {
                ASSERT_EQ (left[n], expectedLeft[n]) << context << ", sample " << n;
                ASSERT_EQ (right[n], expectedRight[n]) << context << ", sample " << n;
            }

            // The states written back continue exactly as the scalar filters do.
            for (int i = 0; i < 6; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    ASSERT_EQ (vectorised[(size_t) i].processSample (0.25f, ch),
                               scalar[(size_t) i].processSample (0.25f, ch))
                        << context;
        }
    }
}
