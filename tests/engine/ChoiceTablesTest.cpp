#include "engine/ChoiceTables.h"

#include <gtest/gtest.h>

TEST (ChoiceTables, EveryBandsValuesAndTextFallInThatBand)
{
    for (const auto* table :
         { &ChoiceTables::lfoWave, &ChoiceTables::vowelWave, &ChoiceTables::polarity, &ChoiceTables::voice })
    {
        ASSERT_GE (table->size, 2);
        EXPECT_EQ (table->bands[0].from, 0.0);

        for (int i = 0; i < table->size; ++i)
        {
            const auto& band = table->bands[i];
            const auto text = juce::String::fromUTF8 (band.text);
            SCOPED_TRACE (text);

            if (i > 0)
                EXPECT_GT (band.from, table->bands[i - 1].from);

            EXPECT_EQ (table->indexFor (band.typedValue), i);
            EXPECT_EQ (table->indexFor (band.menuValue), i);
            EXPECT_EQ (table->indexForText (" " + text + " "), i);
            EXPECT_EQ (table->indexForText (text.toUpperCase()), i);
        }

        // Every value of a parameter falls in a band.
        EXPECT_EQ (table->indexFor (1.0f), table->size - 1);
        EXPECT_EQ (table->indexForText ("none"), -1);
    }

    // Past its end a table with an end gives no band; the engine takes the last.
    EXPECT_EQ (ChoiceTables::polarity.indexFor (1.1f), -1);
    EXPECT_EQ (ChoiceTables::polarity.bandFor (1.1f).engineValue, 2);
    EXPECT_EQ (ChoiceTables::lfoWave.indexFor (7.0f), 5);
}
