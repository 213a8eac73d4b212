#pragma once

#include "engine/LinearSmoother.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <tuple>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
#if defined(__SSE2__)
    if (! (readsOneTable (shapeA) && readsOneTable (shapeB)) || numSamples < 1)
#endif
    {
        a.tick (shapeA, outputsA, numSamples);
        b.tick (shapeB, outputsB, numSamples);
        return;
    }

#if defined(__SSE2__)
    // stepTable of the two LFOs in the two low lanes of SSE vectors (A in lane 0, B in lane
    // 1; the others are never read), each lane's arithmetic that of its LFO alone, in the
    // same order: a + b lane by lane is what a and b give one at a time.
    auto runningA = a.getRunning(), runningB = b.getRunning();
    const auto readA = a.getTableRead (shapeA), readB = b.getTableRead (shapeB);
    const auto* tableA = readA.table.data();
    const auto* tableB = readB.table.data();
    const auto increment = _mm_set_pd (b.increment, a.increment), outputGain = _mm_set_pd (b.outputGain, a.outputGain),
               pole = _mm_set_pd (b.pole, a.pole), end = _mm_set1_pd (static_cast<double> (tableSize));
    const auto one = _mm_set1_ps (1.0f), half = _mm_set1_ps (0.5f);
    const auto sign = _mm_set_ps (readB.sign, readA.sign, readB.sign, readA.sign);
    const auto rest = _mm_set_ps (readB.rest, readA.rest, readB.rest, readA.rest);
    auto position = _mm_set_pd (runningB.position, runningA.position);
    auto smoothed = _mm_set_pd (runningB.smoothed, runningA.smoothed);
    auto output = _mm_set_ps (0.0f, 0.0f, runningB.output, runningA.output);

    // Two neighbouring floats into the low lanes of a vector, from memory of any alignment.
    const auto loadTwo = [] (const float* source)
    {
        double pair;
        std::memcpy (&pair, source, sizeof (pair));
        return _mm_castpd_ps (_mm_set_sd (pair));
    };

    // One cycle's wrap, a lane at a time, where a read position reached the table's end (or
    // is no number).
    const auto wrapWhereNeeded = [&]
    {
        if (_mm_movemask_pd (_mm_cmplt_pd (position, end)) == 3)
            return;

        double lanes[2];
        _mm_storeu_pd (lanes, position);

        for (auto [lfo, shape, lane] : { std::tuple (&a, shapeA, 0), std::tuple (&b, shapeB, 1) })
        {
            if (! (lanes[lane] < static_cast<double> (tableSize)))
            {
                lfo->position = lanes[lane];
                lfo->wrapAround (shape);
                lanes[lane] = lfo->position;
            }
        }

        position = _mm_loadu_pd (lanes);
    };

    // The read position of the next sample, after the wrap where needed.
    const auto nextPosition = [&]
    {
        wrapWhereNeeded();
        const auto here = position;
        position = _mm_add_pd (position, increment);
        return here;
    };

    // The table values of two read positions in the lanes A, B, A, B: each table's two
    // neighbouring points at once, interpolated.
    const auto rawValues = [&] (__m128d first, __m128d second)
    {
        const auto i0 = _mm_cvttpd_epi32 (first), i1 = _mm_cvttpd_epi32 (second); // never negative: truncation is floor
        const auto f = _mm_movelh_ps (_mm_cvtpd_ps (_mm_sub_pd (first, _mm_cvtepi32_pd (i0))),
                                      _mm_cvtpd_ps (_mm_sub_pd (second, _mm_cvtepi32_pd (i1))));
        const auto pointsOf = [&loadTwo] (const float* table, __m128i index)
        { return loadTwo (table + _mm_cvtsi128_si32 (index)); };
        const auto points0 = _mm_unpacklo_ps (pointsOf (tableA, i0), pointsOf (tableB, _mm_shuffle_epi32 (i0, 1)));
        const auto points1 = _mm_unpacklo_ps (pointsOf (tableA, i1), pointsOf (tableB, _mm_shuffle_epi32 (i1, 1)));
        const auto here = _mm_movelh_ps (points0, points1);
        const auto next = _mm_movehl_ps (points1, points0);
        return _mm_mul_ps (sign, _mm_add_ps (_mm_mul_ps (_mm_sub_ps (one, f), here), _mm_mul_ps (f, next)));
    };

    // One step of the smoothing, on the table values in the low lanes of raw.
    const auto smoothedValue = [&] (__m128 raw)
    {
        smoothed = _mm_add_pd (_mm_mul_pd (outputGain, _mm_cvtps_pd (raw)), _mm_mul_pd (pole, smoothed));
        return _mm_cvtpd_ps (smoothed);
    };

    const auto scaled = [&] (__m128 values) { return _mm_mul_ps (_mm_add_ps (values, one), half); };

    // The smoothed table value u of each lane for the next sample.
    const auto nextSmoothedValues = [&]
    {
        const auto here = nextPosition();
        return scaled (smoothedValue (rawValues (here, here)));
    };

    // The same for two samples at once, in the lanes A, B, A, B.
    const auto nextTwoSmoothedValues = [&]
    {
        const auto first = nextPosition();
        const auto second = nextPosition();
        const auto raw = rawValues (first, second);
        const auto smoothedFirst = smoothedValue (raw);
        return scaled (_mm_movelh_ps (smoothedFirst, smoothedValue (_mm_movehl_ps (raw, raw))));
    };

    const auto store = [&] (int k)
    {
        _mm_store_ss (outputsA + k, output);
        _mm_store_ss (outputsB + k, _mm_shuffle_ps (output, output, 1));
    };

    // Two samples' outputs (A, B, A, B), the second one kept as the last.
    const auto storeTwo = [&] (int k, __m128 out)
    {
        const auto byLfo = _mm_shuffle_ps (out, out, _MM_SHUFFLE (3, 1, 2, 0));
        _mm_storel_pi (reinterpret_cast<__m64*> (outputsA + k), byLfo);
        _mm_storeh_pi (reinterpret_cast<__m64*> (outputsB + k), byLfo);
        output = _mm_movehl_ps (out, out);
    };

    if (readA.amountAtRest && readB.amountAtRest)
    {
        // The amounts' part worked out once for the run, as stepTable does.
        const auto amount = _mm_set_ps (readB.amount, readA.amount, readB.amount, readA.amount);
        const auto restPart = _mm_set_ps (readB.restPart, readA.restPart, readB.restPart, readA.restPart);
        auto k = 0;

        for (; k + 2 <= numSamples; k += 2)
            storeTwo (k, _mm_add_ps (restPart, _mm_mul_ps (nextTwoSmoothedValues(), amount)));

        if (k < numSamples)
        {
            output = _mm_add_ps (restPart, _mm_mul_ps (nextSmoothedValues(), amount));
            store (k);
        }
    }
    else
    {
        // The amounts a piece at a time; a ramp at rest gives its target, as its current
        // value too (smooth's output then is stepTable's).
        constexpr int piece = 32;
        float amountsA[piece], amountsB[piece];
        const auto restHalf = scaled (rest);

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

            const auto outputOf = [&] (__m128 u, __m128 amount)
            { return _mm_add_ps (_mm_mul_ps (restHalf, _mm_sub_ps (one, amount)), _mm_mul_ps (u, amount)); };
            auto k = 0;

            for (; k + 2 <= length; k += 2)
            {
                const auto u = nextTwoSmoothedValues();
                storeTwo (start + k, outputOf (u, _mm_unpacklo_ps (loadTwo (amountsA + k), loadTwo (amountsB + k))));
            }

            if (k < length)
            {
                const auto u = nextSmoothedValues();
                output = outputOf (u, _mm_unpacklo_ps (_mm_load_ss (amountsA + k), _mm_load_ss (amountsB + k)));
                store (start + k);
            }
        }
    }

    double positions[2], smoothedValues[2];
    float outputs[4];
    _mm_storeu_pd (positions, position);
    _mm_storeu_pd (smoothedValues, smoothed);
    _mm_storeu_ps (outputs, output);
    runningA.position = positions[0];
    runningB.position = positions[1];
    runningA.smoothed = smoothedValues[0];
    runningB.smoothed = smoothedValues[1];
    runningA.output = outputs[0];
    runningB.output = outputs[1];
    a.setRunning (runningA);
    b.setRunning (runningB);
#endif
}
