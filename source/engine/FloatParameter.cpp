/*
 * Turns a normalised parameter value into display text and typed text back into a value, and hands
 * new values to the processor. setValue limits and stores the value first, then applies it under
 * the callback lock. getText and getValueForText both switch on the table index and mirror each
 * other, so a change to a range, word or rounding in one needs its counterpart in the other. Texts
 * for rates and vowels also depend on the owner's current sync, rate range and vowel count, so the
 * same value can read differently later.
 */
#include "engine/FloatParameter.h"

#include "engine/ParameterCurves.h"
#include "engine/SyncRates.h"
#include "engine/TessaraAudioProcessor.h"

#include <cmath>

namespace
{
using namespace ParameterIndex;

struct Choice
{
    const char* text;
    double from;
};

// Choice texts and the value each band starts at; the last band whose start the
// value reaches wins.
constexpr Choice lfoWaveChoices[] = { { "sine", 0.0 }, { "triangle", 0.19 }, { "square", 0.39 },
                                      { "saw", 0.59 }, { "inv saw", 0.79 },  { "random", 0.99 } };
constexpr Choice vowelWaveChoices[] = { { "clockwise", 0.0 },
                                        { "inv clockwise", 0.19 },
                                        { "clockwise loop", 0.39 },
                                        { "inv clockwise loop", 0.59 },
                                        { "random", 0.79 } };

template <size_t N>
juce::String choiceText (const Choice (&choices)[N], float v)
{
    size_t chosen = 0;

    // The loop runs to the end because a later start overrides an earlier one, so the starts must
    // ascend. For 0.5, the starts 0, 0.19 and 0.39 are reached and "square" wins; a value that
    // reaches none keeps the first choice.
    for (size_t i = 0; i < N; ++i)
        if (static_cast<double> (v) >= choices[i].from)
            chosen = i;

    return choices[chosen].text;
}

/** A value well inside the band of a choice text, or a negative number for an unknown text. */
template <size_t N>
float choiceValue (const Choice (&choices)[N], const juce::String& text)
{
    const auto t = text.trim();

    for (size_t i = 0; i < N; ++i)
    {
        if (t.equalsIgnoreCase (choices[i].text))
        {
            if (i == 0)
                return 0.0f;

            if (i == N - 1)
                return 1.0f;

            // The midpoint between this start and the next keeps clear of rounding at the edges:
            // "triangle" gives (0.19 + 0.39) / 2 = 0.29. The first and last choices use the ends
            // of the range instead.
            return static_cast<float> ((choices[i].from + choices[i + 1].from) * 0.5);
        }
    }

    return -1.0f;
}

// Names the switches that share the plain "on" and "off" texts. Soft clip and bypass are absent
// because their wording differs and has its own cases.
bool isToggle (int index)
{
    switch (index)
    {
        case driftLfoSync:
        case driftLfoPower:
        case formant1Power:
        case formant2Power:
        case formant3Power:
        case emphasisLfoSync:
        case emphasisLfoPower:
        case vowelLfoSync:
        case vowelLfoPower:
            return true;
        default:
            return false;
    }
}

// The result picks both the entry in the columns table and the bit in the legacy rate mask. Any
// index other than the first two gives 2, so only a rate index may be passed.
int columnOfRate (int index)
{
    return index == driftLfoRate ? 0 : (index == emphasisLfoRate ? 1 : 2);
}

juce::String decibelText (float gain)
{
    auto t = juce::String (juce::Decibels::gainToDecibels (gain, -100.0f), 1);

    // The sign is decided from the rounded text, so a gain slightly above unity that shows as 0.0
    // gets no plus.
    if (t.getFloatValue() > 0.0f)
        return "+" + t + "dB";

    // Silence comes out at the -100 floor, and is shown as "-inf dB".
    if (t.contains ("-100"))
        t = "-inf ";

    return t + "dB";
}

float gainForDecibelText (const juce::String& text, float maxGain)
{
    if (text.trim().startsWithIgnoreCase ("-inf"))
        return 0.0f;

    const auto d = text.getFloatValue();
    // Twenty decibels are a factor of ten, so -20 gives 0.1. From -100 down the gain is zero, to
    // match the floor used for display.
    const auto g = d <= -100.0f ? 0.0f : std::pow (10.0f, d * 0.05f);
    return juce::jmin (g, maxGain);
}

/** The normalised value whose truncated index over a range of count entries is k. */
float valueForIndex (int k, int count)
{
    // A count below 2 is caught here, which also keeps the division below from dividing by zero.
    if (k <= 0 || count < 2)
        return 0.0f;

    // The last index returns exactly 1, as the small offset below would push it past the range.
    if (k >= count - 1)
        return 1.0f;

    // The offset keeps rounding from dropping the truncated product to k - 1. With k = 1 and count
    // = 4 the value is about 0.33334, and times 3 it truncates to 1.
    return static_cast<float> (k) / static_cast<float> (count - 1) + 1.0e-5f;
}

int roundHalfToEven (double x)
{
    // In the default rounding mode a tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives
    // 4.
    return static_cast<int> (std::nearbyint (x));
}

/** Whether a text begins with a number (after spaces and a sign), as typed values do. */
bool startsWithNumber (const juce::String& text)
{
    auto t = text.trimStart();

    if (t.startsWithChar ('+') || t.startsWithChar ('-'))
        t = t.substring (1);

    // An empty text yields a zero character here and so counts as no number; ".5" passes through
    // the second test.
    return juce::CharacterFunctions::isDigit (t[0]) || (t[0] == '.' && juce::CharacterFunctions::isDigit (t[1]));
}
} // namespace

