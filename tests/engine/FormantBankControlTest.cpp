/*
 * Feeds the same inputs to a scalar bank of six filters with their ramps and to
 * FormantBankControl, and requires both to agree bit for bit. One ScalarControl is the reference
 * and advances sample by sample; a second one holds the objects that the control loads from and
 * stores to. Inputs are gathered into runs of at most chunkSize samples, so the scalar side is
 * ahead until a run is handed over, and gains or ramp lengths may change only between runs.
 * Records are compared after the runs, the objects after a store.
 */
#include "engine/FormantBankControl.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>

namespace
{
/** The six filters' control computed one object at a time, as the scalar code does. */
struct ScalarControl
{
    // Each array has one entry per filter, at formant * 2 + stage, so i / 2 is the formant and i %
    // 2 the stage. Entry 3 is formant 1 in stage 1.
    FormantBankControl::Ramps frequencyRamps, gainRamps;
    // The last ramp value handed to each filter, before limiting. A ramp without steps reaches a
    // new target without ever moving, so only the difference between its target and this value
    // shows that the filter has not been given it yet.
    FormantBankControl::Frequencies delivered {};
    FormantBankKernel::Filters filters;

    FormantBankControl::Sources sources() { return { frequencyRamps, delivered, gainRamps, filters }; }

    // The frequency ramps start at rest with delivered equal to their targets, so advance leaves
    // the filters' frequencies alone until a new target is set.
    void prepare (double rate, double glideSeconds)
    {
        const float hz[] = { 700.0f, 1200.0f, 2600.0f };

        for (size_t i = 0; i < filters.size(); ++i)
        {
            for (auto* ramp : { &frequencyRamps[i], &gainRamps[i] })
            {
                ramp->reset (rate, glideSeconds);
                ramp->setCurrentAndTargetValue (hz[i / 2]);
            }

            // The loop above has put the gain ramp at a frequency too, such as 700; a gain of 1
            // replaces it.
            gainRamps[i].setCurrentAndTargetValue (1.0f);
            delivered[i] = hz[i / 2];
            filters[i].setMode (BandFilter::bandPass);
            filters[i].setSampleRate (rate);
            filters[i].reset();
            filters[i].setFrequency (hz[i / 2]);
            filters[i].setResonance (0.85f);
        }
    }

    void setFrequencyTargets (const float (&hz)[3])
    {
        for (size_t i = 0; i < frequencyRamps.size(); ++i)
            frequencyRamps[i].setTargetValue (hz[i / 2]);
    }

    void setResonance (float r)
    {
        for (auto& filter : filters)
            filter.setResonance (r);
    }

    // Takes the bank one sample on and fills the records of both stages. A filter whose level is
    // zero or below is frozen: none of its ramps step, but its lane is still written from the
    // coefficients as they stand.
    void advance (const float (&levels)[2][3], FormantBankKernel::SampleControl& control)
    {
        for (int formant = 0; formant < 3; ++formant)
        {
            for (int stage = 0; stage < 2; ++stage)
            {
                const auto i = (size_t) (formant * 2 + stage);
                const auto level = levels[stage][formant];
                auto& filter = filters[i];
                // This holds for a filter that is off: its record gets the gain target, not the
                // ramp's present value. A ramp frozen halfway from 1 to 0.25 is recorded as 0.25.
                auto gain = gainRamps[i].getTargetValue();

                if (level > 0.0f)
                {
                    // The second condition serves ramps without steps. If the target jumps from
                    // 700 to 900, the ramp is not moving, but 900 differs from the delivered 700,
                    // so the filter is set once and then left alone.
                    if (frequencyRamps[i].isMoving() || frequencyRamps[i].getTargetValue() != delivered[i])
                    {
                        delivered[i] = frequencyRamps[i].getNextValue();
                        // The limited value goes to the filter only, and delivered keeps the raw
                        // one. A target of -50 Hz is set as 1 Hz but remembered as -50; if 1 were
                        // remembered, it would never match the target and the filter would be set
                        // again on every sample.
                        filter.setFrequency (juce::jlimit (1.0f, filter.getMaxFrequency(), delivered[i]));
                    }

                    gain = gainRamps[i].getNextValue();
                    filter.advanceRamps();
                }

                control[(size_t) stage].set (formant, filter.getG(), gain, filter.getDamping(), level);
            }
        }
    }

