// Brightness and contrast over a whole editor window at twice its design size: the
// opaque (RGB, byte-wise) and translucent (ARGB, per-pixel) paths, a full repaint and a
// small repaint of a knob-sized area.

#include "uikit/GraphicsAdjustmentEffect.h"

#include <benchmark/benchmark.h>

namespace
{
// Both gradient colours are opaque, so the ARGB image also has full alpha in every pixel; the two
// formats differ in layout, not in what they show.
juce::Image makeWindowImage (juce::Image::PixelFormat format)
{
    // The image is not cleared first because fillAll writes every pixel. The software type keeps
    // the pixels in ordinary memory on every platform.
    juce::Image image (format, 2200, 1200, false, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF1B1E23),
                                             0.0f,
                                             0.0f,
                                             juce::Colour (0xFF8A7394),
                                             2200.0f,
                                             1200.0f,
                                             false));
    g.fillAll();
    return image;
}

// Only the source takes the given format; the target is RGB in all cases. Images and effect are
// set up before the loop and so are not timed.
void adjust (benchmark::State& state, juce::Image::PixelFormat format, juce::Rectangle<int> clip)
{
    auto source = makeWindowImage (format);
    juce::Image target (juce::Image::RGB, source.getWidth(), source.getHeight(), true, juce::SoftwareImageType());

    GraphicsAdjustmentEffect effect;
    effect.setBrightness (0.2f);
    effect.setContrast (0.1f);

    for (auto _ : state)
    {
        // A new context per pass starts with the whole target as its clip, which is then cut down
        // to the area to repaint.
        juce::Graphics g (target);
        g.reduceClipRegion (clip);
        // The scale of 2 matches the double-size window, and the alpha of 1 draws the result at
        // full strength.
        effect.applyEffect (source, g, 2.0f, 1.0f);
        benchmark::ClobberMemory();
    }

    // Counts the pixels of the clip grown by 2 on each side and cut off at the image. The knob
    // area gives 144 * 144 = 20736 per pass; the full window grows to 2204 * 1204 and is cut back
    // to 2200 * 1200.
    state.SetItemsProcessed (state.iterations() * (clip.expanded (2).getIntersection (source.getBounds())).getWidth()
                             * (clip.expanded (2).getIntersection (source.getBounds())).getHeight());
}

void GraphicsAdjustment_RgbFullWindow (benchmark::State& state)
{
    adjust (state, juce::Image::RGB, { 0, 0, 2200, 1200 });
}

void GraphicsAdjustment_ArgbFullWindow (benchmark::State& state)
{
    adjust (state, juce::Image::ARGB, { 0, 0, 2200, 1200 });
}

void GraphicsAdjustment_RgbKnobArea (benchmark::State& state)
{
    adjust (state, juce::Image::RGB, { 400, 300, 140, 140 });
}
} // namespace

BENCHMARK (GraphicsAdjustment_RgbFullWindow)->Unit (benchmark::kMillisecond);
BENCHMARK (GraphicsAdjustment_ArgbFullWindow)->Unit (benchmark::kMillisecond);
BENCHMARK (GraphicsAdjustment_RgbKnobArea)->Unit (benchmark::kMicrosecond);
