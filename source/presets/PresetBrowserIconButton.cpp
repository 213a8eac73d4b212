/*
 * Draws the button in layers on each repaint: the hover field first, then one icon on top in the
 * colour that paintButton has just chosen. Plus and minus are drawn as plain lines and the theme
 * icon by paintThemeIcon; the other known ids get a filled path from createGlyph. The helpers
 * above the class describe shapes in fractions of a box, so one description serves every button
 * size. Changing the icon or the colours only stores the values and asks for a repaint.
 */
#include "presets/PresetBrowserIconButton.h"

namespace corvel
{
namespace
{
/** A rectangle given in fractions of area. */
juce::Rectangle<float> fraction (juce::Rectangle<float> area, float x, float y, float w, float h)
{
    // Positions start from the area's corner while sizes are only scaled. In a 19 x 19 box at 1.5,
    // an x of 0.1 gives 1.5 + 1.9 = 3.4 and a w of 0.8 gives 15.2.
    return { area.getX() + x * area.getWidth(),
             area.getY() + y * area.getHeight(),
             w * area.getWidth(),
             h * area.getHeight() };
}

juce::Point<float> point (juce::Rectangle<float> area, float x, float y)
{
    return { area.getX() + x * area.getWidth(), area.getY() + y * area.getHeight() };
}

// The flat bar at the foot of the export, assign and import icons, from 0.68 to 0.88 of the
// height.
void addTray (juce::Path& path, juce::Rectangle<float> s)
{
    path.addRoundedRectangle (fraction (s, 0.1f, 0.68f, 0.8f, 0.2f), 0.12f * s.getWidth());
}

/** The stem and arrow head of the export icon, pointing up. */
juce::Path makeArrowUp (juce::Rectangle<float> s)
{
    juce::Path arrow;
    // The stem is centred, from 0.42 to 0.58 across. It starts at 0.2, inside the head that ends
    // at 0.3, so no gap shows between the two.
    arrow.addRoundedRectangle (fraction (s, (1.0f - 0.16f) / 2.0f, 0.2f, 0.16f, 0.42f), 0.072f * s.getWidth());
    arrow.addTriangle (point (s, 0.5f, 0.08f), point (s, 0.74f, 0.3f), point (s, 0.26f, 0.3f));
    return arrow;
}

juce::Path makeExport (juce::Rectangle<float> s)
{
    juce::Path path;
    addTray (path, s);
    path.addPath (makeArrowUp (s));
    return path;
}

juce::Path makeFolder (juce::Rectangle<float> s)
{
    juce::Path path;
    path.startNewSubPath (point (s, 0.1f, 0.4f));
    path.lineTo (point (s, 0.1f, 0.29f));
    path.quadraticTo (point (s, 0.1f, 0.2f), point (s, 0.19f, 0.2f));
    path.lineTo (point (s, 0.36f, 0.2f));
    path.quadraticTo (point (s, 0.42f, 0.2f), point (s, 0.45f, 0.25f));
    path.lineTo (point (s, 0.51f, 0.34f));
    path.lineTo (point (s, 0.81f, 0.34f));
    path.quadraticTo (point (s, 0.9f, 0.34f), point (s, 0.9f, 0.43f));
    path.lineTo (point (s, 0.9f, 0.77f));
    path.quadraticTo (point (s, 0.9f, 0.86f), point (s, 0.81f, 0.86f));
    path.lineTo (point (s, 0.19f, 0.86f));
    path.quadraticTo (point (s, 0.1f, 0.86f), point (s, 0.1f, 0.77f));
    path.closeSubPath();
    return path;
}
} // namespace

PresetBrowserIconButton::PresetBrowserIconButton (const juce::String& buttonName, int newIconId)
    : juce::Button (buttonName)
    , iconId (newIconId)
{
}

PresetBrowserIconButton::~PresetBrowserIconButton() = default;

void PresetBrowserIconButton::setIconId (int newIconId)
{
    iconId = newIconId;
    repaint();
}

void PresetBrowserIconButton::setColours (juce::Colour hover, juce::Colour icon, juce::Colour iconDown)
{
    hoverColour = hover;
    iconColour = icon;
    iconDownColour = iconDown;
    repaint();
}

// Returns only an outline in the button's coordinates; the caller sets the colour and fills it.
juce::Path PresetBrowserIconButton::createGlyph (int id, juce::Rectangle<float> area)
{
    // The shapes keep clear of the box edges, so the box is made 2 pixels larger on each side. A
    // 22 x 22 button passes a 15 x 15 area at 3.5, which becomes 19 x 19 at 1.5 with its centre
    // still at 11.
    const auto s = area.expanded (2.0f);
    const auto centre = s.getCentre();

    switch (id)
    {
        case exportIcon:
            return makeExport (s);

        case assignIcon:
        {
            // A quarter turn clockwise about the centre makes the arrow point right and puts the
            // tray on the left.
            auto path = makeExport (s);
            path.applyTransform (
                juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi, centre.x, centre.y));
            return path;
        }

        case importIcon:
        {
            juce::Path path;
            addTray (path, s);

            auto arrow = makeArrowUp (s);
            // The half turn moves the arrow's span from 0.08-0.62 to 0.38-0.92 of the height,
            // where it would run into the tray at 0.68. Lifting it by 0.3 brings it back to
            // 0.08-0.62, now with the tip at the bottom.
            arrow.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::pi, centre.x, centre.y)
                                      .translated (0.0f, -0.3f * s.getHeight()));
            path.addPath (arrow);
            return path;
        }

        case deleteIcon:
        {
            juce::Path path;
            // The body starts at 0.28 and the lid ends at 0.3, so they overlap and fill as one
            // shape.
            path.addRoundedRectangle (fraction (s, 0.18f, 0.28f, 0.64f, 0.62f), 0.12f * s.getWidth());
            path.addRoundedRectangle (fraction (s, 0.12f, 0.16f, 0.76f, 0.14f), 0.08f * s.getWidth());
            path.addRoundedRectangle (fraction (s, 0.38f, 0.06f, 0.24f, 0.1f), 0.08f * s.getWidth());
            return path;
        }

        case revealIcon:
            return makeFolder (s);

        default:
            // Plus, minus and the theme icon have no outline here, as paintButton draws them
            // itself. An unknown id also ends here and leaves just the hover field.
            return {};
    }
}

