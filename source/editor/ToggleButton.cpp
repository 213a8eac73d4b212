/*
 * Paints a small toggle in two passes, first a filled and outlined box, then one glyph inside the
 * centred square that getGlyphSquare works out. The toggle state picks the colours of both passes,
 * and the number stored by setGlyph picks the drawing.
 */
#include "editor/ToggleButton.h"

#include "editor/WidgetDrawing.h"

namespace tessaui
{
ToggleButton::ToggleButton() = default;

ToggleButton::~ToggleButton() = default;

void ToggleButton::setGlyph (int kind, juce::Colour colour)
{
    glyph = kind;
    accentColour = colour;
    repaint();
}

juce::Rectangle<float> ToggleButton::getGlyphSquare() const
{
    const auto w = juce::jmax ((float) getWidth() - 2.0f, 0.0f);
    const auto h = juce::jmax ((float) getHeight() - 2.0f, 0.0f);
    // The square is capped at 18 pixels and shrinks with the shorter side. A 40 by 24 button gives
    // w 38 and h 22, so s is 18 and the square starts at (11, 3); the added 1 is the box's inset.
    const auto s = juce::jmin (w, h, 18.0f);
    return { (w - s) * 0.5f + 1.0f, (h - s) * 0.5f + 1.0f, s, s };
}

void ToggleButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    using namespace WidgetDrawing;

    const auto on = getToggleState();
    const juce::Rectangle<float> box (1.0f,
                                      1.0f,
                                      juce::jmax ((float) getWidth() - 2.0f, 0.0f),
                                      juce::jmax ((float) getHeight() - 2.0f, 0.0f));

    // Pressing shows only while the toggle is on, as a more transparent accent; the off fill
    // ignores it.
    auto fill = on ? withAlpha (accentColour, down ? 0.62f : 0.88f) : juce::Colour (0xFF151A20);

    if (highlighted)
        fill = brighten (fill, 0.9090909f);

    g.setColour (fill);
    g.fillRoundedRectangle (box, 6.0f);

    if (on)
    {
        g.setColour (brighten (accentColour, 0.8f));
        g.drawRoundedRectangle (box, 6.0f, 1.4f);
    }
    else
    {
        g.setColour (juce::Colour (0xFF3B444E));
        g.drawRoundedRectangle (box, 6.0f, 1.0f);
    }

    const auto square = getGlyphSquare();
    const auto s = square.getWidth();
    const auto glyphColour = on ? juce::Colour (0xFF071014) : juce::Colour (0xFFA5AFB9);

    // A button no more than 2 pixels wide or high has no room for a glyph, so only the box is
    // painted.
    if (s <= 0.0f)
        return;

    switch (glyph)
    {
        case powerGlyph:
        {
            const auto cx = square.getX() + s * 0.5f;
            const auto cy = square.getY() + s * 0.5f + 1.0f;
            juce::Path symbol;
            symbol.addCentredArc (cx, cy, 6.0f, 6.0f, 0.0f, -2.35f, 2.35f, true);
            // Starting a new sub-path keeps the stem from being joined to the end of the arc,
            // while one stroke call still draws both.
            symbol.startNewSubPath (cx, square.getY() + 1.0f);
            symbol.lineTo (cx, cy);
            g.setColour (glyphColour);
            g.strokePath (symbol,
                          juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
            break;
        }

        case noteGlyph:
            drawNoteGlyph (g, square.withSizeKeepingCentre (s * 0.7777778f, s * 0.7777778f), glyphColour);
            break;

        // Numbers outside the enum also land here, so setGlyph needs no range check.
        default:
            g.setColour (glyphColour);
            g.setFont (boldFont (*this, 11.5f));
            g.drawFittedText (glyph == editGlyph ? "EDIT" : "CLIP",
                              square.toNearestInt(),
                              juce::Justification::centred,
                              1);
            break;
    }
}
} // namespace tessaui
