/*
 * Declares a button that paints itself from three colours it holds; they have defaults, so it can
 * be shown before setColours is called.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace corvel
{
/** The X button that closes the preset browser and the save dialog. */
class PresetBrowserCloseButton : public juce::Button
{
public:
    explicit PresetBrowserCloseButton (const juce::String& buttonName = "Close preset browser");
    ~PresetBrowserCloseButton() override;

    void setColours (juce::Colour hover, juce::Colour icon, juce::Colour iconDown);
    juce::Colour getHoverColour() const noexcept { return hoverColour; }
    juce::Colour getIconColour() const noexcept { return iconColour; }
    juce::Colour getIconDownColour() const noexcept { return iconDownColour; }

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    // Colours are written as alpha, red, green, blue. This one is opaque because paintButton
    // scales its alpha itself, to 0.75 when hovered and 0.95 when pressed.
    juce::Colour hoverColour { 0xFFD8DED8 };
    juce::Colour iconColour { 0xFF74746F };
    juce::Colour iconDownColour { 0xFF202020 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowserCloseButton)
};
} // namespace corvel
