#include "engine/SyncRates.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

TEST (SyncRates, CyclesPerBarForAValue)
{
    struct Case
    {
        float value;
        bool legacy;
        float cycles;
    };

    const Case cases[] = {
        { 0.0f, false, 0.25f },        { 1.0f, false, 48.0f },        { -3.0f, false, 0.25f },
        { 7.0f, false, 48.0f },        { 0.5f, false, 16.0f / 3.0f }, // 9.5 rounds to row 10
        { 6.5f / 19.0f, false, 2.0f }, // 6.5 rounds to row 6 (ties to even)
        { 7.5f / 19.0f, false, 3.0f }, // 7.5 rounds to row 8
        { 4.0f / 19.0f, false, 1.0f }, { 1.0f, true, 48.0f },         { 0.0f, true, 0.25f },
        { 3.0f / 13.0f, true, 1.0f }, // legacy position 3 is row 4
        { 3.99f / 13.0f, true, 1.0f }, // truncated
        { 0.5f, true, 4.0f }, // int (6.5) = 6 is row 9, "1/4"
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (SyncRates::getSyncCyclesPerBar (c.value, c.legacy), c.cycles)
            << c.value << (c.legacy ? " legacy" : "");
}

TEST (SyncRates, TablesAndNames)
{
    EXPECT_STREQ (SyncRates::table.front().name, "4 BARS");
    EXPECT_STREQ (SyncRates::table.back().name, "1/32T");
    EXPECT_STREQ (SyncRates::getSyncRateName (9.0f / 19.0f, false), "1/4");
    EXPECT_STREQ (SyncRates::getSyncRateName (1.0f, true), "1/32T");

    // The legacy scale has no dotted rates.
    for (const auto row : SyncRates::legacyRows)
        EXPECT_EQ (juce::String (SyncRates::table[(size_t) row].name).endsWith ("D"), false) << row;

    // A synced rate in hertz is tempo / 240 x cycles per bar: "1/4" at 120 BPM is 2 Hz.
    EXPECT_FLOAT_EQ (120.0f / 240.0f * SyncRates::getSyncCyclesPerBar (9.0f / 19.0f, false), 2.0f);
}

TEST (SyncRates, PositionsNamesAndValuesAgree)
{
    for (const auto legacy : { false, true })
    {
        const auto last = SyncRates::lastPosition (legacy);
        EXPECT_EQ (last, legacy ? 13 : 19);
        EXPECT_DOUBLE_EQ (SyncRates::step (legacy), 1.0 / last);

        for (int position = 0; position <= last; ++position)
        {
            const auto row = SyncRates::rowAt (position, legacy);
            const auto* name = SyncRates::table[(size_t) row].name;
            SCOPED_TRACE (name);

            EXPECT_EQ (SyncRates::positionForName (name, legacy), position);
            EXPECT_EQ (SyncRates::rowForValue (SyncRates::valueForPosition (position, legacy), legacy), row);
        }
    }

    EXPECT_EQ (SyncRates::positionForName ("1/5", false), -1);
    EXPECT_EQ (SyncRates::positionForName ("1/4D", true), -1); // no dotted rates on the older scale
    EXPECT_EQ (SyncRates::positionForName ("1/4 ", false), -1); // exact text only
}
