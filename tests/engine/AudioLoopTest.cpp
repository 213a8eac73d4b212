#include "AllocationCounter.h"
#include "AudioThreadWatch.h"
#include "engine/ParameterIndex.h"
#include "engine/SyncRates.h"
#include "engine/TessaraAudioProcessor.h"
#include "FakePlayHead.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace
{
namespace P = ParameterIndex;

struct Engine
{
    TessaraAudioProcessor processor;
    juce::MidiBuffer midi;
    double sampleRate;

    explicit Engine (double rate = 48000.0, int blockSize = 512)
        : sampleRate (rate)
    {
        processor.prepareToPlay (rate, blockSize);
    }

    void set (int index, float value) { processor.getParameterAt (index).setValue (value); }

    /** Sets values, then prepares again so that every smoother starts at its target. */
    void settle (std::initializer_list<std::pair<int, float>> values)
    {
        for (const auto& [index, value] : values)
            set (index, value);

        processor.prepareToPlay (sampleRate, 512);
    }

    void process (juce::AudioBuffer<float>& buffer) { processor.processBlock (buffer, midi); }

    /** Processes a buffer in consecutive blocks of the given length. */
    void processInBlocks (juce::AudioBuffer<float>& buffer, int blockLength)
    {
        for (int start = 0; start < buffer.getNumSamples(); start += blockLength)
        {
            const auto n = std::min (blockLength, buffer.getNumSamples() - start);
            juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, n);
            process (block);
        }
    }
};

juce::AudioBuffer<float> noise (int numSamples, float level = 0.5f, int seed = 1)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    juce::Random random (seed);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, (random.nextFloat() * 2.0f - 1.0f) * level);

    return buffer;
}

juce::AudioBuffer<float> constant (int numSamples, float value)
{
    juce::AudioBuffer<float> buffer (2, numSamples);

    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, numSamples);

    return buffer;
}

void expectIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, const juce::String& context)
{
    ASSERT_EQ (a.getNumSamples(), b.getNumSamples());

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i)) << context << ", channel " << ch << ", sample " << i;
}

/** Settings under which the wet path is silent: every formant's gain at 0, Mix 1. */
void silenceTheWetPath (Engine& engine)
{
    engine.settle (
        { { P::formant1Gain, 0.0f }, { P::formant2Gain, 0.0f }, { P::formant3Gain, 0.0f }, { P::mix, 1.0f } });
}
} // namespace

TEST (AudioLoop, MixZeroIsTransparent)
{
    Engine engine;
    engine.settle ({ { P::mix, 0.0f }, { P::stereoWidth, 0.5f }, { P::softClip, 0.0f }, { P::driftLfoPower, 1.0f } });

    auto input = noise (5000);
    input.setSample (0, 10, 1.0e4f);
    input.setSample (0, 12, 0.0f);
    auto output = input;
    engine.process (output);
    expectIdentical (output, input, "Mix 0");
}

TEST (AudioLoop, MixZeroGivesTheInputMadeSafe)
{
    // With Mix 0 the output is the dry signal: the input with every sample that is not a
    // finite number silenced and every one beyond +80 dB limited. The bad samples sit in
    // every lane of the input stage's vectors and in the samples after the last vector.
    Engine engine;
    engine.settle ({ { P::mix, 0.0f }, { P::stereoWidth, 0.5f }, { P::softClip, 0.0f } });

    const auto limit = 1.0e4f;
    const std::pair<float, float> cases[] = {
        { NAN, 0.0f },      { INFINITY, 0.0f },   { -INFINITY, 0.0f },
        { 1.0e30f, limit }, { -3.4e38f, -limit }, { std::nextafter (limit, INFINITY), limit },
        { limit, limit },   { -limit, -limit },   { std::nextafter (limit, 0.0f), std::nextafter (limit, 0.0f) },
        { -0.0f, -0.0f },   { 0.25f, 0.25f },
    };

    for (const auto& [bad, safe] : cases)
    {
        for (const auto length : { 8, 11 })
        {
            for (int at = 0; at < length; ++at)
            {
                auto buffer = noise (length, 0.5f, at);
                auto expected = buffer;
                buffer.setSample (0, at, bad);
                buffer.setSample (1, length - 1 - at, bad);
                expected.setSample (0, at, safe);
                expected.setSample (1, length - 1 - at, safe);
                engine.process (buffer);
                expectIdentical (buffer, expected, juce::String (bad) + " at " + juce::String (at));
            }
        }
    }
}

