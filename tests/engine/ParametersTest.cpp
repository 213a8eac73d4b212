/*
 * Pins down how the plug-in's parameters look and behave to a host: names, defaults, the text
 * shown for a value, the value read from typed text, and what is stored after a set. The fixture
 * reaches parameters by index, so values go in through setValue and come back as text, as a stored
 * value or in an editor snapshot. Some texts depend on other parameters: the sync switches change
 * how LFO rates read, and Vowel Amount changes the range of the vowel texts. Tests therefore set
 * those parameters before asking for such a text.
 */
#include "engine/TessaraAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
namespace P = ParameterIndex;

class Parameters : public ::testing::Test
{
protected:
    FloatParameter& parameter (int index) { return processor.getParameterAt (index); }

    // Sets the value and then asks for the current text, so the answer reflects what was stored
    // after clamping or snapping. The parameter keeps the new value for later calls in the same
    // test.
    juce::String textAfterSetting (int index, float value)
    {
        parameter (index).setValue (value);
        return parameter (index).getCurrentValueAsText();
    }

    // The callback lock is held while the snapshot is taken. It is returned by value, so the tests
    // read their own copy after the lock is released.
    EditorSnapshot snapshot()
    {
        const juce::ScopedLock sl (processor.getCallbackLock());
        return processor.getEditorSnapshot();
    }

    // Google Test builds a new fixture for every TEST_F, so a parameter changed in one test is
    // back at its default in the next.
    TessaraAudioProcessor processor;
};

// juce::String's plain const char* constructor expects ASCII, so texts with other signs in them
// have to go through fromUTF8.
juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}
} // namespace

TEST_F (Parameters, NamesAndDefaultsAsTheHostSeesThem)
{
    struct Row
    {
        const char* name;
        float defaultValue;
    };

    // The order matters: row i is compared with the parameter at index i, and a host finds
    // parameters by that position. A new parameter needs its row at the place that matches its
    // index.
    const Row rows[] = {
        { "Drift Amount", 0.5f },
        { "Drift Range", 0.5f },
        { "Drift Polarity", 1.0f },
        { "Drift LFO Rate", 0.5f },
        { "Drift LFO Amount", 0.5f },
        { "Drift LFO Phase", 0.0f },
        { "Drift LFO Wave", 0.5f },
        { "Drift LFO Sync", 0.0f },
        { "Drift LFO Power", 0.0f },
        { "Emphasis", 1.0f },
        { "Formant 1 Gain", 0.675f },
        { "Formant 2 Gain", 0.675f },
        { "Formant 3 Gain", 0.675f },
        { "Formant 1 Power", 1.0f },
        { "Formant 2 Power", 1.0f },
        { "Formant 3 Power", 1.0f },
        { "Emphasis LFO Rate", 0.5f },
        { "Emphasis LFO Amount", 0.5f },
        { "Emphasis LFO Phase", 0.0f },
        { "Emphasis LFO Wave", 0.5f },
        { "Emphasis LFO Sync", 0.0f },
        { "Emphasis LFO Power", 0.0f },
        { "Vowel", 0.5f },
        { "Vowel Amount", 0.5f },
        { "Vowel LFO Rate", 0.5f },
        { "Vowel LFO Amount", 0.5f },
        { "Vowel LFO Phase", 0.0f },
        { "Vowel LFO Wave", 0.5f },
        { "Vowel LFO Sync", 0.0f },
        { "Vowel LFO Power", 0.0f },
        { "Genre", 0.0f },
        { "Smooth", 0.5f },
        { "Gain", 0.5f },
        { "Mix", 0.5f },
        { "Bypass", 0.0f },
        { "Stereo Width", 0.5f },
        { "Vowel Spread", 0.5f },
        { "Vowel Size", 0.5f },
        { "Soft Clip", 1.0f },
    };

    const auto& all = processor.getParameters();
    // Fatal on purpose: the loop below indexes rows by the processor's parameter count, so a
    // mismatch would read past the end of the table.
    ASSERT_EQ (all.size(), (int) std::size (rows));

    for (int i = 0; i < all.size(); ++i)
    {
        SCOPED_TRACE (rows[i].name);
        EXPECT_EQ (all[i]->getName (4), rows[i].name); // the length limit is not applied
        EXPECT_FLOAT_EQ (all[i]->getDefaultValue(), rows[i].defaultValue);
        EXPECT_FLOAT_EQ (all[i]->getValue(), rows[i].defaultValue);
        EXPECT_TRUE (all[i]->isAutomatable());
        EXPECT_EQ (all[i]->getLabel(), "");
        // Soft Clip is the one switch that is declared as such to the host, with two steps. Power,
        // Sync and Bypass also show on and off, yet they are reported as continuous with JUCE's
        // default step count.
        EXPECT_EQ (all[i]->isDiscrete(), i == P::softClip);
        EXPECT_EQ (all[i]->isBoolean(), i == P::softClip);
        EXPECT_EQ (all[i]->getNumSteps(), i == P::softClip ? 2 : juce::AudioProcessor::getDefaultNumParameterSteps());
        EXPECT_EQ (all[i]->getVersionHint(), i == P::softClip ? 2 : 1);
    }
}

