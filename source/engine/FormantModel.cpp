/*
 * Turns a vowel of a voice type into three filter frequencies in hertz. A table entry goes to
 * logarithms, is stretched around its voice's mean, scaled by size and limited. One cache holds
 * the logarithms of a whole voice, a second the finished frequencies of the sounding vowel. Table
 * edits must therefore clear both, while a map edit clears only the second. The sounding slot
 * reaches its vowel through the vowel map.
 */
#include "engine/FormantModel.h"

#include "engine/StateXml.h"

#include <cmath>

const juce::StringArray& FormantModel::getDefaultVowelNames()
{
    static const juce::StringArray names { "ah", "e", "ee", "u", "o", "i", "ae", "aw", "a", "er" };
    return names;
}

const FormantModel::FormantTable& FormantModel::getBuiltInFormants() noexcept
{
    static const FormantTable table = []
    {
        FormantTable t { { // Male
                           { { { 700, 1200, 2600 },
                               { 530, 1500, 2500 },
                               { 300, 1950, 2750 },
                               { 400, 720, 2500 },
                               { 350, 640, 2550 },
                               { 375, 1810, 2500 },
                               { 620, 1490, 2250 },
                               { 610, 1000, 2600 },
                               { 500, 1200, 2675 },
                               { 400, 1150, 2500 } } },
                           // Female
                           { { { 700, 1300, 3250 },
                               { 550, 1750, 3250 },
                               { 400, 2250, 3300 },
                               { 425, 900, 3375 },
                               { 400, 800, 3250 },
                               { 475, 2100, 3450 },
                               { 600, 1650, 3000 },
                               { 625, 1240, 3250 },
                               { 550, 1300, 3250 },
                               { 450, 1350, 3050 } } },
                           // Child
                           { { { 1030, 1370, 3170 },
                               { 690, 2610, 3570 },
                               { 370, 3200, 3730 },
                               { 560, 1410, 3310 },
                               { 430, 1170, 3260 },
                               { 530, 2730, 3600 },
                               { 1010, 2320, 3320 },
                               { 680, 1060, 3180 },
                               { 850, 1590, 3360 },
                               { 560, 1820, 2160 } } } } };

        t[3] = t[0]; // Custom starts as a copy of Male
        return t;
    }();

    return table;
}

FormantModel::FormantModel()
    : formantTable (getBuiltInFormants())
{
    // Each voice type holds its own list, so renaming a Custom vowel leaves the other voices'
    // names alone.
    for (auto& names : vowelNames)
        names = getDefaultVowelNames();
}

//==============================================================================
void FormantModel::computeVowelFormants (int voice, int vowel, float spreadValue, float sizeValue, float* out)
{
    const auto v = juce::jlimit (0, numVoiceTypes - 1, voice);
    const auto i = (size_t) juce::jlimit (0, numVowels - 1, vowel);

    // The means need all ten vowels, so a voice's logarithms are taken together; changing only
    // vowel, spread or size then reuses them.
    if (cachedLogVoice != v)
    {
        for (size_t n = 0; n < (size_t) numFormants; ++n)
        {
            auto sum = 0.0f;

            for (size_t k = 0; k < (size_t) numVowels; ++k)
            {
                // The floor of 20 keeps the logarithm finite when a Custom entry is zero or
                // negative.
                formantLogs[k][n] = std::log (juce::jmax (static_cast<float> (formantTable[(size_t) v][k][n]), 20.0f));
                sum += formantLogs[k][n];
            }

            formantLogMeans[n] = sum / static_cast<float> (numVowels);
        }

        cachedLogVoice = v;
    }

    // A spread of 0.5 gives factor 1 and leaves the table's values; 0 puts every vowel on the
    // mean, and 1 doubles the distance in logarithms, so a formant at half the mean moves to a
    // quarter of it.
    const auto spread = 2.0f * spreadValue;
    // With spread at 0.5, a 700 Hz formant stays at 700 for size 0.5, and goes to about 1049 at
    // size 1 and 467 at size 0.
    const auto scale = std::exp2 ((2.0f * sizeValue - 1.0f) * 0.5833333f); // up to seven semitones either way

    for (size_t n = 0; n < (size_t) numFormants; ++n)
    {
        const auto mean = formantLogMeans[n];
        out[n] = juce::jlimit (40.0f, 18000.0f, std::exp ((formantLogs[i][n] - mean) * spread + mean) * scale);
    }
}

void FormantModel::updateVowelFormants (float spread, float size)
{
    // The setters store voice and slot as given, so both are limited here, before the comparison
    // below and before the slot indexes the map.
    voiceType = juce::jlimit (0, numVoiceTypes - 1, voiceType);
    limitVowelsToCount();

    const auto vowel = juce::jlimit (0, numVowels - 1, vowelMap[(size_t) currentVowel]);

    // Invalidation sets only the cached voice to -1, which a limited voice never equals, so that
    // one field is enough to force the computation.
    if (voiceType != cachedTargetVoice || vowel != cachedTargetVowel || spread != cachedTargetSpread
        || size != cachedTargetSize)
    {
        computeVowelFormants (voiceType, vowel, spread, size, formants);
        cachedTargetVoice = voiceType;
        cachedTargetVowel = vowel;
        cachedTargetSpread = spread;
        cachedTargetSize = size;
    }
}

void FormantModel::limitVowelsToCount() noexcept
{
    // Read once, so both slots are limited by the same count even if another thread changes it
    // meanwhile.
    const auto count = getVowelCount();
    baseVowelIndex = juce::jlimit (0, count - 1, baseVowelIndex);
    currentVowel = juce::jlimit (0, count - 1, currentVowel);
}

//==============================================================================
void FormantModel::setVowelMapEntry (int slot, int vowel) noexcept
{
    if (! juce::isPositiveAndBelow (slot, numVowels))
        return;

    // A slot out of range is ignored, but a vowel out of range moves to the nearest end: 12
    // becomes 9.
    vowelMap[(size_t) slot] = juce::jlimit (0, numVowels - 1, vowel);
    invalidateVowelFormants();
}

void FormantModel::setCustomVoice (const juce::StringArray& names,
                                   const std::array<std::array<int, numFormants>, numVowels>& formantsHz)
{
    vowelNames[customVoice] = names;
    formantTable[customVoice] = formantsHz;
    // The cached logarithms may be Custom's own, and the voice number alone would not show that
    // its table changed.
    invalidateFormantCaches();
}

void FormantModel::setCustomVowel (int vowel, const juce::String& name, const std::array<int, numFormants>& formantsHz)
{
    if (! juce::isPositiveAndBelow (vowel, numVowels))
        return;

    auto& names = vowelNames[customVoice];

    // StringArray::set appends when the index is past the end: with three names, vowel 7 would
    // land at index 3 without this padding.
    while (names.size() < numVowels)
        names.add ({});

    names.set (vowel, name.removeCharacters (juce::String::charToString (StateXml::listSeparator)));
    formantTable[customVoice][(size_t) vowel] = formantsHz;
    invalidateFormantCaches();
}