#if defined(__SSE__) || defined(__x86_64__)
TEST (AudioLoop, DenormalsAreFlushedAndTheCallersFloatingPointModeIsKept)
{
    // A denormal input sample becomes silence (through Mix 0, where the output is the dry
    // input as the engine reads it), whether or not the caller has the flush-to-zero and
    // denormals-are-zero flags set; afterwards the modes stand as the caller had them (the
    // sticky exception bits aside).
    constexpr unsigned int flags = 0x8040, exceptionBits = 0x3f;
    const auto original = _mm_getcsr();
    Engine engine;
    engine.settle ({ { P::mix, 0.0f }, { P::stereoWidth, 0.5f }, { P::softClip, 0.0f } });

    for (const auto callerFlags : { 0u, flags })
    {
        const auto callerMode = (original & ~flags & ~exceptionBits) | callerFlags;
        auto buffer = constant (16, std::numeric_limits<float>::denorm_min());
        _mm_setcsr (callerMode);
        engine.process (buffer);
        const auto modeAfter = _mm_getcsr() & ~exceptionBits;
        _mm_setcsr (original);

        EXPECT_EQ (modeAfter, callerMode) << "caller's flags " << callerFlags;
        EXPECT_EQ (buffer.getSample (0, 5), 0.0f) << "caller's flags " << callerFlags;
        EXPECT_EQ (buffer.getSample (1, 15), 0.0f) << "caller's flags " << callerFlags;
    }
}
#endif

TEST (AudioLoop, WidthZeroSumsToMono)
{
    Engine engine;
    engine.settle ({ { P::mix, 0.0f }, { P::stereoWidth, 0.0f }, { P::softClip, 0.0f } });

    const auto input = noise (1000);
    auto output = input;
    engine.process (output);

    for (int i = 0; i < 1000; ++i)
    {
        const auto mid = (input.getSample (0, i) + input.getSample (1, i)) * 0.5f;
        ASSERT_EQ (output.getSample (0, i), mid);
        ASSERT_EQ (output.getSample (1, i), mid);
    }
}

TEST (AudioLoop, SoftClipCurve)
{
    struct Case
    {
        float x, y, tolerance;
    };

    const Case cases[] = { { 0.0f, 0.0f, 0.0f },       { 0.1f, 0.10001f, 1.0e-5f }, { 1.0f, 0.7618f, 1.0e-4f },
                           { 2.0f, 0.9637f, 1.0e-4f }, { 1.0e6f, 1.008f, 1.0e-3f }, { 3.0e38f, 1.008f, 1.0e-3f } };

    for (const auto& c : cases)
    {
        EXPECT_NEAR (TessaraAudioProcessor::softClip (c.x), c.y, c.tolerance) << c.x;
        EXPECT_EQ (TessaraAudioProcessor::softClip (-c.x), -TessaraAudioProcessor::softClip (c.x)) << c.x;
    }
}

