/*
 * Drives the vowel sequencer tick by tick and checks which index it lands on in its different
 * modes, after a reset and with a shortened span. The Sequencer helper fixes a rate at which a
 * step lasts a whole number of samples, so the tests count ticks instead of measuring time.
 * reset() takes the number of ticks left until the cycle starts; tick() then moves the phase on
 * and updates index and descending, which the tests read directly.
 */
#include "engine/LfoVowel.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Mode = corvel::LfoVowel::Mode;

/** A sequencer at 48 kHz and 375 steps per second: exactly 128 samples per step. */
struct Sequencer
{
    corvel::LfoVowel lfo { 99 };

    Sequencer (int count, int maxIndex)
    {
        // A step is 256 phase units long, so a tick adds 375 / 48000 * 256 = 2 units. That is
        // exact in float, and 128 ticks fill a step without rounding drift.
        lfo.setSampleRate (48000.0);
        lfo.setRate (375.0f);
        lfo.count = count;
        lfo.maxIndex = maxIndex;
    }

    /** The index after each of the next steps, the first taken at once. */
    std::vector<int> indices (int mode, int steps)
    {
        std::vector<int> result;

        for (int s = 0; s < steps; ++s)
        {
            // This tick takes the step and the 127 below use up its length. The sequencer must
            // therefore stand at a step boundary on entry; it does so again on return, so calls
            // can follow one another.
            lfo.tick (mode);
            result.push_back (lfo.index);

            for (int i = 1; i < 128; ++i)
                lfo.tick (mode);
        }

        return result;
    }
};

int firstVowelOf (int mode, int maxIndex)
{
    return (mode == Mode::inverseClockwise || mode == Mode::inverseClockwiseLoop) ? maxIndex : 0;
}
} // namespace

