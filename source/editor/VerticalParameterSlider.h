#pragma once

#include "uikit/CorvelKnob.h"

namespace tessaui
{
/**
    The formant gain fader: a groove with a value fill, a thumb with a grip line and a
    decibel scale left of the groove (0 dB at 0.675 of the travel). A fader whose
    formant is switched off is drawn dimmed.
*/
class VerticalParameterSlider : public corvel::CorvelKnob
{
public:
    VerticalParameterSlider();
    ~VerticalParameterSlider() override;

    /** The columns and rows of a fader drawn into an area. */
    struct Geometry
    {
        float left, inner, trackRight, rest;
        float grooveX, grooveWidth;
        float top, height, bottom;

        /** The y of the thumb's middle for a proportion 0..1. */
        float handleY (float proportion) const noexcept { return bottom - proportion * height; }
    };

    static Geometry getGeometry (juce::Rectangle<float> area);

    /** Where along the travel (0..1) a level in decibels lies on the scale. */
    static float positionForDecibels (float dB);

    /** Moves the fader sideways (keeping y and size) so that the groove's centre lies at x. */
    void setGrooveCentreX (int x);

    void setAccentColour (juce::Colour colour);
    juce::Colour getAccentColour() const noexcept { return accentColour; }

    /** Greys the fader out (its formant is off); repaints only when the flag changes. */
    void setDimmed (bool shouldBeDimmed);
    bool isDimmed() const noexcept { return dimmed; }

    void drawKnob (juce::Graphics& g, juce::Rectangle<float> area, float proportion) override;

private:
    juce::Colour accentColour { 0xFFAC895D };
    bool dimmed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VerticalParameterSlider)
};
} // namespace tessaui
