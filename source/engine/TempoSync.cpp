/*
 * Ties the three LFOs to the host's bar grid. Requests only set flags and bits, which processBlock
 * serves in a fixed order: position, bar-line plan, rates, power restarts, resync, phase. The plan
 * gives one wait in two forms, samplesToResync for the LFOs and resyncPosition for the timeline.
 * While the host plays, the resync keeps that position as the column's cycle origin.
 * followHostPosition measures phase from there, so it has to come after the resync.
 */
#include "engine/TempoSync.h"

#include <cmath>
#include <cstdint>

namespace P = ParameterIndex;
using ParameterIndex::LfoColumn;

TempoSync::TempoSync (WavetableLfo& drift, WavetableLfo& emphasis, corvel::LfoVowel& vowel) noexcept
    : driftLfo (drift)
    , emphasisLfo (emphasis)
    , vowelLfo (vowel)
{
}

void TempoSync::resyncColumn (LfoColumn column) noexcept
{
    // Bits gather until the next block's resync clears them. While the host is stopped no bar line
    // is planned, so that resync has zero samples to wait.
    resyncPending = true;
    resyncBits |= P::columnBit (column);
}

void TempoSync::switchToSync (LfoColumn column) noexcept
{
    // syncSwitched has room for two columns only. The vowel rate needs no flag, since
    // updateSyncedRates compares it on each block.
    if (column != LfoColumn::vowel)
        syncSwitched[(size_t) column] = true;

    resyncColumn (column);
}

void TempoSync::restartColumn (LfoColumn column) noexcept
{
    // Served before the bar-line resync, so a synced column with both requests restarts first and
    // then gets its bar line.
    powerChangeBits |= P::columnBit (column);
}

//==============================================================================
void TempoSync::readHostPosition (juce::AudioPlayHead& playHead)
{
    // Starting from the defaults keeps a field the host leaves out from holding the last block's
    // value.
    hostPosition = HostPosition();
    hostPositionIsDefault = false;

    if (const auto position = playHead.getPosition())
    {
        if (const auto bpm = position->getBpm())
            hostPosition.tempo = *bpm;

        if (const auto signature = position->getTimeSignature())
        {
            hostPosition.numerator = signature->numerator;
            hostPosition.denominator = signature->denominator;
        }

        if (const auto ppq = position->getPpqPosition())
        {
            hostPosition.ppqPosition = *ppq;
            hostPosition.hasPpqPosition = true;
        }

        if (const auto loop = position->getLoopPoints())
        {
            hostPosition.loopStart = loop->ppqStart;
            hostPosition.loopEnd = loop->ppqEnd;
        }

        hostPosition.isPlaying = position->getIsPlaying();
        hostPosition.isRecording = position->getIsRecording();
        hostPosition.isLooping = position->getIsLooping();
    }

    if (! std::isfinite (hostPosition.tempo) || hostPosition.tempo <= 0.0)
        hostPosition.tempo = 120.0;

    if (! std::isfinite (hostPosition.ppqPosition))
    {
        hostPosition.ppqPosition = 0.0;
        hostPosition.hasPpqPosition = false;
    }

    if (! std::isfinite (hostPosition.loopStart))
        hostPosition.loopStart = 0.0;

    // A zero numerator would make the bar length zero, and planBarLineResync divides by it.
    if (hostPosition.numerator <= 0)
        hostPosition.numerator = 4;

    if (hostPosition.denominator <= 0)
        hostPosition.denominator = 4;
}

