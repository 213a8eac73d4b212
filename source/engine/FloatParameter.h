#pragma once

#include "engine/ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/**
    One of the plug-in's 39 host-automatable parameters: a normalised value 0..1 that,
    on every change, drives its owner's engine state under the owner's lock. Its texts
    come from its row of ParameterTable.
*/
class FloatParameter : public juce::AudioProcessorParameter
{
public:
    /** The engine that parameters drive, as they see it. */
    class Owner
    {
    public:
        virtual ~Owner() = default;

        /** The lock under which new values reach the engine; it must be re-entrant. */
        virtual const juce::CriticalSection& getParameterLock() const noexcept = 0;

        /** Maps a parameter's new value into engine state; the caller holds the parameter lock. */
        virtual void applyParameter (int index, float value) = 0;

        /** What the parameters' texts depend on besides their own values. */
        virtual ParameterTable::Context getParameterContext() const noexcept = 0;
    };

    FloatParameter (float defaultValue, const juce::String& name, int index, Owner& owner);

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
    bool isBooleanKind() const noexcept { return ParameterTable::getRow (index).kind == ParameterTable::Kind::boolean; }

    std::atomic<float> defaultValue;
    std::atomic<float> value;
    const int index;
    const juce::String name, attributeName;
    Owner& owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FloatParameter)
};
