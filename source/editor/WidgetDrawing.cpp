/*
 * Computes colours and paints small shapes, as free functions that keep nothing between calls. The
 * box and the arrow pass a base colour and an opacity fraction through withAlpha, which turns the
 * fraction into a byte with alphaByte. The drawing functions set the colour of the graphics
 * context they are given and leave it changed, so a caller must set its own before drawing on.
 */
#include "editor/WidgetDrawing.h"

namespace tessaui::WidgetDrawing
{
juce::Colour brighten (juce::Colour colour, float k)
{
    // For k from 0 to 1 the result stays between x and 255: k = 1 keeps the channel, k = 0 gives
    // white, and x = 55 with k = 0.5 gives 255 - 200 * 0.5 = 155.
    auto channel = [k] (juce::uint8 x) { return (juce::uint8) (int) (255.0f - (float) (255 - x) * k); };
    return juce::Colour (channel (colour.getRed()),
                         channel (colour.getGreen()),
                         channel (colour.getBlue()),
                         colour.getAlpha());
}

juce::Colour darken (juce::Colour colour, float k)
{
    auto channel = [k] (juce::uint8 x) { return (juce::uint8) (int) ((float) x * k); };
    return juce::Colour (channel (colour.getRed()),
                         channel (colour.getGreen()),
                         channel (colour.getBlue()),
                         colour.getAlpha());
}

juce::uint8 alphaByte (float fraction)
{
    // Both ends are settled before the multiplication, so a fraction beyond them cannot wrap in
    // the byte cast.
    if (fraction <= 0.0f)
        return 0;

    if (fraction >= 1.0f)
        return 255;

    return (juce::uint8) juce::roundToInt (fraction * 255.0f);
}

juce::Colour withAlpha (juce::Colour colour, float fraction)
{
    return colour.withAlpha (alphaByte (fraction));
}

juce::Colour scaleAlpha (juce::Colour colour, float factor)
{
    // The limit must come before the cast to a byte: alpha 200 times 1.5 is 300, which would wrap
    // to 44 instead of stopping at 255.
    const auto alpha = juce::jlimit (0, 255, juce::roundToInt ((float) colour.getAlpha() * factor));
    return colour.withAlpha ((juce::uint8) alpha);
}

juce::Font boldFont (juce::Component& component, float height)
{
    const juce::Font bold (height, juce::Font::bold);
    // The bold font only serves to ask for a typeface; the height is set again because a font made
    // from a typeface does not carry it.
    return juce::Font (component.getLookAndFeel().getTypefaceForFont (bold)).withHeight (height);
}

void drawBoxBackground (juce::Graphics& g, float width, float height, bool highlighted)
{
    g.setColour (juce::Colour (0xD1111216));
    g.fillRoundedRectangle ({ 0.0f, 0.0f, width, height }, 4.0f);
    g.setColour (withAlpha (juce::Colours::white, highlighted ? 0.58f : 0.24f));
    // The half-pixel inset centres the one-pixel outline on whole pixels, and jmax keeps a box
    // narrower than a pixel from getting a negative size.
    g.drawRoundedRectangle ({ 0.5f, 0.5f, juce::jmax (width - 1.0f, 0.0f), juce::jmax (height - 1.0f, 0.0f) },
                            4.0f,
                            1.0f);
}

void drawStepArrow (juce::Graphics& g, juce::Rectangle<float> area, bool pointingRight, bool enabled)
{
    const auto cx = area.getCentreX();
    const auto cy = area.getCentreY();
    const auto d = pointingRight ? 1.0f : -1.0f;

    juce::Path triangle;
    // The factor d mirrors the x offsets, so the tip lies 2.5 right or left of the centre. The
    // size is fixed at 5 by 8, whatever the area.
    triangle.addTriangle (cx + 2.5f * d, cy, cx - 2.5f * d, cy - 4.0f, cx - 2.5f * d, cy + 4.0f);
    g.setColour (withAlpha (juce::Colour (0xFF68737F), enabled ? 0.62f : 0.24f));
    g.fillPath (triangle);
}

void drawNoteGlyph (juce::Graphics& g, juce::Rectangle<float> square, juce::Colour colour)
{
    const auto x = square.getX();
    const auto y = square.getY();
    const auto w = square.getWidth();
    const auto h = square.getHeight();

    juce::Path head;
    const auto headW = 0.27f * w;
    const auto headH = 0.34f * h;
    const auto headX = x + 0.34f * w;
    const auto headY = y + 0.74f * h;
    head.addEllipse (headX - headW * 0.5f, headY - headH * 0.5f, headW, headH);
    // Turning about the ellipse's own centre tilts the head without moving it.
    head.applyTransform (juce::AffineTransform::rotation (0.82f, headX, headY));

    juce::Path note (head);
    const auto stemW = 0.058f * w;
    note.addRoundedRectangle (x + 0.462f * w, y + 0.05f * h, stemW, 0.71f * h, 0.36f * stemW);

    juce::Path flag;
    flag.startNewSubPath (x + 0.5f * w, y + 0.07f * h);
    flag.cubicTo (x + 0.69f * w, y + 0.1f * h, x + 0.83f * w, y + 0.17f * h, x + 0.74f * w, y + 0.41f * h);
    flag.cubicTo (x + 0.69f * w, y + 0.33f * h, x + 0.59f * w, y + 0.27f * h, x + 0.5f * w, y + 0.24f * h);
    flag.closeSubPath();
    note.addPath (flag);

    // The flag makes the outline lopsided, so the finished note is moved sideways until its bounds
    // centre on the square's middle plus 0.55.
    const auto shift = (x + w * 0.5f + 0.55f) - note.getBounds().getCentreX();
    note.applyTransform (juce::AffineTransform::translation (shift, 0.0f));

    g.setColour (juce::Colour (0x1C000000));
    g.fillPath (note, juce::AffineTransform::translation (0.0f, 0.7f));
    g.setColour (colour);
    g.fillPath (note);
}
} // namespace tessaui::WidgetDrawing
