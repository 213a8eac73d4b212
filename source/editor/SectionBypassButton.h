#pragma once

#include "uikit/CorvelButton.h"

namespace tessaui
{
/** A section's power toggle: a power symbol in the accent colour when on, faint white when off. */
class SectionBypassButton : public corvel::CorvelButton
{
public:
    SectionBypassButton();
    ~SectionBypassButton() override;

    void setAccentColour (juce::Colour colour);
    juce::Colour getAccentColour() const noexcept { return accentColour; }

    /** The colour of the symbol for a state. */
    juce::Colour getSymbolColour (bool highlighted, bool down) const;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    juce::Colour accentColour { 0xFF668C9B };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionBypassButton)
};
} // namespace tessaui