TEST_F (Parameters, TextsAfterSetValue)
{
    struct Row
    {
        int index;
        float value;
        // A juce::String rather than a const char*, because some rows hold UTF-8 text built by
        // utf8().
        juce::String text;
    };

    // Percentages are cut, not rounded: Mix at 0.999 gives 99%. Vowel Amount runs from 2 to 10, so
    // 0.874 gives 2 + 6.99, shown as 8. The free-running rate is logarithmic: 0.5 is 10 Hz,
    // halfway in powers of ten between 0.1 and 1000. Some rows sit on either side of a limit, such
    // as 0.989 for "inv saw" and 0.99 for "random". Bypass reads the other way round from the
    // other switches: 0 shows "on" and 1 shows "off".
    const Row rows[] = {
        { P::driftAmount, 0.5f, "50%" },
        { P::mix, 0.999f, "99%" },
        { P::driftRange, 0.5f, "500Hz" },
        { P::driftRange, 0.0f, "0Hz" },
        { P::driftPolarity, 0.0f, "+" },
        { P::driftPolarity, 0.5f, "-" },
        { P::driftPolarity, 1.0f, utf8 ("\xc2\xb1") },
        { P::driftLfoRate, 0.0f, "0.10Hz" },
        { P::driftLfoRate, 0.5f, "10.00Hz" },
        { P::driftLfoRate, 1.0f, "1000.0Hz" },
        { P::driftLfoPhase, 0.5f, utf8 ("180\xc2\xb0") },
        { P::driftLfoWave, 0.0f, "sine" },
        { P::driftLfoWave, 0.3f, "triangle" },
        { P::driftLfoWave, 0.5f, "square" },
        { P::emphasisLfoWave, 0.6f, "saw" },
        { P::driftLfoWave, 0.989f, "inv saw" },
        { P::driftLfoWave, 0.99f, "random" },
        { P::vowelLfoWave, 0.0f, "clockwise" },
        { P::vowelLfoWave, 0.2f, "inv clockwise" },
        { P::vowelLfoWave, 0.4f, "clockwise loop" },
        { P::vowelLfoWave, 0.6f, "inv clockwise loop" },
        { P::vowelLfoWave, 0.8f, "random" },
        { P::formant1Gain, 0.0f, "-inf dB" },
        { P::formant2Gain, 0.675f, "0.0dB" },
        { P::formant3Gain, 1.0f, "+6.0dB" },
        { P::gain, 0.25f, "-12.0dB" },
        { P::gain, 0.5f, "0.0dB" },
        { P::gain, 1.0f, "+12.0dB" },
        { P::vowelAmount, 0.0f, "2" },
        { P::vowelAmount, 0.5f, "6" },
        { P::vowelAmount, 0.874f, "8" },
        { P::vowelAmount, 1.0f, "10" },
        { P::genre, 0.0f, "Male" },
        { P::genre, 0.3f, "Female" },
        { P::genre, 0.5f, "Child" },
        { P::genre, 1.0f, "Custom" },
        { P::bypass, 0.0f, "on" },
        { P::bypass, 1.0f, "off" },
        { P::stereoWidth, 0.0f, "mono" },
        { P::stereoWidth, 0.5f, "off" },
        { P::stereoWidth, 0.505f, "off" },
        { P::stereoWidth, 0.51f, "51%" },
        { P::stereoWidth, 1.0f, "wide" },
        { P::vowelSpread, 0.5f, "normal" },
        { P::vowelSpread, 0.625f, "+25%" },
        { P::vowelSpread, 0.3f, "-40%" },
        { P::vowelSize, 1.0f, "+7.0 st" },
        { P::vowelSize, 0.5f, "0.0 st" },
        { P::vowelSize, 0.25f, "-3.5 st" },
        { P::softClip, 1.0f, "On" },
        { P::softClip, 0.0f, "Off" },
        { P::formant1Power, 1.0f, "on" },
        { P::driftLfoSync, 0.0f, "off" },
        { P::smooth, 0.5f, "50%" },
    };

    // The rows run in order on one processor, so earlier values stay in force. The rate rows read
    // in Hz because the sync switch is still at its default of 0.
    for (const auto& row : rows)
        EXPECT_EQ (textAfterSetting (row.index, row.value), row.text)
            << parameter (row.index).getName (100) << " at " << row.value;
}