//==============================================================================
FloatParameter::FloatParameter (float defaultVal,
                                const juce::String& parameterName,
                                int indexInTable,
                                TessaraAudioProcessor& p)
    : juce::AudioProcessorParameter (parameterName == "Soft Clip" ? 2 : 1)
    , defaultValue (defaultVal)
    , value (defaultVal)
    , index (indexInTable)
    , name (parameterName)
    , attributeName (parameterName.removeCharacters (" "))
    , owner (p)
{
}

float FloatParameter::getValue() const
{
    return getCurrentValue();
}

void FloatParameter::setValue (float newValue)
{
    // A value that is not a number changes nothing: no NaN ever reaches the engine.
    if (! std::isfinite (newValue))
        return;

    auto v = juce::jlimit (0.0f, 1.0f, newValue);

    // Snapped before it is stored, so a reader gets back exactly 0 or 1; 0.5 itself counts as on.
    if (index == softClip)
        v = v < 0.5f ? 0.0f : 1.0f;

    value.store (v, std::memory_order_relaxed);

    // The engine takes the value stored last, not v: when two threads set the parameter
    // at once, the one that stores first may be the last to get the lock, and must not
    // leave the engine at a value the parameter no longer holds.
    const juce::ScopedLock sl (owner.getCallbackLock());
    owner.applyParameter (index, value.load (std::memory_order_relaxed));
}

float FloatParameter::getDefaultValue() const
{
    return defaultValue.load (std::memory_order_relaxed);
}

juce::String FloatParameter::getName (int) const
{
    return name;
}

juce::String FloatParameter::getLabel() const
{
    // Empty because getText already puts the unit into the text.
    return {};
}

int FloatParameter::getNumSteps() const
{
    return index == softClip ? 2 : juce::AudioProcessor::getDefaultNumParameterSteps();
}

bool FloatParameter::isDiscrete() const
{
    return index == softClip;
}

bool FloatParameter::isBoolean() const
{
    return index == softClip;
}