TEST (AudioLoop, BlockSizeDoesNotChangeTheResult)
{
    // Two runs: with all three LFOs moving every sample; and with the LFOs off, a formant
    // glide at the start and then everything at rest (the one-run path of the filters).
    const std::function<void (Engine&)> setups[] = {
        [] (Engine& e)
        {
            e.settle ({ { P::driftLfoWave, 0.0f },
                        { P::emphasisLfoWave, 0.2f },
                        { P::vowelLfoWave, 0.4f },
                        { P::driftRange, 0.3f },
                        { P::driftLfoRate, 0.3f },
                        { P::vowelLfoRate, 0.45f },
                        { P::driftLfoPower, 1.0f },
                        { P::emphasisLfoPower, 1.0f },
                        { P::vowelLfoPower, 1.0f } });
        },
        [] (Engine& e)
        {
            e.settle ({ { P::mix, 1.0f }, { P::stereoWidth, 0.8f } });
            e.set (P::vowel, 1.0f);
            e.set (P::formant2Power, 0.0f);
            e.set (P::gain, 0.6f);
        },
    };

    for (size_t s = 0; s < std::size (setups); ++s)
    {
        const auto input = noise (40000, 0.5f, (int) s + 3);

        Engine whole;
        setups[s](whole);
        auto expected = input;
        whole.process (expected); // 16384 + 16384 + 7232 inside

        for (const auto blockLength : { 1, 7, 512, 16384 })
        {
            Engine split;
            setups[s](split);
            auto output = input;
            split.processInBlocks (output, blockLength);
            expectIdentical (output,
                             expected,
                             juce::String ("setup ") + juce::String ((int) s) + ", blocks of "
                                 + juce::String (blockLength));
        }
    }
}

TEST (AudioLoop, PrepareWithoutRateOrBlockSize)
{
    TessaraAudioProcessor processor;

    // Before the first prepare every block comes out silent.
    auto early = noise (256);
    juce::MidiBuffer midi;
    processor.processBlock (early, midi);
    EXPECT_EQ (early.getMagnitude (0, 256), 0.0f);

    processor.prepareToPlay (0.0, 0);
    EXPECT_EQ (processor.getCurrentSampleRate(), 44100.0);
    EXPECT_EQ (processor.getCurrentBlockSize(), 256);
    EXPECT_EQ (processor.getBandFilter (0).getMaxFrequency(), 22000.0f);
}

TEST (AudioLoop, MonoLayoutsRunTheStereoEngine)
{
    Engine stereo;
    const auto input = noise (3000, 0.5f, 9);

    auto both = juce::AudioBuffer<float> (2, 3000);
    both.copyFrom (0, 0, input, 0, 0, 3000);
    both.copyFrom (1, 0, input, 0, 0, 3000);
    stereo.process (both);

    for (const auto outputs : { 1, 2 })
    {
        Engine mono;
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::mono());
        layout.outputBuses.add (outputs == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());
        ASSERT_TRUE (mono.processor.setBusesLayout (layout));
        mono.processor.prepareToPlay (48000.0, 512);

        juce::AudioBuffer<float> buffer (outputs, 3000);
        buffer.copyFrom (0, 0, input, 0, 0, 3000);

        if (outputs == 2)
            buffer.setSample (1, 0, 123.0f); // whatever the host left there is replaced

        mono.process (buffer);

        for (int ch = 0; ch < outputs; ++ch)
            for (int i = 0; i < 3000; ++i)
                ASSERT_EQ (buffer.getSample (ch, i), both.getSample (ch, i)) << outputs << " outputs, channel " << ch;
    }
}

TEST (AudioLoop, BypassCrossfadesOverFortyMilliseconds)
{
    for (const auto rate : { 44100.0, 48000.0 })
    {
        Engine engine (rate);
        silenceTheWetPath (engine);
        const auto fadeLength = static_cast<int> (std::round (rate * 0.04));

        auto warmUp = constant (512, 1.0f);
        engine.process (warmUp);
        EXPECT_EQ (warmUp.getMagnitude (0, 512), 0.0f) << "the wet path is silent";

        engine.set (P::bypass, 1.0f);
        auto fade = constant (fadeLength + 512, 1.0f);
        engine.processInBlocks (fade, 256);

        // A DC input of 1 shows the dry gain: 0, 1/N, 2/N, ... up to 1 after N samples.
        for (int i = 0; i < fadeLength; ++i)
            ASSERT_NEAR (fade.getSample (0, i), static_cast<float> (i) / static_cast<float> (fadeLength), 1.0e-4f)
                << rate << " Hz, sample " << i;

        for (int i = fadeLength + 1; i < fade.getNumSamples(); ++i)
            ASSERT_EQ (fade.getSample (1, i), 1.0f) << rate << " Hz, sample " << i;

        // Fully bypassed: the input passes untouched and the engine stands still.
        EXPECT_TRUE (engine.processor.isFullyBypassed());
        const auto input = noise (2000);
        auto output = input;
        engine.set (P::driftLfoPower, 1.0f);
        const auto drift = engine.processor.getDisplayedDrift();
        engine.process (output);
        expectIdentical (output, input, "bypassed");
        EXPECT_EQ (engine.processor.getDisplayedDrift(), drift);
    }
}

