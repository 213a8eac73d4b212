#include "engine/FloatParameter.h"

#include <cmath>

FloatParameter::FloatParameter (float defaultVal, const juce::String& parameterName, int indexInTable, Owner& o)
    : juce::AudioProcessorParameter (parameterName == "Soft Clip" ? 2 : 1)
    , defaultValue (defaultVal)
    , value (defaultVal)
    , index (indexInTable)
    , name (parameterName)
    , attributeName (parameterName.removeCharacters (" "))
    , owner (o)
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

    if (isBooleanKind())
        v = v < 0.5f ? 0.0f : 1.0f;

    value.store (v, std::memory_order_relaxed);

    // The engine takes the value stored last, not v: when two threads set the parameter
    // at once, the one that stores first may be the last to get the lock, and must not
    // leave the engine at a value the parameter no longer holds.
    const juce::ScopedLock sl (owner.getParameterLock());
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
    return {};
}

int FloatParameter::getNumSteps() const
{
    return isBooleanKind() ? 2 : juce::AudioProcessor::getDefaultNumParameterSteps();
}

bool FloatParameter::isDiscrete() const
{
    return isBooleanKind();
}

bool FloatParameter::isBoolean() const
{
    return isBooleanKind();
}

juce::String FloatParameter::getText (float v, int) const
{
    return ParameterTable::getText (index, v, owner.getParameterContext());
}

float FloatParameter::getValueForText (const juce::String& text) const
{
    // Text that is neither one of the parameter's own words ("on", "Male", "mono",
    // "-inf dB"...) nor a number leaves the value as it is.
    return ParameterTable::getValueForText (index, text, owner.getParameterContext()).value_or (getValue());
}