juce::Path PresetBrowserIconButton::createMoonPath()
{
    // Each row: first control point, second control point, end point.
    static constexpr float segments[][6] = {
        { 87.36f, 60.277f, 86.681f, 60.194f, 86.128f, 60.486f },
        { 70.294f, 68.884f, 50.862f, 63.298f, 41.896f, 47.768f },
        { 32.93f, 32.238f, 37.806f, 12.619f, 52.997f, 3.103f },
        { 53.528f, 2.771f, 53.793f, 2.14f, 53.658f, 1.529f },
        { 53.524f, 0.917f, 53.02f, 0.455f, 52.399f, 0.376f },
        { 42.556f, -0.889f, 32.809f, 1.068f, 24.206f, 6.036f },
        { 13.8f, 12.041f, 6.356f, 21.743f, 3.246f, 33.35f },
        { 0.136f, 44.957f, 1.732f, 57.08f, 7.741f, 67.487f },
        { 13.749f, 77.894f, 23.45f, 85.338f, 35.057f, 88.448f },
        { 38.933f, 89.486f, 42.866f, 90.0f, 46.774f, 90.0f },
        { 54.569f, 90.0f, 62.263f, 87.956f, 69.194f, 83.954f },
        { 77.795f, 78.988f, 84.365f, 71.524f, 88.191f, 62.368f },
        { 88.433f, 61.79f, 88.285f, 61.123f, 87.823f, 60.7f },
    };

    juce::Path moon;
    // The same point as the end of the last row, so the curve closes without a straight edge.
    moon.startNewSubPath (87.823f, 60.7f);

    for (const auto& s : segments)
        moon.cubicTo (s[0], s[1], s[2], s[3], s[4], s[5]);

    moon.closeSubPath();
    return moon;
}

