#pragma once

#include "engine/LfoVowel.h"
#include "engine/ParameterIndex.h"
#include "engine/WavetableLfo.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

/**
    The LFOs against the host's timeline: each block it reads the host's position, sets the
    synced LFOs' rates from the tempo, restarts the columns switched on, plans and makes the
    resync at the next bar line (or the loop start), and while the host plays takes the
    synced LFOs' phase from its position. Audio thread, except the requests, which come
    under the processor's callback lock.
*/
class TempoSync
{
public:
    /** The host's position, made safe: a usable tempo, signature and positions. */
    struct HostPosition
    {
        double tempo = 120.0;
        int numerator = 4, denominator = 4;
        double ppqPosition = 0.0;
        bool hasPpqPosition = false;
        double loopStart = 0.0, loopEnd = 0.0;
        bool isPlaying = false, isRecording = false, isLooping = false;
    };

    /** What the LFO columns' parameters say for one block. */
    struct Columns
    {
        std::array<bool, 3> synced { false, false, false };

        // For a synced column: its rate, in cycles (or sequencer steps) per four beats.
        std::array<float, 3> cycles { 0.0f, 0.0f, 0.0f };

        int vowelMode = 1;
    };

    TempoSync (WavetableLfo& driftLfo, WavetableLfo& emphasisLfo, corvel::LfoVowel& vowelLfo) noexcept;

    /** Everything above for one block, before the block's audio. */
    void processBlock (juce::AudioPlayHead* playHead, double sampleRate, const Columns& columns)
    {
        // Without a play head the position is the default one, which needs no checks.
        if (playHead != nullptr)
        {
            readHostPosition (*playHead);
        }
        else if (! hostPositionIsDefault)
        {
            hostPosition = HostPosition();
            hostPositionIsDefault = true;
        }

        if (isHostPlaying())
            planBarLineResync (sampleRate);

        if (columns.synced[0] || columns.synced[1] || columns.synced[2])
            updateSyncedRates (columns);

        syncSwitched = { false, false };

        if (powerChangeBits != 0)
            applyPowerChanges (columns);

        if (resyncBits != 0)
            resyncToBarLine (columns);

        if (isHostPlaying())
        {
            followHostPosition (columns);
        }
        else
        {
            firstPlay = true;
            lastPosition = hostPosition.ppqPosition;
            originBits = 0;
        }
    }

    /** The column's LFO restarts at the next bar line, when it is synced. */
    void resyncColumn (ParameterIndex::LfoColumn column) noexcept;

    /** The column's Sync was switched on: its rate follows the tempo at once. */
    void switchToSync (ParameterIndex::LfoColumn column) noexcept;

    /** The column's Power changed: its LFO starts from the beginning of its cycle. */
    void restartColumn (ParameterIndex::LfoColumn column) noexcept;

    const HostPosition& getHostPosition() const noexcept { return hostPosition; }
    bool isHostPlaying() const noexcept { return hostPosition.isPlaying || hostPosition.isRecording; }

private:
    void readHostPosition (juce::AudioPlayHead& playHead);
    void planBarLineResync (double sampleRate) noexcept;
    void updateSyncedRates (const Columns& columns) noexcept;

    void applyPowerChanges (const Columns& columns) noexcept
    {
        using ParameterIndex::LfoColumn;
        const auto bits = powerChangeBits;

        if ((bits & ParameterIndex::columnBit (LfoColumn::drift)) != 0)
            driftLfo.syncToPosition (0);

        if ((bits & ParameterIndex::columnBit (LfoColumn::emphasis)) != 0)
            emphasisLfo.syncToPosition (0);

        if ((bits & ParameterIndex::columnBit (LfoColumn::vowel)) != 0)
            vowelLfo.reset (0, columns.vowelMode);

        powerChangeBits = 0;
    }

    void resyncToBarLine (const Columns& columns) noexcept;
    void followHostPosition (const Columns& columns) noexcept;

    WavetableLfo& driftLfo;
    WavetableLfo& emphasisLfo;
    corvel::LfoVowel& vowelLfo;

    HostPosition hostPosition;
    // hostPosition is HostPosition(): without a play head it is written only once, since
    // writing it anew on every block makes the reads that follow wait for the store.
    bool hostPositionIsDefault = true;

    bool resyncPending = true;
    int resyncBits = 1;
    double samplesToResync = 0.0;
    double resyncPosition = 0.0; // the same point as a host position, in quarter notes
    double lastPosition = -424242.0;
    bool firstPlay = true;
    std::array<bool, 2> syncSwitched { false, false };
    int powerChangeBits = 0;

    // Where each column's cycle starts on the host's timeline (quarter notes): the point of
    // its last resync while playing. Known for the columns in originBits.
    std::array<double, 3> cycleOrigins { 0.0, 0.0, 0.0 };
    int originBits = 0;

    JUCE_DECLARE_NON_COPYABLE (TempoSync)
};