TEST (AudioLoop, BypassTurnedRoundMidFadeContinuesWithoutAJump)
{
    Engine engine (44100.0);
    silenceTheWetPath (engine);
    const auto step = 1.0f / 1764.0f;

    engine.set (P::bypass, 1.0f);
    auto first = constant (700, 1.0f);
    engine.process (first);
    const auto reached = first.getSample (0, 699);
    EXPECT_NEAR (reached, 699.0f * step, 1.0e-4f);

    engine.set (P::bypass, 0.0f);
    auto second = constant (2000, 1.0f);
    engine.process (second);

    // The dry gain falls back from where it was, step by step, to 0.
    EXPECT_NEAR (second.getSample (0, 0), reached + step, 1.5f * step);

    for (int i = 1; i < 2000; ++i)
        ASSERT_LE (std::abs (second.getSample (0, i) - second.getSample (0, i - 1)), 1.01f * step) << i;

    EXPECT_EQ (second.getSample (0, 1999), 0.0f);
}

TEST (AudioLoop, FormantPowerOffPassesNothingAndComesBackOverFiveMilliseconds)
{
    Engine engine;
    engine.settle ({ { P::mix, 1.0f },
                     { P::softClip, 0.0f },
                     { P::formant1Power, 0.0f },
                     { P::formant2Power, 0.0f },
                     { P::formant3Power, 0.0f } });

    auto silent = noise (2048);
    engine.process (silent);
    EXPECT_EQ (silent.getMagnitude (0, 2048), 0.0f);

    engine.set (P::formant1Power, 1.0f);
    auto ramp = constant (480, 0.0f);
    ramp.setSample (0, 0, 1.0f);
    ramp.setSample (1, 0, 1.0f);
    engine.process (ramp);

    // The on/off ramp (10 ms) advances twice per sample: full level after 240 samples.
    EXPECT_EQ (engine.processor.getBandFilter (0).getFrequency(), engine.processor.getBandFilter (1).getFrequency());
    auto quiet = noise (4800);
    engine.process (quiet);
    EXPECT_GT (quiet.getMagnitude (0, 4800), 0.0f);
}

TEST (AudioLoop, ARampTooShortToMoveStillDeliversItsTarget)
{
    // At 8 kHz with Smooth at 0 the glide is 0.0001 s: less than one sample.
    Engine engine (8000.0);
    engine.settle ({ { P::smooth, 0.0f }, { P::vowelAmount, 1.0f }, { P::vowel, 0.0f } });
    ASSERT_LT (engine.processor.getFormantFrequencyRamp (0).getNumSteps(), 1);

    engine.set (P::vowel, 2.0f / 9.0f); // Male "ee": 300 Hz
    auto buffer = noise (64);
    engine.process (buffer);

    for (int stage = 0; stage < 2; ++stage)
    {
        const auto target = engine.processor.getFormantFrequencyRamp (stage).getTargetValue();
        EXPECT_NEAR (target, 300.0f, 0.01f);
        EXPECT_EQ (engine.processor.getBandFilter (stage).getFrequency(), target) << stage;
    }
}

