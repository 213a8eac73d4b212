/*
 * Checks the knob style as data and as pixels: preset and default colours, the hover copy, the
 * ring, the ticks and the alpha of a disabled knob. The drawing tests render the layers into a
 * cleared ARGB image and read single pixels, at points worked out from the same proportions as the
 * drawing. Expected ring colours come from blending the constants below, so a change to the
 * preset's colours or geometry has to be carried over to them. The last test checks the size and
 * shape of the embedded artwork.
 */
#include "uikit/CorvelKnobStyle.h"
#include "support/Gallery.h"
#include "uikit/CorvelIcons.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

using corvel::CorvelKnobStyle;

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

/** The preset knob of 100 x 100 pixels drawn over transparency. */
juce::Image drawPreset (float proportion, bool bipolar, bool enabled = true)
{
    const auto style = CorvelKnobStyle::makePreset (100, juce::Colour (0xFF3366FF), bipolar);
    // The last argument clears the image to transparent, so the alpha read back comes from the
    // knob's layers alone.
    juce::Image image (juce::Image::ARGB, 100, 100, true);
    juce::Graphics g (image);
    style.drawLayers (g, { 100.0f, 100.0f }, proportion, enabled);
    return image;
}

/** A pixel on the middle of the ring at an angle (radians clockwise from three o'clock):
    the area reduced by 1 is 98 wide, the body 0.88 of it, the ring 0.05 inside that. */
juce::Colour ringPixel (const juce::Image& image, float angle)
{
    // 43.12 - 4.9 gives a radius of 38.22. At twelve o'clock the pixel is (50, 12), as y grows
    // downwards and the sine is -1 there.
    const auto radius = (98.0f * 0.88f) / 2.0f - 98.0f * 0.05f;
    return image.getPixelAt (juce::roundToInt (50.0f + std::cos (angle) * radius),
                             juce::roundToInt (50.0f + std::sin (angle) * radius));
}

// Each channel may be off by 3 by default, which leaves room for blending and edge smoothing. A
// failure prints the whole colour, alpha included.
void expectNear (juce::Colour actual, juce::Colour expected, int tolerance = 3)
{
    EXPECT_NEAR (actual.getRed(), expected.getRed(), tolerance) << actual.toDisplayString (true);
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), tolerance) << actual.toDisplayString (true);
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), tolerance) << actual.toDisplayString (true);
    EXPECT_NEAR (actual.getAlpha(), expected.getAlpha(), tolerance) << actual.toDisplayString (true);
}

const juce::Colour accent (0xFF3366FF);
const juce::Colour body (0xFF1B1E23);
// Alpha 0xB8 is 184 of 255, about 0.72, so the track has to be blended with the body before it is
// compared with a drawn pixel.
const juce::Colour track (0xB82041A4);
const float top = 1.5f * pi;
} // namespace

TEST (CorvelKnobStyle, PresetBuilderColours)
{
    const auto style = CorvelKnobStyle::makePreset (67, accent, false);
    EXPECT_EQ (style.size, 67);
    EXPECT_EQ (style.valueColour, accent);
    EXPECT_EQ (style.trackColour, track);
    EXPECT_EQ (style.valueTextColour, juce::Colour (0xE7C5CEE7));
    EXPECT_EQ (style.bodyTopColour, body);
    EXPECT_EQ (style.bodyOutlineColour, juce::Colour (0xFF090B0E));
    // The sweep runs from 136.8 to 403.2 degrees clockwise from three o'clock. Its middle is 1.5
    // pi, twelve o'clock, and the gap of 93.6 degrees is centred at the bottom.
    EXPECT_FLOAT_EQ (style.startAngle, 2.3876104f);
    EXPECT_FLOAT_EQ (style.endAngle, 7.0371675f);
    EXPECT_TRUE (style.ringAsArc);
    EXPECT_TRUE (style.showValueTextAndEditInPlace);
    // One false result for the whole chain means that each of the five flags is off.
    EXPECT_FALSE (style.showTicks || style.showEndDots || style.showCentreDot || style.bipolar);
    EXPECT_TRUE (CorvelKnobStyle::makePreset (73, accent, true).bipolar);

    // The defaults are the shaded knob.
    const CorvelKnobStyle defaults;
    EXPECT_EQ (defaults.size, 70);
    EXPECT_EQ (defaults.tickCount, 25);
    EXPECT_EQ (defaults.valueColour, juce::Colour (0xFF156694));
    EXPECT_FALSE (defaults.ringAsArc);
}

