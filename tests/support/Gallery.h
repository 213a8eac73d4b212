#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The widget gallery: PNG pictures of widgets in their main states, written under the
    build folder ("gallery/") for a person to look at. Tests of any subsystem add to it.
*/
namespace Gallery
{
/** The gallery folder (created on demand). */
juce::File getFolder();

/** Paints a component (and its children) into an ARGB image at the given scale. */
juce::Image paintComponent (juce::Component& component, float scale = 1.0f, juce::Colour background = {});

/** Writes an image as gallery/<name>.png and returns the file. */
juce::File saveImage (const juce::Image& image, const juce::String& name);

/** Paints a component at twice its size over a background and writes it as gallery/<name>.png. */
juce::File saveSnapshot (juce::Component& component,
                         const juce::String& name,
                         juce::Colour background = juce::Colour (0xFF2A2D33));
} // namespace Gallery