TEST (AudioLoop, SyncedLfosRestartAtTheNextBarLine)
{
    // 120 BPM at 48 kHz: 24000 samples per quarter note, 96000 per 4/4 bar.
    struct Case
    {
        double start;
        int samplesToBarLine;
    };

    const Case cases[] = { { 2.0, 48000 }, { 4.0, 0 }, { 5.5, 60000 } };

    for (const auto& c : cases)
    {
        Engine engine;
        FakePlayHead head;
        engine.processor.setPlayHead (&head);
        engine.settle ({ { P::driftLfoSync, 1.0f },
                         { P::driftLfoRate, 4.0f / 19.0f }, // "1 BAR"
                         { P::driftLfoPower, 1.0f },
                         { P::vowelLfoSync, 1.0f },
                         { P::vowelLfoRate, 12.0f / 19.0f }, // "1/8": 8 steps per bar
                         { P::vowelLfoWave, 0.0f }, // clockwise
                         { P::vowelLfoPower, 1.0f } });

        // The transport stands at the start, then plays from there.
        head.ppq = c.start;
        auto stopped = noise (512);
        engine.process (stopped);

        head.playing = true;
        const auto& lfo = engine.processor.getDriftLfo();
        EXPECT_FLOAT_EQ (lfo.getRate(), 0.5f);

        const auto run = [&] (int samples)
        {
            while (samples > 0)
            {
                const auto n = std::min (samples, 500);
                auto block = noise (n);
                engine.process (block);
                head.ppq += n / 24000.0;
                samples -= n;
            }
        };

        // Positions accumulate in single precision, as the LFOs are built: over a bar the
        // restart point may drift by a few samples.
        const auto& sequencer = engine.processor.getVowelLfo();

        if (c.samplesToBarLine > 0)
        {
            run (c.samplesToBarLine - 100);
            EXPECT_EQ (sequencer.index, 2) << "start " << c.start << ": the last step before the bar line";
            run (100);
        }

        const auto position = std::fmod (lfo.getPosition(), 1024.0f);
        EXPECT_LT (std::min (position, 1024.0f - position), 8.0f)
            << "start " << c.start << ": the drift LFO is at its origin on the bar line";

        // The vowel sequence begins its first vowel on the bar line.
        run (100);
        EXPECT_EQ (sequencer.index, 0) << "start " << c.start;
        EXPECT_EQ (engine.processor.getCurrentVowel(), 0) << "start " << c.start;
        run (12000); // one step of "1/8" at 120 BPM
        EXPECT_EQ (sequencer.index, 1) << "start " << c.start;
    }
}

TEST (AudioLoop, ARateChangeAfterAStartOnTheBarLineWaitsForTheNextBarLine)
{
    Engine engine;
    FakePlayHead head;
    engine.processor.setPlayHead (&head);
    engine.settle ({ { P::driftLfoSync, 1.0f }, { P::driftLfoRate, 4.0f / 19.0f }, { P::driftLfoPower, 1.0f } });

    const auto run = [&] (int samples)
    {
        for (; samples > 0; samples -= 480)
        {
            auto block = noise (480);
            engine.process (block);
            head.ppq += 480 / 24000.0;
        }
    };

    // Stopped on the bar line at 4, then playing from there: restarted at once.
    head.ppq = 4.0;
    run (480);
    head.playing = true;
    run (24000);

    // A quarter note later the rate changes to "1/2" (two cycles a bar): the LFO restarts
    // on the bar line at 8, three quarter notes on, not at once in the middle of the bar
    // (which would leave it half a cycle, 512 table points, away from its origin there).
    // Single-precision accumulation over 72000 samples allows a couple of per cent.
    engine.set (P::driftLfoRate, 6.0f / 19.0f);
    run (72000);
    const auto& lfo = engine.processor.getDriftLfo();
    const auto position = std::fmod (lfo.getPosition(), 1024.0f);
    EXPECT_LT (std::min (position, 1024.0f - position), 24.0f) << position;
}

