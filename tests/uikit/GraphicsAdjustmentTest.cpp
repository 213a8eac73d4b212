/*
 * Checks brightness and contrast adjustment at three levels: the table for one channel value, the
 * effect that runs an image through it, and the cache that draws a window through the effect. The
 * effect tests paint into a scratch target and mostly read the effect's own output image. The
 * cache tests first install a cache with non-neutral values, then take snapshots of a host
 * component and compare pixels, paint counts and clips. A last test stands apart and checks which
 * pixels a resize grip paints.
 */
#include "uikit/GraphicsAdjustmentCache.h"
#include "uikit/GraphicsAdjustmentEffect.h"
#include "uikit/RoundedResizeGrip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
struct TableCase
{
    float brightness, contrast;
    int input, expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// TableCase. Without it a failing case would be listed as raw bytes.
void PrintTo (const TableCase& c, std::ostream* os)
{
    *os << "b" << c.brightness << " c" << c.contrast << " v" << c.input;
}

class GraphicsAdjustmentTable : public ::testing::TestWithParam<TableCase>
{
};

TEST_P (GraphicsAdjustmentTable, MapsChannelValues)
{
    const auto& c = GetParam();
    const auto table = GraphicsAdjustmentEffect::makeTable (c.brightness, c.contrast);
    // Fractions are cut off, not rounded: contrast 0.5 gives F of about 1.482, so input 200
    // becomes 72 * 1.482 + 128 = 234.7 and the table must hold 234. Input 40 comes out near -2.4
    // and is held at 0. Brightness 0.5 adds 64, so 200 would reach 264 and is held at 255.
    EXPECT_EQ ((int) table[(size_t) c.input], c.expected);
}

// Contrast factor F = 259 (100c + 255) / (255 (259 - 100c)); out = (v - 128) F + 128 + 128b.
INSTANTIATE_TEST_SUITE_P (Values,
                          GraphicsAdjustmentTable,
                          ::testing::Values (TableCase { 0.5f, 0.0f, 0, 64 },
                                             TableCase { 0.5f, 0.0f, 100, 164 },
                                             TableCase { 0.5f, 0.0f, 191, 255 },
                                             TableCase { 0.5f, 0.0f, 200, 255 },
                                             TableCase { -0.5f, 0.0f, 0, 0 },
                                             TableCase { -0.5f, 0.0f, 255, 191 },
                                             TableCase { 0.0f, 0.5f, 128, 128 },
                                             TableCase { 0.0f, 0.5f, 200, 234 },
                                             TableCase { 0.0f, 0.5f, 40, 0 },
                                             TableCase { 0.0f, -0.5f, 0, 41 },
                                             TableCase { 0.0f, -0.5f, 255, 213 },
                                             TableCase { 0.0f, 0.0f, 77, 77 }));

// The fixed seed gives the same noise on each run, so a mismatch can be reproduced. The random
// bits also cover the alpha byte, which is why it is forced to 0xFF. The image starts uncleared,
// so the loops have to write each pixel.
juce::Image makeNoise (juce::Image::PixelFormat format, int w, int h)
{
    juce::Image image (format, w, h, false, juce::SoftwareImageType());
    juce::Random random (42);

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt() | 0xFF000000u));

    return image;
}

// Runs the effect over the whole source at scale and alpha 1. The target is thrown away; callers
// read effect.getOutputImage() instead. The target must be as large as the source, because the
// effect processes only the area around the clip.
void applyTo (GraphicsAdjustmentEffect& effect, juce::Image& source)
{
    juce::Image target (juce::Image::ARGB, source.getWidth(), source.getHeight(), true);
    juce::Graphics g (target);
    effect.applyEffect (source, g, 1.0f, 1.0f);
}

TEST (GraphicsAdjustmentEffect, RgbFastPathMatchesPerPixelPath)
{
    // A row of 37 RGB pixels takes 111 bytes, which four does not divide, so a loop that strays
    // past the end of a row shows up as a mismatch. The ARGB copy holds the same opaque pixels, so
    // both effects start from equal colours.
    auto rgb = makeNoise (juce::Image::RGB, 37, 23);
    auto argb = rgb.convertedToFormat (juce::Image::ARGB);
    ASSERT_EQ (juce::Image::BitmapData (rgb, juce::Image::BitmapData::readOnly).pixelStride, 3)
        << "RGB images take the byte-wise path";

    GraphicsAdjustmentEffect fast, perPixel;

    for (auto* effect : { &fast, &perPixel })
    {
        effect->setBrightness (0.2f);
        effect->setContrast (-0.3f);
    }

    applyTo (fast, rgb);
    applyTo (perPixel, argb);

    const auto table = GraphicsAdjustmentEffect::makeTable (0.2f, -0.3f);

    for (int y = 0; y < rgb.getHeight(); ++y)
    {
        for (int x = 0; x < rgb.getWidth(); ++x)
        {
            const auto in = rgb.getPixelAt (x, y);
            const auto a = fast.getOutputImage().getPixelAt (x, y);
            const auto b = perPixel.getOutputImage().getPixelAt (x, y);

            ASSERT_EQ (a.getARGB(), b.getARGB()) << x << "," << y;
            // Two equal results could still share one mistake, such as swapped channels, so each
            // channel is also compared with the table entry for its own input.
            ASSERT_EQ ((int) a.getRed(), (int) table[in.getRed()]);
            ASSERT_EQ ((int) a.getGreen(), (int) table[in.getGreen()]);
            ASSERT_EQ ((int) a.getBlue(), (int) table[in.getBlue()]);
        }
    }
}