    // Gives one bit per formant, set if either of its two filters has a moving ramp, an
    // undelivered frequency or a mode other than band pass. Work left in filter 3 alone gives 2.
    int getBusyFormants() const
    {
        auto bits = 0;

        for (size_t i = 0; i < filters.size(); ++i)
            if (frequencyRamps[i].isMoving() || frequencyRamps[i].getTargetValue() != delivered[i]
                || gainRamps[i].isMoving() || filters[i].hasMovingRamps()
                || filters[i].getMode() != BandFilter::bandPass)
                bits |= 1 << (i / 2);

        return bits;
    }
};

// Stricter than ==: 0.0f and -0.0f differ here, while a NaN matches another with the same bits.
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}

// A failed ASSERT_TRUE returns from this function only, so a bad record is reported once, at its
// first differing lane, and the caller carries on.
void expectSameRecords (const FormantBankKernel::SampleControl& expected,
                        const FormantBankKernel::SampleControl& actual,
                        const juce::String& context)
{
    for (int stage = 0; stage < 2; ++stage)
    {
        for (int lane = 0; lane < FormantBankKernel::StageControl::numLanes; ++lane)
        {
            const auto& e = expected[(size_t) stage];
            const auto& a = actual[(size_t) stage];
            ASSERT_TRUE (sameBits (e.g[lane], a.g[lane]) && sameBits (e.feedback[lane], a.feedback[lane])
                         && sameBits (e.denominator[lane], a.denominator[lane]) && sameBits (e.gain[lane], a.gain[lane])
                         && sameBits (e.level[lane], a.level[lane]))
                << context << ", stage " << stage << ", lane " << lane << ": g " << e.g[lane] << " / " << a.g[lane]
                << ", gain " << e.gain[lane] << " / " << a.gain[lane] << ", 2R + g " << e.feedback[lane] << " / "
                << a.feedback[lane];
        }
    }
}

// Compares state that the records do not show. The countdowns matter because two ramps with equal
// values and targets but different numbers of steps left would part on a later sample.
void expectSameObjects (const ScalarControl& expected, const ScalarControl& actual, const juce::String& context)
{
    for (size_t i = 0; i < expected.filters.size(); ++i)
    {
        const auto& e = expected.filters[i];
        const auto& a = actual.filters[i];
        ASSERT_TRUE (sameBits (e.getG(), a.getG()) && sameBits (e.getQ(), a.getQ())
                     && sameBits (e.getDamping(), a.getDamping()) && sameBits (e.getFrequency(), a.getFrequency())
                     && sameBits (expected.delivered[i], actual.delivered[i]))
            << context << ", filter " << i;

        for (const auto ramps : { &ScalarControl::frequencyRamps, &ScalarControl::gainRamps })
        {
            const auto& er = (expected.*ramps)[i];
            const auto& ar = (actual.*ramps)[i];
            ASSERT_TRUE (sameBits (er.getCurrentValue(), ar.getCurrentValue())
                         && sameBits (er.getTargetValue(), ar.getTargetValue())
                         && er.getCountdown() == ar.getCountdown())
                << context << ", ramp of filter " << i;
        }

        const auto& er = e.getResonanceRamp();
        const auto& ar = a.getResonanceRamp();
        ASSERT_TRUE (sameBits (er.getCurrentValue(), ar.getCurrentValue())
                     && sameBits (er.getTargetValue(), ar.getTargetValue()) && er.getCountdown() == ar.getCountdown())
            << context << ", resonance ramp of filter " << i;
    }
}
} // namespace