TEST_F (Parameters, TextsDescribeTheValueAskedFor)
{
    // Hosts ask for texts of values other than the current one.
    parameter (P::driftRange).setValue (0.1f);
    // The stored 0.1 would read as 100Hz, so a text built from the stored value instead of the
    // argument shows up here.
    EXPECT_EQ (parameter (P::driftRange).getText (0.75f, 100), "750Hz");

    parameter (P::gain).setValue (0.5f);
    EXPECT_EQ (parameter (P::gain).getText (1.0f, 100), "+12.0dB");

    parameter (P::driftLfoRate).setValue (0.0f);
    EXPECT_EQ (parameter (P::driftLfoRate).getText (0.5f, 100), "10.00Hz");

    // With the amount at 0 there are two vowels, and the text for 1.0 must still be 10 rather than
    // the current count.
    parameter (P::vowelAmount).setValue (0.0f);
    EXPECT_EQ (parameter (P::vowelAmount).getText (1.0f, 100), "10");
}

TEST_F (Parameters, EveryTextReadsBackToTheSameText)
{
    // Both ends are included along with uneven values in between, so that texts which round or cut
    // the value are covered too.
    const float values[] = { 0.0f, 0.07f, 0.19f, 0.25f, 0.33f, 0.5f, 0.66f, 0.675f, 0.8f, 0.99f, 1.0f };

    for (auto syncOn : { false, true })
    {
        // The sync switches are set before any text is requested, because a synced rate reads as a
        // note name and a free one as a frequency. Both readings have to survive the round trip.
        for (int sync : { P::driftLfoSync, P::emphasisLfoSync, P::vowelLfoSync })
            parameter (sync).setValue (syncOn ? 1.0f : 0.0f);

        for (int index = 0; index < P::count; ++index)
        {
            auto& p = parameter (index);

            for (auto v : values)
            {
                const auto text = p.getText (v, 100);
                const auto back = p.getValueForText (text);
                // Texts are compared, not values, because a text is coarser than the value behind
                // it: Mix at 0.675 shows 67%, which reads back as about 0.67 and shows 67% again.
                // The limit is needed since getValueForText may return something outside 0 to 1.
                EXPECT_EQ (p.getText (juce::jlimit (0.0f, 1.0f, back), 100), text)
                    << p.getName (100) << " at " << v << (syncOn ? " (synced)" : "");
            }
        }
    }
}

TEST_F (Parameters, TextWithoutANumberOrAWordOfItsOwnChangesNothing)
{
    for (bool syncOn : { false, true })
    {
        for (int sync : { P::driftLfoSync, P::emphasisLfoSync, P::vowelLfoSync })
            parameter (sync).setValue (syncOn ? 1.0f : 0.0f);

        for (int index = 0; index < P::count; ++index)
        {
            auto& p = parameter (index);
            // Soft Clip snaps to 0 or 1, so 0.37 would be stored as 0, and a reader that answers 0
            // for any unreadable text would then pass unnoticed. Starting it at 1 rules that out.
            p.setValue (index == P::softClip ? 1.0f : 0.37f);
            const auto current = p.getValue();

            // The text "x12" does contain digits, but a number counts only at the start of the
            // text. The lone point, sign and unit check that part of a number is not taken for
            // zero.
            for (const auto* text : { "abc", "", "  ", ".", "-.", "x12", "dB", "%" })
                EXPECT_EQ (p.getValueForText (text), current)
                    << p.getName (100) << " <- \"" << text << "\"" << (syncOn ? " (synced)" : "");
        }
    }

    // A number is read as before, with or without its sign, space or unit.
    EXPECT_FLOAT_EQ (parameter (P::mix).getValueForText (" 25%"), 0.25f);
    // Mix is typed in percent, so .5 means half a percent and not half of the range.
    EXPECT_FLOAT_EQ (parameter (P::mix).getValueForText (".5"), 0.005f);
    EXPECT_FLOAT_EQ (parameter (P::mix).getValueForText ("-10"), -0.1f); // clamped by setValue
    EXPECT_FLOAT_EQ (parameter (P::formant1Gain).getValueForText ("-inf"), 0.0f);
}

