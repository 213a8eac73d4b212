// The parameter table on its own: texts and typed texts for every row, in every context
// the engine can give them.

#include "engine/ParameterTable.h"
#include "engine/SyncRates.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
namespace P = ParameterIndex;
using ParameterTable::Context;

// Builds 3 * 3 * 3 * 2 = 54 contexts. The bit fields hold one bit per rate: bit 0 for drift, bit 1
// for emphasis, bit 2 for vowel. The mixed values 2 and 5 give neighbouring rates different
// settings, which all-off and all-on values cannot do.
std::vector<Context> someContexts()
{
    std::vector<Context> contexts;

    for (int vowelCount : { 2, 7, 10 })
        for (int legacyBits : { 0, 2, 7 })
            for (int syncBits : { 0, 5, 7 })
                for (bool extendRate : { false, true })
                    contexts.push_back ({ vowelCount, legacyBits, extendRate, syncBits });

    return contexts;
}

// Names the context in failure messages, as the loops over contexts would otherwise not show which
// one failed.
juce::String describe (const Context& c)
{
    return "vowels " + juce::String (c.vowelCount) + ", legacy " + juce::String (c.legacyRateBits) + ", sync "
           + juce::String (c.syncBits) + (c.extendRate ? ", extended" : "");
}
} // namespace

TEST (ParameterTable, EveryChoiceAndOnlyChoicesReadAChoiceTable)
{
    for (int index = 0; index < P::count; ++index)
    {
        const auto& row = ParameterTable::getRow (index);
        // Comparing the two conditions catches both errors: a choice row without a table and a
        // table on a row of another kind.
        EXPECT_EQ (row.kind == ParameterTable::Kind::choice, row.choices != nullptr) << row.name;
    }
}

TEST (ParameterTable, EveryTextTypesBackToItself)
{
    for (const auto& context : someContexts())
    {
        for (int index = 0; index < P::count; ++index)
        {
            for (int step = 0; step <= 100; ++step)
            {
                const auto v = (float) step / 100.0f;
                const auto text = ParameterTable::getText (index, v, context);
                const auto back = ParameterTable::getValueForText (index, text, context);

                // Must stop the test here, because the optional is dereferenced below.
                ASSERT_TRUE (back.has_value())
                    << ParameterTable::getRow (index).name << " \"" << text << "\", " << describe (context);
                // Texts are compared rather than values, since many values can share one text: 101
                // steps over a short list of choices must repeat. The typed value is limited to
                // 0..1 before it is read back.
                EXPECT_EQ (ParameterTable::getText (index, juce::jlimit (0.0f, 1.0f, *back), context), text)
                    << ParameterTable::getRow (index).name << " at " << v << ", " << describe (context);
            }
        }
    }
}

TEST (ParameterTable, EveryTypedDegreeReadsBackAsTyped)
{
    for (const auto index : { P::driftLfoPhase, P::emphasisLfoPhase })
    {
        for (int degrees = 0; degrees <= 360; ++degrees)
        {
            const auto value = ParameterTable::getValueForText (index, juce::String (degrees), {});
            ASSERT_TRUE (value.has_value());
            // The number is typed bare and comes back with the degree sign, so 90 must give 90 and
            // the sign, not 89 or 91 through rounding.
            EXPECT_EQ (ParameterTable::getText (index, juce::jlimit (0.0f, 1.0f, *value), {}),
                       juce::String (degrees) + juce::String::fromUTF8 ("\xc2\xb0"));
        }
    }
}

TEST (ParameterTable, EachRateReadsItsOwnColumnsSyncAndScale)
{
    const int rates[] { P::driftLfoRate, P::emphasisLfoRate, P::vowelLfoRate };
    const auto v = 0.5f; // "1/4" on the older scale, "1/8D" on the 20-rate one

    for (int column = 0; column < 3; ++column)
    {
        Context context;
        context.syncBits = 7;
        // For column 1 this is binary 010: the emphasis rate alone uses the older scale, and the
        // other two must not pick up its bit.
        context.legacyRateBits = 1 << column;

        for (int other = 0; other < 3; ++other)
        {
            SCOPED_TRACE (ParameterTable::getRow (rates[other]).name);
            EXPECT_EQ (ParameterTable::getText (rates[other], v, context), other == column ? "1/4" : "1/8D");
        }

        // Only this column free-running: the others stay synced.
        context.syncBits = 7 & ~(1 << column);

        for (int other = 0; other < 3; ++other)
            EXPECT_EQ (ParameterTable::getText (rates[other], v, context).endsWith ("Hz"), other == column)
                << ParameterTable::getRow (rates[other]).name;
    }
}