TEST (AudioLoop, WithoutAPlayHeadSyncedLfosRunAtOneHundredTwentyBeatsPerMinute)
{
    Engine engine;
    engine.settle (
        { { P::emphasisLfoSync, 1.0f }, { P::emphasisLfoRate, 9.0f / 19.0f }, { P::emphasisLfoPower, 1.0f } });
    auto buffer = noise (512);
    engine.process (buffer);
    EXPECT_FLOAT_EQ (engine.processor.getEmphasisLfo().getRate(), 2.0f); // "1/4" at 120 BPM
}

TEST (AudioLoop, EveryRandomGeneratorHasItsOwnSequence)
{
    // The drift and emphasis LFOs set alike to the random shape, in two instances.
    const auto setUp = [] (Engine& e)
    {
        e.settle ({ { P::driftLfoWave, 1.0f },
                    { P::emphasisLfoWave, 1.0f },
                    { P::driftLfoRate, 0.7f },
                    { P::emphasisLfoRate, 0.7f },
                    { P::driftLfoAmount, 1.0f },
                    { P::emphasisLfoAmount, 1.0f },
                    { P::driftLfoPower, 1.0f },
                    { P::emphasisLfoPower, 1.0f } });
    };

    Engine first, second;
    setUp (first);
    setUp (second);

    auto withinInstance = 0, acrossInstances = 0;

    for (int block = 0; block < 100; ++block)
    {
        auto a = noise (480), b = noise (480);
        first.process (a);
        second.process (b);
        withinInstance += first.processor.getDisplayedDrift() != first.processor.getDisplayedEmphasis() ? 1 : 0;
        acrossInstances += first.processor.getDisplayedDrift() != second.processor.getDisplayedDrift() ? 1 : 0;
    }

    EXPECT_GT (withinInstance, 50);
    EXPECT_GT (acrossInstances, 50);
}

TEST (AudioLoop, PublishesTheLfoValuesForTheEditor)
{
    Engine engine;
    engine.settle ({ { P::driftAmount, 0.3f }, { P::emphasis, 0.7f } });
    auto buffer = noise (512);
    engine.process (buffer);
    EXPECT_FLOAT_EQ (engine.processor.getDisplayedDrift(), 0.3f);
    EXPECT_FLOAT_EQ (engine.processor.getDisplayedEmphasis(), 0.7f);

    engine.set (P::driftLfoPower, 1.0f);
    engine.set (P::driftLfoRate, 0.6f);
    engine.set (P::driftLfoAmount, 1.0f);
    auto seen = 0;
    auto last = engine.processor.getDisplayedDrift();

    for (int block = 0; block < 50; ++block)
    {
        engine.process (buffer);
        seen += engine.processor.getDisplayedDrift() != last ? 1 : 0;
        last = engine.processor.getDisplayedDrift();
    }

    EXPECT_GT (seen, 40);
}

TEST (AudioLoop, ABadInputSampleLeavesTheOutputAtOrdinaryLevels)
{
    // Resonant filters at full Emphasis with the dry path beside them and no soft clip:
    // ordinary material, then the same material with one bad sample on both channels.
    constexpr int length = 24000, at = 4800;

    const auto run = [] (float bad, bool withBadSample)
    {
        Engine engine;
        engine.settle ({ { P::softClip, 0.0f } });
        auto buffer = noise (length, 0.5f, 4);

        if (withBadSample)
            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch, at, bad);

        engine.processInBlocks (buffer, 512);
        return buffer;
    };

    const auto ordinaryPeak = run (0.0f, false).getMagnitude (at, length - at);

    // Not a number at all: silence in its place, so nothing to hear.
    for (const auto bad : { INFINITY, -INFINITY, NAN })
        EXPECT_LE (run (bad, true).getMagnitude (at, length - at), ordinaryPeak * 1.05f) << bad;

    // Far beyond any real signal: limited, so one click, rung out within 50 ms.
    for (const auto bad : { 1.0e30f, -3.4e38f })
    {
        const auto output = run (bad, true);
        EXPECT_LT (output.getMagnitude (at, length - at), 1.0e4f) << bad;
        EXPECT_LE (output.getMagnitude (at + 2400, length - at - 2400), ordinaryPeak * 1.05f) << bad;
    }
}

