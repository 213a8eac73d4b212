#include "editor/TessaraProcessorEditor.h"

#include "engine/TessaraAudioProcessor.h"

TessaraProcessorEditor::TessaraProcessorEditor (TessaraAudioProcessor& p) : juce::AudioProcessorEditor (p), tessara (p)
{
    const auto scale = tessara.getDesignScale();
    setSize (juce::roundToInt (designWidth * scale), juce::roundToInt (designHeight * scale));
}

TessaraProcessorEditor::~TessaraProcessorEditor() = default;

void TessaraProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1d2026));
}
