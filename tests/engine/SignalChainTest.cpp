/*
 * Compares the processor's output, sample for sample and without tolerance, with a plain scalar
 * version of the same signal path. A helper sets up a processor, runs a few silent samples, copies
 * its state into the reference and then feeds both the same noise in blocks of changing length.
 * Parameter changes go through the reference's set(), which applies them to both sides between
 * blocks. The tests differ in which LFOs run and which changes are made, so that moving, resting
 * and restarting parts of the engine are covered.
 */
#include "engine/ParameterCurves.h"
#include "engine/ParameterIndex.h"
#include "engine/TessaraAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>

namespace
{
namespace P = ParameterIndex;

/**
    The sub-block engine written out sample by sample, one object at a time, from the
    processor's own primitives: LFO ticks, formant targets, two cascaded stages of three
    band filters with their ramps, output gain, mix, width and soft clip. It starts from a
    copy of a processor's engine state and must then give what the processor gives.
*/
struct ScalarSignalChain
{
    // Parameters are read from here live and not copied, so the processor has to outlive the
    // reference.
    TessaraAudioProcessor& processor;
    // Indexed as formant times two plus stage: 0 and 1 are the two stages of the first formant, 4
    // and 5 those of the third. The frequency and gain ramps use the same order.
    std::array<BandFilter, 6> filters;
    std::array<LinearSmoother, 6> frequencyRamps, formantGainRamps;
    std::array<LinearSmoother, 3> formantOnRamps;
    LinearSmoother gainSmoother, mixSmoother, widthSmoother;
    WavetableLfo driftLfo, emphasisLfo;
    corvel::LfoVowel vowelLfo { 1 };
    // baseVowel is what the Vowel control asks for, and currentVowel is what sounds. They part
    // while the vowel LFO runs, and the base is taken up again when it stops.
    int vowelCount, currentVowel, baseVowel;
    float drift = 0.0f, emphasis = 0.0f;

    // Which LFOs ran in the last block, and which restart from the next (Power changed).
    std::array<bool, 3> wasRunning {};
    // One bit for each LFO: 1 for drift, 2 for emphasis, 4 for vowel. set() raises them, and the
    // next process() acts on them and clears them.
    int restarts = 0;

    // The processor has to be prepared and to have run at least one block, so that its LFOs and
    // filters hold real state. No block may be processed between this copy and the first
    // comparison.
    explicit ScalarSignalChain (TessaraAudioProcessor& p)
        : processor (p)
        , driftLfo (p.getDriftLfo())
        , emphasisLfo (p.getEmphasisLfo())
        , vowelCount (p.getVowelCount())
        , currentVowel (p.getCurrentVowel())
        , baseVowel (p.getEditorSnapshot().vowelIndex)
    {
        // Taken from the parameters, which is right as long as they have not changed since the
        // processor's last block.
        wasRunning = { runs (P::driftLfoPower, P::driftLfoAmount),
                       runs (P::emphasisLfoPower, P::emphasisLfoAmount),
                       runs (P::vowelLfoPower, P::vowelLfoAmount) };

        // The processor's own smoothers stand at their targets when the copy is taken.
        const auto rate = p.getCurrentSampleRate();
        // Formant gains glide for a time that depends on Smooth, whereas the on/off fades and the
        // output controls below use a fixed 10 ms.
        const auto glide = static_cast<double> (ParameterCurves::glideSeconds (value (P::smooth), false));

        for (size_t i = 0; i < filters.size(); ++i)
        {
            filters[i] = p.getBandFilter ((int) i);
            frequencyRamps[i] = p.getFormantFrequencyRamp ((int) i);
            formantGainRamps[i].reset (rate, glide);
            formantGainRamps[i].setCurrentAndTargetValue (
                ParameterCurves::formantGain (value (P::formant1Gain + (int) i / 2)));
        }

        for (size_t f = 0; f < formantOnRamps.size(); ++f)
        {
            formantOnRamps[f].reset (rate, 0.01);
            formantOnRamps[f].setCurrentAndTargetValue (value (P::formant1Power + (int) f) > 0.5f ? 1.0f : 0.0f);
        }

        for (auto* smoother : { &gainSmoother, &mixSmoother, &widthSmoother })
            smoother->reset (rate, 0.01);

        gainSmoother.setCurrentAndTargetValue (ParameterCurves::outputGain (value (P::gain)));
        mixSmoother.setCurrentAndTargetValue (value (P::mix));
        widthSmoother.setCurrentAndTargetValue (value (P::stereoWidth));

        const auto& source = p.getVowelLfo();
        // The vowel LFO is copied field by field, including stepPhase, so that it goes on from the
        // middle of a step just as the processor's own does.
        vowelLfo.setSampleRate (p.getCurrentSampleRate());
        vowelLfo.setRate (source.getRate());
        vowelLfo.count = source.count;
        vowelLfo.index = source.index;
        vowelLfo.offset = source.offset;
        vowelLfo.maxIndex = source.maxIndex;
        vowelLfo.descending = source.descending;
        vowelLfo.stepPhase = source.stepPhase;
    }

