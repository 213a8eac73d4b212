#include "engine/ParameterIndex.h"
#include "engine/SyncRates.h"
#include "engine/TessaraAudioProcessor.h"
#include "FakePlayHead.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
namespace P = ParameterIndex;

/** The synced rate value that picks a row of the sync-rate table. */
float rateOfRow (int row)
{
    return static_cast<float> (row) / 19.0f;
}

/** x wrapped into -period / 2 .. period / 2. */
double wrapped (double x, double period)
{
    return x - period * std::floor (x / period + 0.5);
}

double fraction (double x)
{
    return x - std::floor (x);
}

/**
    A processor in a host that plays in blocks of 512 samples at 48 kHz; the transport
    moves on after every block it plays.
*/
struct Session
{
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    TessaraAudioProcessor processor;
    FakePlayHead head;
    juce::AudioBuffer<float> block { 2, blockSize };
    juce::MidiBuffer midi;
    juce::int64 processed = 0;

    explicit Session (double bpm)
    {
        head.bpm = bpm;
        processor.setPlayHead (&head);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    ~Session() { processor.setPlayHead (nullptr); }

    void set (int index, float value) { processor.getParameterAt (index).setValue (value); }

    void setAll (std::initializer_list<int> indices, float value)
    {
        for (const auto index : indices)
            set (index, value);
    }

    double secondsPerQuarter() const { return 60.0 / head.bpm; }

    void process()
    {
        block.clear();
        processor.processBlock (block, midi);
        processed += blockSize;

        if (head.playing)
            head.ppq += blockSize / (secondsPerQuarter() * sampleRate);

        if (head.looping && head.ppq >= head.loopEnd)
            head.ppq -= head.loopEnd - head.loopStart;
    }

    /** One block with the transport standing, then it plays from there. */
    void startPlaying()
    {
        process();
        head.playing = true;
    }

    /** Plays up to a position in quarter notes, checking after every block. */
    template <typename Check>
    void playTo (double ppq, Check&& check)
    {
        while (head.ppq < ppq - 1.0e-9)
        {
            process();
            check();
        }
    }

    void playTo (double ppq)
    {
        playTo (ppq, [] {});
    }

    /** How far, in milliseconds, an LFO is from where the host's position puts it, its
        cycles starting at origin (quarter notes). */
    double lfoOffGrid (const WavetableLfo& lfo, float cyclesPerBar, double origin) const
    {
        const auto cycles = (head.ppq - origin) * cyclesPerBar / 4.0;
        const auto expected = lfo.getPhaseOffset() + 1024.0 * fraction (cycles);
        const auto points = wrapped (lfo.getPosition() - expected, 1024.0);
        return std::abs (points) / 1024.0 * (4.0 / cyclesPerBar) * secondsPerQuarter() * 1000.0;
    }

    /** The same for the vowel sequencer's steps. */
    double stepsOffGrid (float stepsPerBar, double origin) const
    {
        const auto steps = (head.ppq - origin) * stepsPerBar / 4.0;
        const auto phase = processor.getVowelLfo().stepPhase / 256.0;
        const auto error = wrapped (phase - fraction (steps), 1.0);
        return std::abs (error) * (4.0 / stepsPerBar) * secondsPerQuarter() * 1000.0;
    }

    /** Whether a clockwise sequence whose first step was at origin is on the vowel the
        host's position gives (not judged right beside a step). */
    bool sequenceOnItsVowel (float stepsPerBar, double origin) const
    {
        const auto& sequencer = processor.getVowelLfo();
        const auto steps = (head.ppq - origin) * stepsPerBar / 4.0;

        if (std::abs (wrapped (steps, 1.0)) < 0.01)
            return true;

        const auto period = static_cast<double> (sequencer.maxIndex + 1);
        return sequencer.index == static_cast<int> (std::fmod (std::floor (steps), period));
    }
};

/** The worst distances from the grid seen over a stretch of playing. */
struct OffGrid
{
    double lfo = 0.0, steps = 0.0;
    int wrongVowels = 0;

