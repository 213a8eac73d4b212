/*
 * Checks a smoother that moves a value to its target in a fixed number of equal steps. The time
 * and sample rate given to reset(), or setNumSteps(), fix the step count; setTargetValue() starts
 * a ramp, and getNextValue() advances it by one step while the countdown runs. getNextValues()
 * does the same for a run of values, for one smoother or for several side by side. Those block
 * forms are compared with the simpler form for exact equality, in their output and in the state
 * they leave behind.
 */
#include "engine/LinearSmoother.h"

#include <gtest/gtest.h>

#include <vector>

TEST (LinearSmoother, NewSmootherHoldsItsStartValue)
{
    LinearSmoother s;

    for (int i = 0; i < 1000; ++i)
        EXPECT_FLOAT_EQ (s.getNextValue(), 0.01f);

    EXPECT_FALSE (s.isMoving());
    // The default is 10 ms at 44100 Hz: 44100 * 0.01 = 441 steps.
    EXPECT_EQ (s.getNumSteps(), 441);
}

TEST (LinearSmoother, RampReachesTargetExactlyOnLastStep)
{
    LinearSmoother s;
    s.setCurrentAndTargetValue (0.0f);
    s.setTargetValue (1.0f);

    for (int i = 1; i < 441; ++i)
    {
        const auto v = s.getNextValue();
        // The tolerance allows for rounding that builds up as steps are added. The last step gets
        // none: it must land on the target itself, or a tiny error would remain at rest.
        EXPECT_NEAR (v, static_cast<float> (i) / 441.0f, 1.0e-5f) << i;
        EXPECT_LT (v, 1.0f);
    }

    EXPECT_EQ (s.getNextValue(), 1.0f);
    EXPECT_FALSE (s.isMoving());
    EXPECT_EQ (s.getNextValue(), 1.0f);
}

TEST (LinearSmoother, SameTargetDoesNotRestartARunningRamp)
{
    LinearSmoother s;
    s.setCurrentAndTargetValue (0.0f);
    s.setTargetValue (1.0f);

    for (int i = 0; i < 100; ++i)
        s.getNextValue();

    const auto countdown = s.getCountdown();
    s.setTargetValue (1.0f);
    EXPECT_EQ (s.getCountdown(), countdown);
    // A restart from 100 / 441 would spread the remaining distance over 441 new steps and give
    // about 0.22851 here instead of 0.22902, far outside the tolerance.
    EXPECT_NEAR (s.getNextValue(), 101.0f / 441.0f, 1.0e-5f);
}

TEST (LinearSmoother, StepCountsAreComputedInDoublePrecision)
{
    struct Case
    {
        double rate, seconds;
        int steps;
    };

    // Fractions of a step are dropped: 8000 * 0.0001 = 0.8 gives 0 steps. That makes precision
    // matter, since 0.01 held as a float is slightly too small and its exact product with 44100
    // falls just short of 441.
    const Case cases[] = { { 44100.0, 0.01, 441 },  { 48000.0, 0.01, 480 }, { 96000.0, 0.01, 960 },
                           { 44100.0, 0.04, 1764 }, { 44100.0, 0.0, 0 },    { 8000.0, 0.0001, 0 } };

    for (const auto& c : cases)
    {
        LinearSmoother s;
        s.reset (c.rate, c.seconds);
        EXPECT_EQ (s.getNumSteps(), c.steps) << c.rate << " Hz, " << c.seconds << " s";
    }
}

TEST (LinearSmoother, NoStepsMeansAnImmediateChange)
{
    LinearSmoother s;
    s.reset (44100.0, 0.0);
    s.setTargetValue (0.7f);

    // With no steps to take, setTargetValue() itself moves the current value, before a value is
    // fetched.
    EXPECT_FALSE (s.isMoving());
    EXPECT_EQ (s.getCurrentValue(), 0.7f);
    EXPECT_EQ (s.getNextValue(), 0.7f);
}