    float value (int index) const { return processor.getParameterValue (index); }

    // An LFO counts as running only with its power on and an amount above zero; with the amount at
    // zero, the plain control value applies.
    bool runs (int power, int amount) const { return value (power) > 0.5f && value (amount) > 0.0f; }

    // The last row whose limit is reached wins, so 0.4 passes 0.0, 0.19 and 0.39 and gives id 3.
    // Limits are compared as doubles, which matters on the edge: 0.99f widens to slightly more
    // than 0.99 and counts as reached, while 0.59f widens to slightly less than 0.59 and does not.
    static int shapeFor (float wave)
    {
        const std::pair<double, int> rows[] = { { 0.0, 0 },  { 0.19, 1 }, { 0.39, 3 },
                                                { 0.59, 2 }, { 0.79, 7 }, { 0.99, 4 } };
        auto shape = 0;

        for (const auto& [from, id] : rows)
            if (static_cast<double> (wave) >= from)
                shape = id;

        return shape;
    }

    // Sets where the six frequency ramps are heading; the filters follow later, sample by sample.
    // Genre is cut to a whole number: 0.3 times 4 gives 1, and 1.0 gives 4, limited to 3.
    void updateFormantTargets()
    {
        float formants[3];
        processor.computeVowelFormants (juce::jlimit (0, 3, static_cast<int> (value (P::genre) * 4.0f)),
                                        currentVowel,
                                        formants);

        // The range is cut to whole hertz first. With Drift Range at 0.4 it is 400, so a drift of
        // 0.75 shifts the formants by 400 x 0.25 x 2 = 200 Hz and a drift of 0.5 by nothing. This
        // is the formula for Drift Polarity at 1.0, so tests built on this reference have to keep
        // that setting.
        const auto range = static_cast<float> (static_cast<int> (value (P::driftRange) * 1000.0f));
        const auto offset = range * (drift - 0.5f) * 2.0f; // bipolar

        for (size_t i = 0; i < frequencyRamps.size(); ++i)
            frequencyRamps[i].setTargetValue (formants[i / 2] + offset);
    }

    // The square root raises low settings: 0.25 gives 0.5 x 0.85 = 0.425. The highest result is
    // 0.85.
    void setResonance (float emphasisValue)
    {
        const auto r = juce::jlimit (0.0f, 1.0f, std::sqrt (juce::jlimit (0.0f, 1.0f, emphasisValue)) * 0.85f);

        for (auto& filter : filters)
            filter.setResonance (r);
    }

