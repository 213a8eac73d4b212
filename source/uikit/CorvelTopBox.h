#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace corvel
{
/**
    The rounded dark box behind a group of header buttons. It takes no mouse clicks, so
    clicks reach the buttons placed over it.
*/
class CorvelTopBox : public juce::Component
{
public:
    CorvelTopBox();
    ~CorvelTopBox() override = default;

    /** The inside, the upper outline and the faint lower edge. Repaints the box. */
    void setColours (juce::Colour fill, juce::Colour outline, juce::Colour lowerOutline);
    void setCornerRadius (int radius);

    juce::Colour getFillColour() const noexcept { return fillColour; }
    juce::Colour getOutlineColour() const noexcept { return outlineColour; }
    juce::Colour getLowerOutlineColour() const noexcept { return lowerOutlineColour; }
    int getCornerRadius() const noexcept { return cornerRadius; }

    void paint (juce::Graphics& g) override;

private:
    int cornerRadius = 3;
    juce::Colour fillColour { 0xFF1F2020 };
    juce::Colour outlineColour { 0xFF000000 };
    juce::Colour lowerOutlineColour { 0xFF1F2122 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorvelTopBox)
};
} // namespace corvel