TEST (AudioLoop, OutputStaysFiniteWhateverTheInputAndParameters)
{
    Engine engine (44100.0, 300);
    juce::Random random (2024);
    const float specials[] = { 1.0e30f, -1.0e30f, 3.4e38f, INFINITY, -INFINITY, NAN, 1.0e-41f, -1.0e-39f, 0.0f };

    for (int block = 0; block < 400; ++block)
    {
        for (int i = 0; i < P::count; ++i)
            if (i != P::bypass && random.nextInt (4) == 0)
                engine.set (i, random.nextFloat());

        auto buffer = noise (300, block % 50 == 0 ? 1.0e6f : 1.0f, block);

        for (int k = 0; k < 5; ++k)
            buffer.setSample (random.nextInt (2),
                              random.nextInt (300),
                              specials[random.nextInt ((int) std::size (specials))]);

        engine.process (buffer);

        for (int ch = 0; ch < 2; ++ch)
        {
            for (int i = 0; i < 300; ++i)
            {
                const auto y = buffer.getSample (ch, i);
                ASSERT_TRUE (std::isfinite (y)) << "block " << block << ", sample " << i;
                ASSERT_FALSE (std::fpclassify (y) == FP_SUBNORMAL) << "block " << block << ", sample " << i;
            }
        }
    }
}

TEST (AudioLoop, AllocatesNothing)
{
    Engine engine;
    FakePlayHead head;
    head.playing = true;
    engine.processor.setPlayHead (&head);
    juce::Random random (5);
    auto buffer = noise (20000);

    // Warm up once with everything on.
    for (auto index : { P::driftLfoPower, P::emphasisLfoPower, P::vowelLfoPower, P::vowelLfoSync })
        engine.set (index, 1.0f);

    engine.process (buffer);

    const AllocationCounter::ScopedCount allocations;

    for (int block = 0; block < 200; ++block)
    {
        // Automation arrives on the audio thread too.
        for (int i = 0; i < P::count; ++i)
            engine.set (i, random.nextFloat());

        head.ppq += 0.25;
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, 0, 1 + random.nextInt (20000));
        engine.process (view);
    }

    EXPECT_EQ (allocations.get(), 0u);
}

TEST (AudioLoop, LocksNothingAndMakesNoSystemCall)
{
    // The host's audio thread must never wait on another thread or on the system: with the
    // LFOs running, synced to a play head that moves, and automation between the blocks.
    Engine engine;
    FakePlayHead head;
    head.playing = true;
    engine.processor.setPlayHead (&head);
    auto buffer = noise (20000);

    for (auto index : { P::driftLfoPower, P::emphasisLfoPower, P::vowelLfoPower, P::vowelLfoSync })
        engine.set (index, 1.0f);

    engine.process (buffer);

    // Returns the locks that processBlock took. (setValue, the host's automation, takes the
    // callback lock, which the host's wrapper holds around processBlock too.)
    const auto run = [&engine, &head, &buffer]
    {
        juce::Random random (7);
        std::size_t locks = 0;

        for (int block = 0; block < 200; ++block)
        {
            for (int i = 0; i < P::count; ++i)
                engine.set (i, random.nextFloat());

            head.ppq += 0.25;
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, 0, 1 + random.nextInt (20000));
            const AudioThreadWatch::ScopedLockCount count;
            engine.process (view);
            locks += count.get();
        }

        return locks;
    };

    if (AudioThreadWatch::canCountLocks())
    {
        EXPECT_EQ (run(), 0u);
    }

    const auto call = AudioThreadWatch::firstSystemCall ([&run] { run(); });

    if (call == AudioThreadWatch::cannotTrap)
        GTEST_SKIP() << "system calls cannot be trapped here";

    EXPECT_EQ (call, AudioThreadWatch::noSystemCall) << "system call " << call;
}
