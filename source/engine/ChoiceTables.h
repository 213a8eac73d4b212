#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <limits>

/**
    The parameters whose value picks one of a few bands: the LFO waves, the vowel LFO
    waves, the drift polarity and the voice type. The engine, the parameter texts and
    the editor's menus all read these tables.
*/
namespace ChoiceTables
{
struct Band
{
    const char* text; // the parameter's text for the band
    double from; // the band starts here; the last band whose start a value reaches wins
    float typedValue; // the value the text gives when it is typed
    int engineValue; // the LFO shape id, vowel LFO mode, drift polarity or voice type
    const char* menuText; // the editor's menu item
    float menuValue; // the value the LFO shape boxes set for that item (the value boxes of
                     // polarity and voice step evenly through their texts instead)
};

struct Table
{
    const Band* bands;
    int size;
    double end; // values from here on fall in no band (infinity: every value falls in one)

    /** The band a value falls in (0 to size - 1), or -1 from the end on. */
    int indexFor (float value) const noexcept;

    /** The band a value falls in; a value in no band reads as the last band (as the engine takes it). */
    const Band& bandFor (float value) const noexcept;

    /** The band whose text this is (trimmed, either case), or -1. */
    int indexForText (const juce::String& text) const;

    juce::StringArray getTexts() const;
    juce::StringArray getMenuTexts() const;
    juce::Array<float> getMenuValues() const;
};

// The drift and emphasis LFO waves: the engine value is the LFO's shape id.
inline constexpr std::array<Band, 6> lfoWaveBands { {
    { "sine", 0.0, 0.0f, 0, "Sine", 0.0f },
    { "triangle", 0.19, 0.29f, 1, "Triangle", 0.2f },
    { "square", 0.39, 0.49f, 3, "Square", 0.4f },
    { "saw", 0.59, 0.69f, 2, "Ramp Up", 0.6f },
    { "inv saw", 0.79, 0.89f, 7, "Ramp Down", 0.8f },
    { "random", 0.99, 1.0f, 4, "Random", 1.0f },
} };

// The vowel LFO waves: the engine value is the vowel sequencer's mode.
inline constexpr std::array<Band, 5> vowelWaveBands { {
    { "clockwise", 0.0, 0.0f, 10, "Clockwise", 0.0f },
    { "inv clockwise", 0.19, 0.29f, 11, "Inverse Clockwise", 0.2f },
    { "clockwise loop", 0.39, 0.49f, 12, "Clockwise Loop", 0.4f },
    { "inv clockwise loop", 0.59, 0.69f, 13, "Inverse Clockwise Loop", 0.6f },
    { "random", 0.79, 1.0f, 4, "Random", 0.8f },
} };

// Drift polarity: up, down or both ways.
inline constexpr std::array<Band, 3> polarityBands { {
    { "+", 0.0, 0.0f, 0, "+", 0.0f },
    { "-", 0.33, 0.5f, 1, "-", 0.5f },
    { "\xc2\xb1", 0.66, 1.0f, 2, "\xc2\xb1", 1.0f },
} };

// The voice type ("Genre").
inline constexpr std::array<Band, 4> voiceBands { {
    { "Male", 0.0, 0.0f, 0, "Male", 0.0f },
    { "Female", 0.25, 0.25f, 1, "Female", 0.25f },
    { "Child", 0.5, 0.5f, 2, "Child", 0.5f },
    { "Custom", 0.75, 0.75f, 3, "Custom", 0.75f },
} };

inline constexpr Table lfoWave { lfoWaveBands.data(),
                                 (int) lfoWaveBands.size(),
                                 std::numeric_limits<double>::infinity() };
inline constexpr Table vowelWave { vowelWaveBands.data(),
                                   (int) vowelWaveBands.size(),
                                   std::numeric_limits<double>::infinity() };
inline constexpr Table polarity { polarityBands.data(), (int) polarityBands.size(), 1.1 };
inline constexpr Table voice { voiceBands.data(), (int) voiceBands.size(), 1.1 };
} // namespace ChoiceTables
