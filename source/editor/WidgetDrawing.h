#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessaui
{
/** Colour arithmetic and small shapes shared by the product's widgets. */
namespace WidgetDrawing
{
/** Each of R, G and B moves toward white: 255 - (255 - x) * k, truncated; alpha kept. */
juce::Colour brighten (juce::Colour colour, float k);

/** Each of R, G and B is scaled: x * k, truncated; alpha kept. */
juce::Colour darken (juce::Colour colour, float k);

/** An alpha fraction as a byte: 0 at or below 0, 255 at or above 1, else rounded. */
juce::uint8 alphaByte (float fraction);

/** The colour with its alpha replaced by a fraction. */
juce::Colour withAlpha (juce::Colour colour, float fraction);

/** The colour with its alpha multiplied by a factor (rounded, at most 255). */
juce::Colour scaleAlpha (juce::Colour colour, float factor);

/** The font the look-and-feel uses for a bold font of a height (the embedded bold face). */
juce::Font boldFont (juce::Component& component, float height);

/** The dark rounded field of the value boxes, its outline brighter while hovered. */
void drawBoxBackground (juce::Graphics& g, float width, float height, bool highlighted);

/** The left or right step triangle of the value boxes, centred in an area. */
void drawStepArrow (juce::Graphics& g, juce::Rectangle<float> area, bool pointingRight, bool enabled);

/** A quaver note (head, stem and flag) with a faint shadow, in a square. */
void drawNoteGlyph (juce::Graphics& g, juce::Rectangle<float> square, juce::Colour colour);

/** The framework's arc convention counts clockwise from 12 o'clock; ours from 3 o'clock. */
inline constexpr float quarterTurn = juce::MathConstants<float>::halfPi;
} // namespace WidgetDrawing
} // namespace tessaui
