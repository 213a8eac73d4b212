#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class TessaraAudioProcessor;

/**
    One of the plug-in's 39 host-automatable parameters: a normalised value 0..1 that,
    on every change, drives the owner's engine state under its callback lock.
*/
class FloatParameter : public juce::AudioProcessorParameter
{
public:
    FloatParameter (float defaultValue, const juce::String& name, int index, TessaraAudioProcessor& owner);

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    juce::String getText (float value, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;

    /** getValue, without a virtual call (the audio thread reads parameters on every block). */
    float getCurrentValue() const noexcept { return value.load (std::memory_order_relaxed); }

    /** The parameter's index, 0 to 38. */
    int getIndex() const noexcept { return index; }

    /** Only the factory preset changes the default (it becomes the value then current). */
    void setDefaultValue (float newDefault) noexcept { defaultValue.store (newDefault); }

    /** The name with every space removed, as state attributes store it. */
    const juce::String& getAttributeName() const noexcept { return attributeName; }

private:
    std::atomic<float> defaultValue;
    std::atomic<float> value;
    const int index;
    const juce::String name, attributeName;
    TessaraAudioProcessor& owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FloatParameter)
};
