#pragma once

#include "engine/LinearSmoother.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <tuple>

/**
    A low-frequency oscillator reading 1024-point shape tables, smoothed by a one-pole
    filter, giving a 0..1 control value. Free-running in hertz or tempo-synced.
*/
class WavetableLfo
{
public:
    static constexpr int tableSize = 1024;

    enum Shape : int32_t
    {
        sine = 0,
        triangle = 1,
        risingRamp = 2,
        square = 3,
        random = 4,
        squareAlt = 5,
        risingRampAlt = 6,
        fallingRamp = 7,
        invertedTriangle = 8
    };

    explicit WavetableLfo (juce::int64 seed);

    void setSampleRate (double newSampleRate) noexcept;
    void setRate (float hz) noexcept;
    void setTempoSync (float tempo, float cyclesPerBar, bool force) noexcept;
    void setAmount (float newAmount) noexcept;

    /** Sets the cycle's start point (a quarter of a cycle at most); a running cycle moves
        along with it. */
    void setPhase (float newPhase) noexcept;

    /** Places the read position so that the LFO reaches its phase offset after the given samples. */
    void syncToPosition (int32_t samples) noexcept;

    /** Moves the read position to where the LFO stands after the given number of cycles
        from its phase origin, along the shorter way round the table. */
    void alignToCycles (double cycles) noexcept;

    /** Returns the next control value, 0..1. */
    float tick (int32_t shape) noexcept;

    /** The next values of a run of samples, as tick gives them one by one. */
    void tick (int32_t shape, float* outputs, int numSamples) noexcept;

    /** The next values of a run of samples of two LFOs, as each one's tick gives them; the
        two recursions run side by side, so that neither waits on the other. */
    static void tick (WavetableLfo& a,
                      int32_t shapeA,
                      float* outputsA,
                      WavetableLfo& b,
                      int32_t shapeB,
                      float* outputsB,
                      int numSamples) noexcept;

    float getRate() const noexcept { return rate; }
    double getIncrement() const noexcept { return increment; }
    double getPosition() const noexcept { return position; }
    int32_t getPhaseOffset() const noexcept { return phaseOffset; }
    float getStoredTempo() const noexcept { return storedTempo; }
    float getStoredCycles() const noexcept { return storedCycles; }
    const LinearSmoother& getAmount() const noexcept { return amount; }

private:
    void buildTable (int32_t shape) noexcept;
    void refillRandomTable() noexcept;

    /** What a tick changes: a run of ticks works on a copy in locals, so that the
        recursions run in registers. */
    struct Running
    {
        double position, smoothed;
        LinearSmoother amount;
        float output;
    };

    Running getRunning() const noexcept { return { position, smoothed, amount, output }; }
    void setRunning (const Running& running) noexcept;

    /** One tick on the running state. */
    float step (Running& running, int32_t shape) noexcept;

    /** What a run of ticks of a shape that reads one table reads: the table, the shape's
        sign and value at rest, and, while the amount stands still (it then stays so for
        the run), the amount and the part of the output that the value at rest gives. */
    struct TableRead
    {
        const std::array<float, tableSize + 1>& table;
        float sign, rest;
        bool amountAtRest;
        float amount, restPart;
    };

    TableRead getTableRead (int32_t shape) const noexcept;

    /** step for a shape that reads one table. */
    float stepTable (Running& running, int32_t shape, const TableRead& read) noexcept;

    /** The end of a tick: the table's value smoothed, and the amount that makes the output. */
    float smooth (Running& running, float raw, float rest) const noexcept;

    /** The table's value through the one-pole filter, scaled to 0 .. 1. */
    float smoothedValue (Running& running, float raw) const noexcept;

    // The steps of tick: the read position's wrap at the start of a cycle, and the table and
    // sign of a shape.
    void wrapAround (int32_t shape) noexcept;
    static bool readsOneTable (int32_t shape) noexcept;
    const std::array<float, tableSize + 1>& tableFor (int32_t shape) const noexcept;
    static float signFor (int32_t shape) noexcept;

    double outputGain;
    double pole;
    double smoothed = 0.0;
    double cutoff = 0.45;
    double position = 0.0;
    float output = 0.0f;
    int32_t phaseOffset = 0;
    float phase = 0.0f;
    float rate = 1.0f;
    double sampleRate = 44100.0;
    double increment = 1.0 / 44100.0 * 1024.0;
    LinearSmoother amount;
    std::array<std::array<float, tableSize + 1>, 6> tables {};
    float storedRate = 99.0f;
    float storedTempo = 120.123f;
    float storedCycles = 1.0f;
    juce::Random randomGenerator;
};

//==============================================================================
// tick runs for each LFO on every sample: it is inline, so that the LFOs' recursions
// interleave in the caller's loop.

inline bool WavetableLfo::readsOneTable (int32_t shape) noexcept
{
    return shape >= sine && shape <= invertedTriangle && shape != random;
}