    /** Sets a parameter of the processor and makes the same change here (the controls
        that reach the filters and the output stage). */
    void set (int index, float v)
    {
        // Parameters without a branch below, such as the soft clip switch, need nothing more,
        // because process() reads them through value().
        processor.getParameterAt (index).setValue (v);

        if (index == P::vowel)
        {
            // The product is cut, not rounded: with ten vowels, 0.7 gives 6.3 and so index 6. The
            // new targets use the drift left by the last block, so a vowel change has to come
            // after the first process() call.
            baseVowel = juce::jlimit (0, vowelCount - 1, static_cast<int> (static_cast<float> (vowelCount - 1) * v));
            currentVowel = baseVowel;
            updateFormantTargets();
        }
        else if (index == P::driftLfoPower || index == P::emphasisLfoPower || index == P::vowelLfoPower)
        {
            // Switching the power either way asks for a restart. It is only noted here, because
            // the LFO restarts at the beginning of the next block.
            restarts |= index == P::driftLfoPower ? 1 : (index == P::emphasisLfoPower ? 2 : 4);
        }
        else if (index >= P::formant1Gain && index <= P::formant3Gain)
        {
            // One gain control drives both stages of its formant. This relies on the three gain
            // indices being consecutive, as the branches for the gains and the powers both assume.
            for (int stage = 0; stage < 2; ++stage)
                formantGainRamps[(size_t) ((index - P::formant1Gain) * 2 + stage)].setTargetValue (
                    ParameterCurves::formantGain (v));
        }
        else if (index >= P::formant1Power && index <= P::formant3Power)
        {
            formantOnRamps[(size_t) (index - P::formant1Power)].setTargetValue (v > 0.5f ? 1.0f : 0.0f);
        }
        else if (index == P::gain)
        {
            gainSmoother.setTargetValue (ParameterCurves::outputGain (v));
        }
        else if (index == P::mix)
        {
            mixSmoother.setTargetValue (v);
        }
        else if (index == P::stereoWidth)
        {
            widthSmoother.setTargetValue (v);
        }
    }

