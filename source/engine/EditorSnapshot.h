#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** A value copy of what the editor shows besides parameter values, taken under the callback lock. */
struct EditorSnapshot
{
    int voiceType = 0;
    int vowelIndex = 0;
    int vowelCount = 5;
    int driftShapeId = 0;
    int emphasisShapeId = 0;
    int vowelLfoMode = 10;
    int driftWaveIndex = 0;
    int emphasisWaveIndex = 0;
    int vowelWaveIndex = 0;
    std::array<int, 10> vowelMap {};
    std::array<std::array<int, 3>, 10> customFormants {};
    juce::StringArray vowelNames;
    juce::StringArray customVowelNames;
    juce::String presetName;
};
