/*
 * Turns normalised parameter values into display text and typed text back into values. A constant
 * table holds one row per parameter, and each row points to a pair of functions, one for each
 * direction. getText and getValueForText pick the row by index and pass that index on, so
 * functions shared by several rows can find their own choice table or LFO column. Nothing is
 * remembered between calls: whatever a text needs beyond its value arrives in the Context. A typed
 * text that a row cannot read gives an empty result instead of a guessed value.
 */
#include "engine/ParameterTable.h"

#include "engine/ParameterCurves.h"
#include "engine/SyncRates.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

namespace ParameterTable
{
namespace
{
/** Whether a text begins with a number (after spaces and a sign), as typed values do. */
bool startsWithNumber (const juce::String& text)
{
    auto t = text.trimStart();

    // Only one sign is skipped, so "-12dB" and "+.5" count as numbers, while "-inf" and "--3" do
    // not.
    if (t.startsWithChar ('+') || t.startsWithChar ('-'))
        t = t.substring (1);

    return juce::CharacterFunctions::isDigit (t[0]) || (t[0] == '.' && juce::CharacterFunctions::isDigit (t[1]));
}

// Ties go to the even neighbour under the default floating-point rounding mode: 0.5 gives 0 and
// 1.5 gives 2.
int roundHalfToEven (double x)
{
    return static_cast<int> (std::nearbyint (x));
}

// The value is worked out by the caller before this test, so it must be harmless to compute from a
// number of 0, which is what a text without digits gives.
TypedValue numberOr (const TypedText& t, float value)
{
    return t.hasNumber ? TypedValue (value) : std::nullopt;
}

//==============================================================================
juce::String percentText (int, float v, const Context&)
{
    // The cast cuts the fraction off instead of rounding, so 0.999 reads "99%" and only a full 1.0
    // reads "100%".
    return juce::String (static_cast<int> (v * 100.0f)) + "%";
}

TypedValue percentValue (int, const TypedText& t, const Context&)
{
    return numberOr (t, t.number / 100.0f);
}

juce::String toggleText (int, float v, const Context&)
{
    return v >= 0.5f ? "on" : "off";
}

// The words are compared in lower case and must be the whole text. Numbers switch at 0.5, the same
// threshold as in toggleText, and other words leave the value as it is.
TypedValue toggleValue (int, const TypedText& t, const Context&)
{
    if (t.lower == "on" || t.lower == "off")
        return t.lower == "on" ? 1.0f : 0.0f;

    return numberOr (t, t.number >= 0.5f ? 1.0f : 0.0f);
}

// The row must have a choice table, because the pointer is followed without a test. A value that
// falls in no band reads "NA".
juce::String choiceText (int index, float v, const Context&)
{
    const auto& choices = *getRow (index).choices;
    const auto i = choices.indexFor (v);
    return i < 0 ? juce::String ("NA") : juce::String::fromUTF8 (choices.bands[i].text);
}

TypedValue choiceValue (int index, const TypedText& t, const Context&)
{
    const auto& choices = *getRow (index).choices;
    const auto i = choices.indexForText (t.trimmed);
    // A matching name gives the band's own typedValue, which choiceText can then look up again by
    // value.
    return i < 0 ? std::nullopt : TypedValue (choices.bands[i].typedValue);
}

juce::String driftRangeText (int, float v, const Context&)
{
    return juce::String (ParameterCurves::driftRangeHz (v)) + "Hz";
}

TypedValue driftRangeValue (int, const TypedText& t, const Context&)
{
    return numberOr (t, ParameterCurves::driftRangeValue (t.number));
}

//==============================================================================
/** The LFO column (0 drift, 1 emphasis, 2 vowel) of a rate parameter. */
int columnOfRate (int index)
{
    int column = 0;

    // The search stops at 2 without testing that column, so the index must be one of the three
    // rate parameters; any other index would come out as the vowel column.
    while (column < 2 && ParameterIndex::columns[(size_t) column].rate != index)
        ++column;

    return column;
}

bool isSynced (int index, const Context& context)
{
    // Column c is tested with 1 << c, the layout that ParameterIndex::columnBit defines.
    return (context.syncBits & (1 << columnOfRate (index))) != 0;
}

bool isLegacy (int index, const Context& context)
{
    return (context.legacyRateBits & (1 << columnOfRate (index))) != 0;
}

juce::String rateText (int index, float v, const Context& context)
{
    if (isSynced (index, context))
        return SyncRates::getSyncRateName (v, isLegacy (index, context));

    const auto hz = ParameterCurves::freeRate (v, context.extendRate);
    // Two decimals below 100 Hz and one from there up.
    return juce::String (hz, hz < 100.0f ? 2 : 1) + "Hz";
}

// Must choose between sync and free in the same way as rateText, or a displayed text would not
// read back. Free rates come out within 0..1, so 5000 typed on the normal range gives 1.0.
TypedValue rateValue (int index, const TypedText& t, const Context& context)
{
    if (! isSynced (index, context))
        return numberOr (t, ParameterCurves::freeRateValue (t.number, context.extendRate));

    const auto legacy = isLegacy (index, context);
    // Synced rates are looked up by their whole trimmed name, not by a leading number. A negative
    // position means that the name is unknown on the column's scale, and the value then stays
    // unchanged.
    const auto position = SyncRates::positionForName (t.trimmed.toRawUTF8(), legacy);
    return position < 0 ? std::nullopt : TypedValue (SyncRates::valueForPosition (position, legacy));
}

juce::String degreesText (int, float v, const Context&)
{
    return juce::String (static_cast<int> (v * 360.0f)) + juce::String::fromUTF8 ("\xc2\xb0");
}

TypedValue degreesValue (int, const TypedText& t, const Context&)
{
    // number / 360 can fall just short of the degree in single precision ("205" would read
    // back as 204 degrees), so the value is nudged into the degree typed; 0 stays exactly 0.
    const auto value = t.number / 360.0f;
    return numberOr (t, value > 0.0f ? value + 1.0e-6f : value);
}

//==============================================================================
juce::String decibelText (float gain)
{
    // Silence has no finite level, so -100 dB serves as the floor, and a gain of 0 becomes
    // "-100.0" here.
    auto t = juce::String (juce::Decibels::gainToDecibels (gain, -100.0f), 1);

    // The sign is decided from the rounded text, not from the gain, so +0.04 dB reads "0.0dB"
    // without a plus.
    if (t.getFloatValue() > 0.0f)
        return "+" + t + "dB";

    // The floor is replaced by "-inf " with its trailing space, which makes the final text "-inf
    // dB".
    if (t.contains ("-100"))
        t = "-inf ";

    return t + "dB";
}

/** The gain a typed decibel text gives, up to maxGain, or nothing for a text that is no level. */
std::optional<float> gainForDecibelText (const TypedText& t, float maxGain)
{
    // Tested before hasNumber, because "-inf" has no digit after its sign and would otherwise be
    // refused.
    if (t.lower.startsWith ("-inf"))
        return 0.0f;

    if (! t.hasNumber)
        return std::nullopt;

    // Amplitude decibels: number / 20 is the power of ten, so 6 gives about 1.995 and -20 gives
    // 0.1. From -100 down the result is exactly 0, matching the floor used for display.
    const auto g = t.number <= -100.0f ? 0.0f : std::pow (10.0f, t.number * 0.05f);
    return juce::jmin (g, maxGain);
}

// Full scale is a gain of 2.0, about 6.02 dB, and reads "+6.0dB".
juce::String formantGainText (int, float v, const Context&)
{
    return decibelText (ParameterCurves::formantGain (v));
}

TypedValue formantGainValue (int, const TypedText& t, const Context&)
{
    const auto g = gainForDecibelText (t, 6.0f);
    return g ? TypedValue (ParameterCurves::formantGainValue (*g)) : std::nullopt;
}

juce::String outputGainText (int, float v, const Context&)
{
    auto text = decibelText (ParameterCurves::outputGain (v));
    // Levels that round to -6.1 are shown as -6.0. With a single decimal in the text, the prefix
    // test cannot catch another level.
    return text.startsWith ("-6.1") ? text.replace ("-6.1", "-6.0") : text;
}

TypedValue outputGainValue (int, const TypedText& t, const Context&)
{
    const auto g = gainForDecibelText (t, 12.0f);
    return g ? TypedValue (ParameterCurves::outputGainValue (*g)) : std::nullopt;
}

//==============================================================================
juce::String vowelText (int, float v, const Context& context)
{
    const auto count = context.vowelCount;
    // Steps are counted from 0 here, unlike in vowelNumberText. With 6 vowels, 0.5 gives int (5 *
    // 0.5) = 2, and the limit keeps the result within 0..5.
    return juce::String (juce::jlimit (0, count - 1, ParameterCurves::vowelStepFor (v, count)));
}

TypedValue vowelValue (int, const TypedText& t, const Context& context)
{
    // With 6 vowels, "2" gives 2 / 5 plus a small nudge, 0.40001, which vowelText cuts back to 2.
    // Numbers past either end give 0 or 1.
    return numberOr (t, ParameterCurves::vowelStepValue (static_cast<int> (t.number), context.vowelCount));
}

juce::String vowelAmountText (int, float v, const Context&)
{
    // This parameter sets the count itself, so it does not use the context: 0.5 reads "6".
    return juce::String (ParameterCurves::vowelCountFor (v));
}

TypedValue vowelAmountValue (int, const TypedText& t, const Context&)
{
    return numberOr (t, ParameterCurves::vowelAmountValue (t.number));
}

/** The vowel LFO's amount and phase read as a 1-based vowel number. */
juce::String vowelNumberText (int, float v, const Context& context)
{
    return juce::String (ParameterCurves::vowelStepFor (v, context.vowelCount) + 1);
}

TypedValue vowelNumberValue (int, const TypedText& t, const Context& context)
{
    // Takes off the 1 that vowelNumberText adds: with 6 vowels, "3" becomes step 2, or 0.40001,
    // and reads "3" again. A typed 0 becomes step -1, which gives 0.
    return numberOr (t, ParameterCurves::vowelStepValue (static_cast<int> (t.number) - 1, context.vowelCount));
}

//==============================================================================
/** "Bypass" reads as the effect's state: "on" while not bypassed. */
juce::String bypassText (int, float v, const Context&)
{
    return v < 0.5f ? "on" : "off";
}

// The words name the effect's state, so "on" gives 0, not bypassed. Numbers are taken as the raw
// parameter value instead: "1" gives 1.0, which then reads "off".
TypedValue bypassValue (int, const TypedText& t, const Context&)
{
    if (t.lower == "on" || t.lower == "off")
        return t.lower == "on" ? 0.0f : 1.0f;

    return numberOr (t, t.number >= 0.5f ? 1.0f : 0.0f);
}

juce::String widthText (int, float v, const Context&)
{
    // Whole percent, cut off, so the names cover a small band: everything from 0.50 up to just
    // below 0.51 reads "off".
    const auto p = static_cast<int> (v * 100.0f);

    if (p == 0)
        return "mono";
    if (p == 50)
        return "off";
    if (p == 100)
        return "wide";
    return juce::String (p) + "%";
}

// The three names give the exact ends and centre, and a number is a percentage limited to 0..1, so
// "75%" gives 0.75 and "150" gives 1.0.
TypedValue widthValue (int, const TypedText& t, const Context&)
{
    if (t.lower == "mono")
        return 0.0f;
    if (t.lower == "off")
        return 0.5f;
    if (t.lower == "wide")
        return 1.0f;
    return numberOr (t, ParameterCurves::clampToUnit (t.number / 100.0f));
}

juce::String spreadText (int, float v, const Context&)
{
    // Maps 0..1 to -100..100 around the centre: 0.75 gives 50 and reads "+50%". Negative numbers
    // bring their own sign, so only the plus is added.
    const auto s = roundHalfToEven ((static_cast<double> (v) - 0.5) * 200.0);
    return s == 0 ? juce::String ("normal") : (s > 0 ? "+" : "") + juce::String (s) + "%";
}

TypedValue spreadValue (int, const TypedText& t, const Context&)
{
    if (t.lower == "normal")
        return 0.5f;
    // Undoes the scale of spreadText: "+50%" gives 50 / 200 + 0.5 = 0.75.
    return numberOr (t, ParameterCurves::clampToUnit (t.number / 200.0f + 0.5f));
}

juce::String sizeText (int, float v, const Context&)
{
    // Counts tenths, so the rounding happens before the division by 10: 0.75 gives 35 and reads
    // "+3.5 st". The ends are -7.0 and +7.0.
    const auto s = roundHalfToEven ((static_cast<double> (v) - 0.5) * 140.0);
    return (s > 0 ? "+" : "") + juce::String (s / 10.0, 1) + " st";
}

// "large" is the bottom of the range and "small" the top, so they would read back as "-7.0 st" and
// "+7.0 st". A number is divided by the full span of 14: "3.5" gives 0.75.
TypedValue sizeValue (int, const TypedText& t, const Context&)
{
    if (t.lower == "normal")
        return 0.5f;
    if (t.lower == "large")
        return 0.0f;
    if (t.lower == "small")
        return 1.0f;
    return numberOr (t, ParameterCurves::clampToUnit (t.number / 14.0f + 0.5f));
}

juce::String softClipText (int, float v, const Context&)
{
    return v >= 0.5f ? "On" : "Off";
}

// Accepts either case, because the typed text is compared in lower case although the display
// writes "On" and "Off".
TypedValue softClipValue (int, const TypedText& t, const Context&)
{
    if (t.lower == "on")
        return 1.0f;
    if (t.lower == "off")
        return 0.0f;
    return numberOr (t, t.number < 0.5f ? 0.0f : 1.0f);
}

//==============================================================================
constexpr auto continuous = Kind::continuous;
constexpr auto choice = Kind::choice;
constexpr auto toggle = Kind::toggle;
constexpr auto boolean = Kind::boolean;

// One parameter per line, in index order.
// clang-format off
constexpr std::array<Row, ParameterIndex::count> rows { {
    { "Drift Amount",        0.5f,   continuous, percentText,     percentValue },
    { "Drift Range",         0.5f,   continuous, driftRangeText,  driftRangeValue },
    { "Drift Polarity",      1.0f,   choice,     choiceText,      choiceValue,      &ChoiceTables::polarity },
    { "Drift LFO Rate",      0.5f,   continuous, rateText,        rateValue },
    { "Drift LFO Amount",    0.5f,   continuous, percentText,     percentValue },
    { "Drift LFO Phase",     0.0f,   continuous, degreesText,     degreesValue },
    { "Drift LFO Wave",      0.5f,   choice,     choiceText,      choiceValue,      &ChoiceTables::lfoWave },
    { "Drift LFO Sync",      0.0f,   toggle,     toggleText,      toggleValue },
    { "Drift LFO Power",     0.0f,   toggle,     toggleText,      toggleValue },
    { "Emphasis",            1.0f,   continuous, percentText,     percentValue },
    { "Formant 1 Gain",      0.675f, continuous, formantGainText, formantGainValue },
    { "Formant 2 Gain",      0.675f, continuous, formantGainText, formantGainValue },
    { "Formant 3 Gain",      0.675f, continuous, formantGainText, formantGainValue },
    { "Formant 1 Power",     1.0f,   toggle,     toggleText,      toggleValue },
    { "Formant 2 Power",     1.0f,   toggle,     toggleText,      toggleValue },
    { "Formant 3 Power",     1.0f,   toggle,     toggleText,      toggleValue },
    { "Emphasis LFO Rate",   0.5f,   continuous, rateText,        rateValue },
    { "Emphasis LFO Amount", 0.5f,   continuous, percentText,     percentValue },
    { "Emphasis LFO Phase",  0.0f,   continuous, degreesText,     degreesValue },
    { "Emphasis LFO Wave",   0.5f,   choice,     choiceText,      choiceValue,      &ChoiceTables::lfoWave },
    { "Emphasis LFO Sync",   0.0f,   toggle,     toggleText,      toggleValue },
    { "Emphasis LFO Power",  0.0f,   toggle,     toggleText,      toggleValue },
    { "Vowel",               0.5f,   continuous, vowelText,       vowelValue },
    { "Vowel Amount",        0.5f,   continuous, vowelAmountText, vowelAmountValue },
    { "Vowel LFO Rate",      0.5f,   continuous, rateText,        rateValue },
    { "Vowel LFO Amount",    0.5f,   continuous, vowelNumberText, vowelNumberValue },
    { "Vowel LFO Phase",     0.0f,   continuous, vowelNumberText, vowelNumberValue },
    { "Vowel LFO Wave",      0.5f,   choice,     choiceText,      choiceValue,      &ChoiceTables::vowelWave },
    { "Vowel LFO Sync",      0.0f,   toggle,     toggleText,      toggleValue },
    { "Vowel LFO Power",     0.0f,   toggle,     toggleText,      toggleValue },
    { "Genre",               0.0f,   choice,     choiceText,      choiceValue,      &ChoiceTables::voice },
    { "Smooth",              0.5f,   continuous, percentText,     percentValue },
    { "Gain",                0.5f,   continuous, outputGainText,  outputGainValue },
    { "Mix",                 0.5f,   continuous, percentText,     percentValue },
    { "Bypass",              0.0f,   toggle,     bypassText,      bypassValue },
    { "Stereo Width",        0.5f,   continuous, widthText,       widthValue },
    { "Vowel Spread",        0.5f,   continuous, spreadText,      spreadValue },
    { "Vowel Size",          0.5f,   continuous, sizeText,        sizeValue },
    { "Soft Clip",           1.0f,   boolean,    softClipText,    softClipValue },
} };
// clang-format on

static_assert (rows.back().name != nullptr, "a row for every parameter");
} // namespace

//==============================================================================
TypedText::TypedText (const juce::String& t)
    : text (t)
    , trimmed (t.trim())
    , lower (trimmed.toLowerCase())
    , number (t.getFloatValue())
    , hasNumber (startsWithNumber (t))
{
}

// The index must lie within 0..ParameterIndex::count - 1, as it is not checked. The reference
// points into the constant table, so it stays valid for the whole run.
const Row& getRow (int index) noexcept
{
    return rows[(size_t) index];
}

juce::String getText (int index, float value, const Context& context)
{
    return getRow (index).text (index, value, context);
}

// The text is parsed once here and handed to the row's function. An empty result means that the
// caller should keep the current value, which differs from a result of 0.
TypedValue getValueForText (int index, const juce::String& text, const Context& context)
{
    return getRow (index).valueForText (index, TypedText (text), context);
}
} // namespace ParameterTable
