/*
 * Draws a round knob in vector layers, with sizes taken as fractions of the drawing area and
 * colours from the style record. drawLayers first builds a Geometry, which turns those fractions
 * into pixels, then paints from back to front, so a later layer covers an earlier one. angleFor
 * ties the ticks, the value arc and the pointer to the same sweep, so they stay aligned when the
 * start or end angle changes. makePreset and withHover return changed records by value, and
 * transparent colours switch off layers that have no flag of their own.
 */
#include "uikit/CorvelKnobStyle.h"

namespace corvel
{
namespace
{
// Style angles count from three o'clock, while JUCE path arcs count from twelve o'clock. Adding
// this quarter turn converts one to the other; without it the ring would be turned away from the
// ticks and the pointer.
constexpr float halfPi = juce::MathConstants<float>::halfPi;

/** Red, green and blue moved toward white: c becomes 255 - (255 - c) x factor, truncated. */
juce::Colour towardWhite (juce::Colour c, float factor)
{
    // A factor between 0 and 1 keeps the result within a byte: 1 changes nothing and 0 gives
    // white. For v = 100 and factor 0.952381, 255 - 155 x 0.952381 is 107.38, stored as 107.
    auto channel = [factor] (juce::uint8 v) { return (juce::uint8) (255.0f - (float) (255 - v) * factor); };
    return juce::Colour (channel (c.getRed()), channel (c.getGreen()), channel (c.getBlue()), c.getAlpha());
}

/** The per-drawing geometry of a knob area. */
struct Geometry
{
    Geometry (const CorvelKnobStyle& style, juce::Rectangle<float> area)
    {
        // The shorter side sets the scale, so a wide area gets a round knob in its middle instead
        // of an ellipse. An area of 70 x 70 gives s = 68 after the margin.
        const auto a = area.reduced (1.0f);
        s = juce::jmin (a.getWidth(), a.getHeight());
        centre = a.getCentre();

        const auto d = s * style.bodyDiameter;
        body = juce::Rectangle<float> (d, d).withCentre (centre);
        // The insets come off each side of the body but are fractions of s, not of the body. With
        // s = 68 and the default proportions the body is 53.04 wide and the ring loses 2 x 12.92,
        // which leaves 27.2.
        ring = body.reduced (s * style.ringInset);
        cap = body.reduced (s * style.capInset);

        tickOuter = s * style.tickOuterRadius;
        tickInner = tickOuter - s * style.tickLength;
        // The pixel minimums here and for the pointer keep thin lines visible on small knobs.
        tickWidth = juce::jmax (1.0f, s * style.tickThickness);
        endDotRadius = s * style.endDotRadius;
        endDotDistance = s * style.endDotDistance;
        pointerWidth = juce::jmax (2.0f, s * style.pointerWidth);
        centreDotRadius = s * style.centreDotRadius;
    }

    juce::Point<float> pointAt (float angle, float radius) const
    {
        // y grows downward on screen, so growing angles run clockwise: an angle of half pi lies
        // straight below the centre.
        return { centre.x + std::cos (angle) * radius, centre.y + std::sin (angle) * radius };
    }

