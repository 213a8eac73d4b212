#pragma once

#include "uikit/CorvelButton.h"

namespace tessaui
{
/**
    A dark rounded button with a bold caption ("SOFT CLIP", "EDIT", "OK"...), tinted
    with its accent colour while on, optionally with a small gear before the text.
*/
class TextToggleButton : public corvel::CorvelButton
{
public:
    TextToggleButton();
    ~TextToggleButton() override;

    void setAccentColour (juce::Colour colour);
    juce::Colour getAccentColour() const noexcept { return accentColour; }

    /** Draws a gear before the text from now on. */
    void setShowGearGlyph();
    bool isShowingGearGlyph() const noexcept { return showGearGlyph; }

    /** The fill and outline colours for a state. */
    juce::Colour getFillColour (bool highlighted, bool down) const;
    juce::Colour getOutlineColour (bool highlighted) const;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    void drawGear (juce::Graphics& g, juce::Point<float> centre, juce::Colour colour) const;

    juce::Colour accentColour { 0xFFA66F63 };
    bool showGearGlyph = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextToggleButton)
};
} // namespace tessaui