TEST (FormantBankControl, EqualsTheScalarRampsAndFilters)
{
    struct Case
    {
        double rate, glideSeconds;
        bool stagesApart; // stage 1 starts with ramps of other lengths
        const char* what;
        bool lfoLike = false; // every sample sets new targets, and the levels stay put
    };

    // Rate times glide gives the length of a ramp: 0.003 s at 8 kHz is 24 steps, 0.05 s at 48 kHz
    // is 2400, and 0 s is none, which makes a target take effect at once.
    const Case cases[] = {
        { 48000.0, 0.1126, false, "48 kHz, stages alike" },
        { 48000.0, 0.02, true, "48 kHz, stages apart" },
        { 44100.0, 0.0, false, "ramps without steps: every target at once" },
        { 8000.0, 0.005, false, "8 kHz: frequencies beyond the maximum" },
        { 1.5, 0.0, false, "1.5 Hz: angles outside 0 .. pi / 2 (std::tan)" },
        { 48000.0, 0.05, false, "48 kHz, LFOs setting every sample", true },
        { 8000.0, 0.003, false, "8 kHz, LFOs setting every sample, ramps shorter than a chunk", true },
    };

    for (const auto set : { simd::InstructionSet::sse, simd::InstructionSet::avx2 })
    {
        if (! simd::isSupported (set))
        {
            std::cout << "[          ] AVX2 not supported here: only the four-float path is checked\n";
            continue;
        }

        for (const auto& c : cases)
        {
            ScalarControl scalar, vectorised;

            for (auto* bank : { &scalar, &vectorised })
            {
                bank->prepare (c.rate, c.glideSeconds);

                // Index 3 is formant 1 in stage 1. Its frequency and gain ramps get 7 steps, while
                // its partner in stage 0, index 2, keeps the 960 that 0.02 s gives at 48 kHz. Both
                // banks are changed alike, before the control loads one of them.
                if (c.stagesApart)
                    for (auto* ramps : { &bank->frequencyRamps, &bank->gainRamps })
                        (*ramps)[3].setNumSteps (7);
            }

            FormantBankControl control;
            control.setInstructionSet (set);
            control.load (vectorised.sources());
            // Fixed seeds make a failure repeatable. The choice of whether to tell the control
            // that a run is alike draws from its own generator, so it does not shift the sequence
            // of inputs.
            juce::Random random (42), told (7);

            // The vectorised control takes runs of samples of any length up to a chunk.
            FormantBankControl::SampleInput inputs[FormantBankControl::chunkSize];
            FormantBankKernel::SampleControl expected[FormantBankControl::chunkSize],
                actual[FormantBankControl::chunkSize];
            int runLength = 1, numInRun = 0, sharedRuns = 0, separateRuns = 0;

            // Hands the gathered inputs to the control and compares its records with those the
            // scalar bank has already made for the same samples. It has to run before any change
            // to gains, ramp lengths or stored objects; otherwise the control would apply the
            // change to samples that came before it.
            const auto finishRun = [&] (const juce::String& context)
            {
                // Inputs alike as the engine says so: the samples have the first one's levels
                // and flags (told in about three runs out of four, so that the runs not told
                // are checked too).
                const auto alike =
                    told.nextInt (4) != 0
                    && std::all_of (inputs,
                                    inputs + numInRun,
                                    [&] (const FormantBankControl::SampleInput& input)
                                    {
                                        // Target and resonance values are left out on purpose: a
                                        // run in which every sample sets a different resonance
                                        // still counts as alike.
                                        return input.setsFrequencyTargets == inputs[0].setsFrequencyTargets
                                               && input.setsResonance == inputs[0].setsResonance
                                               && std::memcmp (input.levels, inputs[0].levels, sizeof (input.levels))
                                                      == 0;
                                    });

                // Records shared by the stages are stage 0's alone.
                const auto shared = control.advanceChunk (inputs, actual, numInRun, alike);
                (shared ? sharedRuns : separateRuns)++;

                for (int k = 0; k < numInRun; ++k)
                {
                    auto records = actual[k];

                    // The scalar bank fills both stages, so the one shared record is compared with
                    // each of them. That also checks that the stages really were alike.
                    if (shared)
                        records[1] = records[0];

                    expectSameRecords (expected[k], records, context + ", sample " + juce::String (k) + " of the run");
                }

                ASSERT_EQ (control.getBusyFormants(), scalar.getBusyFormants()) << context;
                numInRun = 0;
                // nextInt excludes its bound, so lengths go from 1 to chunkSize. A length of 0
                // would never equal the counter, which is incremented before it is compared.
                runLength = 1 + random.nextInt (FormantBankControl::chunkSize);
            };

            for (int n = 0; n < 6000; ++n)
            {
                const auto context = juce::String (set == simd::InstructionSet::avx2 ? "AVX2, " : "SSE, ") + c.what
                                     + ", sample " + juce::String (n);
                // The slot is reused from earlier runs. If a flag is false, the target or
                // resonance beside it is left over from an older sample and must have no effect.
                auto& input = inputs[numInRun];
                // Like LFOs, in stretches: both targets every sample, the resonance now and
                // then held at a limit; or one of them only.
                const auto stretch = (n / 700) % 4;
                // A stretch is 700 samples. Samples 1400 to 2099 set only the frequencies, 2100 to
                // 2799 only the resonance, and the pattern starts again at 2800.
                input.setsFrequencyTargets = c.lfoLike ? stretch != 3 : random.nextInt (4) == 0;
                input.setsResonance = c.lfoLike ? stretch != 2 : random.nextInt (3) == 0;

                if (input.setsFrequencyTargets)
                {
                    float hz[3];

                    // The LFO targets centre on 300, 600 and 900 Hz and swing by 200 Hz together.
                    // The random ones lie between -100 and 29900 Hz, so they pass below the 1 Hz
                    // limit and, at 8 kHz, above the filter's maximum.
                    for (auto& f : hz)
                        f = c.lfoLike ? 300.0f * (float) (&f - hz + 1) + 200.0f * std::sin (0.01f * (float) n)
                                      : random.nextFloat() * 30000.0f - 100.0f;

                    scalar.setFrequencyTargets (hz);
                    input.frequencyTargets = FormantBankControl::formantLanes (hz);
                }

                if (input.setsResonance)
                {
                    // The sine runs from 0.1 to 1.1 and the random value from -0.2 to nearly 1.2,
                    // so some samples ask for a resonance above 1 or below 0.
                    input.resonance =
                        c.lfoLike ? 0.6f + 0.5f * std::sin (0.013f * (float) n) : random.nextFloat() * 1.4f - 0.2f;
                    scalar.setResonance (input.resonance);
                }

                // Mostly on; now and then a formant fades out (stage 0 still on, stage 1 off),
                // comes back, or is off in both stages; rarely all are off.
                float levels[2][3] { { 1.0f, 1.0f, 1.0f }, { 1.0f, 1.0f, 1.0f } };

                // With the LFOs, the stages stay alike for most of the run (a formant is now
                // and then off in both), so that their filters' ramps stand apart in lanes.
                const auto keepsStagesAlike = c.lfoLike && n < 5000;

                // With LFOs nine samples in ten stop here with every level on. Of the rest, up to
                // sample 5000, one in ten turns a formant off, which is about one sample in a
                // hundred overall.
                if (c.lfoLike && random.nextInt (10) != 0)
                {
                    // levels on throughout
                }
                else if (keepsStagesAlike)
                {
                    if (random.nextInt (10) == 0)
                    {
                        const auto formant = random.nextInt (3);
                        levels[0][formant] = levels[1][formant] = 0.0f;
                    }
                }
                else if (random.nextInt (50) == 0)
                {
                    for (auto& stage : levels)
                        for (auto& level : stage)
                            level = 0.0f;
                }
                else if (random.nextInt (20) == 0)
                {
                    const auto formant = random.nextInt (3);
                    // Each pair is the level in stage 0 and in stage 1. A level of -1 counts as
                    // off in advance, just as 0 does, but is still passed to the record as it is.
                    const float patterns[][2] = { { 0.3f, 0.0f }, { 0.0f, 0.2f }, { 0.0f, 0.0f }, { -1.0f, 0.5f } };
                    const auto& pattern = patterns[random.nextInt (4)];
                    levels[0][formant] = pattern[0];
                    levels[1][formant] = pattern[1];
                }

                for (int stage = 0; stage < 2; ++stage)
                    input.levels[stage] = FormantBankControl::formantLanes (levels[stage]);

                // The scalar result waits in expected, at the same index as its input, until the
                // run is finished.
                scalar.advance (levels, expected[numInRun]);

                // Runs end where the processor's sub-blocks may, and always before what is
                // done between them.
                if (++numInRun == runLength || n % 500 == 499 || n % 300 == 150)
                    finishRun (context);

                // The objects written back equal the scalar ones, and carry on alike.
                if (n % 500 == 499)
                {
                    // Nothing has touched the vectorised bank since it was loaded; the store
                    // brings it up to the scalar bank's state, gains and ramp lengths set on the
                    // control included.
                    control.store (vectorised.sources());
                    expectSameObjects (scalar, vectorised, context);

                    // At rest the kernel's record is read from the coefficients as they stand.
                    const float restingLevels[3] { 1.0f, 0.5f, 0.0f };
                    FormantBankKernel::SampleControl expectedRest;

                    // Filter i belongs to lane i / 2 of record i % 2, so filter 5 is the last
                    // formant of stage 1, with level 0. The gain is the ramp's target, which makes
                    // the comparison valid even while ramps are still under way.
                    for (size_t i = 0; i < scalar.filters.size(); ++i)
                        expectedRest[i % 2].set ((int) i / 2,
                                                 scalar.filters[i].getG(),
                                                 scalar.gainRamps[i].getTargetValue(),
                                                 scalar.filters[i].getDamping(),
                                                 restingLevels[i / 2]);

                    expectSameRecords (expectedRest, control.getRestingControl (restingLevels), context + ", at rest");

                    // ... and after every change to the state.
                    for (auto* bank : { &scalar, &vectorised })
                        for (size_t i : { 0, 1 })
                            bank->gainRamps[i].setTargetValue (0.25f);

                    // The control gets the new gain directly, but the vectorised bank needed it
                    // too: it is loaded again below, and without the new target the load would
                    // bring the old gain back.
                    control.setGainTarget (0, 0.25f);

                    for (int stage = 0; stage < 2; ++stage)
                        expectedRest[(size_t) stage].set (0,
                                                          scalar.filters[(size_t) stage].getG(),
                                                          0.25f,
                                                          scalar.filters[(size_t) stage].getDamping(),
                                                          restingLevels[0]);

                    expectSameRecords (expectedRest,
                                       control.getRestingControl (restingLevels),
                                       context + ", at rest after a new gain");

                    // After every second store, at samples 999, 1999 and so on, both banks run on
                    // as plain objects for 50 samples, the first target rising from 300 to 349 Hz.
                    // The load that follows takes the control on from where they end.
                    if (n % 1000 == 999)
                    {
                        for (int k = 0; k < 50; ++k)
                        {
                            const float on[2][3] { { 1.0f, 1.0f, 1.0f }, { 1.0f, 1.0f, 1.0f } };
                            const float hz[3] { 300.0f + k, 2000.0f, 2500.0f };
                            FormantBankKernel::SampleControl a, b;

                            for (auto* bank : { &scalar, &vectorised })
                                bank->setFrequencyTargets (hz);

                            scalar.advance (on, a);
                            vectorised.advance (on, b);
                            expectSameRecords (a, b, context + ", scalar after the store");
                        }
                    }

                    // The control carries on from objects loaded again.
                    control.load (vectorised.sources());
                }

                // Between sub-blocks the processor sets new gains, and Smooth changes the ramps'
                // lengths (a ramp that had no steps then glides from where it stands).
                if (n % 300 == 150)
                {
                    // The run has just been closed for this n, so both sides get the gain between
                    // the same two samples. The control takes a formant, the scalar bank its two
                    // ramps: formant 2 means ramps 4 and 5. The vectorised bank receives the
                    // change with the next store.
                    const auto formant = random.nextInt (3);
                    const auto gain = random.nextFloat() * 2.0f;
                    scalar.gainRamps[(size_t) formant * 2].setTargetValue (gain);
                    scalar.gainRamps[(size_t) formant * 2 + 1].setTargetValue (gain);
                    control.setGainTarget (formant, gain);

                    // 2550 is 8 * 300 + 150, so this happens once in a case. It shortens most
                    // ramps but lengthens the 24 steps of the last case. The resonance ramps keep
                    // their length.
                    if (n == 2550)
                    {
                        for (auto* ramps : { &scalar.gainRamps, &scalar.frequencyRamps })
                            for (auto& ramp : *ramps)
                                ramp.setNumSteps (100);

                        control.setRampSteps (100);
                    }
                }
            }

            // Both kinds of runs were checked (the stages apart from the start share none).
            if (! c.stagesApart)
            {
                EXPECT_GT (sharedRuns, 0) << c.what;
            }

            EXPECT_GT (separateRuns, 0) << c.what;
        }
    }
}