// Formats the v it is given, not the stored value, so a value can be previewed without being set.
juce::String FloatParameter::getText (float v, int) const
{
    if (isToggle (index))
        return v >= 0.5f ? "on" : "off";

    switch (index)
    {
        case driftAmount:
        case driftLfoAmount:
        case emphasis:
        case emphasisLfoAmount:
        case smooth:
        case mix:
            // The percentage is truncated, not rounded: 0.999 reads "99%".
            return juce::String (static_cast<int> (v * 100.0f)) + "%";

        case driftRange:
            return juce::String (static_cast<int> (v * 1000.0f)) + "Hz";

        case driftPolarity:
            if (v < 0.33f)
                return "+";
            if (v < 0.66f)
                return "-";
            if (v < 1.1f)
                return juce::String::fromUTF8 ("\xc2\xb1");
            return "NA";

        case driftLfoRate:
        case emphasisLfoRate:
        case vowelLfoRate:
        {
            const auto column = columnOfRate (index);

            // With sync on, the value names a note length, and the column's legacy bit selects
            // which set of rates it is read from.
            if (owner.getParameterValue (ParameterIndex::columns[(size_t) column].sync) >= 0.5f)
                return SyncRates::getSyncRateName (v, (owner.getLegacyRateBits() & (1 << column)) != 0);

            const auto hz = ParameterCurves::freeRate (v, owner.isExtendRate());
            return juce::String (hz, hz < 100.0f ? 2 : 1) + "Hz";
        }

        case driftLfoPhase:
        case emphasisLfoPhase:
            return juce::String (static_cast<int> (v * 360.0f)) + juce::String::fromUTF8 ("\xc2\xb0");

        case driftLfoWave:
        case emphasisLfoWave:
            return choiceText (lfoWaveChoices, v);

        case vowelLfoWave:
            return choiceText (vowelWaveChoices, v);

        case formant1Gain:
        case formant2Gain:
        case formant3Gain:
            return decibelText (ParameterCurves::formantGain (v));

        case gain:
        {
            auto text = decibelText (ParameterCurves::outputGain (v));
            // Only the text is changed here; the gain itself stays as it is.
            return text.startsWith ("-6.1") ? text.replace ("-6.1", "-6.0") : text;
        }

        case vowel:
        {
            const auto count = owner.getVowelCount();
            // This text counts from 0, unlike the vowel LFO texts below, which count from 1. With
            // 5 vowels, 0.5 gives 4 * 0.5 = 2.
            return juce::String (juce::jlimit (0, count - 1, static_cast<int> (static_cast<float> (count - 1) * v)));
        }

        case vowelAmount:
            return juce::String (ParameterCurves::vowelCountFor (v));

        case vowelLfoAmount:
        case vowelLfoPhase:
            return juce::String (static_cast<int> (static_cast<float> (owner.getVowelCount() - 1) * v) + 1);

        case genre:
            if (v < 0.25f)
                return "Male";
            if (v < 0.5f)
                return "Female";
            if (v < 0.75f)
                return "Child";
            if (v < 1.1f)
                return "Custom";
            return "NA";

        case bypass:
            // The words run opposite to the other switches: a value below 0.5 reads "on".
            // getValueForText turns them round in the same way.
            return v < 0.5f ? "on" : "off";

        case stereoWidth:
        {
            // The words match the truncated percentage, so anything from 0.50 to just under 0.51
            // reads "off".
            const auto p = static_cast<int> (v * 100.0f);

            if (p == 0)
                return "mono";
            if (p == 50)
                return "off";
            if (p == 100)
                return "wide";
            return juce::String (p) + "%";
        }

        case vowelSpread:
        {
            // The middle of the range is zero and the ends are -100 and +100, so 0.75 reads
            // "+50%".
            const auto s = roundHalfToEven ((static_cast<double> (v) - 0.5) * 200.0);
            return s == 0 ? juce::String ("normal") : (s > 0 ? "+" : "") + juce::String (s) + "%";
        }

        case vowelSize:
        {
            // Counts tenths of a semitone from -70 to 70, so 0.75 gives 35 and reads "+3.5 st".
            // Rounding to whole tenths first lets the sign test agree with the digits shown.
            const auto s = roundHalfToEven ((static_cast<double> (v) - 0.5) * 140.0);
            return (s > 0 ? "+" : "") + juce::String (s / 10.0, 1) + " st";
        }

        case softClip:
            return v >= 0.5f ? "On" : "Off";

        default:
            return {};
    }
}

