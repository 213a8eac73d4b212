#include "engine/WavetableLfo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
WavetableLfo makeLfo (double sampleRate = 48000.0)
{
    WavetableLfo lfo (42);
    lfo.setSampleRate (sampleRate);
    return lfo;
}
} // namespace

TEST (WavetableLfo, RestsAtTheShapeValueOfItsPhaseOffsetWithoutAmount)
{
    struct Case
    {
        int shape;
        float expected;
    };

    // The tables start at 0 (sine, triangle), +1 (square) and -1 (rising ramp).
    const Case cases[] = { { WavetableLfo::sine, 0.5f },          { WavetableLfo::triangle, 0.5f },
                           { WavetableLfo::square, 1.0f },        { WavetableLfo::risingRamp, 0.0f },
                           { WavetableLfo::fallingRamp, 1.0f },   { WavetableLfo::squareAlt, 1.0f },
                           { WavetableLfo::risingRampAlt, 0.0f }, { WavetableLfo::invertedTriangle, 0.5f } };

    for (const auto& c : cases)
    {
        auto lfo = makeLfo();
        lfo.setAmount (0.0f);
        lfo.setRate (5.0f);
        auto value = 0.0f;

        for (int i = 0; i < 2000; ++i)
            value = lfo.tick (c.shape);

        EXPECT_FLOAT_EQ (value, c.expected) << "shape " << c.shape;
    }
}

TEST (WavetableLfo, FollowsTheShapeAtFullAmount)
{
    // At 1 Hz and full amount a sine runs through 0..1 once per second (smoothed at 100 Hz).
    auto lfo = makeLfo (1000.0);
    auto low = 1.0f, high = 0.0f;

    for (int i = 0; i < 3000; ++i)
    {
        const auto v = lfo.tick (WavetableLfo::sine);

        if (i >= 1000)
        {
            low = std::min (low, v);
            high = std::max (high, v);
        }
    }

    EXPECT_NEAR (low, 0.0f, 0.02f);
    EXPECT_NEAR (high, 1.0f, 0.02f);
}

TEST (WavetableLfo, RatesAndTempoSync)
{
    auto lfo = makeLfo (44100.0);

    lfo.setRate (0.0f);
    EXPECT_FLOAT_EQ (lfo.getRate(), 0.01f);
    lfo.setRate (-3.0f);
    EXPECT_FLOAT_EQ (lfo.getRate(), 0.01f);

    lfo.setTempoSync (120.0f, 4.0f, false); // "1/4"
    EXPECT_FLOAT_EQ (lfo.getRate(), 2.0f);
    EXPECT_FLOAT_EQ (lfo.getIncrement(), 2.0f / 44100.0f * 1024.0f);

    lfo.setTempoSync (120.0f, 0.25f, false); // "4 BARS"
    EXPECT_FLOAT_EQ (lfo.getRate(), 0.125f);
    EXPECT_FLOAT_EQ (lfo.getStoredTempo(), 120.0f);
    EXPECT_FLOAT_EQ (lfo.getStoredCycles(), 0.25f);

    // The same tempo and cycles change nothing unless forced.
    lfo.setRate (3.0f);
    lfo.setTempoSync (120.0f, 0.25f, false);
    EXPECT_FLOAT_EQ (lfo.getRate(), 3.0f);
    lfo.setTempoSync (120.0f, 0.25f, true);
    EXPECT_FLOAT_EQ (lfo.getRate(), 0.125f);
}

TEST (WavetableLfo, PhaseMovesTheStartByAQuarterCycleAtMost)
{
    auto lfo = makeLfo();
    lfo.setPhase (1.0f);
    EXPECT_EQ (lfo.getPhaseOffset(), 255);
    EXPECT_EQ (lfo.getPosition(), 255.0f);

    lfo.tick (WavetableLfo::sine);
    const auto moved = lfo.getPosition();
    lfo.setPhase (1.0f); // the stored value: nothing moves
    EXPECT_EQ (lfo.getPosition(), moved);

    // A new start point takes the running cycle along instead of restarting it; within
    // the same table point nothing moves.
    lfo.setPhase (0.5f);
    EXPECT_EQ (lfo.getPhaseOffset(), 127);
    EXPECT_EQ (lfo.getPosition(), moved - 128.0);
    lfo.setPhase (0.499f);
    EXPECT_EQ (lfo.getPosition(), moved - 128.0);

    // Moved back past the start of the table, the position comes round from its end.
    auto fast = makeLfo();
    fast.setPhase (1.0f);
    fast.setRate (4000.0f);

    for (int i = 0; i < 11; ++i)
        fast.tick (WavetableLfo::sine);

    const auto before = fast.getPosition();
    ASSERT_LT (before, 255.0);
    fast.setPhase (0.0f);
    EXPECT_DOUBLE_EQ (fast.getPosition(), before - 255.0 + 1024.0);
}

