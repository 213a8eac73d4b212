#pragma once

#include "uikit/CorvelKnob.h"

namespace tessaui
{
/**
    A knob that also shows where an LFO has moved its value: an arc from the knob's
    value to the modulated value and a small dot at the modulated value, on a circle
    round the knob. The window feeds the modulation from its refresh.
*/
class ModulatedCorvelKnob : public corvel::CorvelKnob
{
public:
    ModulatedCorvelKnob();
    ~ModulatedCorvelKnob() override;

    /**
        Shows (active) or hides the modulation; value is clamped to 0..1. Calls that
        would not change the picture (same flag and colour and, while active, a value
        within 0.0005) do nothing, so the refresh can call it on every tick.
    */
    void setModulation (bool active, float value, juce::Colour colour);

    bool isModulationActive() const noexcept { return modulationActive; }
    float getModulationValue() const noexcept { return modulationValue; }
    juce::Colour getModulationColour() const noexcept { return modulationColour; }

    /** The knob's sweep: radians clockwise from 3 o'clock for a proportion 0..1. */
    static float sweepAngle (float proportion) noexcept { return proportion * 4.649557f + 2.3876104f; }

    void drawKnob (juce::Graphics& g, juce::Rectangle<float> area, float proportion) override;

private:
    bool modulationActive = false;
    float modulationValue = 0.0f;
    juce::Colour modulationColour { 0xFF668C9B };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulatedCorvelKnob)
};
} // namespace tessaui