    void process (juce::AudioBuffer<float>& buffer)
    {
        const auto driftRuns = runs (P::driftLfoPower, P::driftLfoAmount);
        const auto emphasisRuns = runs (P::emphasisLfoPower, P::emphasisLfoAmount);
        const auto vowelRuns = runs (P::vowelLfoPower, P::vowelLfoAmount);
        // Fixed, so a test that runs the vowel LFO has to set its wave to 0.4.
        const auto vowelMode = 12; // "clockwise loop"
        // Has to be worked out before wasRunning is overwritten further down, since it compares
        // the previous block with this one.
        const auto vowelStopped = wasRunning[2] && ! vowelRuns;

        // Restarts come before anything is ticked, so the first sample of the block already uses
        // the new position.
        if ((restarts & 1) != 0)
            driftLfo.syncToPosition (0);

        if ((restarts & 2) != 0)
            emphasisLfo.syncToPosition (0);

        if ((restarts & 4) != 0)
            vowelLfo.reset (0, vowelMode);

        restarts = 0;

        // A resting LFO leaves the control's own value in place. The targets are set again only in
        // the block where it stops; after that they would come out the same.
        if (! driftRuns)
        {
            drift = value (P::driftAmount);

            if (wasRunning[0])
                updateFormantTargets();
        }

        if (! emphasisRuns)
        {
            emphasis = value (P::emphasis);

            if (wasRunning[1])
                setResonance (emphasis);
        }

        if (vowelStopped)
            currentVowel = baseVowel;

        wasRunning = { driftRuns, emphasisRuns, vowelRuns };

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const float dry[2] { buffer.getSample (0, i), buffer.getSample (1, i) };
            // The input is lowered before the filters, while dry keeps the original level for the
            // mix below.
            float wet[2] { dry[0] * 0.45f, dry[1] * 0.45f };

            if (driftRuns)
                drift = driftLfo.tick (shapeFor (value (P::driftLfoWave)));

            if (emphasisRuns)
            {
                emphasis = emphasisLfo.tick (shapeFor (value (P::emphasisLfoWave)));
                setResonance (emphasis);
            }

            auto vowelChanged = false;

            if (vowelRuns)
            {
                const auto x = vowelLfo.tick (vowelMode);
                // Cut to a whole index: with eight vowels, an LFO value of 0.5 gives 3.5 and so
                // vowel 3. The limit guards against a value outside 0 to 1.
                const auto k =
                    juce::jlimit (0, vowelCount - 1, static_cast<int> (x * static_cast<float> (vowelCount - 1)));
                vowelChanged = k != currentVowel;
                currentVowel = k;
            }

            // Drift moves the targets on each sample, a vowel step only when the index changes,
            // and a stopped vowel LFO once, on the first sample, to return to the base vowel.
            if (driftRuns || vowelChanged || (i == 0 && vowelStopped))
                updateFormantTargets();

            // The stages are in series: the three band filters of one stage are summed, and that
            // sum is the input of the next.
            for (int stage = 0; stage < 2; ++stage)
            {
                float sum[2] { 0.0f, 0.0f };

                for (int f = 0; f < 3; ++f)
                {
                    // The ramp is shared by both stages and asked for a value in each, so twice
                    // per sample. Reading it once before the stage loop would give a fade of a
                    // different length and break the match.
                    const auto level = formantOnRamps[(size_t) f].getNextValue();

                    // A formant that has faded out is skipped whole: its filter state and its
                    // frequency and gain ramps stand still until it is switched on again. Letting
                    // them run on would give different samples after the fade in.
                    if (level <= 0.0f)
                        continue;

                    auto& filter = filters[(size_t) (f * 2 + stage)];
                    auto& ramp = frequencyRamps[(size_t) (f * 2 + stage)];

                    // The new frequency goes in before the sample is filtered. At rest the
                    // coefficients are left alone.
                    if (ramp.isMoving())
                        filter.setFrequency (juce::jlimit (1.0f, filter.getMaxFrequency(), ramp.getNextValue()));

                    // Read once and used for both channels; inside the channel loop the ramp would
                    // run twice as fast and the channels would differ.
                    const auto g = formantGainRamps[(size_t) (f * 2 + stage)].getNextValue();

                    for (int ch = 0; ch < 2; ++ch)
                        sum[ch] += filter.processSample (wet[ch], ch) * g * level;
                }

                wet[0] = sum[0];
                wet[1] = sum[1];
            }

            const auto gain = gainSmoother.getNextValue();
            const auto mix = mixSmoother.getNextValue();

            // Written exactly in this form because results are compared bit for bit. Even at a mix
            // of 1, subtracting and adding dry can round differently from using the wet value
            // directly.
            for (int ch = 0; ch < 2; ++ch)
                wet[ch] = (wet[ch] * gain - dry[ch]) * mix + dry[ch];

            const auto width = widthSmoother.getNextValue();

            // At 0.5 the sums would give back the same two channels apart from rounding, so they
            // are skipped. A width of 0 leaves the mid in both channels. At 1.0, left 1 and right
            // 0 become 1.5 and -0.5.
            if (width != 0.5f)
            {
                const auto mid = (wet[0] + wet[1]) * 0.5f;
                const auto side = (wet[0] - wet[1]) * width;
                wet[0] = mid + side;
                wet[1] = mid - side;
            }

            for (int ch = 0; ch < 2; ++ch)
                buffer.setSample (ch,
                                  i,
                                  value (P::softClip) >= 0.5f ? TessaraAudioProcessor::softClip (wet[ch]) : wet[ch]);
        }
    }
};

/** Runs a processor and the reference side by side over blocks of random lengths,
    with changes made between blocks, with each of the engine's instruction sets. */
void expectTheSameAsTheReference (std::initializer_list<std::pair<int, float>> settings,
                                  const std::function<void (ScalarSignalChain&, int block)>& change,
                                  simd::InstructionSet set);

void expectTheSameAsTheReference (std::initializer_list<std::pair<int, float>> settings,
                                  const std::function<void (ScalarSignalChain&, int block)>& change)
{
    for (const auto set : { simd::InstructionSet::sse, simd::InstructionSet::avx2 })
    {
        if (! simd::isSupported (set))
        {
            // A missing instruction set is reported and passed over rather than failed, so the log
            // shows which path this machine has checked.
            std::cout << "[          ] AVX2 not supported here: only the four-float path is checked\n";
            continue;
        }

        SCOPED_TRACE (set == simd::InstructionSet::avx2 ? "AVX2" : "SSE");
        expectTheSameAsTheReference (settings, change, set);
    }
}

