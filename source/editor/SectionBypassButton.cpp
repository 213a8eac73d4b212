/*
 * Draws a power symbol whose colour follows the toggle, hover, press and enabled states;
 * paintButton builds the shape and asks getSymbolColour for the colour.
 */
#include "editor/SectionBypassButton.h"

#include "editor/WidgetDrawing.h"

namespace tessaui
{
SectionBypassButton::SectionBypassButton() = default;

SectionBypassButton::~SectionBypassButton() = default;

void SectionBypassButton::setAccentColour (juce::Colour colour)
{
    accentColour = colour;
    repaint();
}

juce::Colour SectionBypassButton::getSymbolColour (bool highlighted, bool down) const
{
    using namespace WidgetDrawing;

    auto c = getToggleState() ? accentColour : juce::Colours::white.withAlpha ((juce::uint8) 0x57);

    // The changes stack: a button that is both hovered and pressed is brightened first and then
    // darkened.
    if (highlighted)
        c = scaleAlpha (brighten (c, 0.8474576f), 1.18f);

    if (down)
        c = darken (c, 0.8474576f);

    if (! isEnabled())
        c = scaleAlpha (c, 0.42f);

    return c;
}

void SectionBypassButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    // A height of 24 gives min (18, 12) / 2 = 6 and a height of 10 gives 2; at 6 or below nothing
    // is drawn.
    const auto r = (float) juce::jmin (getHeight() - 6, 12) * 0.5f;

    if (r <= 0.0f)
        return;

    const auto cx = (float) getWidth() * 0.5f;
    const auto cy = (float) getHeight() * 0.5f;
    const juce::PathStrokeType stroke (1.75f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    juce::Path symbol;
    // Angles run clockwise from the top and the end is 2 pi minus the start, so the gap, about 40
    // degrees to each side, is centred on the stem.
    symbol.addCentredArc (cx, cy, r, r, 0.0f, 0.6911504f, 5.5920348f, true);
    symbol.startNewSubPath (cx, cy - r - 0.5f);
    symbol.lineTo (cx, cy + 1.4f);

    g.setColour (getSymbolColour (highlighted, down));
    g.strokePath (symbol, stroke);
}
} // namespace tessaui