    /** The drift LFO's cycles on the grid from 0, the sequence's from its own origin. */
    void take (const Session& s, float driftCyclesPerBar, float stepsPerBar, double sequenceOrigin)
    {
        lfo = std::max (lfo, s.lfoOffGrid (s.processor.getDriftLfo(), driftCyclesPerBar, 0.0));
        steps = std::max (steps, s.stepsOffGrid (stepsPerBar, sequenceOrigin));
        wrongVowels += s.sequenceOnItsVowel (stepsPerBar, sequenceOrigin) ? 0 : 1;
    }
};

/** A tempo and a synced rate (a row of the sync-rate table) for a song of 64 bars. */
struct SongCase
{
    double bpm;
    int row;
    const char* rateName;
};

void PrintTo (const SongCase& c, std::ostream* os)
{
    *os << c.rateName << " at " << c.bpm << " BPM";
}

class SixtyFourBars : public ::testing::TestWithParam<SongCase>
{
};
} // namespace

TEST_P (SixtyFourBars, SyncedLfoAndSequencerStayOnTheHostsBeat)
{
    const auto& song = GetParam();

    // The drift LFO and the sequencer synced, the emphasis LFO free-running beside them.
    Session s (song.bpm);
    s.setAll ({ P::driftLfoRate, P::vowelLfoRate }, rateOfRow (song.row));
    s.setAll ({ P::driftLfoSync,
                P::driftLfoPower,
                P::vowelLfoSync,
                P::vowelLfoPower,
                P::vowelLfoAmount,
                P::emphasisLfoPower },
              1.0f);
    s.set (P::vowelLfoWave, 0.0f); // clockwise

    const auto cycles = SyncRates::getSyncCyclesPerBar (rateOfRow (song.row), false);

    // Started on the bar line at 0: everything starts there.
    s.startPlaying();
    OffGrid worst;
    s.playTo (64 * 4.0, [&] { worst.take (s, cycles, cycles, 0.0); });

    EXPECT_LT (worst.lfo, 1.0);
    EXPECT_LT (worst.steps, 1.0);
    EXPECT_EQ (worst.wrongVowels, 0);

    // The free-running LFO keeps its own rate, whatever the transport does.
    const auto& free = s.processor.getEmphasisLfo();
    const auto expected = std::fmod (static_cast<double> (s.processed) * free.getIncrement(), 1024.0);
    const auto points = wrapped (free.getPosition() - expected, 1024.0);
    EXPECT_LT (std::abs (points) / free.getIncrement() / (Session::sampleRate / 1000.0), 1.0) << "free-running";
}

// One test per song, so that each stays well inside the time limit under the sanitisers.
INSTANTIATE_TEST_SUITE_P (Modulation,
                          SixtyFourBars,
                          ::testing::Values (SongCase { 120.0, 0, "4 BARS" },
                                             SongCase { 120.0, 4, "1 BAR" },
                                             SongCase { 120.0, 9, "1/4" },
                                             SongCase { 128.0, 0, "4 BARS" },
                                             SongCase { 128.0, 4, "1 BAR" },
                                             SongCase { 128.0, 9, "1/4" }));

TEST (Modulation, PowerAndPhaseChangedWhilePlayingLandOnTheGrid)
{
    // "1 BAR" for the drift LFO and "1/4" for the sequencer; both switched on mid-bar.
    Session s (120.0);
    s.set (P::driftLfoRate, rateOfRow (4));
    s.set (P::vowelLfoRate, rateOfRow (9));
    s.setAll ({ P::driftLfoSync, P::vowelLfoSync, P::vowelLfoAmount }, 1.0f);
    s.set (P::vowelLfoWave, 0.0f);

    const auto driftCycles = SyncRates::getSyncCyclesPerBar (rateOfRow (4), false);
    const auto steps = SyncRates::getSyncCyclesPerBar (rateOfRow (9), false);
    const auto& sequencer = s.processor.getVowelLfo();

    s.startPlaying();
    s.playTo (5.49);
    s.setAll ({ P::driftLfoPower, P::vowelLfoPower }, 1.0f);
    s.playTo (8.0);

    OffGrid afterPower, afterPhase;
    s.playTo (13.3, [&] { afterPower.take (s, driftCycles, steps, 0.0); });

    EXPECT_LT (afterPower.lfo, 1.0);
    EXPECT_LT (afterPower.steps, 1.0);
    EXPECT_EQ (afterPower.wrongVowels, 0);

    // New phases in the middle of a bar: the LFO's cycle keeps the grid from its new start
    // point; the sequence begins again from its new start step on the next bar line.
    s.set (P::driftLfoPhase, 0.5f);
    s.set (P::vowelLfoPhase, 0.5f);
    EXPECT_EQ (s.processor.getDriftLfo().getPhaseOffset(), 127);
    EXPECT_EQ (sequencer.offset, 2);

    s.playTo (16.0);
    s.playTo (24.0, [&] { afterPhase.take (s, driftCycles, steps, 16.0); });

    EXPECT_LT (afterPhase.lfo, 1.0);
    EXPECT_LT (afterPhase.steps, 1.0);
    EXPECT_EQ (afterPhase.wrongVowels, 0);
}