void TempoSync::planBarLineResync (double sampleRate) noexcept
{
    const auto& host = hostPosition;

    // processBlock raises firstPlay on blocks where the host is stopped, so each start of playback
    // resyncs the three columns.
    if (firstPlay)
    {
        resyncPending = true;
        resyncBits = 7;
        firstPlay = false;
    }

    if (! resyncPending)
        return;

    if (lastPosition < -4242.0)
        lastPosition = std::trunc (host.ppqPosition) - 1.0; // int (position) - 1, for any position

    const auto position = host.ppqPosition;
    const auto quartersPerBar = host.numerator * 4.0 / host.denominator;
    // At 120 BPM and 48000 Hz a quarter is 24000 samples. In 4/4 at position 5 the bar began at 4,
    // so the wait until 8 is 3 quarters, or 72000 samples.
    const auto samplesPerQuarter = (60.0 / host.tempo) * sampleRate;
    const auto barStart = std::floor (position / quartersPerBar) * quartersPerBar;
    const auto nextBar = barStart + quartersPerBar;
    double distance = 0.0;

    if (! host.isLooping)
    {
        // Right where the transport started on a bar line: at once. Anywhere else (the
        // bar line already passed included) the next bar line.
        distance = (position == barStart && lastPosition == barStart) ? 0.0 : nextBar - position;
    }
    else if (position < host.loopStart)
    {
        distance = host.loopStart - position;
    }
    else if (position > host.loopStart)
    {
        distance = nextBar - position;
    }

    auto samples = distance * samplesPerQuarter;

    // Exactly on a bar line the next one is a whole bar away; outside a loop that wait becomes
    // zero, so the restart comes at once.
    if (! (samples > 0.0) || (! host.isLooping && samples >= quartersPerBar * samplesPerQuarter))
        samples = 0.0;

    samplesToResync = samples;
    resyncPosition = position + samples / samplesPerQuarter;
    resyncPending = false;
}

void TempoSync::updateSyncedRates (const Columns& columns) noexcept
{
    const auto tempo = hostPosition.tempo;

    if (columns.synced[0])
        driftLfo.setTempoSync (static_cast<float> (tempo), columns.cycles[0], syncSwitched[0]);

    if (columns.synced[1])
        emphasisLfo.setTempoSync (static_cast<float> (tempo), columns.cycles[1], syncSwitched[1]);

    if (columns.synced[2])
    {
        // Four beats last 240 / tempo seconds: 4 steps at 120 BPM make 2 steps a second.
        const auto r = static_cast<float> (columns.cycles[2] * tempo / 240.0);

        if (r != vowelLfo.getRate())
            vowelLfo.setRate (r > 0.0f ? r : 0.01f);
    }
}

void TempoSync::resyncToBarLine (const Columns& columns) noexcept
{
    const auto bits = resyncBits;

    // Capped before the cast, since converting a double beyond the int32 range is undefined.
    const auto samples = static_cast<int32_t> (juce::jmin (samplesToResync, 2147483647.0));
    const auto wants = [&columns, bits] (LfoColumn column)
    { return (bits & P::columnBit (column)) != 0 && columns.synced[(size_t) column]; };

    if (wants (LfoColumn::drift))
        driftLfo.syncToPosition (samples);

    if (wants (LfoColumn::emphasis))
        emphasisLfo.syncToPosition (samples);

    if (wants (LfoColumn::vowel))
        vowelLfo.reset (samples, columns.vowelMode);

    // While the host plays, the resync point is where these cycles start from now on.
    if (isHostPlaying())
    {
        for (const auto column : { LfoColumn::drift, LfoColumn::emphasis, LfoColumn::vowel })
        {
            if (wants (column))
            {
                cycleOrigins[(size_t) column] = resyncPosition;
                originBits |= P::columnBit (column);
            }
        }
    }

    // This also drops the requests of columns that are not synced.
    resyncBits = 0;
    samplesToResync = 0.0;
}

void TempoSync::followHostPosition (const Columns& columns) noexcept
{
    // Each block the synced LFOs take their phase from the host's position, so that no
    // rounding or tempo change can move them off the beat; in between they count on.
    if (! hostPosition.hasPpqPosition)
        return;

    for (const auto column : { LfoColumn::drift, LfoColumn::emphasis, LfoColumn::vowel })
    {
        const auto c = static_cast<size_t> (column);

        if ((originBits & P::columnBit (column)) == 0 || ! columns.synced[c])
            continue;

        // Cycles (or sequencer steps) come per four beats.
        const auto cycles = (hostPosition.ppqPosition - cycleOrigins[c]) * columns.cycles[c] / 4.0;

        // From origin 8 at 4 cycles per four beats, position 10 gives 2 cycles. Ahead of a planned
        // resync the count is negative: position 5 gives -3.
        if (column == LfoColumn::drift)
            driftLfo.alignToCycles (cycles);
        else if (column == LfoColumn::emphasis)
            emphasisLfo.alignToCycles (cycles);
        else
            vowelLfo.alignToSteps (cycles, columns.vowelMode);
    }
}