TEST (LinearSmoother, ResetEndsARampAtItsTarget)
{
    LinearSmoother s;
    s.setCurrentAndTargetValue (0.0f);
    s.setTargetValue (1.0f);
    s.getNextValue();
    // One step has been taken, so the value is near 1 / 441 when reset() jumps it to the target.
    s.reset (48000.0, 0.01);

    EXPECT_FALSE (s.isMoving());
    EXPECT_EQ (s.getNextValue(), 1.0f);
}

TEST (LinearSmoother, ValuesOfARunAreThoseOfStepByStep)
{
    // Runs that end before the ramp, on its last step, after it, and at rest.
    for (const auto steps : { 0, 1, 2, 7, 64 })
    {
        for (const auto length : { 0, 1, 6, 7, 8, 100 })
        {
            LinearSmoother stepwise, run;

            for (auto* s : { &stepwise, &run })
            {
                s->setNumSteps (steps);
                s->setCurrentAndTargetValue (0.3f);
                s->setTargetValue (-1.7f);
            }

            // The passes carry state from run to run. With 7 steps and runs of 6, the first pass
            // stops one step short and the second ends the ramp on its first value.
            for (int pass = 0; pass < 3; ++pass)
            {
                std::vector<float> values ((size_t) length);
                run.getNextValues (values.data(), length);

                // Exact comparison means a block form may not round differently from repeated
                // single steps, as start + i * step could.
                for (int i = 0; i < length; ++i)
                    ASSERT_EQ (values[(size_t) i], stepwise.getNextValue())
                        << steps << " steps, runs of " << length << ", pass " << pass << ", value " << i;

                ASSERT_EQ (run.getCountdown(), stepwise.getCountdown()) << steps << " steps, runs of " << length;
                ASSERT_EQ (run.getCurrentValue(), stepwise.getCurrentValue()) << steps << " steps, runs of " << length;
            }
        }
    }
}

TEST (LinearSmoother, SmoothersSideBySideGiveWhatEachGivesAlone)
{
    // Three ramps of different lengths through runs that end before, on and after the ends
    // of their ramps, and on once the first is at rest.
    const int steps[] { 5, 64, 200 };

    // With runs of 100, the first two ramps end inside the first pass, the third ends on the last
    // value of the second pass, and the third pass has them all at rest. With runs of 64, the
    // third is still moving after 192 of its 200 steps.
    for (const auto length : { 0, 1, 4, 5, 6, 63, 64, 100 })
    {
        std::array<LinearSmoother, 3> alone, together;

        for (auto* smoothers : { &alone, &together })
        {
            for (size_t s = 0; s < 3; ++s)
            {
                auto& smoother = (*smoothers)[s];
                smoother.setNumSteps (steps[s]);
                smoother.setCurrentAndTargetValue (0.1f * (float) s);
                // The targets are about 1.3, 0.6 and -0.1, so two ramps rise and one falls; a
                // mix-up between smoothers would show in the values.
                smoother.setTargetValue (1.3f - 0.7f * (float) s);
            }
        }

        for (int pass = 0; pass < 3; ++pass)
        {
            std::vector<float> expected[3], actual[3];

            for (size_t s = 0; s < 3; ++s)
            {
                expected[s].resize ((size_t) length);
                actual[s].resize ((size_t) length);
                alone[s].getNextValues (expected[s].data(), length);
            }

            LinearSmoother::getNextValues<3> ({ &together[0], &together[1], &together[2] },
                                              { actual[0].data(), actual[1].data(), actual[2].data() },
                                              length);

            for (size_t s = 0; s < 3; ++s)
            {
                ASSERT_EQ (actual[s], expected[s]) << "smoother " << s << ", runs of " << length << ", pass " << pass;
                ASSERT_EQ (together[s].getCountdown(), alone[s].getCountdown()) << "smoother " << s;
                ASSERT_EQ (together[s].getCurrentValue(), alone[s].getCurrentValue()) << "smoother " << s;
            }
        }
    }
}
