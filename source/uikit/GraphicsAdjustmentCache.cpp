/*
 * Paints a component into an image sized in physical pixels, then has the effect draw that image
 * into the target. Invalidation only shrinks validArea; the next paint renders what is missing
 * from it and marks the whole bounds valid. A change of size, scale or opacity discards the image
 * and starts again.
 */
#include "uikit/GraphicsAdjustmentCache.h"

GraphicsAdjustmentCache::GraphicsAdjustmentCache (juce::Component& ownerToUse, GraphicsAdjustmentEffect& effectToUse)
    : owner (ownerToUse)
    , effect (effectToUse)
{
}

void GraphicsAdjustmentCache::update (juce::Component& window,
                                      GraphicsAdjustmentEffect& effect,
                                      float brightness,
                                      float contrast)
{
    effect.setBrightness (brightness);
    effect.setContrast (contrast);

    if (effect.isNeutral())
        window.setCachedComponentImage (nullptr);
    else if (window.getCachedComponentImage() == nullptr)
        window.setCachedComponentImage (new GraphicsAdjustmentCache (window, effect));

    window.repaint();
}

void GraphicsAdjustmentCache::paint (juce::Graphics& g)
{
    // Also keeps the divisions by width and height below away from zero.
    if (owner.getWidth() < 1 || owner.getHeight() < 1)
        return;

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto bounds = owner.getLocalBounds();
    const auto imageBounds = (bounds.toFloat() * scale).getSmallestIntegerContainer();
    const auto opaque = owner.isOpaque();

    // The bounds are compared as well because two sizes can round up to one image size: at scale
    // 0.5, widths 99 and 100 both give 50.
    if (! image.isValid() || image.getBounds() != imageBounds || lastBounds != bounds || lastScale != scale
        || lastOpaque != opaque)
    {
        image = juce::Image (opaque ? juce::Image::RGB : juce::Image::ARGB,
                             juce::jmax (1, imageBounds.getWidth()),
                             juce::jmax (1, imageBounds.getHeight()),
                             ! opaque,
                             juce::NativeImageType());
        lastBounds = bounds;
        lastScale = scale;
        lastOpaque = opaque;
        validArea.clear();
    }

    if (! validArea.containsRectangle (bounds))
    {
        juce::RectangleList<int> invalid (bounds);
        invalid.subtract (validArea);

        juce::Graphics imageGraphics (image);
        // Uses the rounded-up image size, not scale itself: a width of 101 at 1.5 gives 152
        // pixels, so 152/101 fills the last column.
        imageGraphics.addTransform (
            juce::AffineTransform::scale ((float) image.getWidth() / (float) bounds.getWidth(),
                                          (float) image.getHeight() / (float) bounds.getHeight()));

        if (imageGraphics.reduceClipRegion (invalid.getBounds()))
        {
            for (const auto& valid : validArea)
                imageGraphics.excludeClipRegion (valid);

            if (! imageGraphics.isClipEmpty())
            {
                if (! opaque)
                {
                    // Replaces the old pixels; blending transparent black over them would leave
                    // them visible.
                    auto& context = imageGraphics.getInternalContext();
                    context.setFill (juce::Colours::transparentBlack);
                    context.fillRect (bounds, true);
                }

                // The owner's alpha is ignored here because applyEffect applies it below;
                // otherwise it would count twice.
                owner.paintEntireComponent (imageGraphics, true);
            }
        }

        validArea = bounds;
    }

    juce::Graphics::ScopedSaveState state (g);
    // The image is already in physical pixels, so the target's scale is undone.
    g.addTransform (juce::AffineTransform::scale (1.0f / scale));
    effect.applyEffect (image, g, scale, owner.getAlpha());
}

bool GraphicsAdjustmentCache::invalidateAll()
{
    validArea.clear();
    return true;
}

bool GraphicsAdjustmentCache::invalidate (const juce::Rectangle<int>& area)
{
    // A fractional scale can put an edge inside a pixel, so neighbours are repainted too: 10 by 10
    // invalidates 14 by 14.
    validArea.subtract (area.expanded (2));
    return true;
}

void GraphicsAdjustmentCache::releaseResources()
{
    image = {};
    validArea.clear();
}
