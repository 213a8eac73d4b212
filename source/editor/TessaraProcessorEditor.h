#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class TessaraAudioProcessor;

/** The editor shell: sizes itself from the processor's design scale and holds the main window. */
class TessaraProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit TessaraProcessorEditor (TessaraAudioProcessor& processor);
    ~TessaraProcessorEditor() override;

    void paint (juce::Graphics& g) override;

    static constexpr int designWidth = 1100;
    static constexpr int designHeight = 600;

private:
    TessaraAudioProcessor& tessara;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TessaraProcessorEditor)
};