// Draws a sun while the button is toggled on and a moon while it is off. It sets no colour of its
// own, so the caller must have set one.
void PresetBrowserIconButton::paintThemeIcon (juce::Graphics& g, juce::Rectangle<float> glyphArea) const
{
    const auto box = glyphArea.reduced (1.0f);
    const auto c = box.getCentre();
    const auto w = box.getWidth();
    const auto h = box.getHeight();

    if (getToggleState())
    {
        // For a 22 x 22 button the box is 13 wide, so r is 0.42 * 11 = 4.62. The disc then has a
        // radius of 0.58 * r, about 2.7, and the eight rays run from about 4.2 to 5.6, leaving a
        // ring free between them.
        const auto r = 0.42f * juce::jmin (w - 2.0f, h - 2.0f);

        if (r <= 0.0f)
            return;

        const auto d = 1.16f * r;
        g.fillEllipse (c.x - d / 2.0f, c.y - d / 2.0f, d, d);

        for (int k = 0; k < 8; ++k)
        {
            const auto angle = (float) k * juce::MathConstants<float>::twoPi / 8.0f;
            const juce::Point<float> direction (std::cos (angle), std::sin (angle));
            g.drawLine ({ c + direction * (0.9f * r), c + direction * (1.22f * r) }, 1.3f);
        }

        return;
    }

    // A box 13 wide gives (13 - 4) / 90 = 0.1, a moon about 9 pixels across. Boxes of 4 pixels or
    // less draw nothing.
    const auto scale = juce::jmin (w - 4.0f, h - 4.0f) / 90.0f;

    if (scale <= 0.0f)
        return;

    auto moon = createMoonPath();
    // The order matters: the design box is first centred on the origin, so that scaling keeps it
    // centred and the last step puts it on c.
    moon.applyTransform (juce::AffineTransform::translation (-45.0f, -45.0f).scaled (scale).translated (c.x, c.y));
    g.fillPath (moon);
}

void PresetBrowserIconButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const juce::Rectangle<float> area (1.0f,
                                       1.0f,
                                       (float) juce::jmax (getWidth() - 2, 0),
                                       (float) juce::jmax (getHeight() - 2, 0));

    if (highlighted || down)
    {
        // A pressed button gets the stronger field even when it is also highlighted.
        g.setColour (hoverColour.withMultipliedAlpha (down ? 0.95f : 0.72f));
        g.fillRoundedRectangle (area, 4.0f);
    }

    g.setColour (down ? iconDownColour : iconColour);

    const auto cx = area.getWidth() / 2.0f + 1.0f;
    const auto cy = area.getHeight() / 2.0f + 1.0f;

    // These two have a fixed size of 10 pixels and return before the glyph area is worked out, so
    // they don't shrink with the button.
    if (iconId == addIcon || iconId == removeIcon)
    {
        g.drawLine (cx - 5.0f, cy, cx + 5.0f, cy, 1.8f);

        if (iconId == addIcon)
            g.drawLine (cx, cy - 5.0f, cx, cy + 5.0f, 1.8f);

        return;
    }

    // Starting at 3.5 and 7 pixels smaller than the button, this leaves 3.5 pixels free on every
    // side.
    const juce::Rectangle<float> glyphArea (3.5f,
                                            3.5f,
                                            juce::jmax (area.getWidth() - 5.0f, 0.0f),
                                            juce::jmax (area.getHeight() - 5.0f, 0.0f));

    if (glyphArea.isEmpty())
        return;

    if (iconId == themeIcon)
        paintThemeIcon (g, glyphArea);
    else
        g.fillPath (createGlyph (iconId, glyphArea));
}
} // namespace corvel