TEST (WavetableLfo, SyncToPositionReachesThePhaseOffsetOnTime)
{
    for (const auto samples : { 0, 1, 1000, 12345, 96000 })
    {
        auto lfo = makeLfo();
        lfo.setRate (2.0f);
        lfo.setPhase (0.5f);
        lfo.syncToPosition (samples);

        for (int i = 0; i < samples; ++i)
            lfo.tick (WavetableLfo::sine);

        // Within one increment of the offset (the start position is a whole table point).
        const auto position = std::fmod (lfo.getPosition(), 1024.0f);
        EXPECT_NEAR (position, 127.0f, lfo.getIncrement() + 1.0f) << samples;
    }
}

TEST (WavetableLfo, AnyIncrementStaysInsideTheTable)
{
    // A huge tempo or a rate near (or above) the sample rate must not read past the table.
    for (const auto rate : { 7999.0f, 8000.0f, 123456.0f, 1.0e12f, 3.0e38f })
    {
        for (const auto shape : { 0, 1, 2, 3, 4, 7 })
        {
            auto lfo = makeLfo (8000.0);
            lfo.setRate (rate);

            for (int i = 0; i < 300; ++i)
            {
                const auto v = lfo.tick (shape);
                ASSERT_TRUE (std::isfinite (v)) << rate << " Hz, shape " << shape;
                ASSERT_TRUE (lfo.getPosition() >= 0.0f) << rate;
            }
        }
    }
}

TEST (WavetableLfo, RandomShapeHoldsTwoLevelsPerCycle)
{
    WavetableLfo a (1), b (2);
    a.setSampleRate (1024.0);
    b.setSampleRate (1024.0);
    a.setRate (1.0f);
    b.setRate (1.0f);

    auto differs = false;

    for (int i = 0; i < 5000; ++i)
    {
        const auto x = a.tick (WavetableLfo::random);
        const auto y = b.tick (WavetableLfo::random);
        ASSERT_GE (x, 0.0f);
        ASSERT_LE (x, 1.0f);
        differs = differs || x != y;
    }

    EXPECT_TRUE (differs) << "generators with different seeds gave the same sequence";
}

TEST (WavetableLfo, RunsOfTicksGiveWhatSingleTicksGive)
{
    // One LFO's run, and two LFOs' runs side by side, against tick one sample at a time:
    // shapes that read a table, the random shape, and runs across the wrap of the cycle.
    const std::pair<int, int> shapes[] = { { WavetableLfo::sine, WavetableLfo::triangle },
                                           { WavetableLfo::fallingRamp, WavetableLfo::invertedTriangle },
                                           { WavetableLfo::squareAlt, WavetableLfo::random },
                                           { WavetableLfo::random, WavetableLfo::risingRamp } };

    for (const auto& [shapeA, shapeB] : shapes)
    {
        WavetableLfo a (1), b (2);

        for (auto* lfo : { &a, &b })
        {
            lfo->setSampleRate (8000.0);
            lfo->setPhase (0.3f);
        }

        a.setRate (37.0f);
        b.setRate (11.0f);
        a.setAmount (0.7f);
        auto singleA = a, singleB = b, runA = a;

        for (int run = 0; run < 60; ++run)
        {
            const auto length = 1 + (run * 7) % 32;
            float pairedA[32], pairedB[32], alone[32];

            if (run == 20)
                for (auto* lfo : { &a, &b, &singleA, &singleB, &runA })
                    lfo->setAmount (0.2f);

            WavetableLfo::tick (a, shapeA, pairedA, b, shapeB, pairedB, length);
            runA.tick (shapeA, alone, length);

            for (int k = 0; k < length; ++k)
            {
                const auto expectedA = singleA.tick (shapeA), expectedB = singleB.tick (shapeB);
                ASSERT_EQ (pairedA[k], expectedA) << shapeA << " with " << shapeB << ", run " << run;
                ASSERT_EQ (pairedB[k], expectedB) << shapeB << " with " << shapeA << ", run " << run;
                ASSERT_EQ (alone[k], expectedA) << shapeA << ", run " << run;
            }
        }
    }
}
