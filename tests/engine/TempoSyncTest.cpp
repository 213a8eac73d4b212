/*
 * Passes host tempo, position and time signature through one processed block and checks that
 * unusable values come out as defaults.
 */
#include "engine/TempoSync.h"
#include "FakePlayHead.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
struct TempoSyncFixture : ::testing::Test
{
    WavetableLfo driftLfo { 1 }, emphasisLfo { 2 };
    corvel::LfoVowel vowelLfo { 3 };
    // Declared after the LFOs because members are built in declaration order and this one takes
    // them.
    TempoSync sync { driftLfo, emphasisLfo, vowelLfo };
    FakePlayHead playHead;

    const TempoSync::HostPosition& read (juce::AudioPlayHead* head)
    {
        sync.processBlock (head, 48000.0, {});
        return sync.getHostPosition();
    }
};
} // namespace

TEST_F (TempoSyncFixture, HostPositionIsMadeUsable)
{
    constexpr auto nan = std::numeric_limits<double>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<double>::infinity();

    struct Case
    {
        double bpm, ppq;
        int numerator, denominator;
        double tempo, position;
        bool hasPosition;
        int expectedNumerator, expectedDenominator;
    };

    // Each field is judged alone: -3/16 becomes 4/16, keeping the valid denominator. A negative
    // position such as -2.0 still counts as known.
    const Case cases[] = {
        { 98.0, 5.5, 7, 8, 98.0, 5.5, true, 7, 8 },
        { nan, nan, 0, 0, 120.0, 0.0, false, 4, 4 },
        { -60.0, inf, -3, 16, 120.0, 0.0, false, 4, 16 },
        { 0.0, -2.0, 3, -1, 120.0, -2.0, true, 3, 4 },
    };

    // One sync serves all rows, so the second, following 98 BPM, shows that a bad tempo gives 120,
    // not the last good value.
    for (const auto& c : cases)
    {
        playHead.bpm = c.bpm;
        playHead.ppq = c.ppq;
        playHead.numerator = c.numerator;
        playHead.denominator = c.denominator;
        const auto& host = read (&playHead);

        EXPECT_EQ (host.tempo, c.tempo) << c.bpm;
        EXPECT_EQ (host.ppqPosition, c.position) << c.ppq;
        EXPECT_EQ (host.hasPpqPosition, c.hasPosition) << c.ppq;
        EXPECT_EQ (host.numerator, c.expectedNumerator) << c.numerator;
        EXPECT_EQ (host.denominator, c.expectedDenominator) << c.denominator;
    }

    // Without a play head: 120 beats per minute in 4/4, stopped, at no known position.
    const auto& none = read (nullptr);
    EXPECT_EQ (none.tempo, 120.0);
    // The last row left a known position, which a null play head must clear.
    EXPECT_FALSE (none.hasPpqPosition);
    EXPECT_FALSE (sync.isHostPlaying());
}
