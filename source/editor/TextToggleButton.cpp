/*
 * Paints a captioned button: a rounded frame whose colours follow the toggle, hover, press and
 * enabled states, then the text, with a gear before it once that is switched on. paintButton takes
 * the frame colours from getFillColour and getOutlineColour and leaves the gear to drawGear. The
 * setters just store a value and ask for a repaint.
 */
#include "editor/TextToggleButton.h"

#include "editor/WidgetDrawing.h"

namespace tessaui
{
TextToggleButton::TextToggleButton() = default;

TextToggleButton::~TextToggleButton() = default;

void TextToggleButton::setAccentColour (juce::Colour colour)
{
    accentColour = colour;
    repaint();
}

void TextToggleButton::setShowGearGlyph()
{
    showGearGlyph = true;
    repaint();
}

juce::Colour TextToggleButton::getFillColour (bool highlighted, bool down) const
{
    using namespace WidgetDrawing;

    // On mixes 18% of the accent into an opaque dark base; off uses that base at alpha 0xD1, about
    // 82%, so the background shows through slightly. The later steps stack on this result, so a
    // disabled button that is on keeps its tint.
    auto c =
        getToggleState() ? juce::Colour (0xFF111216).interpolatedWith (accentColour, 0.18f) : juce::Colour (0xD1111216);

    if (highlighted)
        c = brighten (c, 0.952381f);

    if (down)
        c = darken (c, 0.9090909f);

    if (! isEnabled())
        c = scaleAlpha (c, 0.45f);

    return c;
}

juce::Colour TextToggleButton::getOutlineColour (bool highlighted) const
{
    using namespace WidgetDrawing;

    auto c = getToggleState() ? accentColour.withAlpha ((juce::uint8) 0x94)
                              : juce::Colours::white.withAlpha ((juce::uint8) 0x3D);

    if (highlighted)
        c = brighten (c, 0.9090909f);

    if (! isEnabled())
        c = scaleAlpha (c, 0.5f);

    return c;
}

void TextToggleButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    using namespace WidgetDrawing;

    // The half-pixel inset puts the one-pixel outline on whole pixels: at 82 wide the box runs
    // from 0.5 to 81.5. The clamp stops a tiny button from getting a negative size.
    const auto w = juce::jmax ((float) getWidth() - 1.0f, 0.0f);
    const auto h = juce::jmax ((float) getHeight() - 1.0f, 0.0f);
    const juce::Rectangle<float> box (0.5f, 0.5f, w, h);
    const auto enabled = isEnabled();

    g.setColour (getFillColour (highlighted, down));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (getOutlineColour (highlighted));
    g.drawRoundedRectangle (box, 4.0f, 1.0f);

    const auto font = boldFont (*this, 11.5f);
    g.setFont (font);
    g.setColour (withAlpha (juce::Colours::white, enabled ? 0.88f : 0.3f));

    if (! showGearGlyph)
    {
        g.drawFittedText (getButtonText(), getLocalBounds(), juce::Justification::centred, 1);
        return;
    }

    // The 17 is an 11-pixel gear plus a 6-pixel gap, so gear and text are centred as one group. In
    // an 82-pixel button with text 30 wide, total is 47, startX is 41 - 23.5 = 17.5 and the text
    // begins at 34.5.
    const auto total = font.getStringWidthFloat (getButtonText()) + 17.0f;
    const auto iconTop = (h * 0.5f + 0.5f) - 7.0f;
    const auto startX = (w * 0.5f + 0.5f) - total * 0.5f;
    const auto icon = juce::jmin (total, 11.0f);
    const auto gap = juce::jmin (total - icon, 6.0f);

    g.drawFittedText (getButtonText(),
                      juce::Rectangle<float> (startX + icon + gap, iconTop, total - icon - gap, 14.0f).toNearestInt(),
                      juce::Justification::centred,
                      1);

    const auto gearAlpha = ! enabled ? 0.3f : (highlighted ? 0.95f : 0.78f);
    drawGear (g, { startX + (icon - 11.0f) * 0.5f + 5.5f, iconTop + 1.5f + 5.5f }, withAlpha (accentColour, gearAlpha));
}

void TextToggleButton::drawGear (juce::Graphics& g, juce::Point<float> centre, juce::Colour colour) const
{
    g.setColour (colour);

    juce::Path teeth;

    // The teeth stand 45 degrees apart and start at radius 2.97, inside the stroke of the ring
    // drawn below, so no gap shows between them. Their tips at 5.17 stay within the 11-pixel icon.
    for (int i = 0; i < 8; ++i)
    {
        const auto angle = (float) i * juce::MathConstants<float>::pi / 4.0f;
        const auto direction = juce::Point<float> (std::cos (angle), std::sin (angle));
        teeth.startNewSubPath (centre + direction * 2.97f);
        teeth.lineTo (centre + direction * 5.17f);
    }

    g.strokePath (teeth, juce::PathStrokeType (1.35f));
    g.drawEllipse (centre.x - 3.3f, centre.y - 3.3f, 6.6f, 6.6f, 1.25f);
    g.fillEllipse (centre.x - 0.9f, centre.y - 0.9f, 1.8f, 1.8f);
}
} // namespace tessaui
