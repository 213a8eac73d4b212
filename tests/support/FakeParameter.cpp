/*
 * Keeps a value and counts what is done to it. The object is its own listener, so change and
 * gesture notifications reach its counters, while setValue counts direct calls.
 */
#include "support/FakeParameter.h"

FakeParameter::FakeParameter (const juce::String& parameterName, float defaultVal, int steps)
    : name (parameterName)
    , defaultValue (defaultVal)
    , numSteps (steps)
    , value (defaultVal)
{
    addListener (this);
}

FakeParameter::~FakeParameter()
{
    removeListener (this);
}

void FakeParameter::setValue (float newValue)
{
    value = juce::jlimit (0.0f, 1.0f, newValue);
    ++setValueCalls;
}

int FakeParameter::getNumSteps() const
{
    // Below 2 steps the base class's default count applies.
    return numSteps >= 2 ? numSteps : AudioProcessorParameter::getNumSteps();
}

juce::String FakeParameter::getText (float normalisedValue, int maximumStringLength) const
{
    const auto text = textForValue != nullptr ? textForValue (normalisedValue) : juce::String (normalisedValue, 2);
    return text.substring (0, maximumStringLength);
}

float FakeParameter::getValueForText (const juce::String& text) const
{
    if (valueForText != nullptr)
        return valueForText (text);

    // Text that isn't a number gives 0, and "1.7" gives 1.
    return juce::jlimit (0.0f, 1.0f, text.getFloatValue());
}