// One sample first brings both sides into the state under test, nine chunks are then compared
// record by record, and the stored objects are compared last.
TEST (FormantBankControl, LfoRunsAfterAnUndeliveredTargetOrAShortenedRampEqualTheScalarControl)
{
    // Runs of a chunk, every sample setting the resonance and (in some cases) the
    // frequencies, every formant on, after a state in which a ramp cannot simply go on, or
    // through a glide in which every lane moves alike; then a chunk with the first formant off.
    struct Case
    {
        double glideSeconds;
        bool setsFrequencies, shortened;
        const char* what;
    };

    const Case cases[] = {
        { 0.0, false, false, "a target set at once while its formant was off, not yet delivered" },
        { 0.05, true, true, "a long glide shortened to three steps while it runs" },
        { 0.05, true, false, "a glide, every lane's resonance alike" },
        { 0.05, false, false, "a glide of the resonance alone, every lane alike" },
    };

    for (const auto set : { simd::InstructionSet::sse, simd::InstructionSet::avx2 })
    {
        if (! simd::isSupported (set))
            continue;

        for (const auto& c : cases)
        {
            ScalarControl scalar, vectorised;

            for (auto* bank : { &scalar, &vectorised })
                bank->prepare (48000.0, c.glideSeconds);

            FormantBankControl control;
            control.setInstructionSet (set);
            control.load (vectorised.sources());

            const float on[2][3] { { 1.0f, 1.0f, 1.0f }, { 1.0f, 1.0f, 1.0f } };
            const float firstOff[2][3] { { 0.0f, 1.0f, 1.0f }, { 0.0f, 1.0f, 1.0f } };
            FormantBankControl::SampleInput inputs[FormantBankControl::chunkSize];
            FormantBankKernel::SampleControl expected[FormantBankControl::chunkSize],
                actual[FormantBankControl::chunkSize];

            // The state: a new target with the first formant off, or a glide under way whose
            // ramps then get three steps.
            const float start[3] { 900.0f, 1500.0f, 2400.0f };
            scalar.setFrequencyTargets (start);
            // A glide of 0 marks the case that needs the first formant off. Its ramps jump to 900
            // Hz, but advance skips them, so delivered stays at 700 until the first chunk turns
            // the formant on.
            const auto& levels = c.glideSeconds == 0.0 ? firstOff : on;
            scalar.advance (levels, expected[0]);

            inputs[0].setsFrequencyTargets = true;
            inputs[0].frequencyTargets = FormantBankControl::formantLanes (start);
            inputs[0].setsResonance = false;

            for (int stage = 0; stage < 2; ++stage)
                inputs[0].levels[stage] = FormantBankControl::formantLanes (levels[stage]);

            // The records of this sample are not compared; it is run for the state it leaves, and
            // a difference there would show in the chunks that follow.
            control.advanceChunk (inputs, actual, 1, true);

            if (c.shortened)
            {
                // The glide of 2400 steps has taken one step when both sides are cut to three.
                // Only the frequency ramps are changed here because the gains already rest at 1
                // and get no new target in this test.
                for (auto& ramp : scalar.frequencyRamps)
                    ramp.setNumSteps (3);

                control.setRampSteps (3);
            }

            for (int chunk = 0; chunk < 9; ++chunk)
            {
                // The ninth chunk freezes the first formant after eight with everything on. Its
                // resonance targets still change, so the final comparison also covers targets that
                // were set while its ramps stood still.
                const auto& chunkLevels = chunk == 8 ? firstOff : on;

                for (int k = 0; k < FormantBankControl::chunkSize; ++k)
                {
                    // Counts on across chunks, so the sine and the rising targets have no jump at
                    // a chunk's border.
                    const auto n = (float) (chunk * FormantBankControl::chunkSize + k);
                    auto& input = inputs[k];
                    input.setsFrequencyTargets = c.setsFrequencies;
                    input.setsResonance = true;
                    input.resonance = 0.5f + 0.3f * std::sin (0.02f * n);

                    if (c.setsFrequencies)
                    {
                        const float hz[3] { 600.0f + n, 1300.0f + n, 2500.0f }; // F3 holds its target
                        scalar.setFrequencyTargets (hz);
                        input.frequencyTargets = FormantBankControl::formantLanes (hz);
                    }

                    scalar.setResonance (input.resonance);

                    for (int stage = 0; stage < 2; ++stage)
                        input.levels[stage] = FormantBankControl::formantLanes (chunkLevels[stage]);

                    scalar.advance (chunkLevels, expected[k]);
                }

                // Passing true is correct here: flags and levels are constant within a chunk, and
                // only the targets and the resonance vary.
                const auto shared = control.advanceChunk (inputs, actual, FormantBankControl::chunkSize, true);

                for (int k = 0; k < FormantBankControl::chunkSize; ++k)
                {
                    auto records = actual[k];

                    if (shared)
                        records[1] = records[0];

                    expectSameRecords (expected[k],
                                       records,
                                       juce::String (c.what) + ", chunk " + juce::String (chunk) + ", sample "
                                           + juce::String (k));
                }
            }

            // The state written back equals the scalar one (q included, which no record shows).
            control.store (vectorised.sources());
            expectSameObjects (scalar, vectorised, c.what);
        }
    }
}
