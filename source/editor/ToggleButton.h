#pragma once

#include "uikit/CorvelButton.h"

namespace tessaui
{
/**
    A small rounded toggle with a glyph: filled with its accent colour while on. Glyph
    0 is a power symbol, 1 a note (the LFO sync toggles), 2 the text "EDIT" and any
    other the text "CLIP".
*/
class ToggleButton : public corvel::CorvelButton
{
public:
    enum Glyph
    {
        powerGlyph = 0,
        noteGlyph = 1,
        editGlyph = 2,
        clipGlyph = 3
    };

    ToggleButton();
    ~ToggleButton() override;

    void setGlyph (int kind, juce::Colour colour);
    int getGlyph() const noexcept { return glyph; }
    juce::Colour getAccentColour() const noexcept { return accentColour; }

    /** The square the glyph is drawn in. */
    juce::Rectangle<float> getGlyphSquare() const;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    int glyph = powerGlyph;
    juce::Colour accentColour { 0xFF668C9B };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleButton)
};
} // namespace tessaui
