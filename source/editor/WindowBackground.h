#pragma once

#include <juce_graphics/juce_graphics.h>

/**
    What the main window draws behind its controls: the header strip, the five rounded
    panels, and the vowel disc under the pad with its rings and one spoke per vowel.

    The picture is rendered once for a vowel count and size, and again only when either
    changes.
*/
class WindowBackground
{
public:
    /** The design size that the picture is drawn at. */
    static constexpr int width = 1100;
    static constexpr int height = 600;

    /** The picture for n vowels (spokes), at the design size. */
    static juce::Image render (int numVowels);

    /** Draws the picture for n vowels into an area of the window's size. */
    void paint (juce::Graphics& g, juce::Rectangle<int> area, int numVowels);

    const juce::Image& getImage() const noexcept { return image; }
    int getVowelCount() const noexcept { return vowelCount; }

private:
    juce::Image image;
    int vowelCount = -1;
};