    float s = 0.0f;
    juce::Point<float> centre;
    juce::Rectangle<float> body, ring, cap;
    float tickOuter = 0.0f, tickInner = 0.0f, tickWidth = 0.0f;
    float endDotRadius = 0.0f, endDotDistance = 0.0f;
    float pointerWidth = 0.0f, centreDotRadius = 0.0f;
};

/** Strokes a line with curved joints and rounded ends. */
void strokeRoundLine (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, float thickness)
{
    juce::Path path;
    path.startNewSubPath (from);
    path.lineTo (to);
    // The rounded ends reach half a thickness beyond both points, so the visible line is one
    // thickness longer than their distance.
    g.strokePath (path, { thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
}

void fillLinearGradient (juce::Graphics& g,
                         juce::Rectangle<float> ellipse,
                         juce::Colour from,
                         juce::Point<float> fromPoint,
                         juce::Colour middle,
                         double middlePosition,
                         juce::Colour to,
                         juce::Point<float> toPoint)
{
    // An inset larger than half the body collapses the ellipse to zero size, and there is then
    // nothing to fill.
    if (ellipse.isEmpty())
        return;

    juce::ColourGradient gradient (from, fromPoint, to, toPoint, false);
    gradient.addColour (middlePosition, middle);
    g.setGradientFill (gradient);
    g.fillEllipse (ellipse);
}
} // namespace

CorvelKnobStyle CorvelKnobStyle::makePreset (int n, juce::Colour accent, bool isBipolar)
{
    // Starts from the default record, so fields not assigned below, such as pointerStart and the
    // tick proportions, keep their defaults.
    CorvelKnobStyle style;
    style.size = n;
    // The sweep is about 266 degrees and symmetric about straight up: (2.3876104 + 7.0371675) / 2
    // is 4.712389, three quarters of a turn clockwise from three o'clock. The bipolar arc relies
    // on this to begin at the top.
    style.startAngle = 2.3876104f;
    style.endAngle = 7.0371675f;
    style.showTicks = false;
    style.showEndDots = false;

    style.bodyDiameter = 0.88f;
    style.rimInset = 0.0f;
    style.rimThickness = 0.0f;
    style.bodyShadowColour = juce::Colour (0x00000000);
    // The same colour at the three gradient stops turns the shaded body into a flat disc.
    style.bodyTopColour = style.bodyMiddleColour = style.bodyBottomColour = juce::Colour (0xFF1B1E23);
    style.rimColour = style.rimHighlightColour = juce::Colour (0x00000000);
    style.bodyOutlineColour = juce::Colour (0xFF090B0E);
    style.glossColour = juce::Colour (0x00000000);

    style.showRing = true;
    style.ringAsArc = true;
    style.bipolar = isBipolar;
    style.roundCaps = true;
    style.ringInset = 0.05f;
    style.ringThickness = 0.06f;
    style.valueColour = accent;
    // Must be set before valueTextColour, which is mixed from it. The accent is darkened with
    // truncation, so a channel of 200 becomes 129, and the fixed alpha replaces the accent's own.
    style.trackColour = juce::Colour ((juce::uint8) ((float) accent.getRed() * 0.6451613f),
                                      (juce::uint8) ((float) accent.getGreen() * 0.6451613f),
                                      (juce::uint8) ((float) accent.getBlue() * 0.6451613f),
                                      (juce::uint8) 0xB8);
    style.spareColour1 = style.spareColour2 = juce::Colour (0x00000000);

    // Taking 0.9 off each side of a 0.88 body leaves no width, so the cap vanishes although its
    // fill colours are opaque.
    style.capInset = 0.9f;
    style.capTopColour = style.capMiddleColour = style.capBottomColour = juce::Colour (0xFF000000);
    style.capShadowColour = style.capRingColour = juce::Colour (0x00000000);
    style.capOutlineColour = style.capGlossColour = juce::Colour (0x00000000);

    style.pointerLength = 0.0f;
    style.pointerWidth = 0.0f;
    // The pointer has no show flag, and Geometry widens a width of 0 to 2 pixels, so alpha 0 is
    // what hides it.
    style.pointerColour = style.pointerShadowColour = style.pointerCoreColour = juce::Colour (0x00000000);

    style.showCentreDot = false;
    style.showValueTextAndEditInPlace = true;
    // The mix moves alpha as well, so the text ends up more opaque than the track colour it comes
    // from.
    style.valueTextColour = style.trackColour.interpolatedWith (juce::Colours::white, 0.68f);
    style.textHeight = 0.48f;
    style.textInset = 0.22f;
    return style;
}

CorvelKnobStyle CorvelKnobStyle::withHover() const
{
    // The caller's resting style stays intact for when the hover ends. Alpha is kept, so a
    // transparent pointer stays invisible while its colour changes.
    auto copy = *this;
    copy.valueColour = towardWhite (valueColour, 0.952381f);
    copy.pointerColour = towardWhite (pointerColour, 0.952381f);
    return copy;
}

juce::Array<float> CorvelKnobStyle::getTickPositions() const
{
    juce::Array<float> positions;

    if (tickCount < 1)
        return positions;

    auto first = 0.0f;
    auto span = 1.0f;

    if (showEndDots && ticksClearEndDots)
    {
        // With 25 ticks and no margin the clearance is 1/26, so the ticks run from 0.038 to 0.962
        // and the gap to an end dot equals the gap between ticks. A positive tickMargin pulls both
        // ends inward; a negative one counts as zero.
        const auto clearance = 1.0f / (float) (tickCount + 1) + juce::jmax (0.0f, tickMargin);
        first = clearance;
        span = 1.0f - 2.0f * clearance;
    }

    for (int i = 0; i < tickCount; ++i)
    {
        // A single tick goes to the middle, which also avoids a division by zero.
        const auto t = tickCount == 1 ? 0.5f : (float) i / (float) (tickCount - 1);
        positions.add (first + span * t);
    }

    return positions;
}

void CorvelKnobStyle::drawLayers (juce::Graphics& g, juce::Rectangle<float> area, float p, bool enabled) const
{
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return;

    const auto factor = enabled ? 1.0f : 0.5f;
    // Colours pass through here on their way to the drawing calls, so a disabled knob needs no
    // second palette: alpha 255 becomes 128.
    auto scaled = [factor] (juce::Colour c)
    { return c.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt ((float) c.getAlpha() * factor))); };

