/*
 * Fills the preset browser's two colour sets, each built by value in a factory that starts from a
 * default PresetBrowserTheme and sets every field; forMode picks one of them.
 */
#include "presets/PresetBrowserTheme.h"

namespace corvel
{
PresetBrowserTheme PresetBrowserTheme::light()
{
    PresetBrowserTheme t;
    t.panelBackground = juce::Colour (0xFFF7F7F4);
    t.separator = juce::Colour (0xFFD8D8D2);
    t.panelOutline = juce::Colour (0xFFBDBDB7);
    t.selection = juce::Colour (0xFFD8DED8);
    t.text = juce::Colour (0xFF202020);
    t.title = juce::Colour (0xFF4A4A46);
    t.mutedText = juce::Colour (0xFF74746F);
    t.fieldBackground = juce::Colour (0xFFFFFFFF);
    t.fieldOutline = juce::Colour (0xFFA8ACA8);
    t.fieldFocusOutline = juce::Colour (0xFF777D77);
    t.headerBackground = juce::Colour (0xFFEEEEEE);
    // Values are ARGB: the alpha 0x8C is 140 of 255, about 55 percent, so what lies beneath shows
    // through the stripe.
    t.stripe = juce::Colour (0x8CEEEEEE);
    t.listText = juce::Colour (0xFF2A2A2A);
    t.overlay = juce::Colour (0x47000000);
    return t;
}

PresetBrowserTheme PresetBrowserTheme::dark()
{
    PresetBrowserTheme t;
    t.panelBackground = juce::Colour (0xFF17191E);
    t.separator = juce::Colour (0x13FFFFFF);
    t.panelOutline = juce::Colour (0x1CFFFFFF);
    t.selection = juce::Colour (0x3862BFDC);
    t.text = juce::Colour (0xDBFFFFFF);
    t.title = juce::Colour (0xFFFFFFFF);
    // placeholder() replaces this alpha, 0x7A, with 0xBF, so a change of the alpha here does not
    // reach the placeholder texts.
    t.mutedText = juce::Colour (0x7AFFFFFF);
    t.fieldBackground = juce::Colour (0xFF101216);
    t.fieldOutline = juce::Colour (0x1CFFFFFF);
    t.fieldFocusOutline = juce::Colour (0xEB62BFDC);
    t.headerBackground = juce::Colour (0xFF202329);
    t.stripe = juce::Colour (0xA6202329);
    t.listText = juce::Colour (0x9EFFFFFF);
    t.overlay = juce::Colour (0xB8000000);
    return t;
}
} // namespace corvel
