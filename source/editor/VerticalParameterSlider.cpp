/*
 * Draws a vertical fader and works out its layout. columnsFor splits the width into a scale column
 * and a groove column, getGeometry adds the rows, and drawKnob paints groove, fill, thumb and
 * scale from that result. setGrooveCentreX uses the same columns to place the component, so a
 * change to the column proportions has to be made in both places. positionForDecibels places the
 * scale's ticks, which match the thumb only if the incoming proportion follows the same curve.
 */
#include "editor/VerticalParameterSlider.h"

#include "editor/WidgetDrawing.h"

namespace tessaui
{
namespace
{
struct ScaleTick
{
    float dB;
    bool major;
    const char* label;
};

constexpr ScaleTick scaleTicks[] = {
    { 6.0f, true, nullptr },   { 3.0f, false, nullptr },  { 0.0f, true, "0 dB" },     { -3.0f, false, nullptr },
    { -6.0f, true, nullptr },  { -9.0f, false, nullptr }, { -12.0f, true, nullptr },  { -18.0f, true, nullptr },
    { -24.0f, true, nullptr }, { -36.0f, true, nullptr }, { -48.0f, false, nullptr },
};

struct Columns
{
    float margin, inner, track, rest;
};

// Content is at most 72 pixels wide and is centred in anything wider. The scale column is served
// first, and the groove column gets what is left: width 100 gives margin 14, track 34 and rest 38,
// while width 60 gives 0, 34 and 26.
Columns columnsFor (float width)
{
    Columns c;
    c.margin = juce::jmax ((width - 72.0f) * 0.5f, 0.0f);
    c.inner = juce::jmax (width - 2.0f * c.margin, 0.0f);
    c.track = juce::jlimit (0.0f, 34.0f, c.inner);
    c.rest = juce::jlimit (0.0f, 44.0f, c.inner - c.track);
    return c;
}
} // namespace

VerticalParameterSlider::VerticalParameterSlider()
    : corvel::CorvelKnob (juce::String())
{
}

VerticalParameterSlider::~VerticalParameterSlider() = default;

VerticalParameterSlider::Geometry VerticalParameterSlider::getGeometry (juce::Rectangle<float> area)
{
    const auto c = columnsFor (area.getWidth());

    Geometry g;
    g.left = area.getX() + c.margin;
    g.inner = c.inner;
    g.trackRight = g.left + c.track;
    g.rest = c.rest;
    g.grooveWidth = 0.32f * c.rest;
    // 0.34 plus half of 0.32 is 0.5, which centres the groove in its column; setGrooveCentreX
    // relies on this.
    g.grooveX = g.trackRight + 0.34f * c.rest;
    // The 10 pixels kept free at each end hold half of the 16-pixel thumb and its shadow, which is
    // shifted down by 2, when the thumb is at its limit.
    g.top = area.getY() + 10.0f;
    g.height = juce::jmax (area.getHeight() - 20.0f, 0.0f);
    g.bottom = g.top + g.height;
    return g;
}

// Two curves meet at 0.675 for 0 dB. Above it the position grows linearly with gain, so +3 dB
// (gain 1.41) lies at about 0.81, and levels past roughly 6.02 dB are held at 1. Below it the
// position follows the square root of the gain: -12 dB gives 0.501 * 0.675, about 0.34, and very
// low levels approach 0.
float VerticalParameterSlider::positionForDecibels (float dB)
{
    if (dB > 0.0f)
        return juce::jlimit (0.0f, 1.0f, (std::pow (10.0f, dB / 20.0f) - 1.0f) * 0.325f + 0.675f);

    return std::pow (10.0f, dB / 40.0f) * 0.675f;
}

void VerticalParameterSlider::setGrooveCentreX (int x)
{
    const auto c = columnsFor ((float) getWidth());
    // The bracket is the distance from the component's left edge to the groove's centre. It
    // depends on the current width, so the size must be set before this call: at width 72 it is 19
    // + 0 + 34 = 53, and x 200 puts the left edge at 147.
    const auto left = juce::roundToInt ((float) x - (c.rest * 0.5f + c.margin + c.track));
    setBounds (left, getY(), getWidth(), getHeight());
}

void VerticalParameterSlider::setAccentColour (juce::Colour colour)
{
    accentColour = colour;
    repaint();
}

void VerticalParameterSlider::setDimmed (bool shouldBeDimmed)
{
    if (dimmed == shouldBeDimmed)
        return;

    dimmed = shouldBeDimmed;
    repaint();
}

void VerticalParameterSlider::drawKnob (juce::Graphics& g, juce::Rectangle<float> area, float proportion)
{
    using namespace WidgetDrawing;

    const auto e = isEnabled() ? 1.0f : 0.42f;

    auto c = accentColour;

    if (dimmed)
    {
        // Dimming changes both hue and alpha of c, and the fill, thumb outline and ticks below all
        // derive from it.
        c = accentColour.interpolatedWith (juce::Colour (0xFF6F7780), 0.68f);
        c = c.withAlpha (c.getFloatAlpha() * 0.72f);
    }

    const auto geo = getGeometry (area);
    const auto posY = geo.handleY (proportion);
    const auto corner = geo.grooveWidth * 0.5f;

    // Groove and value fill.
    const juce::Rectangle<float> groove (geo.grooveX, geo.top, geo.grooveWidth, geo.height);
    g.setColour (juce::Colour (0xFF0B0E12).withAlpha (e));
    g.fillRoundedRectangle (groove, corner);
    g.setColour (juce::Colour (0xFF343A43).withAlpha (e));
    g.drawRoundedRectangle (groove, corner, 1.0f);

    const auto fillFactor = 20.0f / 27.0f;
    const auto fillColour = juce::Colour ((juce::uint8) (int) ((float) c.getRed() * fillFactor),
                                          (juce::uint8) (int) ((float) c.getGreen() * fillFactor),
                                          (juce::uint8) (int) ((float) c.getBlue() * fillFactor),
                                          c.getFloatAlpha() * e);
    g.setColour (fillColour);
    // The fill reaches from the thumb's middle down to the groove's foot; the clamp avoids a
    // negative height if the proportion is below 0.
    g.fillRoundedRectangle ({ geo.grooveX, posY, geo.grooveWidth, juce::jmax (0.0f, geo.bottom - posY) }, corner);

    // Thumb.
    const juce::Rectangle<float> thumb (geo.trackRight + 3.0f, posY - 8.0f, juce::jmax (0.0f, geo.rest - 6.0f), 16.0f);
    const auto outline = isHoverHighlighted() ? brighten (c, 0.8474576f) : c;
    g.setColour (juce::Colour (0x44000000));
    g.fillRoundedRectangle (thumb.translated (0.0f, 2.0f), 5.0f);
    g.setColour (juce::Colour (0xFF292E35));
    g.fillRoundedRectangle (thumb, 5.0f);
    g.setColour (outline);
    g.drawRoundedRectangle (thumb, 5.0f, 1.5f);
    g.drawLine (thumb.getX() + 7.0f, thumb.getCentreY(), thumb.getRight() - 7.0f, thumb.getCentreY(), 1.5f);

    // Scale.
    const auto tickColour = [&c, e] (float fraction) { return c.withAlpha (fraction * e * c.getFloatAlpha()); };
    g.setFont (juce::Font (11.5f, juce::Font::plain));

    for (const auto& tick : scaleTicks)
    {
        // The +6 dB tick is pinned 2 pixels below the top, mirroring the foot tick drawn after the
        // loop, instead of using its computed position of about 0.998.
        const auto tickY = tick.dB >= 6.0f ? geo.top + 2.0f : geo.bottom - positionForDecibels (tick.dB) * geo.height;
        const auto tickStartX = geo.trackRight - (tick.major ? 7.0f : 4.5f);

        g.setColour (tickColour (tick.major ? 0.58f : 0.32f));
        g.drawLine (tickStartX, tickY, geo.trackRight - 1.0f, tickY, tick.major ? 1.0f : 0.75f);

        if (tick.label != nullptr)
        {
            const auto labelArea =
                juce::Rectangle<float> (geo.left,
                                        juce::jmax (geo.top - 1.0f, juce::jmin (geo.bottom - 8.0f, tickY - 4.5f)),
                                        juce::jmax (tickStartX - geo.left - 4.0f, 0.0f),
                                        9.0f)
                    .toNearestInt();
            g.setColour (juce::Colours::white.withAlpha ((tick.dB == 0.0f ? 0.7f : 0.46f) * e));
            g.drawFittedText (tick.label, labelArea, juce::Justification::centredRight, 1);
        }
    }

    // The foot of the travel has no finite level in decibels, so its tick can't come from the
    // table.
    g.setColour (tickColour (0.42f));
    g.drawLine (geo.trackRight - 7.0f, geo.bottom - 2.0f, geo.trackRight - 1.0f, geo.bottom - 2.0f, 1.0f);
}
} // namespace tessaui