TEST (LfoVowel, OrbitOrderPerMode)
{
    struct Case
    {
        int mode, count, maxIndex;
        std::vector<int> expected;
    };

    // The span, not the count, sets the cycle: with count 10 and maxIndex 3, clockwise wraps after
    // index 3. The loop modes turn round without repeating the end vowel, so maxIndex 4 gives a
    // cycle of 8 steps.
    const Case cases[] = {
        { Mode::clockwise, 5, 4, { 0, 1, 2, 3, 4, 0, 1 } },
        { Mode::inverseClockwise, 5, 4, { 4, 3, 2, 1, 0, 4, 3 } },
        { Mode::clockwiseLoop, 5, 4, { 0, 1, 2, 3, 4, 3, 2, 1, 0, 1 } },
        { Mode::inverseClockwiseLoop, 5, 4, { 4, 3, 2, 1, 0, 1, 2, 3, 4, 3 } },
        { Mode::clockwise, 10, 3, { 0, 1, 2, 3, 0, 1 } },
        { Mode::inverseClockwise, 10, 3, { 3, 2, 1, 0, 3, 2 } },
        { Mode::clockwiseLoop, 10, 2, { 0, 1, 2, 1, 0, 1, 2 } },
        { Mode::inverseClockwiseLoop, 10, 2, { 2, 1, 0, 1, 2, 1, 0 } },
        { Mode::clockwiseLoop, 6, 0, { 0, -1, 0, -1 } }, // a span of one vowel swings to -1
        { Mode::clockwise, 6, 0, { 0, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        Sequencer sequencer (c.count, c.maxIndex);
        sequencer.lfo.reset (0, c.mode);
        EXPECT_EQ (sequencer.indices (c.mode, (int) c.expected.size()), c.expected)
            << "mode " << c.mode << ", count " << c.count << ", span " << c.maxIndex;
    }
}

TEST (LfoVowel, ReportsThePositionWithTheStartStep)
{
    Sequencer sequencer (5, 4);
    sequencer.lfo.offset = 2;
    sequencer.lfo.reset (0, Mode::clockwise);

    std::vector<float> positions;

    for (int s = 0; s < 5; ++s)
    {
        positions.push_back (sequencer.lfo.tick (Mode::clockwise));

        for (int i = 1; i < 128; ++i)
            sequencer.lfo.tick (Mode::clockwise);
    }

    // With offset 2 and count 5, index 0 reports 2 / 4 = 0.5 and index 3 wraps to (3 + 2) % 5 = 0.
    // Quarters are exact in float, so plain equality works.
    EXPECT_EQ (positions, (std::vector<float> { 0.5f, 0.75f, 1.0f, 0.0f, 0.25f }));
}

TEST (LfoVowel, ResetStartsEveryModeOnItsFirstVowelAtTheBarLine)
{
    // For every mode, span and distance to the cycle start: the step that begins on the
    // cycle start is the mode's first vowel, and the steps before it run in order.
    for (const auto mode : { Mode::clockwise, Mode::inverseClockwise, Mode::clockwiseLoop, Mode::inverseClockwiseLoop })
    {
        for (const auto maxIndex : { 0, 1, 3, 9 })
        {
            // The distances lie on, just before and just after a step boundary. 31 steps are
            // longer than the longest cycle here, the 18 steps of a loop over maxIndex 9, so the
            // lead-in has to wrap.
            for (const auto samples : { 0, 1, 127, 128, 129, 1000, 128 * 31, 128 * 31 + 50 })
            {
                Sequencer sequencer (10, maxIndex);
                sequencer.lfo.descending = true; // a stale direction must not survive
                sequencer.lfo.reset (samples, mode);
                // A whole number of steps before the cycle start means a step is due on the very
                // first tick, so the phase must already be full.
                EXPECT_EQ (sequencer.lfo.stepPhase >= 256.0f, samples % 128 == 0);

                for (int i = 0; i < samples; ++i)
                    sequencer.lfo.tick (mode);

                const auto before = sequencer.lfo.index;
                sequencer.lfo.tick (mode);

                const auto context = ::testing::Message()
                                     << "mode " << mode << ", span " << maxIndex << ", " << samples << " samples";
                EXPECT_EQ (sequencer.lfo.index, firstVowelOf (mode, maxIndex)) << context;

                // A span of one vowel is excluded because the loop modes swing to -1 there.
                if (maxIndex > 0 && samples > 0) // the state before an immediate start is never reported
                {
                    EXPECT_GE (before, 0) << context;
                    EXPECT_LE (before, maxIndex) << context;
                }

                // And from there on the orbit of a fresh start.
                Sequencer fresh (10, maxIndex);
                fresh.lfo.reset (0, mode);
                fresh.indices (mode, 1);

                // The tick that reached the first vowel was one of its 128; these 127 finish the
                // step, so both sequencers enter the comparison at the same boundary.
                for (int i = 1; i < 128; ++i)
                    sequencer.lfo.tick (mode);

                EXPECT_EQ (sequencer.indices (mode, 12), fresh.indices (mode, 12)) << context;
            }
        }
    }
}

TEST (LfoVowel, ResetClearsTheLoopDirection)
{
    Sequencer sequencer (5, 4);
    sequencer.lfo.reset (0, Mode::clockwiseLoop);
    sequencer.indices (Mode::clockwiseLoop, 6); // now on the way down
    ASSERT_TRUE (sequencer.lfo.descending);

    sequencer.lfo.reset (0, Mode::clockwiseLoop);
    EXPECT_FALSE (sequencer.lfo.descending);
    EXPECT_EQ (sequencer.indices (Mode::clockwiseLoop, 3), (std::vector<int> { 0, 1, 2 }));
}

TEST (LfoVowel, RandomModeStaysInsideTheSpan)
{
    Sequencer sequencer (10, 3);
    std::vector<int> seen (4, 0);

    for (const auto index : sequencer.indices (Mode::random, 400))
    {
        // These must be ASSERTs: an index outside 0 to 3 would write past the end of seen. An even
        // spread would give about 100 hits per vowel, so 40 leaves wide room for chance.
        ASSERT_GE (index, 0);
        ASSERT_LE (index, 3);
        ++seen[(size_t) index];
    }

    for (const auto n : seen)
        EXPECT_GT (n, 40);
}

TEST (LfoVowel, Rates)
{
    corvel::LfoVowel lfo (1);
    lfo.setSampleRate (44100.0);

    lfo.setRate (-1.0f);
    EXPECT_FLOAT_EQ (lfo.getRate(), 0.01f);
    lfo.setRate (0.0f);
    EXPECT_FLOAT_EQ (lfo.getRate(), 0.01f);

    // At 120 BPM a bar of four beats lasts 2 s, so 8 steps per bar make 4 per second.
    lfo.setTempoSync (120.0f, 8.0f);
    EXPECT_FLOAT_EQ (lfo.getRate(), 4.0f);
    EXPECT_FLOAT_EQ (lfo.getIncrement(), static_cast<float> (4.0 / 44100.0 * 256.0));

    lfo.count = 6;
    lfo.setAmount (0.5f);
    EXPECT_EQ (lfo.maxIndex, 2);
}