float FloatParameter::getValueForText (const juce::String& text) const
{
    // Text that is neither one of the parameter's own words ("on", "Male", "mono",
    // "-inf dB"...) nor a number leaves the value as it is.
    const auto number = text.getFloatValue();
    const auto hasNumber = startsWithNumber (text);
    const auto lower = text.trim().toLowerCase();

    if (isToggle (index))
    {
        // Words are tried before numbers; a number then switches at 0.5, the threshold getText
        // uses.
        if (lower == "on" || lower == "off")
            return lower == "on" ? 1.0f : 0.0f;

        return hasNumber ? (number >= 0.5f ? 1.0f : 0.0f) : getValue();
    }

    switch (index)
    {
        case driftAmount:
        case driftLfoAmount:
        case emphasis:
        case emphasisLfoAmount:
        case smooth:
        case mix:
            // Not limited here: "150" gives 1.5, which setValue brings down to 1.
            return hasNumber ? number / 100.0f : getValue();

        case driftRange:
            return hasNumber ? juce::jlimit (0.0f, 1000.0f, number) / 1000.0f : getValue();

        case driftPolarity:
        {
            const auto t = text.trim();

            if (t == "+")
                return 0.0f;
            if (t == "-")
                return 0.5f;
            if (t == juce::String::fromUTF8 ("\xc2\xb1"))
                return 1.0f;
            return getValue();
        }

        case driftLfoRate:
        case emphasisLfoRate:
        case vowelLfoRate:
        {
            const auto column = columnOfRate (index);

            // Free rates are typed in hertz and synced rates by name, so the sync switch decides
            // how the text is read.
            if (owner.getParameterValue (ParameterIndex::columns[(size_t) column].sync) < 0.5f)
            {
                if (! hasNumber)
                    return getValue();

                // The logarithm below needs a positive number, so zero and less go to the bottom
                // of the range.
                if (number <= 0.0f)
                    return 0.0f;

                const auto extended = owner.isExtendRate();
                const auto lo = std::log (ParameterCurves::freeRateLow (extended));
                const auto hi = std::log (ParameterCurves::freeRateHigh (extended));
                // Places the rate by its logarithm, so equal ratios cover equal distances: in a
                // range of 1 to 100 Hz, 10 Hz would land at 0.5.
                return juce::jlimit (0.0f, 1.0f, (std::log (number) - lo) / (hi - lo));
            }

            const auto t = text.trim();

            if ((owner.getLegacyRateBits() & (1 << column)) != 0)
            {
                // The value comes from the position in legacyRows, not from the table row it
                // points to, so position 13 gives 1. The name must match in case as well.
                for (size_t i = 0; i < SyncRates::legacyRows.size(); ++i)
                    if (t == SyncRates::table[(size_t) SyncRates::legacyRows[i]].name)
                        return static_cast<float> (i) / 13.0f;
            }
            else
            {
                for (size_t i = 0; i < SyncRates::table.size(); ++i)
                    if (t == SyncRates::table[i].name)
                        return static_cast<float> (i) / 19.0f;
            }

            return getValue();
        }

        case driftLfoPhase:
        case emphasisLfoPhase:
            return hasNumber ? number / 360.0f : getValue();

        case driftLfoWave:
        case emphasisLfoWave:
        {
            const auto v = choiceValue (lfoWaveChoices, text);
            // A negative result marks an unknown word, and the current value is kept.
            return v < 0.0f ? getValue() : v;
        }

        case vowelLfoWave:
        {
            const auto v = choiceValue (vowelWaveChoices, text);
            return v < 0.0f ? getValue() : v;
        }

        case formant1Gain:
        case formant2Gain:
        case formant3Gain:
        {
            // "-inf" does not start with a digit, so it is let through by name.
            if (! hasNumber && ! lower.startsWith ("-inf"))
                return getValue();

            const auto g = gainForDecibelText (text, 6.0f);
            // The two branches meet at 0.675 for a gain of 1, which is 0 dB. Below that the square
            // root spreads out the quiet end: a gain of 0.25 gives 0.3375. Above it the scale is
            // linear, and a gain of 2 gives 1.
            return g > 1.0f ? (g - 1.0f) * 0.325f + 0.675f : std::sqrt (g) * 0.675f;
        }

        case gain:
        {
            if (! hasNumber && ! lower.startsWith ("-inf"))
                return getValue();

            const auto g = gainForDecibelText (text, 12.0f);
            // The same shape as for the formant gains, but with unity at 0.5: a gain of 0.25 gives
            // 0.25 and a gain of 4 gives about 1.
            return g > 1.0f ? (g - 1.0f) * 0.16666667f + 0.5f : std::sqrt (g) * 0.5f;
        }

        case vowel:
            // The number counts from 0, as in getText; "3" of 5 vowels gives 0.75 plus the small
            // offset.
            return hasNumber ? valueForIndex (static_cast<int> (number), owner.getVowelCount()) : getValue();

        case vowelAmount:
            // Counts from 2 to 10 map onto 0 to 1 in steps of an eighth: 6 gives 0.5.
            return hasNumber ? (number - 2.0f) * 0.125f : getValue();

        case vowelLfoAmount:
        case vowelLfoPhase:
            // The text is a 1-based vowel number.
            return hasNumber ? valueForIndex (static_cast<int> (number) - 1, owner.getVowelCount()) : getValue();

        case genre:
        {
            // The order sets the value, a quarter per entry, which is where getText starts each
            // band. The words must be lower case because they are compared with the lowered text.
            static constexpr const char* voices[] = { "male", "female", "child", "custom" };

            for (int i = 0; i < 4; ++i)
                if (lower == voices[i])
                    return static_cast<float> (i) * 0.25f;

            return getValue();
        }

        case bypass:
            if (lower == "on" || lower == "off")
                return lower == "on" ? 0.0f : 1.0f;
            // A number is taken as the raw value and not turned round like the words, so "1" gives
            // 1, which reads "off".
            return hasNumber ? (number >= 0.5f ? 1.0f : 0.0f) : getValue();

        case stereoWidth:
            if (lower == "mono")
                return 0.0f;
            if (lower == "off")
                return 0.5f;
            if (lower == "wide")
                return 1.0f;
            return hasNumber ? juce::jlimit (0.0f, 1.0f, number / 100.0f) : getValue();

        case vowelSpread:
            if (lower == "normal")
                return 0.5f;
            // Undoes the scale of getText: "+50%" gives 0.25 + 0.5 = 0.75.
            return hasNumber ? juce::jlimit (0.0f, 1.0f, number / 200.0f + 0.5f) : getValue();

        case vowelSize:
            if (lower == "normal")
                return 0.5f;
            // "large" is the lowest shift, -7 semitones, and "small" the highest, +7. These words
            // are accepted as input only; getText shows the number.
            if (lower == "large")
                return 0.0f;
            if (lower == "small")
                return 1.0f;
            return hasNumber ? juce::jlimit (0.0f, 1.0f, number / 14.0f + 0.5f) : getValue();

        case softClip:
            if (lower == "on")
                return 1.0f;
            if (lower == "off")
                return 0.0f;
            if (! hasNumber)
                return getValue();
            // The same threshold as in setValue, so the returned value is stored unchanged.
            return number < 0.5f ? 0.0f : 1.0f;

        default:
            return 0.0f;
    }
}