inline const std::array<float, WavetableLfo::tableSize + 1>& WavetableLfo::tableFor (int32_t shape) const noexcept
{
    static constexpr int tableOfShape[] = { sine,   triangle,   risingRamp, square,  random,
                                            square, risingRamp, risingRamp, triangle };
    return tables[(size_t) tableOfShape[shape]];
}

inline float WavetableLfo::signFor (int32_t shape) noexcept
{
    return (shape == fallingRamp || shape == invertedTriangle) ? -1.0f : 1.0f;
}

inline void WavetableLfo::setRunning (const Running& running) noexcept
{
    position = running.position;
    smoothed = running.smoothed;
    amount = running.amount;
    output = running.output;
}

inline float WavetableLfo::step (Running& running, int32_t shape) noexcept
{
    if (! (running.position < static_cast<double> (tableSize)))
    {
        position = running.position;
        wrapAround (shape);
        running.position = position;
    }

    const auto i = static_cast<int> (running.position); // never negative: truncation is floor
    const auto f = static_cast<float> (running.position - i);
    running.position += increment;

    float raw, rest;

    if (readsOneTable (shape))
    {
        const auto& t = tableFor (shape);
        const auto sign = signFor (shape);
        raw = sign * ((1.0f - f) * t[(size_t) i] + f * t[(size_t) i + 1]);
        rest = sign * t[(size_t) phaseOffset];
    }
    else if (shape == random)
    {
        const auto a1 = running.amount.getNextValue();
        raw = a1 * tables[random][(size_t) i];
        rest = (1.0f - running.amount.getCurrentValue()) * phase;
    }
    else
    {
        raw = running.output;
        rest = 0.0f;
    }

    return smooth (running, raw, rest);
}

inline float WavetableLfo::smoothedValue (Running& running, float raw) const noexcept
{
    running.smoothed = outputGain * static_cast<double> (raw) + pole * running.smoothed;
    return (static_cast<float> (running.smoothed) + 1.0f) * 0.5f;
}

inline float WavetableLfo::smooth (Running& running, float raw, float rest) const noexcept
{
    const auto u = smoothedValue (running, raw);
    const auto a = running.amount.getNextValue();
    running.output = (rest + 1.0f) * 0.5f * (1.0f - running.amount.getCurrentValue()) + u * a;
    return running.output;
}

inline float WavetableLfo::tick (int32_t shape) noexcept
{
    auto running = getRunning();
    const auto value = step (running, shape);
    setRunning (running);
    return value;
}

inline WavetableLfo::TableRead WavetableLfo::getTableRead (int32_t shape) const noexcept
{
    const auto& t = tableFor (shape);
    const auto sign = signFor (shape);
    const auto rest = sign * t[(size_t) phaseOffset];

    // A ramp at rest gives its target, as its current value too.
    const auto a = amount.getTargetValue();
    return { t, sign, rest, ! amount.isMoving(), a, (rest + 1.0f) * 0.5f * (1.0f - a) };
}

inline float WavetableLfo::stepTable (Running& running, int32_t shape, const TableRead& read) noexcept
{
    if (! (running.position < static_cast<double> (tableSize)))
    {
        position = running.position;
        wrapAround (shape);
        running.position = position;
    }

    const auto i = static_cast<int> (running.position);
    const auto f = static_cast<float> (running.position - i);
    running.position += increment;
    const auto& t = read.table;
    const auto raw = read.sign * ((1.0f - f) * t[(size_t) i] + f * t[(size_t) i + 1]);

    if (read.amountAtRest)
    {
        // smooth, with the amount's part worked out once for the run.
        running.output = read.restPart + smoothedValue (running, raw) * read.amount;
        return running.output;
    }

    return smooth (running, raw, read.rest);
}

inline void WavetableLfo::tick (int32_t shape, float* outputs, int numSamples) noexcept
{
    auto running = getRunning();

    if (readsOneTable (shape))
    {
        // step, with the table, sign and rest value of the shape read once for the run.
        const auto read = getTableRead (shape);

        for (int k = 0; k < numSamples; ++k)
            outputs[k] = stepTable (running, shape, read);
    }
    else
    {
        for (int k = 0; k < numSamples; ++k)
            outputs[k] = step (running, shape);
    }

    setRunning (running);
}

