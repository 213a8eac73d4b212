/*
 * Draws a modulation overlay on top of the base class's knob. setModulation() stores the state and
 * asks for a repaint when the picture would change; drawKnob() then turns both the knob's own
 * proportion and the stored value into angles on one shared sweep. All sizes scale with the
 * shorter side of the area, with lower limits for small knobs.
 */
#include "editor/ModulatedCorvelKnob.h"

#include "editor/WidgetDrawing.h"

namespace tessaui
{
ModulatedCorvelKnob::ModulatedCorvelKnob()
    : corvel::CorvelKnob (juce::String())
{
}

ModulatedCorvelKnob::~ModulatedCorvelKnob() = default;

void ModulatedCorvelKnob::setModulation (bool active, float value, juce::Colour colour)
{
    value = juce::jlimit (0.0f, 1.0f, value);

    // The comparison is with the last stored value, so slow changes add up until they reach 0.0005
    // and are drawn. While hidden, a new value alone is not stored.
    if (active == modulationActive && colour == modulationColour)
    {
        if (! active || std::abs (value - modulationValue) < 0.0005f)
            return;
    }

    modulationActive = active;
    modulationValue = value;
    modulationColour = colour;
    repaint();
}

void ModulatedCorvelKnob::drawKnob (juce::Graphics& g, juce::Rectangle<float> area, float proportion)
{
    corvel::CorvelKnob::drawKnob (g, area, proportion);

    // A film-strip knob without a strip draws nothing, and then neither does the ring.
    const auto drewKnob = getDrawMode() == 1 || (getKnobWidth() > 0 && getKnobHeight() > 0);

    if (! drewKnob || ! modulationActive || area.isEmpty())
        return;

    using namespace WidgetDrawing;

    const auto enabled = isEnabled();
    const auto s = juce::jmin (area.getWidth(), area.getHeight());
    const auto cx = area.getCentreX();
    const auto cy = area.getCentreY();
    const auto r = 0.315f * s;

    // Proportion 0 gives about 137 degrees, 0.5 gives 270 (the top) and 1 gives about 403, which
    // is 43 after a full turn.
    const auto aKnob = sweepAngle (juce::jlimit (0.0f, 1.0f, proportion));
    const auto aMod = sweepAngle (modulationValue);

    if (std::abs (aMod - aKnob) > 0.002f)
    {
        juce::Path arc;
        // addCentredArc measures from 12 o'clock and sweepAngle from 3 o'clock, hence the added
        // quarter turn; the dot's cosine and sine below need none. Sorting the two angles draws
        // the same arc whether the value moved up or down.
        arc.addCentredArc (cx,
                           cy,
                           r,
                           r,
                           0.0f,
                           juce::jmin (aKnob, aMod) + quarterTurn,
                           juce::jmax (aKnob, aMod) + quarterTurn,
                           true);
        g.setColour (withAlpha (modulationColour, enabled ? 0.46f : 0.24f));
        g.strokePath (arc,
                      juce::PathStrokeType (juce::jmax (0.035f * s, 1.5f),
                                            juce::PathStrokeType::curved,
                                            juce::PathStrokeType::rounded));
    }

    const auto k = juce::jmax (0.026f * s, 1.125f);
    const auto d = 2.0f * k;
    const auto x = std::cos (aMod) * r + cx - d * 0.5f;
    const auto y = std::sin (aMod) * r + cy - d * 0.5f;

    g.setColour (withAlpha (juce::Colours::black, enabled ? 0.48f : 0.25f));
    g.fillEllipse (x - 0.625f, y - 0.625f, d + 1.25f, d + 1.25f);
    g.setColour (withAlpha (brighten (modulationColour, 0.78125f), enabled ? 0.98f : 0.48f));
    g.fillEllipse (x, y, d, d);

    // The highlight is 0.94k wide and starts 0.53k in, which centres it in the dot of 2k.
    const auto highlight = juce::jmax (d - 1.06f * k, 0.0f);
    g.setColour (withAlpha (juce::Colours::white, enabled ? 0.72f : 0.34f));
    g.fillEllipse (x + 0.53f * k, y + 0.53f * k, highlight, highlight);
}
} // namespace tessaui