TEST (GraphicsAdjustmentEffect, KeepsAlphaOfTranslucentPixels)
{
    juce::Image source (juce::Image::ARGB, 4, 4, true, juce::SoftwareImageType());
    // Brightness 0.5 adds 64 to each channel: 100 and 40 become 164 and 104, while 200 would
    // become 264 and stops at 255. Pixel (0, 0) stays cleared, to show that brightening does not
    // make empty pixels visible.
    source.setPixelAt (1, 1, juce::Colour::fromRGBA (100, 40, 200, 128));
    source.setPixelAt (2, 2, juce::Colour::fromRGBA (10, 10, 10, 255));

    GraphicsAdjustmentEffect effect;
    effect.setBrightness (0.5f);
    applyTo (effect, source);

    const auto& out = effect.getOutputImage();
    EXPECT_EQ (out.getFormat(), juce::Image::ARGB);
    EXPECT_EQ (out.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (out.getPixelAt (1, 1).getAlpha(), 128);
    // Translucent pixels are stored premultiplied, so their colour is exact only to a few steps.
    EXPECT_NEAR (out.getPixelAt (1, 1).getRed(), 164, 4);
    EXPECT_NEAR (out.getPixelAt (1, 1).getGreen(), 104, 4);
    EXPECT_NEAR (out.getPixelAt (1, 1).getBlue(), 255, 4);
    // An opaque pixel loses nothing to premultiplying, so it is compared exactly: 10 + 64 = 74,
    // which is 0x4A.
    EXPECT_EQ (out.getPixelAt (2, 2).getARGB(), 0xFF4A4A4Au);
}

TEST (GraphicsAdjustmentEffect, NeutralValuesDrawTheSourceUnchanged)
{
    auto source = makeNoise (juce::Image::RGB, 8, 8);
    // No setter is called, so the test also relies on a new effect being neutral.
    GraphicsAdjustmentEffect effect;

    juce::Image target (juce::Image::RGB, 8, 8, true);
    {
        // The inner block ends the Graphics before the target's pixels are read, so that all
        // drawing has reached the image.
        juce::Graphics g (target);
        effect.applyEffect (source, g, 1.0f, 1.0f);
    }

    EXPECT_FALSE (effect.getOutputImage().isValid());

    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ (target.getPixelAt (x, y).getARGB(), source.getPixelAt (x, y).getARGB());
}

TEST (GraphicsAdjustmentEffect, ProcessesOnlyTheClipPlusTwoPixels)
{
    juce::Image source (juce::Image::RGB, 40, 40, false, juce::SoftwareImageType());
    source.clear (source.getBounds(), juce::Colour (0xFF101010));

    GraphicsAdjustmentEffect effect;
    effect.setBrightness (0.5f);

    juce::Image target (juce::Image::RGB, 40, 40, true);
    juce::Graphics g (target);
    g.reduceClipRegion (10, 10, 5, 5);
    effect.applyEffect (source, g, 1.0f, 1.0f);

    // Only (8, 8, 9, 9) is written; marks placed just outside it survive the next paint.
    const auto& out = effect.getOutputImage();
    // The clip (10, 10, 5, 5) grows by two pixels on each side to (8, 8, 9, 9), so (8, 8) and (16,
    // 16) are its first and last pixels. 0x10 + 64 gives 0x50.
    EXPECT_EQ (out.getPixelAt (8, 8).getARGB(), 0xFF505050u);
    EXPECT_EQ (out.getPixelAt (16, 16).getARGB(), 0xFF505050u);

    // The marks go straight into the effect's own output image. They can survive only if the
    // second call reuses that image and leaves pixels outside the grown clip alone; a new image
    // would have no red in it.
    juce::Image::BitmapData data (const_cast<juce::Image&> (out), juce::Image::BitmapData::writeOnly);
    data.setPixelColour (7, 7, juce::Colours::red);
    data.setPixelColour (17, 17, juce::Colours::red);

    effect.applyEffect (source, g, 1.0f, 1.0f);
    EXPECT_EQ (out.getPixelAt (7, 7), juce::Colours::red);
    EXPECT_EQ (out.getPixelAt (17, 17), juce::Colours::red);
    EXPECT_EQ (target.getPixelAt (12, 12).getARGB(), 0xFF505050u);
    EXPECT_EQ (target.getPixelAt (5, 5).getARGB(), 0xFF000000u);
}

// The values come from the message thread while an OpenGL thread may be painting.
TEST (GraphicsAdjustmentConcurrency, ValuesChangeWhilePainting)
{
    // Pixel values depend on timing, so none are compared: the test passes if painting and setting
    // run side by side to the end. Both threads use the effect, and the join keeps it and the
    // source alive until the painter has finished.
    GraphicsAdjustmentEffect effect;
    auto source = makeNoise (juce::Image::RGB, 64, 48);
    std::atomic<bool> done { false };

    std::thread painter (
        [&]
        {
            juce::Image target (juce::Image::RGB, 64, 48, true, juce::SoftwareImageType());

            for (int i = 0; i < 400; ++i)
            {
                juce::Graphics g (target);
                effect.applyEffect (source, g, 1.0f, 1.0f);
            }

            done = true;
        });

    // Loops until the painter is done, so the values keep changing for as long as it paints. The
    // cycles of 11 and 7 steps share no factor, so the pairs repeat only after 77 rounds;
    // brightness runs from -0.5 to 0.5 and contrast from -0.3 to 0.3.
    for (int i = 0; ! done; ++i)
    {
        effect.setBrightness ((float) (i % 11) * 0.1f - 0.5f);
        effect.setContrast ((float) (i % 7) * 0.1f - 0.3f);
    }

    painter.join();
    SUCCEED();
}

//==============================================================================
/** A window stand-in that paints one colour and records where it was asked to paint. */
struct PaintedWindow : public juce::Component
{
    explicit PaintedWindow (juce::Colour c)
        : colour (c)
    {
        // An opaque component promises to fill its whole area. The cache tests depend on this
        // flag: they expect an RGB image for an opaque window and an ARGB one for a translucent
        // window.
        setOpaque (c.isOpaque());
    }

    void paint (juce::Graphics& g) override
    {
        ++paints;
        lastClip = g.getClipBounds();
        g.fillAll (colour);
    }

    juce::Colour colour;
    int paints = 0;
    juce::Rectangle<int> lastClip;
};

struct CacheFixture : public ::testing::Test
{
    void SetUp() override
    {
        host.setBounds (0, 0, 60, 40);
        window.setBounds (0, 0, 60, 40);
        host.addAndMakeVisible (window);
    }

    // The host is captured, not the window, because JUCE draws a child through its cached image,
    // while a snapshot of the window itself would call its paint directly. The window fills the
    // host, so at scale 1 both share the same coordinates.
    juce::Image snapshot (float scale = 1.0f)
    {
        return host.createComponentSnapshot (host.getLocalBounds(), true, scale);
    }

    juce::Component host;
    PaintedWindow window { juce::Colour (0xFF404040) };
    GraphicsAdjustmentEffect effect;
};

TEST_F (CacheFixture, NeutralValuesRemoveTheCache)
{
    GraphicsAdjustmentCache::update (window, effect, 0.5f, 0.0f);
    auto* installed = window.getCachedComponentImage();
    ASSERT_NE (dynamic_cast<GraphicsAdjustmentCache*> (installed), nullptr);

    // Further non-neutral values go into the effect while the installed cache stays, so pointers
    // to it remain good. The neutral update below removes the cache, and the old pointer must not
    // be used after it.
    GraphicsAdjustmentCache::update (window, effect, 0.25f, 0.1f);
    EXPECT_EQ (window.getCachedComponentImage(), installed);
    EXPECT_FLOAT_EQ (effect.getBrightness(), 0.25f);
    EXPECT_FLOAT_EQ (effect.getContrast(), 0.1f);

    GraphicsAdjustmentCache::update (window, effect, 0.0f, 0.0f);
    EXPECT_EQ (window.getCachedComponentImage(), nullptr);
    EXPECT_EQ (snapshot().getPixelAt (10, 10).getARGB(), 0xFF404040u);
}

TEST_F (CacheFixture, DrawsTheWindowAdjusted)
{
    GraphicsAdjustmentCache::update (window, effect, 0.5f, 0.0f);
    EXPECT_EQ (snapshot().getPixelAt (10, 10).getARGB(), 0xFF808080u);
}

TEST_F (CacheFixture, RepaintsOnlyInvalidatedAreaGrownByTwoPixels)
{
    GraphicsAdjustmentCache::update (window, effect, 0.5f, 0.0f);
    auto& cache = *dynamic_cast<GraphicsAdjustmentCache*> (window.getCachedComponentImage());

    snapshot();
    EXPECT_EQ (window.paints, 1);
    EXPECT_EQ (window.lastClip, window.getLocalBounds());

    snapshot();
    EXPECT_EQ (window.paints, 1) << "an up-to-date cache paints nothing again";

    // The area grows by two pixels on each side, so (20, 20, 10, 10) is repainted as (18, 18, 14,
    // 14). The window sees this as the clip in its own coordinates.
    cache.invalidate ({ 20, 20, 10, 10 });
    EXPECT_FALSE (cache.getValidArea().containsRectangle (window.getLocalBounds()));
    snapshot();
    EXPECT_EQ (window.paints, 2);
    EXPECT_EQ (window.lastClip, juce::Rectangle<int> (18, 18, 14, 14));
    EXPECT_TRUE (cache.getValidArea().containsRectangle (window.getLocalBounds()));

    cache.invalidateAll();
    snapshot();
    EXPECT_EQ (window.lastClip, window.getLocalBounds());

    cache.releaseResources();
    EXPECT_FALSE (cache.getImage().isValid());
}

TEST_F (CacheFixture, RendersAtThePhysicalPixelScale)
{
    GraphicsAdjustmentCache::update (window, effect, 0.5f, 0.0f);
    auto& cache = *dynamic_cast<GraphicsAdjustmentCache*> (window.getCachedComponentImage());

    // At scale 2 the 60 x 40 window needs a 120 x 80 image. Pixel (70, 50) is the window's point
    // (35, 25) and lies beyond 60 x 40, so a cache drawn without scaling would miss it.
    const auto image = snapshot (2.0f);
    EXPECT_EQ (cache.getImage().getWidth(), 120);
    EXPECT_EQ (cache.getImage().getHeight(), 80);
    EXPECT_EQ (cache.getImage().getFormat(), juce::Image::RGB);
    EXPECT_EQ (image.getPixelAt (70, 50).getARGB(), 0xFF808080u);

    snapshot (1.0f);
    EXPECT_EQ (cache.getImage().getWidth(), 60) << "a new scale makes a new image";
}

TEST (GraphicsAdjustmentCache, TranslucentWindowKeepsItsAlpha)
{
    juce::Component host;
    host.setBounds (0, 0, 20, 20);
    PaintedWindow window { juce::Colour::fromRGBA (0x40, 0x40, 0x40, 0x80) };
    window.setBounds (0, 0, 20, 20);
    host.addAndMakeVisible (window);

    GraphicsAdjustmentEffect effect;
    GraphicsAdjustmentCache::update (window, effect, 0.5f, 0.0f);

    const auto image = host.createComponentSnapshot (host.getLocalBounds(), false);
    const auto pixel = image.getPixelAt (5, 5);
    EXPECT_EQ (dynamic_cast<GraphicsAdjustmentCache*> (window.getCachedComponentImage())->getImage().getFormat(),
               juce::Image::ARGB);
    // Nothing is painted behind the window, so its alpha reaches the snapshot unblended. Red goes
    // from 0x40 to 0x80 through the added 64; the margin of 3 allows for rounding in premultiplied
    // storage at half alpha.
    EXPECT_NEAR (pixel.getAlpha(), 0x80, 1);
    EXPECT_NEAR (pixel.getRed(), 0x80, 3);
}

//==============================================================================
TEST (RoundedResizeGrip, PaintsItsArcInTheCorner)
{
    juce::Component editor;
    editor.setSize (200, 100);
    RoundedResizeGrip grip (&editor, nullptr);
    grip.setSize (40, 30);

    EXPECT_EQ (grip.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::BottomRightCornerResizeCursor));

    juce::Image image (juce::Image::ARGB, 40, 30, true);
    {
        juce::Graphics g (image);
        grip.paint (g);
    }

    // The square ends at x = 35 and y = 25, five pixels short of the right and bottom edges of the
    // 40 x 30 grip. Each pixel outside it must stay fully transparent.
    const juce::Rectangle<int> target (21, 11, 14, 14);

    for (int y = 0; y < 30; ++y)
    {
        for (int x = 0; x < 40; ++x)
        {
            if (! target.contains (x, y))
            {
                ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << "," << y;
            }
        }
    }

    // The middle of the arc bulges toward the bottom right; the top-left stays empty.
    const auto onArc = image.getPixelAt (31, 21);
    EXPECT_GT (onArc.getAlpha(), 0xC0);
    EXPECT_NEAR (onArc.getRed(), 0xD2, 2);
    EXPECT_EQ (image.getPixelAt (23, 13).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (33, 13).getAlpha(), 0x80) << "upper end of the arc";
    EXPECT_GT (image.getPixelAt (23, 23).getAlpha(), 0x80) << "left end of the arc";
}
} // namespace