TEST_F (Parameters, ValuesForTypedTexts)
{
    struct Row
    {
        int index;
        const char* text;
        float value;
    };

    // Reading a text does not always limit the result: "150%" gives 1.5, while "2000Hz" already
    // comes back as 1.0. Decibel rows differ slightly from the position that shows the same text,
    // because the text is rounded: Gain at 0.25 shows -12.0dB, but "-12dB" reads as 0.25059. Words
    // are matched without regard to case or outer spaces, as " Mono " and "OFF" show. Vowel Size
    // accepts "large" for 0 and "small" for 1, although its numbers rise towards 1.
    const Row rows[] = {
        { P::driftAmount, "25", 0.25f },
        { P::driftAmount, "150%", 1.5f }, // clamped later by setValue
        { P::driftRange, "2000Hz", 1.0f },
        { P::driftLfoRate, "10Hz", 0.5f },
        { P::driftLfoRate, "0", 0.0f },
        { P::driftLfoRate, "-3", 0.0f },
        { P::driftLfoRate, "abc", 0.5f }, // no number: unchanged
        { P::driftLfoPhase, "90", 0.25f },
        { P::formant1Gain, "0dB", 0.675f },
        { P::formant1Gain, "-inf dB", 0.0f },
        { P::formant1Gain, "+6.0dB", 0.99846f }, // 6 dB is a gain of 1.995, not quite 2
        { P::gain, "+12dB", 0.99685f },
        { P::gain, "-12dB", 0.25059f },
        { P::vowelAmount, "6", 0.5f },
        { P::stereoWidth, " Mono ", 0.0f },
        { P::stereoWidth, "wide", 1.0f },
        { P::stereoWidth, "75", 0.75f },
        { P::vowelSpread, "normal", 0.5f },
        { P::vowelSpread, "+50%", 0.75f },
        { P::vowelSize, "large", 0.0f },
        { P::vowelSize, "small", 1.0f },
        { P::vowelSize, "+7 st", 1.0f },
        { P::softClip, "On", 1.0f },
        { P::softClip, "on", 1.0f }, // its words in either case
        { P::softClip, "OFF", 0.0f },
        { P::softClip, "0", 0.0f },
        { P::softClip, "1", 1.0f },
        { P::genre, "Child", 0.5f },
        { P::bypass, "off", 1.0f },
        { P::formant2Power, "off", 0.0f },
    };

    // The tolerance covers expected values written with five decimals, and it is still fine enough
    // to tell 0.25059 from 0.25.
    for (const auto& row : rows)
        EXPECT_NEAR (parameter (row.index).getValueForText (row.text), row.value, 1.0e-4f)
            << parameter (row.index).getName (100) << " <- \"" << row.text << "\"";
}

TEST_F (Parameters, SyncedRateNamesLookUpTheirRow)
{
    // Sync has to be on before the texts are read, otherwise the rate would be taken as a
    // frequency in Hz.
    parameter (P::driftLfoSync).setValue (1.0f);
    parameter (P::driftLfoRate).setValue (0.3f);

    // The synced names are spread evenly over 0 to 1 in steps of 1/19, so there are twenty of
    // them. "1/4" is at position 9, which gives 9 / 19, about 0.474; "4 BARS" is at position 0 and
    // "1/32T" at position 19.
    EXPECT_FLOAT_EQ (parameter (P::driftLfoRate).getValueForText ("1/4"), 9.0f / 19.0f);
    EXPECT_FLOAT_EQ (parameter (P::driftLfoRate).getValueForText ("1/5"), 0.3f); // unknown: unchanged
    EXPECT_EQ (parameter (P::driftLfoRate).getText (9.0f / 19.0f, 100), "1/4");
    EXPECT_EQ (parameter (P::driftLfoRate).getText (0.0f, 100), "4 BARS");
    EXPECT_EQ (parameter (P::driftLfoRate).getText (1.0f, 100), "1/32T");
}

