#pragma once

#include <juce_graphics/juce_graphics.h>

namespace corvel
{
/** The colour set of the preset browser, in a light and a dark version. */
struct PresetBrowserTheme
{
    juce::Colour panelBackground; // panel fill
    juce::Colour separator; // separator lines and header column dividers
    juce::Colour panelOutline; // panel border
    juce::Colour selection; // selected rows, button hover, text highlight
    juce::Colour text; // primary text, pressed icons, filled rating dots
    juce::Colour title; // the browser's title
    juce::Colour mutedText; // list titles, counts, header labels, icons, placeholders, outlined stars
    juce::Colour fieldBackground; // text field fill
    juce::Colour fieldOutline; // text field border
    juce::Colour fieldFocusOutline; // focused text field border; the "All Presets" grid icon
    juce::Colour headerBackground; // the preset table's header row
    juce::Colour stripe; // odd preset rows
    juce::Colour listText; // unselected BANKS and CATEGORIES rows
    juce::Colour overlay; // dimming around the panel

    static PresetBrowserTheme light();
    static PresetBrowserTheme dark();
    static PresetBrowserTheme forMode (bool darkMode) { return darkMode ? dark() : light(); }

    /** The colour of placeholder texts. */
    juce::Colour placeholder() const { return mutedText.withAlpha ((juce::uint8) 0xBF); }
};
} // namespace corvel