void expectTheSameAsTheReference (std::initializer_list<std::pair<int, float>> settings,
                                  const std::function<void (ScalarSignalChain&, int block)>& change,
                                  simd::InstructionSet set)
{
    TessaraAudioProcessor processor;
    processor.setInstructionSet (set);

    // The settings go in before prepareToPlay, because the reference takes it that the processor's
    // smoothers already rest at their targets.
    for (const auto& [index, v] : settings)
        processor.getParameterAt (index).setValue (v);

    processor.prepareToPlay (48000.0, 512);

    // Eight samples of silence start the LFOs and bring the display counter round.
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> start (2, 8);
    start.clear();
    processor.processBlock (start, midi);

    ScalarSignalChain reference (processor);
    // A fixed seed gives the same lengths and the same noise on each run, so a failure can be
    // repeated.
    juce::Random random (11);
    auto samplesDone = 0;

    for (int block = 0; block < 40; ++block)
    {
        // Made after the previous block is finished and before either side starts this one, so
        // both see the change at the same sample.
        change (reference, block);

        // Any length, mostly a multiple of eight, so that the display is up to date at the end.
        const auto length = 8 * (1 + random.nextInt (100)) + (block % 3 == 2 ? random.nextInt (8) : 0);
        // Lengths range from 8 to at most 807 samples, so a block can be longer than the 512
        // announced to prepareToPlay.
        juce::AudioBuffer<float> buffer (2, length);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, random.nextFloat() - 0.5f);

        // Copied before any processing, since both sides work in place and need the same input.
        auto expected = buffer;
        reference.process (expected);
        processor.processBlock (buffer, midi);

        // Exact equality stops at the first sample that differs, which is the useful one: filters
        // carry an error onward, so later differences would say little.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_EQ (buffer.getSample (ch, i), expected.getSample (ch, i))
                    << "block " << block << ", channel " << ch << ", sample " << i;

        // Published every eight samples: the values of the block's last sample.
        samplesDone += length;

        // When an odd length leaves the total off a multiple of eight, the published values belong
        // to an earlier sample, and the check waits until the total fits again. The eight silent
        // samples at the start do not shift this count.
        if (samplesDone % 8 == 0)
        {
            EXPECT_EQ (processor.getDisplayedDrift(), reference.drift) << block;
            EXPECT_EQ (processor.getDisplayedEmphasis(), reference.emphasis) << block;
            EXPECT_EQ (processor.getDisplayedVowel(), reference.currentVowel) << block;
        }
    }
}
} // namespace

TEST (SignalChain, WithTheThreeLfosRunning)
{
    // Here the frequencies and the resonance move on each sample. A Vowel Amount of 0.75 gives
    // eight vowels, and the third formant is off from the start, so the skipped branch runs as
    // well.
    expectTheSameAsTheReference (
        {
            { P::driftLfoWave, 0.0f },
            { P::driftLfoRate, 0.55f },
            { P::driftLfoAmount, 0.8f },
            { P::driftRange, 0.4f },
            { P::driftPolarity, 1.0f },
            { P::driftLfoPower, 1.0f },
            { P::emphasisLfoWave, 0.2f },
            { P::emphasisLfoRate, 0.45f },
            { P::emphasisLfoAmount, 0.6f },
            { P::emphasisLfoPower, 1.0f },
            { P::vowelAmount, 0.75f },
            { P::vowelLfoWave, 0.4f },
            { P::vowelLfoRate, 0.62f },
            { P::vowelLfoAmount, 0.8f },
            { P::vowelLfoPower, 1.0f },
            { P::genre, 0.3f },
            { P::formant2Gain, 0.8f },
            { P::formant3Power, 0.0f },
            { P::smooth, 0.2f },
            { P::gain, 0.6f },
            { P::mix, 0.8f },
            { P::stereoWidth, 0.7f },
            { P::softClip, 1.0f },
        },
        [] (ScalarSignalChain&, int) {});
}

