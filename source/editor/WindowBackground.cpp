/*
 * Paints from a cached image and redraws it only when it no longer fits. The vowel count is
 * limited to 2 to 10 before it is compared, so counts beyond a limit share one picture. The
 * drawing itself is static and leaves the cache alone; it works from back to front, so a later
 * shape covers an earlier one.
 */
#include "editor/WindowBackground.h"

#include "editor/EditorPalette.h"

void WindowBackground::paint (juce::Graphics& g, juce::Rectangle<int> area, int numVowels)
{
    const auto n = juce::jlimit (2, 10, numVowels);

    if (! image.isValid() || image.getWidth() != area.getWidth() || image.getHeight() != area.getHeight()
        || vowelCount != n)
    {
        image = render (n);
        vowelCount = n;
    }

    g.drawImageAt (image, 0, 0);
}

juce::Image WindowBackground::render (int numVowels)
{
    // Limited here as well, since this can be called without paint, and n divides the spoke angles
    // below.
    const auto n = juce::jlimit (2, 10, numVowels);
    juce::Image image (juce::Image::ARGB, width, height, true, juce::NativeImageType());
    juce::Graphics g (image);

    g.fillAll (juce::Colour (0xFF0D1116));

    g.setColour (juce::Colour (0xFF191B20));
    g.fillRect (2, 2, width - 4, 44);

    g.setColour (juce::Colour (0xFF000000));
    g.drawRect (0, 0, width, height, 2);
    // The header fill covers rows 2 to 45, so this black line takes its last row.
    g.fillRect (0, 45, width, 1);

    const juce::Rectangle<float> panels[] {
        { 10.0f, 56.0f, 327.0f, 390.0f },   { 10.0f, 452.0f, 327.0f, 138.0f }, { 347.0f, 56.0f, 407.0f, 534.0f },
        { 762.0f, 452.0f, 328.0f, 138.0f }, { 762.0f, 56.0f, 328.0f, 390.0f },
    };

    for (const auto& panel : panels)
    {
        g.setColour (juce::Colour (0xFF191B20));
        g.fillRoundedRectangle (panel, 9.0f);
        g.drawRoundedRectangle (panel.getX() + 0.5f,
                                panel.getY() + 0.5f,
                                panel.getWidth() - 1.0f,
                                panel.getHeight() - 1.0f,
                                9.0f,
                                1.0f);
    }

    const juce::Colour blue (EditorPalette::accentBlue);
    const auto cx = 550.5f, cy = 271.5f;

    g.setColour (juce::Colour (0xFF0D1218));
    g.fillEllipse (360.5f, 81.5f, 380.0f, 380.0f);

    // The radii run from 152 down to 38 and the opacity from 0.23 down to 0.08, so the outer ring
    // is the strongest.
    for (int i = 4; i >= 1; --i)
    {
        const auto r = 38.0f * (float) i;
        g.setColour (blue.withAlpha ((float) (i - 1) * 0.05f + 0.08f));
        g.drawEllipse (cx - r, cy - r, 2.0f * r, 2.0f * r, i == 4 ? 1.4f : 1.0f);
    }

    g.setColour (blue.withAlpha ((juce::uint8) 0x21));

    for (int k = 0; k < n; ++k)
    {
        // Subtracting a quarter turn puts spoke 0 at the top, and as y grows downwards the spokes
        // follow clockwise: with n = 4, k = 1 points right.
        const auto a = juce::MathConstants<float>::twoPi * (float) k / (float) n - juce::MathConstants<float>::halfPi;
        g.drawLine (cx, cy, cx + 181.0f * std::cos (a), cy + 181.0f * std::sin (a), 1.0f);
    }

    g.setColour (blue.withAlpha ((juce::uint8) 0x52));
    // This rim has radius 184 about the same centre; at 2 wide its inner edge is at 183, just
    // beyond the spokes' ends at 181.
    g.drawEllipse (366.5f, 87.5f, 368.0f, 368.0f, 2.0f);

    g.setColour (blue.withAlpha ((juce::uint8) 0xBF));
    g.fillEllipse (545.5f, 266.5f, 10.0f, 10.0f);

    return image;
}
