#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace corvel
{
/**
    A small toolbar button of the preset browser that draws one vector icon: a rounded
    hover field behind it, the icon in its normal or pressed colour.
*/
class PresetBrowserIconButton : public juce::Button
{
public:
    enum IconId
    {
        addIcon = 0,
        removeIcon,
        assignIcon,
        importIcon,
        exportIcon,
        deleteIcon,
        revealIcon,
        themeIcon
    };

    PresetBrowserIconButton (const juce::String& buttonName, int iconId);
    ~PresetBrowserIconButton() override;

    void setIconId (int newIconId);
    int getIconId() const noexcept { return iconId; }

    void setColours (juce::Colour hover, juce::Colour icon, juce::Colour iconDown);
    juce::Colour getHoverColour() const noexcept { return hoverColour; }
    juce::Colour getIconColour() const noexcept { return iconColour; }
    juce::Colour getIconDownColour() const noexcept { return iconDownColour; }

    /** The filled outline of icons 2 to 6 in a glyph area (empty for the others). */
    static juce::Path createGlyph (int iconId, juce::Rectangle<float> area);

    /** The crescent of the theme icon in its 90 x 90 design box. */
    static juce::Path createMoonPath();

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void paintThemeIcon (juce::Graphics&, juce::Rectangle<float> glyphArea) const;

    int iconId;
    juce::Colour hoverColour { 0xFFD8DED8 };
    juce::Colour iconColour { 0xFF74746F };
    juce::Colour iconDownColour { 0xFF202020 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowserIconButton)
};
} // namespace corvel