TEST (SignalChain, WithGlidesFadesAndRests)
{
    // The LFOs off: glides and fades start between blocks and come to rest within them.
    expectTheSameAsTheReference (
        { { P::vowelAmount, 1.0f }, { P::smooth, 0.1f }, { P::mix, 1.0f }, { P::softClip, 0.0f } },
        [] (ScalarSignalChain& chain, int block)
        {
            // The second formant is switched off and later on again, which tests that its filter
            // and ramps stood still in between. The width leaves 0.5 and comes back to it, so it
            // passes through both branches of the width code.
            const std::pair<int, float> changes[] = {
                { P::vowel, 0.7f },         { P::formant2Power, 0.0f }, { P::gain, 0.7f },
                { P::formant2Power, 1.0f }, { P::stereoWidth, 0.2f },   { P::vowel, 0.1f },
                { P::formant1Gain, 0.9f },  { P::mix, 0.4f },           { P::stereoWidth, 0.5f },
            };

            // One change every fourth block, at blocks 1, 5, 9 and so on up to 33: block 9 takes
            // entry 9 / 4 = 2, the gain. The blocks between leave room for a glide to finish.
            if (block % 4 == 1 && block / 4 < (int) std::size (changes))
                chain.set (changes[block / 4].first, changes[block / 4].second);
        });
}

TEST (SignalChain, WithTheVowelSequencerAlone)
{
    // Between the sequencer's steps nothing moves, and chunks are filtered at rest.
    expectTheSameAsTheReference (
        {
            { P::vowelAmount, 1.0f },
            { P::vowelLfoWave, 0.4f },
            { P::vowelLfoRate, 0.8f },
            { P::vowelLfoAmount, 1.0f },
            { P::vowelLfoPower, 1.0f },
            { P::smooth, 0.05f },
            { P::mix, 1.0f },
        },
        [] (ScalarSignalChain&, int) {});
}

TEST (SignalChain, WithLfosSwitchedOffAndOn)
{
    expectTheSameAsTheReference (
        {
            { P::driftLfoRate, 0.6f },
            { P::driftRange, 0.3f },
            { P::driftPolarity, 1.0f },
            { P::driftLfoPower, 1.0f },
            { P::emphasisLfoRate, 0.5f },
            { P::emphasisLfoPower, 1.0f },
            { P::vowelAmount, 1.0f },
            { P::vowelLfoWave, 0.4f },
            { P::vowelLfoRate, 0.7f },
            { P::vowelLfoAmount, 1.0f },
            { P::vowelLfoPower, 1.0f },
            { P::mix, 1.0f },
        },
        [] (ScalarSignalChain& chain, int block)
        {
            // The vowel LFO goes off, on and off again, and Vowel is moved while it is off, so
            // stopping, restarting and the return to the base vowel are all passed through. The
            // amounts of the drift and emphasis LFOs stay at their default of 0.5, so the power
            // switch alone decides whether they run.
            const std::pair<int, float> changes[] = {
                { P::vowelLfoPower, 0.0f }, { P::driftLfoPower, 0.0f },
                { P::vowelLfoPower, 1.0f }, { P::emphasisLfoPower, 0.0f },
                { P::vowelLfoPower, 0.0f }, { P::driftLfoPower, 1.0f },
                { P::vowel, 0.9f },         { P::emphasisLfoPower, 1.0f },
                { P::driftLfoPower, 0.0f },
            };

            // Changes fall on blocks 2, 6 and so on up to 34, which leaves at least two full
            // blocks with the starting settings before the first switch.
            if (block % 4 == 2 && block / 4 < (int) std::size (changes))
                chain.set (changes[block / 4].first, changes[block / 4].second);
        });
}
