#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colours of the main window's controls and captions (0xAARRGGBB). */
struct EditorPalette
{
    static constexpr juce::uint32 accentBlue = 0xFF668C9B;
    static constexpr juce::uint32 accentPurple = 0xFF8A7394;
    static constexpr juce::uint32 accentGold = 0xFFAC895D;
    static constexpr juce::uint32 accentGreen = 0xFF6F907E;
    static constexpr juce::uint32 accentRed = 0xFFA66F63;
    static constexpr juce::uint32 slotText = 0xFF35B2C9;

    /** The text of captions, and the slightly darker text of section titles. */
    static juce::Colour caption() { return juce::Colour (0xFF92969C).brighter (0.16f); }
    static juce::Colour sectionTitle() { return caption().darker (0.09f); }
};
