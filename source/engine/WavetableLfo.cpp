/*
 * Prepares what the per-sample ticks read: the shape tables, the step per sample and the filter's
 * coefficients. Read position, phase offset and increment all count in table points, 1024 to a
 * cycle, so the setters can add them directly. Rate and sample rate may be set in either order,
 * since each setter works out the increment from the other's stored value. The ticks call
 * wrapAround when the position reaches the table's end, and there the random shape draws its next
 * two levels.
 */
#include "engine/WavetableLfo.h"

#include <cmath>

namespace
{
constexpr double twoPi = 6.283185307179586477;
constexpr double points = WavetableLfo::tableSize;

/** Table points per sample. The read position adds it up in double precision, so that
    a cycle keeps its length however long the LFO runs. */
double incrementFor (float hz, double sampleRate) noexcept
{
    return static_cast<double> (hz) / sampleRate * points;
}

/** A read position moved into the table, 0 .. 1024. */
double wrappedIntoTable (double position) noexcept
{
    return position >= 0.0 ? position : position + points;
}
} // namespace

WavetableLfo::WavetableLfo (juce::int64 seed)
    : randomGenerator (seed)
{
    pole = std::exp (-twoPi * cutoff);
    outputGain = 1.0 - pole;

    for (int32_t shape = sine; shape <= random; ++shape)
        buildTable (shape);

    // storedRate starts at 99, so this 1 Hz is not taken for a repeat and does set the increment.
    setRate (1.0f);
    amount.setTargetValue (1.0f);
}

void WavetableLfo::buildTable (int32_t shape) noexcept
{
    auto& t = tables[static_cast<size_t> (shape)];

    switch (shape)
    {
        case sine:
            // Runs up to tableSize itself: the ticks interpolate between points i and i + 1, so
            // point 1023 needs a neighbour.
            for (int i = 0; i <= tableSize; ++i)
                t[(size_t) i] =
                    std::sin (static_cast<float> (twoPi) * static_cast<float> (i) / static_cast<float> (tableSize));
            break;

        case triangle:
            for (int j = 0; j < 256; ++j)
            {
                const auto x = static_cast<float> (j) / 256.0f;
                t[(size_t) j] = x;
                t[(size_t) (256 + j)] = 1.0f - x;
                t[(size_t) (512 + j)] = -x;
                t[(size_t) (768 + j)] = -(1.0f - x);
            }
            t[tableSize] = 0.0f;
            break;

        case risingRamp:
            for (int i = 0; i < tableSize; ++i)
                t[(size_t) i] = 2.0f * static_cast<float> (i) / 1023.0f - 1.0f;
            t[tableSize] = 0.0f;
            break;

        case square:
            for (int i = 0; i < tableSize; ++i)
                t[(size_t) i] = i < tableSize / 2 ? 1.0f : -1.0f;
            t[tableSize] = 0.0f;
            break;

        case random:
            refillRandomTable();
            break;

        default:
            break;
    }
}

void WavetableLfo::refillRandomTable() noexcept
{
    auto level = [this] { return 2.0f * std::min (randomGenerator.nextFloat(), 0.9999999f) - 1.0f; };

    auto& t = tables[random];
    const auto first = level();
    const auto second = level();

    for (int i = 0; i < tableSize; ++i)
        t[(size_t) i] = i < tableSize / 2 ? first : second;

    t[tableSize] = second;
}

void WavetableLfo::setSampleRate (double newSampleRate) noexcept
{
    rate = storedRate;
    sampleRate = newSampleRate;
    increment = incrementFor (rate, sampleRate);
    amount.reset (sampleRate, 0.01);
    // 100 Hz as a fraction of the sample rate. At 44100 the pole is about 0.986 and the gain
    // 0.014; they add up to 1, so a steady input comes through at its own level.
    cutoff = 100.0 / sampleRate;
    pole = std::exp (-twoPi * cutoff);
    outputGain = 1.0 - pole;
}

void WavetableLfo::setRate (float hz) noexcept
{
    if (hz == storedRate)
        return;

    const auto r = hz > 0.01f ? hz : 0.01f; // NaN gives the slowest rate too
    rate = storedRate = r;
    increment = incrementFor (r, sampleRate);
}

void WavetableLfo::setTempoSync (float tempo, float cyclesPerBar, bool force) noexcept
{
    if (tempo == storedTempo && cyclesPerBar == storedCycles && ! force)
        return;

    storedTempo = tempo;
    storedCycles = cyclesPerBar;
    // 240 / tempo is the length in seconds of a bar of four beats: tempo 120 with one cycle per
    // bar gives 0.5 Hz.
    setRate (tempo / 240.0f * cyclesPerBar);
}

void WavetableLfo::setAmount (float newAmount) noexcept
{
    amount.setTargetValue (newAmount);
}

void WavetableLfo::setPhase (float newPhase) noexcept
{
    phase = newPhase;
    const auto newOffset = static_cast<int32_t> (newPhase * 255.0f);

    // A new start point moves the running cycle along with it: no restart, so that an
    // automated Phase never holds the LFO still.
    if (newOffset != phaseOffset)
    {
        // When the offset falls from 255 to 0, position 100 becomes -155, which wraps to 869.
        position = wrappedIntoTable (std::fmod (position + static_cast<double> (newOffset - phaseOffset), points));
        phaseOffset = newOffset;
    }
}

void WavetableLfo::syncToPosition (int32_t samples) noexcept
{
    const auto cycles = static_cast<double> (samples) * increment / points;
    auto fraction = cycles - std::floor (cycles);

    if (! std::isfinite (fraction))
        fraction = 0.0;

    // If the samples make up 0.25 of a cycle and the offset is 0, this starts at 768; the ticks
    // then cover the remaining 256 points and arrive at the offset.
    position = static_cast<double> (static_cast<int32_t> (points - fraction * points + phaseOffset) % tableSize);
}

void WavetableLfo::alignToCycles (double cycles) noexcept
{
    if (! std::isfinite (cycles))
        return;

    const auto wanted = phaseOffset + points * (cycles - std::floor (cycles));
    auto difference = std::fmod (wanted - position, points);

    // From position 1000 to a wanted 10 the difference is -990, which becomes 34 points forwards.
    if (difference >= points * 0.5)
        difference -= points;
    else if (difference < -points * 0.5)
        difference += points;

    // Past the end the next tick wraps round (and refills the random table) as usual.
    position = wrappedIntoTable (position + difference);
}

void WavetableLfo::wrapAround (int32_t shape) noexcept
{
    // Any increment, however large, leaves the read position inside the table.
    position = std::fmod (position, static_cast<double> (tableSize));

    // Written as a negated range test so that NaN fails it too and never becomes a table index.
    if (! (position >= 0.0 && position < static_cast<double> (tableSize)))
        position = 0.0;

    if (shape == random)
        refillRandomTable();
}