TEST (CorvelKnobStyle, HoverCopyMovesTwoColoursTowardWhite)
{
    const auto style = CorvelKnobStyle::makePreset (67, accent, false);
    const auto hovered = style.withHover();

    // Red goes from 51 to 60 and green from 102 to 109, while blue is already at 255. The pointer
    // colour moves from 0 to 12 per channel but keeps alpha 0, so it stays invisible.
    EXPECT_EQ (hovered.valueColour, juce::Colour (0xFF3C6DFF));
    EXPECT_EQ (hovered.pointerColour, juce::Colour (0x000C0C0C));
    EXPECT_EQ (hovered.trackColour, style.trackColour);
    // withHover() has to leave its source as it was, or repeated hovering would add up.
    EXPECT_EQ (style.valueColour, accent);
}

TEST (CorvelKnobStyle, RingPixelsAtZeroOneAndBipolarMiddle)
{
    // About 0.72 of the track and 0.28 of the body, which is close to (31, 55, 128).
    const auto trackOverBody = body.overlaidWith (track);

    // 0: only the track; the value arc is not drawn at all.
    const auto zero = drawPreset (0.0f, false);
    expectNear (ringPixel (zero, top), trackOverBody);
    // 0.1 radians inside the start of the arc, about 4 pixels along the ring, keeps the sample
    // clear of the arc's end.
    expectNear (ringPixel (zero, 2.3876104f + 0.1f), trackOverBody);

    // 1: the value colour over the whole sweep.
    const auto one = drawPreset (1.0f, false);
    expectNear (ringPixel (one, 2.3876104f + 0.1f), accent);
    expectNear (ringPixel (one, top), accent);
    expectNear (ringPixel (one, 7.0371675f - 0.1f), accent);

    // The gap at the bottom stays the body colour.
    expectNear (ringPixel (one, 0.5f * pi), body);

    // Bipolar at the middle: a short arc around twelve o'clock only.
    const auto middle = drawPreset (0.5f, true);
    expectNear (ringPixel (middle, top), accent);
    // 0.35 radians is 20 degrees, or some 13 pixels along the ring, so these two samples lie well
    // outside the short middle arc.
    expectNear (ringPixel (middle, top + 0.35f), trackOverBody);
    expectNear (ringPixel (middle, top - 0.35f), trackOverBody);

    // Bipolar above the middle fills from twelve o'clock clockwise.
    const auto high = drawPreset (0.8f, true);
    // 0.8 of the sweep ends at about 6.11 radians, 1.39 past the top. The sample 0.5 after the top
    // is therefore filled and the one 0.5 before it is not.
    expectNear (ringPixel (high, top + 0.5f), accent);
    expectNear (ringPixel (high, top - 0.5f), trackOverBody);
}

TEST (CorvelKnobStyle, DisabledKnobDrawsAtHalfAlpha)
{
    const auto disabled = drawPreset (1.0f, false, false);
    // The ring doesn't reach the centre, so one body layer at half alpha is read here: 255 / 2
    // rounds to 128.
    EXPECT_NEAR (disabled.getPixelAt (50, 50).getAlpha(), 128, 1);
    // Body (0x80), track (0x5C) and value arc (0x80) stacked: 1 - 0.5 x 0.64 x 0.5 of 255.
    EXPECT_NEAR (ringPixel (disabled, top).getAlpha(), 215, 2);
}