TEST_F (Parameters, SetValueClampsAndSnaps)
{
    struct Row
    {
        int index;
        float in, stored;
    };

    // Soft Clip snaps at one half, with 0.5 itself counting as on. Drift Amount is there to show
    // that an ordinary value in range is stored exactly as given.
    const Row rows[] = { { P::mix, 1.3f, 1.0f },      { P::mix, -0.2f, 0.0f },      { P::softClip, 0.49f, 0.0f },
                         { P::softClip, 0.5f, 1.0f }, { P::softClip, 0.51f, 1.0f }, { P::driftAmount, 0.3f, 0.3f } };

    for (const auto& row : rows)
    {
        parameter (row.index).setValue (row.in);
        EXPECT_EQ (parameter (row.index).getValue(), row.stored)
            << parameter (row.index).getName (100) << " " << row.in;
    }
}

TEST_F (Parameters, NonFiniteValuesChangeNothing)
{
    // A value away from both ends and from the default of 0.5, so that clamping an infinity to 0
    // or 1, or falling back to the default, would be noticed.
    parameter (P::mix).setValue (0.3f);

    for (auto bad : { std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity() })
    {
        parameter (P::mix).setValue (bad);
        EXPECT_FLOAT_EQ (parameter (P::mix).getValue(), 0.3f);
    }
}

TEST_F (Parameters, VowelAmountKeepsTheVowelInRange)
{
    // The default amount of 0.5 gives 2 + 4 = 6 vowels, so Vowel at 1.0 picks the last index, 5.
    EXPECT_EQ (snapshot().vowelCount, 6);

    parameter (P::vowel).setValue (1.0f);
    EXPECT_EQ (snapshot().vowelIndex, 5);

    // Fewer vowels: "Vowel" is set again to its own value through the re-entrant lock.
    parameter (P::vowelAmount).setValue (0.0f);
    EXPECT_EQ (snapshot().vowelCount, 2);
    EXPECT_EQ (snapshot().vowelIndex, 1);
    EXPECT_EQ (processor.getDisplayedVowel(), 1);

    // Vowel still holds 1.0, so with ten vowels it points to index 9. Had the earlier drop to two
    // vowels rewritten its value, the index would not grow back to the end.
    parameter (P::vowelAmount).setValue (1.0f);
    EXPECT_EQ (snapshot().vowelCount, 10);
    EXPECT_EQ (snapshot().vowelIndex, 9);
}

TEST_F (Parameters, VowelIndexTextsFollowTheCount)
{
    parameter (P::vowelAmount).setValue (1.0f); // 10 vowels

    // The vowel texts do not count alike: Vowel shows a zero-based index up to 9, while the LFO's
    // amount shows a count up to 10 and its phase starts at 1.
    EXPECT_EQ (parameter (P::vowel).getText (1.0f, 100), "9");
    EXPECT_EQ (parameter (P::vowelLfoAmount).getText (1.0f, 100), "10");
    EXPECT_EQ (parameter (P::vowelLfoPhase).getText (0.0f, 100), "1");
    EXPECT_EQ (parameter (P::vowelLfoPhase).getValueForText ("1"), 0.0f);
    // Goes from text to value and back, because "4" has no round value to compare with; what
    // matters is that it lands on the same step.
    EXPECT_EQ (parameter (P::vowelLfoPhase).getText (parameter (P::vowelLfoPhase).getValueForText ("4"), 100), "4");
}

TEST_F (Parameters, WaveChoicesReachTheEngine)
{
    parameter (P::driftLfoWave).setValue (0.8f);
    parameter (P::emphasisLfoWave).setValue (1.0f);
    parameter (P::vowelLfoWave).setValue (0.8f);

    const auto s = snapshot();
    // The engine's shape id is not the position in the list: 0.8 is position 4 but id 7, and 1.0
    // is position 5 but id 4. For the vowel LFO at 0.8, the mode and the position are both 4.
    EXPECT_EQ (s.driftShapeId, 7);
    EXPECT_EQ (s.driftWaveIndex, 4);
    EXPECT_EQ (s.emphasisShapeId, 4);
    EXPECT_EQ (s.emphasisWaveIndex, 5);
    EXPECT_EQ (s.vowelLfoMode, 4);
    EXPECT_EQ (s.vowelWaveIndex, 4);
}