    const Geometry geo (*this, area);
    const auto s = geo.s;
    // p is not clamped. Outside 0..1 angleFor runs past the ends of the sweep, so the caller has
    // to keep the range.
    const auto valueAngle = angleFor (p);

    if (showEndDots)
    {
        for (auto angle : { startAngle, endAngle })
        {
            // By default a dot begins at 0.47 - 0.028 = 0.442 of s from the centre, beyond the
            // body radius of 0.39, so the body painted later does not cover it.
            const auto dot = geo.pointAt (angle, geo.endDotDistance);
            const auto r = geo.endDotRadius;
            g.setColour (scaled (endDotShadowColour));
            g.fillEllipse (dot.x - r, dot.y - r + 0.8f, 2.0f * r, 2.0f * r);
            g.setColour (scaled (endDotColour));
            g.fillEllipse (dot.x - r, dot.y - r, 2.0f * r, 2.0f * r);
        }
    }

    if (showTicks)
    {
        for (auto u : getTickPositions())
        {
            const auto angle = angleFor (u);
            const auto inner = geo.pointAt (angle, geo.tickInner);
            const auto outer = geo.pointAt (angle, geo.tickOuter);

            g.setColour (scaled (tickShadowColour));
            g.drawLine ({ inner.translated (0.0f, 0.7f), outer.translated (0.0f, 0.7f) }, geo.tickWidth);

            auto colour = scaled (tickColour);

            // Ticks from the start up to the value take on the value colour. With the default 25
            // ticks, p = 0.6 reaches the first 15, since 15/26 is 0.577 and 16/26 is 0.615.
            if (tickHighlight > 0.0f && p >= u)
                colour = colour.interpolatedWith (valueColour, tickHighlight);

            g.setColour (colour);
            g.drawLine ({ inner, outer }, geo.tickWidth);
        }
    }

    // Body.
    const auto& body = geo.body;
    g.setColour (scaled (bodyShadowColour));
    // Goes under the body, so an opaque body leaves just a thin crescent of shadow at the bottom.
    g.fillEllipse (body.translated (0.0f, s * 0.022f));

    fillLinearGradient (g,
                        body,
                        scaled (bodyTopColour),
                        { body.getX() + 0.24f * body.getWidth(), body.getY() + 0.14f * body.getHeight() },
                        scaled (bodyMiddleColour),
                        0.5,
                        scaled (bodyBottomColour),
                        body.getBottomRight());

    const auto rim = body.reduced (s * rimInset);
    g.setColour (scaled (rimColour));
    g.drawEllipse (rim, s * rimThickness);
    g.setColour (scaled (rimHighlightColour));
    g.drawEllipse (rim.translated (0.0f, -0.4f), 0.38f * s * rimThickness);

    g.setColour (scaled (glossColour));
    g.fillEllipse (body.getX() + 0.18f * body.getWidth(),
                   body.getY() + 0.09f * body.getHeight(),
                   0.64f * body.getWidth(),
                   0.14f * body.getHeight());

    g.setColour (scaled (bodyOutlineColour));
    g.drawEllipse (body, 1.0f);

    // Ring.
    if (showRing)
    {
        const auto thickness = juce::jmax (1.0f, s * ringThickness);
        const auto& ring = geo.ring;

        // Without the arc style the ring is a full circle whatever p is, and the pointer shows the
        // value.
        if (! ringAsArc)
        {
            g.setColour (scaled (trackColour));
            g.drawEllipse (ring, thickness);
            g.setColour (scaled (valueColour));
            g.drawEllipse (ring, thickness);
        }
        else
        {
            const juce::PathStrokeType stroke (thickness,
                                               juce::PathStrokeType::curved,
                                               roundCaps ? juce::PathStrokeType::rounded : juce::PathStrokeType::butt);

            // Takes angles in the style's own sense: the preset's start of 136.8 degrees becomes
            // 226.8 degrees clockwise from twelve o'clock, at the lower left. Round caps add half
            // a thickness at both ends.
            auto strokeArc = [&] (float from, float to, juce::Colour colour)
            {
                juce::Path arc;
                arc.addCentredArc (ring.getCentreX(),
                                   ring.getCentreY(),
                                   ring.getWidth() / 2.0f,
                                   ring.getHeight() / 2.0f,
                                   0.0f,
                                   from + halfPi,
                                   to + halfPi,
                                   true);
                g.setColour (scaled (colour));
                g.strokePath (arc, stroke);
            };

            strokeArc (startAngle, endAngle, trackColour);

            if (! bipolar)
            {
                // At zero no value arc is stroked, so the start of the track stays bare.
                if (p > 0.0f)
                    strokeArc (startAngle, valueAngle, valueColour);
            }
            else
            {
                const auto middle = startAngle + (endAngle - startAngle) / 2.0f;

                // The arc grows from the middle toward the value on either side. From 0.499 to
                // 0.501 it would have almost no length, so a short fixed arc marks the centre
                // instead: 0.002 of the sweep each way, about 0.0093 radians in the preset.
                if (p > 0.501f)
                    strokeArc (middle, valueAngle, valueColour);
                else if (p < 0.499f)
                    strokeArc (valueAngle, middle, valueColour);
                else
                {
                    const auto nudge = 0.002f * std::abs (endAngle - startAngle);
                    strokeArc (middle - nudge, middle + nudge, valueColour);
                }
            }
        }
    }