inline void WavetableLfo::tick (WavetableLfo& a,
                                int32_t shapeA,
                                float* outputsA,
                                WavetableLfo& b,
                                int32_t shapeB,
                                float* outputsB,
                                int numSamples) noexcept
{
    if (! (readsOneTable (shapeA) && readsOneTable (shapeB)) || numSamples < 1)
    {
        a.tick (shapeA, outputsA, numSamples);
        b.tick (shapeB, outputsB, numSamples);
        return;
    }

    // stepTable of the two LFOs in the two lanes of vectors, each lane's arithmetic that
    // of its LFO alone: a + b lane by lane is what a and b give one at a time.
    using Pair = float __attribute__ ((vector_size (8)));
    using DoublePair = double __attribute__ ((vector_size (16)));
    using IndexPair = int32_t __attribute__ ((vector_size (8)));

    auto runningA = a.getRunning(), runningB = b.getRunning();
    const auto readA = a.getTableRead (shapeA), readB = b.getTableRead (shapeB);
    const auto* tableA = readA.table.data();
    const auto* tableB = readB.table.data();
    const DoublePair increment { a.increment, b.increment }, outputGain { a.outputGain, b.outputGain },
        pole { a.pole, b.pole };
    const Pair sign { readA.sign, readB.sign }, rest { readA.rest, readB.rest };
    DoublePair position { runningA.position, runningB.position }, smoothed { runningA.smoothed, runningB.smoothed };
    Pair output { runningA.output, runningB.output };

    // One cycle's wrap, a lane at a time, where a read position reached the table's end (or
    // is no number).
    const auto wrapWhereNeeded = [&]
    {
        const DoublePair end { static_cast<double> (tableSize), static_cast<double> (tableSize) };

#if defined(__SSE2__)
        if (__builtin_ia32_movmskpd ((DoublePair) (position < end)) == 3)
            return;
#else
        if (position[0] < end[0] && position[1] < end[1])
            return;
#endif

        for (auto [lfo, shape, lane] : { std::tuple (&a, shapeA, 0), std::tuple (&b, shapeB, 1) })
        {
            if (! (position[lane] < static_cast<double> (tableSize)))
            {
                lfo->position = position[lane];
                lfo->wrapAround (shape);
                position[lane] = lfo->position;
            }
        }
    };

    // The smoothed table value u of each lane for the next sample.
    const auto nextSmoothedValues = [&]
    {
        wrapWhereNeeded();
        const auto i = __builtin_convertvector(position, IndexPair); // never negative: truncation is floor
        const auto f = __builtin_convertvector(position - __builtin_convertvector(i, DoublePair), Pair);
        position += increment;

        // Each table's two neighbouring points at once.
        Pair pointsA, pointsB;
        std::memcpy (&pointsA, tableA + i[0], sizeof (Pair));
        std::memcpy (&pointsB, tableB + i[1], sizeof (Pair));
        const auto here = __builtin_shufflevector (pointsA, pointsB, 0, 2);
        const auto next = __builtin_shufflevector (pointsA, pointsB, 1, 3);
        const auto raw = sign * ((1.0f - f) * here + f * next);

        smoothed = outputGain * __builtin_convertvector(raw, DoublePair) + pole * smoothed;
        return (__builtin_convertvector(smoothed, Pair) + 1.0f) * 0.5f;
    };

    if (readA.amountAtRest && readB.amountAtRest)
    {
        // The amounts' part worked out once for the run, as stepTable does.
        const Pair amount { readA.amount, readB.amount }, restPart { readA.restPart, readB.restPart };

        for (int k = 0; k < numSamples; ++k)
        {
            output = restPart + nextSmoothedValues() * amount;
            outputsA[k] = output[0];
            outputsB[k] = output[1];
        }
    }
    else
    {
        // The amounts a piece at a time; a ramp at rest gives its target, as its current
        // value too (smooth's output then is stepTable's).
        constexpr int piece = 32;
        float amountsA[piece], amountsB[piece];

        for (int start = 0; start < numSamples; start += piece)
        {
            const auto length = numSamples - start < piece ? numSamples - start : piece;

            if (! (readA.amountAtRest || readB.amountAtRest))
            {
                // Both ramps side by side.
                LinearSmoother::getNextValues<2> ({ &runningA.amount, &runningB.amount },
                                                  { amountsA, amountsB },
                                                  length);
            }
            else
            {
                for (auto [read, running, amounts] :
                     { std::tuple (&readA, &runningA, amountsA), std::tuple (&readB, &runningB, amountsB) })
                {
                    if (read->amountAtRest)
                        std::fill (amounts, amounts + length, read->amount);
                    else
                        running->amount.getNextValues (amounts, length);
                }
            }

            for (int k = 0; k < length; ++k)
            {
                const auto u = nextSmoothedValues();
                const Pair amount { amountsA[k], amountsB[k] };
                output = (rest + 1.0f) * 0.5f * (1.0f - amount) + u * amount;
                outputsA[start + k] = output[0];
                outputsB[start + k] = output[1];
            }
        }
    }

    runningA.position = position[0];
    runningB.position = position[1];
    runningA.smoothed = smoothed[0];
    runningB.smoothed = smoothed[1];
    runningA.output = output[0];
    runningB.output = output[1];
    a.setRunning (runningA);
    b.setRunning (runningB);
}