TEST (CorvelKnobStyle, EmptyAreaDrawsNothing)
{
    juce::Image image (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (image);
    // An area with height but no width counts as empty too.
    CorvelKnobStyle().drawLayers (g, { 0.0f, 0.0f, 0.0f, 10.0f }, 0.5f, true);

    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_TRUE (image.getPixelAt (x, y).isTransparent());
}

TEST (CorvelKnobStyle, TickPositions)
{
    CorvelKnobStyle style;
    auto ticks = style.getTickPositions();
    ASSERT_EQ (ticks.size(), 25);
    // With end dots, 25 ticks share 26 equal gaps, so the ends stay free for the dots. The
    // thirteenth tick is at 13 / 26 = 0.5.
    EXPECT_FLOAT_EQ (ticks.getFirst(), 1.0f / 26.0f);
    EXPECT_FLOAT_EQ (ticks.getLast(), 1.0f - 1.0f / 26.0f);
    EXPECT_FLOAT_EQ (ticks[12], 0.5f);

    style.tickMargin = 0.1f;
    EXPECT_FLOAT_EQ (style.getTickPositions().getFirst(), 1.0f / 26.0f + 0.1f);

    // A negative margin puts the first tick back at 1 / 26 instead of before the start. It stays
    // set for the checks that follow.
    style.tickMargin = -1.0f;
    EXPECT_FLOAT_EQ (style.getTickPositions().getFirst(), 1.0f / 26.0f);

    style.showEndDots = false;
    ticks = style.getTickPositions();
    EXPECT_FLOAT_EQ (ticks.getFirst(), 0.0f);
    EXPECT_FLOAT_EQ (ticks.getLast(), 1.0f);

    // A lone tick has no gap to divide the range by, so it goes to the middle, with or without end
    // dots.
    style.tickCount = 1;
    EXPECT_EQ (style.getTickPositions(), juce::Array<float> ({ 0.5f }));

    style.showEndDots = true;
    EXPECT_EQ (style.getTickPositions(), juce::Array<float> ({ 0.5f }));

    style.tickCount = 0;
    EXPECT_TRUE (style.getTickPositions().isEmpty());
}

TEST (CorvelKnobStyle, TicksAreDrawnWhereThePositionsSay)
{
    // Plain white ticks on an otherwise invisible knob.
    CorvelKnobStyle style;
    style.showEndDots = false;
    style.tickCount = 5;
    style.tickColour = juce::Colours::white;
    style.tickShadowColour = {};
    style.showRing = style.showCentreDot = false;
    style.bodyShadowColour = style.bodyTopColour = style.bodyMiddleColour = style.bodyBottomColour = {};
    style.rimColour = style.rimHighlightColour = style.bodyOutlineColour = style.glossColour = {};
    style.capInset = 1.0f;
    style.pointerColour = style.pointerShadowColour = style.pointerCoreColour = {};

    // The area is reduced by 1 on each side, so 102 pixels leave 100 and the radii can be read as
    // pixels.
    juce::Image image (juce::Image::ARGB, 102, 102, true);
    {
        juce::Graphics g (image);
        style.drawLayers (g, { 102.0f, 102.0f }, 0.0f, true);
    }

    // s = 100, ticks from radius 44.2 to 49: the middle one points straight up.
    EXPECT_GT (image.getPixelAt (51, 51 - 47).getAlpha(), 150);
    // This point is about 51 pixels from the centre, beyond the outer end of the ticks at 49. The
    // next one is 30 away, inside their inner end at 44.2.
    EXPECT_TRUE (image.getPixelAt (51 + 20, 51 - 47).isTransparent());
    EXPECT_TRUE (image.getPixelAt (51, 51 - 30).isTransparent());
}

TEST (CorvelKnobStyle, EmbeddedArtworkHasItsSizes)
{
    const auto padlock = corvel::CorvelIcons::getPadlockImage();
    EXPECT_EQ (padlock.getWidth(), 64);
    EXPECT_EQ (padlock.getHeight(), 64);
    EXPECT_TRUE (padlock.hasAlphaChannel());

    for (auto closed : { true, false })
    {
        auto icon = corvel::CorvelIcons::createLockIcon (closed, juce::Colour (0xFF202020));
        ASSERT_NE (icon, nullptr);
        EXPECT_TRUE (juce::Rectangle<float> (448.0f, 512.0f).contains (icon->getDrawableBounds()));

        // The image has the size of the icon's own box and the icon is drawn unscaled, so the
        // pixel positions below are icon coordinates.
        juce::Image image (juce::Image::ARGB, 448, 512, true);
        {
            juce::Graphics g (image);
            icon->draw (g, 1.0f);
        }
        EXPECT_EQ (image.getPixelAt (100, 300), juce::Colour (0xFF202020)); // the body
        EXPECT_TRUE (image.getPixelAt (224, 400).isTransparent()); // the keyhole
        EXPECT_TRUE (image.getPixelAt (10, 10).isTransparent());
    }

    // 3770 is 65 frames of 58 rows, and 3250 divides by 65 into 50.
    for (auto [name, width, height] : { std::tuple { "knob_strip_a_png", 64, 3770 }, { "knob_strip_b_png", 55, 3250 } })
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (name, size);
        ASSERT_NE (data, nullptr) << name;
        const auto strip = juce::ImageFileFormat::loadFrom (data, (size_t) size);
        EXPECT_EQ (strip.getWidth(), width);
        EXPECT_EQ (strip.getHeight(), height);
    }
}