    // Cap.
    const auto& cap = geo.cap;
    g.setColour (scaled (capShadowColour));
    g.fillEllipse (cap.translated (0.0f, s * 0.012f));
    g.setColour (scaled (capRingColour));
    // The ellipse grows by half the line thickness, so the line's inner edge touches the cap and
    // the line lies outside it.
    g.drawEllipse (cap.expanded (s * 0.01f), s * 0.02f);

    fillLinearGradient (g,
                        cap,
                        scaled (capTopColour),
                        { cap.getCentreX() - 0.18f * cap.getWidth(), cap.getY() + 0.18f * cap.getHeight() },
                        scaled (capMiddleColour),
                        0.55,
                        scaled (capBottomColour),
                        { cap.getCentreX() + 0.38f * cap.getWidth(), cap.getBottom() });

    g.setColour (scaled (capGlossColour));
    g.fillEllipse (cap.getX() + 0.18f * cap.getWidth(),
                   cap.getY() + 0.13f * cap.getHeight(),
                   0.64f * cap.getWidth(),
                   0.18f * cap.getHeight());
    g.setColour (scaled (capOutlineColour));
    g.drawEllipse (cap, 1.0f);

    // Pointer.
    {
        const auto r1 = s * pointerStart;
        auto r2 = s * (pointerStart + pointerLength);

        // Keeps the tip clear of the ticks. By default it reaches 0.12 + 0.28 = 0.40 of s, under
        // the limit of 0.442 - 0.022 = 0.42; a pointerLength of 0.35 would reach 0.47 and be cut
        // to 0.42.
        if (showTicks)
            r2 = juce::jmin (geo.tickInner - s * pointerGap, r2);

        // Has to follow the tick limit: a large gap could otherwise put the tip nearer the centre
        // than the start and reverse the pointer.
        r2 = juce::jmax (r2, r1 + geo.pointerWidth);

        const auto p1 = geo.pointAt (valueAngle, r1);
        const auto p2 = geo.pointAt (valueAngle, r2);
        const juce::Point<float> shadowOffset (0.8f, 1.0f);

        g.setColour (scaled (pointerShadowColour));
        strokeRoundLine (g, p1 + shadowOffset, p2 + shadowOffset, geo.pointerWidth + 1.0f);
        g.setColour (scaled (pointerColour));
        strokeRoundLine (g, p1, p2, geo.pointerWidth);
        g.setColour (scaled (pointerCoreColour));
        strokeRoundLine (g, p1, p2, 0.32f * geo.pointerWidth);
    }

    // Centre dot.
    if (showCentreDot)
    {
        const auto rc = geo.centreDotRadius;
        const auto d = 2.0f * rc;
        const juce::Rectangle<float> square (geo.centre.x - rc, geo.centre.y - rc, d, d);

        g.setColour (scaled (centreDotShadowColour));
        g.fillEllipse (square.translated (0.0f, 0.8f));
        g.setColour (scaled (centreDotColour));
        g.fillEllipse (square);

        const auto k = 0.32f * rc;
        // The inset of 0.32 rc on both sides leaves a shaded disc 1.36 rc wide, with the plain dot
        // colour showing as a rim around it.
        const auto di = juce::jmax (0.0f, d - 2.0f * k);
        const juce::Rectangle<float> inner (square.getX() + k, square.getY() + k, di, di);

        if (! inner.isEmpty())
        {
            g.setGradientFill (juce::ColourGradient (scaled (centreDotTopColour),
                                                     inner.getX() + 0.3f * di,
                                                     inner.getY() + 0.2f * di,
                                                     scaled (centreDotBottomColour),
                                                     inner.getRight(),
                                                     inner.getBottom(),
                                                     false));
            g.fillEllipse (inner);
        }

        g.setColour (scaled (centreDotOutlineColour));
        g.drawEllipse (square, 1.0f);
    }
}
} // namespace corvel
