#pragma once

#include "uikit/ValueBox.h"

/**
    An LFO shape box: a value box of LFO waves that shows the selected wave as a
    drawing (sine, triangle, square, ramps, random steps, or the vowel sequencer's
    orbit glyphs) shifted by the LFO's phase, instead of its name.

    Shape ids: 0 sine, 1 triangle, 2 rising ramp, 3 square, 4 random steps, 7 falling
    ramp, 10 to 13 the orbits (clockwise, inverse, clockwise loop, inverse loop); any
    other id draws a flat line.
*/
class WaveformBox : public corvel::ValueBox
{
public:
    WaveformBox();
    ~WaveformBox() override;

    void setAccentColour (juce::Colour colour);
    juce::Colour getAccentColour() const noexcept { return accentColour; }

    /** Repaints only when the shape changes. */
    void setShape (int shapeId);
    int getShape() const noexcept { return shape; }

    /** The LFO's phase 0..1; repaints only when it changes. */
    void setPhase (float newPhase);
    float getPhase() const noexcept { return phase; }

    /** The wave's value (-1..1) at t (0..1) for the shapes drawn as a curve. */
    static float waveValue (int shapeId, float t);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void drawOrbitGlyph (juce::Graphics& g, juce::Rectangle<float> area) const;

    int shape = 0;
    float phase = -1.0f;
    juce::Colour accentColour { 0xFF668C9B };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformBox)
};
