#pragma once

#include "uikit/ValueBox.h"

/**
    An LFO shape box: a value box of LFO waves that shows the selected wave as a
    drawing (sine, triangle, square, ramps, random steps, or the vowel sequencer's
    orbit glyphs) instead of its name, drawn as the engine plays it: one cycle from the
    point where the LFO's phase starts it, or the orbit turning from the vowel the
    sequence starts on.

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

    /** The LFO's Phase parameter, 0..1; repaints only when it changes. */
    void setPhase (float newPhase);
    float getPhase() const noexcept { return phase; }

    /** Makes this the vowel sequencer's box: its vowel count and the LFO's Amount, which
        with the phase give the vowel the orbit starts on. Its random steps keep their
        place at every phase, as the sequencer's do. Repaints only when they change. */
    void setVowelSequence (int vowelCount, float amount);

    /** The value (-1..1) the LFO plays t cycles after the start of its table (t >= 0),
        for the shapes drawn as a curve; the random steps hold a level for each half cycle. */
    static float waveValue (int shapeId, float t);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void drawOrbitGlyph (juce::Graphics& g, juce::Rectangle<float> area) const;

    /** How far into its table the LFO starts each cycle, 0..1. */
    float cycleStart() const noexcept;

    /** The vowel the sequence's first step plays in the orbit modes. */
    int firstVowel() const noexcept;

    int shape = 0;
    float phase = -1.0f;
    bool showsVowelSequence = false;
    int vowelCount = 10;
    float vowelAmount = 1.0f;
    juce::Colour accentColour { 0xFF668C9B };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformBox)
};