TEST (Modulation, SyncedModulationFollowsTheHostRoundALoop)
{
    // A loop of seven beats from the bar line at 4: each turn jumps three quarters of a
    // "1 BAR" cycle back, and one step of a six-vowel sequence at "1/4".
    Session s (120.0);
    s.head.looping = true;
    s.head.loopStart = 4.0;
    s.head.loopEnd = 11.0;
    s.head.ppq = 4.0;
    s.set (P::driftLfoRate, rateOfRow (4));
    s.set (P::vowelLfoRate, rateOfRow (9));
    s.setAll ({ P::driftLfoSync, P::driftLfoPower, P::vowelLfoSync, P::vowelLfoPower, P::vowelLfoAmount }, 1.0f);
    s.set (P::vowelLfoWave, 0.0f);

    const auto cycles = SyncRates::getSyncCyclesPerBar (rateOfRow (4), false);
    const auto steps = SyncRates::getSyncCyclesPerBar (rateOfRow (9), false);

    s.startPlaying();
    OffGrid worst;
    auto turns = 0;

    while (turns < 4)
    {
        // The host jumps back between blocks: the next block hears of it, and is judged.
        const auto before = s.head.ppq;
        s.process();

        if (s.head.ppq < before)
            ++turns;
        else
            worst.take (s, cycles, steps, 4.0);
    }

    EXPECT_LT (worst.lfo, 1.0);
    EXPECT_LT (worst.steps, 1.0);
    EXPECT_EQ (worst.wrongVowels, 0);
}

TEST (Modulation, AutomatingRestartingParametersLeavesTheLfosMoving)
{
    // One automation point per block over two seconds, with nothing derived changing:
    // six vowels throughout, the same start step, a few table points of phase.
    struct Case
    {
        const char* name;
        int index;
        float from, to;
    };

    const Case cases[] = { { "Vowel Amount", P::vowelAmount, 0.5f, 0.6f },
                           { "Vowel LFO Phase", P::vowelLfoPhase, 0.0f, 0.01f },
                           { "Drift LFO Phase", P::driftLfoPhase, 0.0f, 0.1f },
                           { "Emphasis LFO Phase", P::emphasisLfoPhase, 0.0f, 0.1f } };

    for (const auto& c : cases)
    {
        // Free-running at 10 Hz and 10 steps per second (the default rates).
        Session s (120.0);
        s.setAll ({ P::driftLfoPower,
                    P::driftLfoAmount,
                    P::emphasisLfoPower,
                    P::emphasisLfoAmount,
                    P::vowelLfoPower,
                    P::vowelLfoAmount },
                  1.0f);

        constexpr int blocks = 187;
        auto vowelChanges = 0;
        auto lastVowel = -1;
        juce::Range<float> drift, emphasis;

        for (int b = 0; b < blocks; ++b)
        {
            s.set (c.index, c.from + (c.to - c.from) * static_cast<float> (b) / static_cast<float> (blocks - 1));
            s.process();

            const auto vowel = s.processor.getDisplayedVowel();
            vowelChanges += (b > 0 && vowel != lastVowel) ? 1 : 0;
            lastVowel = vowel;

            const auto d = s.processor.getDisplayedDrift(), e = s.processor.getDisplayedEmphasis();
            drift = b == 0 ? juce::Range<float> (d, d) : drift.getUnionWith (d);
            emphasis = b == 0 ? juce::Range<float> (e, e) : emphasis.getUnionWith (e);
        }

        EXPECT_EQ (s.processor.getVowelCount(), 6) << c.name;
        EXPECT_GE (vowelChanges, 15) << c.name;
        EXPECT_GT (drift.getLength(), 0.5f) << c.name;
        EXPECT_GT (emphasis.getLength(), 0.5f) << c.name;
    }
}
