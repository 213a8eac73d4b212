#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

/**
    A stand-alone parameter for widget tests: no processor, a settable name, default,
    step count and text format, and counters for what widgets do to it.
*/
class FakeParameter : public juce::AudioProcessorParameter, private juce::AudioProcessorParameter::Listener
{
public:
    /** numSteps 0 makes a continuous parameter; 2 or more a discrete one. */
    FakeParameter (const juce::String& name = "Fake", float defaultValue = 0.5f, int numSteps = 0);
    ~FakeParameter() override;

    float getValue() const override { return value; }
    void setValue (float newValue) override;
    float getDefaultValue() const override { return defaultValue; }
    juce::String getName (int maximumStringLength) const override { return name.substring (0, maximumStringLength); }
    juce::String getLabel() const override { return {}; }
    int getNumSteps() const override;
    bool isDiscrete() const override { return numSteps >= 2; }
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;

    /** Replaces the text format (default: the value with two decimals) and its parser. */
    std::function<juce::String (float)> textForValue;
    std::function<float (const juce::String&)> valueForText;

    int setValueCalls = 0;
    int valueChangedMessages = 0;
    int gestureBegins = 0;
    int gestureEnds = 0;

private:
    void parameterValueChanged (int, float) override { ++valueChangedMessages; }
    void parameterGestureChanged (int, bool starting) override { ++(starting ? gestureBegins : gestureEnds); }

    const juce::String name;
    const float defaultValue;
    const int numSteps;
    float value;
};
